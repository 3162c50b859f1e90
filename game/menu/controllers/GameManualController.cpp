/*
 * Builds a book of picture pages from the database and moves a texture window along with the
 * current page. The constructor does the setup in order: pages, published names, then the window's
 * listener, geometry and item count before its first move. Afterwards HandleEvent changes the page
 * through TurnTo, which keeps the index, the window and the display in step.
 */
#include "game/menu/controllers/GameManualController.h"

#include "game/menu/controllers/ControllerFrame.h"
#include "libs/contentbrowser/SlidingWindow.h"
#include "libs/db/Database.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/widget/View.h"
#include "ui/render/TextureManagerBrowser.h"

ZUN_METADATA_DEFINE(GameManualController, "GameManualController")
{
    c.Member("CurrentPage", &GameManualController::m_iCurrentPage);
    c.Member("NumPages", &GameManualController::m_iNumPages);
}

GameManualController::GameManualController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                           IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_pWindow(std::make_unique<SlidingWindow>()), m_published(registry)
{
    CXR_ZFlashFile* movie = page ? page->GetMovie() : nullptr;
    // Without a movie or its texture manager there is no browser, and the window is given a null
    // listener.
    if (UI::TextureManager* textures = movie ? movie->GetTextureManager() : nullptr)
        m_pBrowser = std::make_unique<UI::TextureManagerBrowser>(textures);
    // A virtual call inside a constructor runs this class's own version, even when a derived class
    // overrides it.
    FillPages();
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    m_published.Publish(kManualName, &m_manual);
    m_pWindow->InitWithListener(m_pBrowser.get());
    m_pWindow->SetGeometry(1, 1, kPagesAround, kPagesAround);
    m_pWindow->SetLoadBeforeRelease(false).SetLoadVisibleFirst(true);
    m_pWindow->SetWrap(false);
    m_aTextureNames.clear();
    // One list per page with a single picture in it, so list index and page index are the same.
    for (const std::string& name : m_aPictureNames) m_aTextureNames.push_back({name});
    m_pWindow->SetItemCount(uint32_t(m_aTextureNames.size()));
    if (m_pBrowser) m_pBrowser->SetNameLists(&m_aTextureNames);
    m_pWindow->MoveTo(0, false);
}

// Members are destroyed in reverse order of declaration, so the browser goes before the window.
// That is why the window must drop its listener here.
GameManualController::~GameManualController()
{
    m_published.UnpublishAll();
    // The window stops calling the browser before either goes.
    m_pWindow->SetListener(nullptr);
}

void GameManualController::FillPages()
{
    m_manual.Pages.Clear();
    m_aPictureNames.clear();
    if (const DB::Database* db = DB::GetQueriedDatabase()) {
        const size_t count = db->m_GameManual.GetItemCount();
        m_aPictureNames.reserve(count);
        // Null records are skipped before pages are numbered, so the numbers have no gaps: three
        // records with the second null give pages 1 and 2.
        for (size_t i = 0; i < count; ++i)
            if (const DB::GameManualPage* record = db->m_GameManual.GetItem(i)) m_aPictureNames.push_back(record->m_szPageDDS);
    }
    // The pages point into the kept names: filled once the names no longer move.
    for (size_t i = 0; i < m_aPictureNames.size(); ++i) {
        DataView::GameManualPage* page = m_manual.Pages.EmplaceBack();
        page->PageDDS = m_aPictureNames[i].c_str();
        page->PageNumber = int32_t(i + 1);
    }
    m_iNumPages = int32_t(m_manual.Pages.Count());
}

// Takes the index as it is; the callers keep it in range.
void GameManualController::TurnTo(int32_t page)
{
    m_iCurrentPage = page;
    m_pWindow->MoveTo(page, false);
    FrontEnd::RefreshPage(*this);
}

void GameManualController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "BACK")) {
        FrontEnd::FireLabel(*this, "BACK");
    } else if (EventIs(name, "SCROLL_LEFT")) {
        if (m_iCurrentPage > 0) TurnTo(m_iCurrentPage - 1);
    } else if (EventIs(name, "SCROLL_RIGHT")) {
        // With five pages the last turn is from 3 to 4. With none the limit is -1, so index 0
        // stays put.
        if (m_iCurrentPage < m_iNumPages - 1) TurnTo(m_iCurrentPage + 1);
    } else if (EventIs(name, "GOTO_FIRST")) {
        TurnTo(0);
    }
}
