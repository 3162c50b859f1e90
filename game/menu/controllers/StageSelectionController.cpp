/*
 * Fills the chosen rally's stages, keeps one of them highlighted and turns a pick into the
 * player's track choice. The constructor fills the rally first, because finding the stage chosen
 * earlier and highlighting it both index that list. Highlighting reads the stage's records into a
 * scratch list, from which the shown record, the stage descriptions and the statistics are then
 * taken. After construction the page's events drive the work: a moved focus highlights, a selected
 * item picks, and the box event sends the highlighted stage's pictures to the 3D view.
 */
#include "game/menu/controllers/StageSelectionController.h"

#include <cstring>

#include "game/dataviews/BoxRally3dDataView.h"
#include "game/menu/controllers/BoxPageEvents.h"
#include "game/dataviews/RecordFillers.h"
#include "game/flow/modules/DefaultOptionsModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/OnlineModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/LoadingController.h"
#include "game/menu/controllers/MainMenuController.h"
#include "game/menu/controllers/RecordStatsController.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/View.h"

// The rally is not bound here, since the constructor publishes it under its own name.
ZUN_METADATA_DEFINE(StageSelectionController, "StageSelectionController")
{
    c.Member("CurrentStage", &StageSelectionController::m_iCurrentStage);
    c.Member("DrawingFace", &StageSelectionController::m_iDrawingFace);
    c.Member("MenuBarQuery", &StageSelectionController::m_szMenuBarQuery);
    c.Member("RallyQuery", &StageSelectionController::m_szRallyQuery);
    c.Member("InitialFocus", &StageSelectionController::m_iInitialFocus);
    c.Member("IsKm", &StageSelectionController::m_bIsKm);
    c.Member("Record", &StageSelectionController::m_record);
    c.Member("SpecialStageStats", &StageSelectionController::m_stats);
    c.Member("LoadingData", &StageSelectionController::m_loading);
}

StageSelectionController::StageSelectionController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                   IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    // Read before the first Highlight, which writes the stage texts in this unit. Without the
    // options module the default of kilometres stands.
    if (const IOptionsModule* options = FrontEnd::GetModule<IOptionsModule>(*this))
        m_bIsKm = options->GetKMSpeedUnitActive();
    // A virtual call made during construction runs this class's version, so an override in a
    // derived class is not reached from here.
    FillRally();
    const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    if (choices) {
        const ZUN::CObjectId track = choices->GetTrackKey();
        // A track that is not in this rally leaves stage 0 current and the focus at -1, which the
        // check after the loop turns into 0. A match at place 3 sets both to 3.
        for (size_t i = 0; i < m_rally.Stages.Stage.Count(); ++i)
            if (m_rally.Stages.Stage[i].Key.IsEqual(track)) {
                m_iCurrentStage = int32_t(i);
                m_iInitialFocus = int32_t(i);
                break;
            }
    }
    if (m_iInitialFocus < 0) m_iInitialFocus = m_iCurrentStage;
    Highlight(m_iCurrentStage);
    if (choices)
        m_loading = LoadingController::MakeLoadingData(choices->GetLoadingScreen(),
                                                       FrontEnd::GetModule<IOnlineModule>(*this) != nullptr);
    // Published once the list is filled and the first highlight has written the stage
    // descriptions.
    m_published.Publish(kRallyQuery, &m_rally);
}

void StageSelectionController::FillRally()
{
    if (const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this))
        m_filler.FillRally(m_rally, choices->GetRallyKey(), true, 0);
}

void StageSelectionController::RefreshRecord(DataView::TrackRecord& record, DataView::TrackRecordsList& scratch,
                                             const ZUN::CObjectId& stage)
{
    // The scratch list stays filled after the call. RefreshStats relies on that and reads the same
    // stage's counts and first record from it.
    RecordStatsController::FillRecords(scratch, stage);
    if (scratch.Records.Count() > 0) {
        record = scratch.Records[0];
        return;
    }
    record.RecordTime = kNoRecordTime;
    // Zeroing the whole array first keeps the name terminated: the loop stops one short of the
    // end, so "---" fills three places and the rest stay zero.
    std::memset(record.PlayerName, 0, sizeof record.PlayerName);
    for (size_t i = 0; kNoRecordHolder[i] && i + 1 < std::size(record.PlayerName); ++i)
        record.PlayerName[i] = kNoRecordHolder[i];
}

void StageSelectionController::FillStageDescriptions()
{
    // A dictionary set given through SetDictionaries goes before the player's own. The pointer can
    // still be null here when there is no page or no player.
    const TextDictionarySet* dictionaries = m_pDictionaries;
    if (!dictionaries && GetPage() && GetPage()->GetPlayer()) dictionaries = &GetPage()->GetPlayer()->GetTextDictionarySet();
    DataView::FillStageRowTexts(m_rally.Stages.Stage, m_record, m_bIsKm, dictionaries);
}

void StageSelectionController::RefreshStats()
{
    // The counts belong to the list and not to a record, so they are copied even when the stage
    // has no records.
    m_stats.RacedSpecialStage = m_scratch.TrackRacedTimes;
    m_stats.VictoriesSpecialStage = m_scratch.TrackNumWon;
    m_stats.RacedRally = m_scratch.RallyRacedTimes;
    m_stats.VictoriesRally = m_scratch.RallyNumWon;
    if (m_scratch.Records.Count() == 0) {
        m_stats.PlayerCarLogo = nullptr;
        return;
    }
    const DataView::TrackRecord& best = m_scratch.Records[0];
    // The length is bounded by the array, so a name that fills it without a terminator is not read
    // past its end.
    size_t length = 0;
    while (length < std::size(best.PlayerName) && best.PlayerName[length]) ++length;
    m_stats.PlayerName.SetText(std::u16string_view(best.PlayerName, length));
    m_stats.PlayerCarLogo = best.CarLogo;
    TextLib::TextEntry::SetRaceTime(m_stats.StageRecord, best.RecordTime, 2, "TIME_FORMAT_2");
}

void StageSelectionController::Highlight(int32_t index)
{
    // Stored even when no stage has this index, so code that uses the current stage has to ask
    // HasStage again, as the box event does.
    m_iCurrentStage = index;
    // Without a stage there is no record to read: the page keeps what it showed.
    if (!HasStage(index)) return;
    // The record comes first: the descriptions print it, and the statistics read the scratch list
    // it was taken from.
    RefreshRecord(m_record, m_scratch, m_rally.Stages.Stage[size_t(index)].Key);
    FillStageDescriptions();
    RefreshStats();
}

void StageSelectionController::UpdateStageBox(const DataView::Stage& stage, const char* rallyLogoBig)
{
    auto* box = FrontEnd::ExistingDataView<DataView::BoxRally3dDataView>();
    // The box is filled only if its data view already exists; none is created here.
    if (!box) return;
    box->Images.Clear();
    box->Images.Resize(stage.Images.Count());
    for (size_t i = 0; i < stage.Images.Count(); ++i) box->Images[i].Set(stage.Images[i]);
    box->ShowInfo.Set(true);
    box->StageImg.Set(stage.Preview);
    // A null logo leaves the box's earlier logo in place.
    if (rallyLogoBig) box->RallyLogoBig.Set(rallyLogoBig);
    box->CommitChanges();
}

void StageSelectionController::Pick(int32_t index)
{
    // Without the player's choices a pick changes nothing, not even the current index.
    if (IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this)) {
        m_iCurrentStage = index;
        // The order of the tests matters: the index is checked before it is used, and the track is
        // set for an enabled stage only. A track the choices refuse fires no label.
        if (HasStage(index) && m_rally.Stages.Stage[size_t(index)].Enabled &&
            choices->SetTrack(m_rally.Stages.Stage[size_t(index)].Key)) {
            // Marked before the label fires, so the session already holds the host's choice when
            // the page is left. The answer is ignored: the label fires either way.
            if (FrontEnd::GetModule<IOnlineModule>(*this))
                if (const ONLINE::CXR_OnlineManager* online = ONLINE::CXR_OnlineManager::GetInstance())
                    TakeAsHostChoice(online->GetSession());
            FrontEnd::FireLabel(*this, "STAGE_SELECTED");
        }
    }
}

bool StageSelectionController::TakeAsHostChoice(ONLINE::OnlineSessionBase* session)
{
    if (!session || !session->IsHost() || session->GetMatchData().GetInt("policy") != kPolicyHostChoice) return false;
    session->SetHostChoiceConfirmed(true);
    return true;
}

void StageSelectionController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "MenuBarItemSelected")) {
        Pick(value.GetInt());
    } else if (EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        // Highlight must run before the refresh, or the page would read the previous stage's
        // record and statistics.
        Highlight(value.GetInt());
        // The page and its panel read the highlighted stage again.
        FrontEnd::RefreshPage(*this);
    } else if (EventIs(name, "UPDATE_BOX3D")) {
        if (HasStage(m_iCurrentStage)) UpdateStageBox(m_rally.Stages.Stage[size_t(m_iCurrentStage)], m_rally.LogoBig);
    } else {
        FrontEnd::HandleBoxPageEvent(*this, name);
    }
    // Reached after each of the branches above, so an event already handled there is passed on
    // here too.
    FrontEnd::HandleDescriptionRequest(name, value);
}
