#include "game/flow/states/LoadingManager.h"

namespace {
CXR_LoadingManager* g_loadingManager = nullptr;
CXR_LoadingManager::PageFactory g_pageFactory = nullptr;
} // namespace

CXR_LoadingManager* CXR_LoadingManager::Create()
{
    if (!g_loadingManager) g_loadingManager = new CXR_LoadingManager();
    return g_loadingManager;
}

CXR_LoadingManager* CXR_LoadingManager::GetInstance() { return g_loadingManager; }

void CXR_LoadingManager::Destroy()
{
    delete g_loadingManager;
    g_loadingManager = nullptr;
}

void CXR_LoadingManager::SetPageFactory(PageFactory factory) { g_pageFactory = factory; }

CXR_LoadingManager::~CXR_LoadingManager()
{
    if (m_pPage) {
        if (m_bController) m_pPage->ReleaseController();
        delete m_pPage;
    }
}

bool CXR_LoadingManager::OpenPage(const PageDescription& description, CMacroController* controller)
{
    if (m_bOpen) return true;
    if (m_pPage && description.m_bReleasePrevious) ReleasePage();
    // A page still shown (closing, its exit not released) stays until it is released.
    if (!m_pPage) {
        m_pPage = g_pageFactory ? g_pageFactory(description.m_oPageId) : nullptr;
        m_bController = false;
        if (m_pPage) {
            m_pPage->SetMovieFlag(description.m_bMovieFlag);
            m_bOpen = m_bSecondMark = true;
            if (!description.m_oControllerId.IsEmpty())
                m_bController = m_pPage->AttachController(description.m_oControllerId, controller);
        }
    }
    Notify(kPageOpened, 0);
    return m_bOpen;
}

void CXR_LoadingManager::BeginClose()
{
    m_bOpen = m_bSecondMark = false;
    Notify(kClosingBegun, 0);
    // Without a page no view will play an exit and release it: the steps it would report
    // follow at once, so that a closing state waiting for them goes on.
    if (!m_pPage) {
        Notify(kExitPlayed, 0);
        Notify(kPageReleased, 0);
    }
}

void CXR_LoadingManager::OnExitPlayed() { Notify(kExitPlayed, 0); }

void CXR_LoadingManager::ReleasePage()
{
    if (!m_pPage || m_bOpen) return;
    m_pPage->PlayExit();
    if (m_bController) m_pPage->ReleaseController();
    delete m_pPage;
    m_pPage = nullptr;
    m_bController = false;
}

void CXR_LoadingManager::ReleaseAndNotify()
{
    ReleasePage();
    Notify(kPageReleased, 0);
}
