/*
 * Shows a finished time attack and routes the ways out of it. The constructor gathers the modules,
 * fills and commits the shared view, loads the car pictures named there, then attaches the record
 * helper, whose answer decides the upload button. Afterwards Update and the events not handled
 * here go to that helper, while exit and restart depend on the player's time. The view is looked
 * up again at each use rather than kept, and a missing view or module skips the work that needs
 * it.
 */
#include "game/menu/controllers/TimeAttackResultsController.h"

#include "game/dataviews/TimeAttackResultsDataView.h"
#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/GameStatsModule.h"
#include "game/flow/modules/IPlayerCustomDataModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/gamedata/playermade/PhantomDataSlots.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/contentbrowser/SlidingWindow.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/widget/View.h"
#include "ui/render/TextureManagerBrowser.h"

ZUN_METADATA_DEFINE(TimeAttackResultsController, "TimeAttackResultsController")
{
    c.Member("StageTime", &TimeAttackResultsController::m_StageTime);
}

TimeAttackResultsController::TimeAttackResultsController(Widgets::View* page,
                                                         ZUN::CXR_MetadataRegistryContext* registry,
                                                         IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    m_pChoices = FrontEnd::GetModule<IPlayerChoices>(*this);
    m_pGhosts = FrontEnd::GetModule<IPhantomModule>(*this);
    // The view is filled before the pictures are loaded, because LoadCarPictures reads their names
    // from it. Refresh in turn needs the two module pointers fetched above.
    Refresh();
    LoadCarPictures();
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    m_published.Publish("Controller.Upload", &m_record.GetUpload());
    m_record.Attach(m_pChoices, FrontEnd::GetModule<IPlayerCustomDataModule>(*this), m_pGhosts);
    if (m_pGhosts) {
        if (auto* view = FrontEnd::ExistingDataView<DataView::TimeAttackResultsDataView>()) {
            // CanUpload is asked after Attach has given the helper its modules; the view then
            // needs a second commit, since Refresh committed before the button was known.
            view->ShowUploadButton.Set(m_record.CanUpload());
            view->CommitChanges();
        }
    }
}

// Defaulted here, where the types behind the unique pointers are complete. Members go in reverse
// order: the window before the browser it has as listener, and the browser before the picture list
// it was pointed at.
TimeAttackResultsController::~TimeAttackResultsController() = default;

void TimeAttackResultsController::LoadCarPictures()
{
    const auto* view = FrontEnd::ExistingDataView<DataView::TimeAttackResultsDataView>();
    if (!view) return;
    // The ghost's run is the loaded ghost's, else the second run of the list.
    static const ZUN::CObjectId s_timeAttack("TimeAttackContainer");
    constexpr uint32_t kRuns = 4;
    GameData::EventResult runs;
    runs.CreateTimeAttackItems(kRuns);
    const IInRaceResults* results = FrontEnd::GetModule<IInRaceResults>(*this);
    if (results) results->GetStandings(s_timeAttack, runs);
    const bool ghostRun = runs.FindResult(ParticipantId(GameData::GetLoadedPhantomId(0))) || runs.GetResult(1);
    m_pictures.clear();
    // A null or empty name adds no entry, so the list holds zero to two pictures, the player's
    // ahead of the ghost's.
    if (const char* player = view->GhostMov.CarlogoP1.Get(); player && *player) m_pictures.emplace_back(player);
    if (const char* ghost = view->GhostMov.CarlogoP2.Get(); ghostRun && ghost && *ghost) m_pictures.emplace_back(ghost);
    // One picture on show, the others kept loaded on either side.
    CXR_ZFlashFile* movie = GetPage() ? GetPage()->GetMovie() : nullptr;
    if (UI::TextureManager* textures = movie ? movie->GetTextureManager() : nullptr)
        m_pBrowser = std::make_unique<UI::TextureManagerBrowser>(textures);
    m_pWindow = std::make_unique<SlidingWindow>();
    m_pWindow->SetListener(m_pBrowser.get());
    m_pWindow->SetGeometry(1, 1, 1, 1);
    m_pWindow->SetLoadBeforeRelease(false).SetLoadVisibleFirst(true);
    m_pWindow->SetWrap(false);
    // The browser is given the address of the member list, which lives as long as the page, not of
    // a local one.
    if (m_pBrowser) m_pBrowser->SetNames(&m_pictures);
    m_pWindow->SetItemCount(uint32_t(m_pictures.size()));
    m_pWindow->MoveTo(0, true);
}

void TimeAttackResultsController::Refresh()
{
    auto* view = FrontEnd::ExistingDataView<DataView::TimeAttackResultsDataView>();
    const IInRaceResults* results = FrontEnd::GetModule<IInRaceResults>(*this);
    // The two keys come from the player choices, so nothing is compared without them; the ghost
    // module may be null and is passed on as it is.
    if (view && results && m_pChoices)
        m_filler.FillTimeAttackResults(*view, *results, m_pGhosts, m_pChoices->GetCurrentRosterKey(),
                                       m_pChoices->GetTrackKey());
    if (const IGameStatsModule* stats = FrontEnd::GetModule<IGameStatsModule>(*this))
        m_filler.FillStageTimeTexts(m_StageTime, *stats);
    if (view) view->CommitChanges();
}

float TimeAttackResultsController::PlayerTime() const
{
    const auto* view = FrontEnd::ExistingDataView<DataView::TimeAttackResultsDataView>();
    // Without the view the time is 0, which is under the limit, so exit and restart go straight
    // on.
    return view ? view->PlayerTotalTime : 0.0f;
}

void TimeAttackResultsController::Update(float) { m_record.Update(); }

void TimeAttackResultsController::LeaveAfterSave() { m_record.LeaveAfterSave(); }

void TimeAttackResultsController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    if (FrontEnd::EventIs(name, "EXIT") || FrontEnd::EventIs(name, "RESTART")) {
        const bool exit = FrontEnd::EventIs(name, "EXIT");
        // The limit itself counts as too slow: 480.0 fires "TOO_SLOW_DIALOG" for either event,
        // while 479.9 fires "EXIT_EXECUTE" or "RESTART_EXECUTE".
        const bool tooSlow = PlayerTime() >= kTooSlowTime;
        FrontEnd::FireLabel(*this, tooSlow ? "TOO_SLOW_DIALOG" : exit ? "EXIT_EXECUTE" : "RESTART_EXECUTE");
        if (auto* view = FrontEnd::ExistingDataView<DataView::TimeAttackResultsDataView>()) view->CommitChanges();
    } else if (FrontEnd::EventIs(name, "AFTER_TOO_SLOW_DLG")) {
        LeaveAfterSave();
    } else {
        m_record.HandleEvent(name);
    }
}
