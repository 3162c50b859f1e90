#include "game/flow/states/LoadingPageOpenState.h"

#include "game/flow/App.h"
#include "game/flow/LoadingManager.h"
#include "game/flow/modules/StartupModules.h"
#include "game/flow/states/GameFlowAccess.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"

namespace {
int32_t g_openPages = 0;
} // namespace

LoadingPageOpenState::LoadingPageOpenState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : DefaultState(handler, name, owner)
{
}

LoadingPageOpenState::~LoadingPageOpenState()
{
    if (CXR_LoadingManager* loading = CXR_LoadingManager::GetInstance()) loading->RemoveObserver(this);
}

int32_t LoadingPageOpenState::GetOpenPageCount() { return g_openPages; }
void LoadingPageOpenState::CountPageClosed() { --g_openPages; }

ZUN::CObjectId LoadingPageOpenState::ChooseRandomGroup(float probability, float draw)
{
    return ZUN::CObjectId(draw > probability ? "LoadingTutorial" : "LoadingDefault");
}

void LoadingPageOpenState::ChoosePage()
{
    if (m_oPageId != ZUN::CObjectId(kRandomPage)) return;
    // The random pick needs the random-object module and the player's statistics; until
    // they are there every random page is the quick one.
    m_oPageId = ZUN::CObjectId(kDefaultPage);
}

void LoadingPageOpenState::OnEnter()
{
    CXR_LoadingManager::PageDescription request;
    request.m_oPageId = ZUN::CObjectId(kDefaultPage);
    ChoosePage();
    if (const DB::Loading* record = DB::FindLoading(m_oPageId)) {
        request.m_oPageId = record->m_oViewDescriptor;
        request.m_oControllerId = record->m_oControllerDescriptor;
        m_bKeepSound = record->m_bSoundsEnabled;
    }
    if (CXR_LoadingManager* loading = CXR_LoadingManager::GetInstance()) {
        loading->AddObserver(this);
        loading->OpenPage(request, GetOwner());
    }
    if (!m_bKeepSound)
        if (IMusicGame* music = GameFlow::FindModule<IMusicGame>(*this)) music->StopMusic();
    if (IProfileChangeModule* profiles = GameFlow::FindModule<IProfileChangeModule>(*this)) profiles->Block();
    if (IInviteModule* invites = GameFlow::FindModule<IInviteModule>(*this)) invites->Block();
    if (CXR_App* app = CXR_App::GetInstance()) app->SetLoadingMark();
    ++g_openPages;
}

void LoadingPageOpenState::OnNotify(IObject* source, int32_t event, uintptr_t)
{
    if (source == CXR_LoadingManager::GetInstance() && event == CXR_LoadingManager::kPageOpened)
        GameFlow::FireLabel(*this, "PROCEED");
}

void LoadingPageOpenState::OnExit()
{
    if (CXR_LoadingManager* loading = CXR_LoadingManager::GetInstance()) loading->RemoveObserver(this);
}
