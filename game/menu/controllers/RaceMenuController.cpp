/*
 * Keeps one record, m_data, for the bound page to read, and turns the page's events into labels
 * for the flow. Activation sends the refresh event, and HandleEvent answers it with RefreshInfo,
 * which lets the kind's FillTicker write first and then looks up driver, stage and rally by the
 * keys in the player's choices. A chosen lane is stored in the choices, and the way of leaving in
 * the race's owner, before the matching label is fired.
 */
#include "game/menu/controllers/RaceMenuController.h"

#include <cstring>

#include "game/flow/machine/IRaceMenuHost.h"
#include "game/flow/machine/MacroController.h"
#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/RecordStatsController.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"

ZUN_METADATA_DEFINE(RaceMenuController, "RaceMenuController")
{
    c.Member("MenuData", &RaceMenuController::m_data);
}

namespace {

constexpr const char* kNoFlag = "";

// The result is borrowed: it points into the nation's record, or is the caller's own pointer when
// the nation is unknown. Nothing here is to be freed.
const char* FlagOf(const ZUN::CObjectId& nation, const char* unchanged)
{
    const DB::Nation* record = DB::FindNation(nation);
    return record ? record->m_szFlagTexture.c_str() : unchanged;
}

} // namespace

RaceMenuController::RaceMenuController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                       IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    m_published.Publish(kPublishedName, this);
    // The cast gives null for a null owner as well as for one that does not implement
    // IRaceMenuHost, so m_pRaceOwner has to be tested before each use.
    m_pRaceOwner = dynamic_cast<IRaceMenuHost*>(FrontEnd::GetCheckedOwner(*this, ZUN::kRaceMacroControllerTypeDescriptor));
}

// Going through the event instead of calling RefreshInfo directly means that kRefreshEvent also
// follows the first fill.
void RaceMenuController::OnActivate() { SendEvent(kRefreshInfoEvent, ZUN::GVariant(), ZUN::CObjectId()); }

IPlayerChoices* RaceMenuController::GetChoices() const { return FrontEnd::GetModule<IPlayerChoices>(*this); }

int32_t RaceMenuController::GetMenuKind() const
{
    const IPlayerChoices* choices = GetChoices();
    // The result is 0 or 2, never 1: one player gives 0, three players give 2.
    return choices && choices->GetNumPlayers() >= 2 ? 2 : 0;
}

void RaceMenuController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    // strcmp must not be given a null pointer, so a nameless event ends here.
    if (!name) return;
    auto is = [name](const char* event) { return std::strcmp(name, event) == 0; };
    if (is(kRefreshInfoEvent)) {
        RefreshInfo();
        // Sent after the fill, so that whoever answers it finds the new values in m_data.
        SendEvent(kRefreshEvent, ZUN::GVariant(), ZUN::CObjectId());
    } else if (is("START_STAGE")) {
        // The flow's own transition acts on it.
    } else if (is("START_TIME_ATTACK")) {
        StartTimeAttack();
    } else if (is("START_POS_LEFT") || is("START_POS_RIGHT")) {
        // Without the choices module no lane is stored, yet the stage is still started.
        if (IPlayerChoices* choices = GetChoices()) choices->SetExtraValue(is("START_POS_LEFT") ? 0 : 1);
        FireLabel("DO_START_STAGE");
    } else if (is("CONFIRM_LEAVE_RACE")) {
        SendEvent("BACK", ZUN::GVariant(), ZUN::CObjectId());
    } else if (is("BACK") || is("CONFIRM_LEAVE_RACE_TO_MAIN")) {
        if (m_pRaceOwner) {
            // The kind of exit is marked before the label below is fired, so the owner already
            // knows it when the flow acts on the label.
            if (is("BACK"))
                m_pRaceOwner->SetExitForced();
            else
                m_pRaceOwner->SetExitForcedToMain();
        }
        FireLabel("LEAVE_RACE_CONFIRMED");
    } else if (is("LEAVE_TO_MAIN_SELECTED")) {
        FireLabel("LEAVE_RACE_TO_MAIN");
    } else if (is("CAR_SETUP") || is("REPAIR") || is("RALLY_OVERVIEW") || is("CHAMP_OVERVIEW")) {
        // The car set-up, the service park and the event's overviews, where the flow has
        // them.
        FireLabel(name);
    }
    (void)value;
}

void RaceMenuController::StartTimeAttack()
{
    IPlayerChoices* choices = GetChoices();
    // Only a super special stage needs a lane. Without choices the stage cannot be looked up, and
    // it starts like an ordinary one.
    if (!choices || !DB::IsTrackSuperSpecialStage(choices->GetTrackKey())) {
        FireLabel("DO_START_STAGE");
        return;
    }
    // Racing a ghost, the player starts in the lane the ghost started in.
    if (const IPhantomModule* ghosts = FrontEnd::GetModule<IPhantomModule>(*this)) {
        // kNoSlot means that no ghost is visible; it must not reach GetGhost as a slot number.
        const uint32_t slot = ghosts->FirstVisibleSlot();
        const GameData::PhantomDataSlots::Header* ghost =
            slot != IPhantomModule::kNoSlot ? ghosts->GetGhost(int32_t(slot)) : nullptr;
        if (ghost && ghost->m_bUsed) {
            // The lane goes into the same extra value that the START_POS_LEFT and START_POS_RIGHT
            // events set.
            choices->SetExtraValue(ghost->StartingGridPos);
            FireLabel("DO_START_STAGE");
            return;
        }
    }
    FireLabel("SELECT_LANE");
}

// The number is 0 for a lone player and otherwise the current slot plus one, so slot 1 of three
// players shows as driver 2. With numberOnlyWhenAlone set, a party's number is left as it was.
void RaceMenuController::FillDriverAndRallyTicker(bool numberOnlyWhenAlone)
{
    IPlayerChoices* choices = GetChoices();
    if (!choices) return;
    const int32_t kind = GetMenuKind();
    if (kind == 0)
        m_data.DriverNumber = 0;
    else if (!numberOnlyWhenAlone)
        m_data.DriverNumber = choices->GetCurrentSlot() + 1;
    // A negative number is raised to 0 first, since converting it to size_t would give a huge
    // index.
    m_data.ColorName = DB::GetPartyColorName(size_t(m_data.DriverNumber > 0 ? m_data.DriverNumber : 0));
    if (const DB::Rally* rally = DB::FindRally(choices->GetRallyKey())) m_data.ScrollingText = rally->m_Description;
}

void RaceMenuController::RefreshInfo()
{
    // Has to come first: the driver looked up below depends on the DriverNumber that the kind's
    // ticker writes.
    FillTicker();
    IPlayerChoices* choices = GetChoices();
    // Both flags are cleared before the early return and the lookups, so a flag from an earlier
    // refresh cannot stay beside a new driver or rally.
    m_data.DriverFlag = kNoFlag;
    m_data.StageFlag = kNoFlag;
    if (!choices) return;

    // Turns the displayed number back into a player index: 0 (alone) and 1 both give index 0, and
    // 2 gives index 1.
    const int32_t index = m_data.DriverNumber > 0 ? m_data.DriverNumber - 1 : 0;
    if (const DB::IPilot* driver = DB::FindPilot(choices->GetPilotKey(index))) {
        m_data.DriverName = driver->GetCompleteName();
        // The nation's flag is shown only for a lone driver; in a party it stays cleared.
        if (m_data.DriverNumber == 0) m_data.DriverFlag = FlagOf(driver->GetNation(), m_data.DriverFlag);
    }
    m_filler.FillStageById(m_data.Stage, choices->GetTrackKey());
    // The stage's best time; a stage without records keeps the one shown before.
    if (DB::FindTrack(choices->GetTrackKey())) {
        DataView::TrackRecordsList records;
        RecordStatsController::FillRecords(records, choices->GetTrackKey());
        if (records.Records.Count() > 0) m_data.TrackRecord = records.Records[0];
    }
    if (const DB::Rally* rally = DB::FindRally(choices->GetRallyKey())) {
        m_data.RallyLogoBig = rally->m_szLogoBig.c_str();
        m_data.StageFlag = FlagOf(rally->m_oNation, m_data.StageFlag);
    }
    const IInRaceResults* results = FrontEnd::GetModule<IInRaceResults>(*this);
    m_data.IsCurrentAPowerStage = results && results->HasContainer(ZUN::CObjectId("PowerStageContainer"));
}
