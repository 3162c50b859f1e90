#include "game/menu/controllers/TimeAttackResultsController.h"

#include <string_view>

#include "game/dataviews/TimeAttackResultsDataView.h"
#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/GameStatsModule.h"
#include "game/flow/modules/IPlayerCustomDataModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/menu/controllers/ControllerFrame.h"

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
    Refresh();
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    m_published.Publish("Controller.Upload", &m_Upload);
    m_uploadHelper.SetModules(m_pChoices, FrontEnd::GetModule<IPlayerCustomDataModule>(*this), m_pGhosts);
    if (m_pGhosts) {
        m_pGhosts->SetUploadHelper(&m_uploadHelper);
        if (auto* view = FrontEnd::ExistingDataView<DataView::TimeAttackResultsDataView>()) {
            view->ShowUploadButton.Set(m_pGhosts->CanUploadPhantom());
            view->CommitChanges();
        }
    }
}

TimeAttackResultsController::~TimeAttackResultsController()
{
    // The ghost module must never ask a page that has closed.
    if (m_pGhosts && m_pGhosts->GetUploadHelper() == &m_uploadHelper) m_pGhosts->SetUploadHelper(nullptr);
}

void TimeAttackResultsController::Refresh()
{
    auto* view = FrontEnd::ExistingDataView<DataView::TimeAttackResultsDataView>();
    const IInRaceResults* results = FrontEnd::GetModule<IInRaceResults>(*this);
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
    return view ? view->PlayerTotalTime : 0.0f;
}

void TimeAttackResultsController::Update(float)
{
    if (m_bSaveDialogRequested) {
        m_bSaveDialogRequested = false;
        FrontEnd::FireLabel(*this, "VKB_RECORD_DIALOG");
    } else if (m_bUploadConfirmed) {
        m_bUploadConfirmed = false;
        FrontEnd::FireLabel(*this, "UPLOAD_CONFIRMED");
    }
}

void TimeAttackResultsController::LeaveAfterSave()
{
    FrontEnd::FireLabel(*this, m_bRestartAfterSave ? "RESTART_AFTER_SAVE" : "CONFIRM_AFTER_SAVE");
}

void TimeAttackResultsController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    const std::string_view text = name ? name : "";
    const std::string_view first = text.substr(0, text.find(' '));
    const bool tooSlow = PlayerTime() >= kTooSlowTime;
    if (FrontEnd::EventIs(name, "EXIT") || FrontEnd::EventIs(name, "RESTART")) {
        const bool exit = FrontEnd::EventIs(name, "EXIT");
        FrontEnd::FireLabel(*this, tooSlow ? "TOO_SLOW_DIALOG" : exit ? "EXIT_EXECUTE" : "RESTART_EXECUTE");
        if (auto* view = FrontEnd::ExistingDataView<DataView::TimeAttackResultsDataView>()) view->CommitChanges();
    } else if (FrontEnd::EventIs(name, "AFTER_TOO_SLOW_DLG")) {
        LeaveAfterSave();
    } else if (FrontEnd::EventIs(name, "SAVE_RECORD_DIALOG")) {
        m_bSaveDialogRequested = true;
    } else if (FrontEnd::EventIs(name, "RECORD_NO_SAVE") || first == "SAVE_RECORD") {
        LeaveAfterSave();
    } else if (first == "SAVE_RECORD_RESTART") {
        m_bRestartAfterSave = true;
        LeaveAfterSave();
    } else if (FrontEnd::EventIs(name, "UPLOAD_GHOST")) {
        if (m_pGhosts) {
            m_pGhosts->StoreRun(0);
            DataView::UploadData::FillFromPhantom(m_Upload, m_pGhosts->GetGhost(0));
        }
        HandleEventFromDescriptor("UPLOAD_CONFIRM");
    } else if (FrontEnd::EventIs(name, "UPLOAD_CONFIRMED")) {
        m_bUploadConfirmed = true;
    }
}
