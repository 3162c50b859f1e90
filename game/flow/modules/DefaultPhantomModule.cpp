/*
 * Ties stored ghost runs to a race: it selects and shows them, replays them through m_manager,
 * enters them in the event's results and stores the player's new run when the race ends.
 * m_pGhostData owns the recordings and the selection, while m_slots holds only marks and pointers
 * derived from it, refreshed by ApplyVisibility and BindSlot. A race runs through OnRacePrepared,
 * OnRaceStarted and then OnRaceLeft, with OnRaceInterrupted storing the run but keeping the module
 * active. Loaded ghosts may arrive at any time and join the replay only while a race is active.
 */
#include "game/flow/modules/DefaultPhantomModule.h"

#include <algorithm>
#include <cfloat>
#include <string>

#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/containers/RaceEvent.h"
#include "game/gamedata/playermade/DisplayTexts.h"
#include "libs/text/TextEntry.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/ItemResults.h"
#include "libs/db/Pilot.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayManager.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/VData.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/db/Queries.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/PublishNamedObject.h"
#include "libs/genericlib/TimeUtils.h"
#include "platform/engine/MemInputStream.h"

// The string is the name under which the flag is described to the registry; renaming the C++
// member does not change it.
ZUN_METADATA_DEFINE(DefaultPhantomModule::AchievementData, "PhantomModule_AchievementData")
{
    c.Member("m_bUsingOnlinePhantom", &DefaultPhantomModule::AchievementData::m_bUsingOnlinePhantom);
}

namespace {

constexpr const char* kAchievementName = "AchievData.Phantom";
// Stands for no track: m_oTrack holds it from construction and again after OnRaceLeft.
const ZUN::CObjectId kInvalidTrack("INVALID_TRACK");

} // namespace

// A negative count becomes 0 before the cast, which would otherwise turn -1 into an enormous
// vector size.
DefaultPhantomModule::DefaultPhantomModule(int32_t slotCount)
    : m_slots(size_t(slotCount > 0 ? slotCount : 0)), m_oTrack(kInvalidTrack)
{
    // Registers the address of a member, so the module must stay where it is until the destructor
    // withdraws the name.
    ZUN::PublishNamedObject(::GetGlobalMetadataRegistry(), kAchievementName, &m_achievement);
}

DefaultPhantomModule::~DefaultPhantomModule()
{
    // Detaches the manager from a race still linked before the members it points to are destroyed.
    LeaveRace();
    if (ZUN::CXR_MetadataRegistryContext* registry = ::GetGlobalMetadataRegistry()) registry->Unregister(kAchievementName);
}

// The id follows from the slot alone, slot 2 being PHANTOM_2, so entering, finding and removing a
// result agree without storing the id.
ParticipantId DefaultPhantomModule::GhostParticipant(int32_t slot)
{
    return ParticipantId(ZUN::CObjectId(std::string("PHANTOM_") + std::to_string(slot)));
}

void DefaultPhantomModule::SetResultsTarget(GameData::GhostStore* target, int32_t index)
{
    m_pTarget = target;
    m_iTargetIndex = index;
}

// The common guard for slot access: missing ghost data and a null answer from GetSlot look the
// same to callers.
const GameData::PhantomDataSlots::Slot* DefaultPhantomModule::FindSlot(int32_t slot) const
{
    return m_pGhostData ? m_pGhostData->GetSlots().GetSlot(slot) : nullptr;
}

bool DefaultPhantomModule::IsSelected(uint32_t slot) const
{
    return FindSlot(int32_t(slot)) && m_pGhostData->GetNewGhost(int32_t(slot)) != 0;
}

bool DefaultPhantomModule::AnySelected() const
{
    if (!m_pGhostData) return false;
    // Counts the slots of the ghost data, not of m_slots; the two may differ in number.
    for (int32_t i = 0; i < m_pGhostData->GetSlotCount(); ++i)
        if (IsSelected(uint32_t(i))) return true;
    return false;
}

void DefaultPhantomModule::SelectGhost(uint32_t slot, bool shown)
{
    // The selection is written before ApplyVisibility runs, because that method reads it back
    // through IsSelected.
    if (FindSlot(int32_t(slot))) m_pGhostData->SetNewGhost(int32_t(slot), shown ? 1 : 0);
    ApplyVisibility(slot, shown);
}

void DefaultPhantomModule::HideGhosts()
{
    if (m_pGhostData) m_pGhostData->ClearNewGhosts();
    ApplyVisibility(kNoSlot, false);
}

// Recomputes the visible and best marks by their own modes. With three slots and only slot 1
// selected, a call for slot 1 shown in visibility mode 1 leaves false, true, false; in the other
// modes slots 0 and 2 keep the marks they had.
void DefaultPhantomModule::ApplyVisibility(uint32_t slot, bool shown)
{
    // Exactly the asked slot, when it is selected and shown; nothing when none is selected.
    const bool any = AnySelected();
    // Rewrites every slot, so showing one ghost hides the rest, and kNoSlot clears them all
    // because it matches no index.
    auto only = [&](bool SlotRecord::*mark) {
        for (size_t i = 0; i < m_slots.size(); ++i)
            m_slots[i].*mark = any && i == slot && shown && IsSelected(slot);
    };
    // Touches just the asked slot, so several ghosts can be marked together; kNoSlot is the
    // request to clear all.
    auto single = [&](bool SlotRecord::*mark) {
        if (slot == kNoSlot) {
            for (SlotRecord& r : m_slots) r.*mark = false;
        } else if (slot < m_slots.size()) {
            m_slots[slot].*mark = shown && IsSelected(slot);
        }
    };
    if (m_iVisibilityMode == 1) only(&SlotRecord::visible);
    else single(&SlotRecord::visible);

    // Mode 1 marks the asked slot alone, mode 3 marks it independently of the others, and any
    // other mode looks for the fastest ghost whenever one is shown.
    if (m_iBestMarkMode == 1) {
        only(&SlotRecord::best);
    } else if (slot == kNoSlot) {
        for (SlotRecord& r : m_slots) r.best = false;
    } else if (m_iBestMarkMode == 3) {
        single(&SlotRecord::best);
    } else if (!shown) {
        // Hiding a ghost drops its own mark without passing it to the next fastest.
        if (slot < m_slots.size()) m_slots[slot].best = false;
    } else {
        // The fastest stored ghost is the best; the first of equal times wins.
        size_t bestSlot = m_slots.size();
        float bestTime = FLT_MAX;
        for (size_t i = 0; i < m_slots.size(); ++i) {
            const GameData::PhantomDataSlots::Header* h = GetGhost(int32_t(i));
            if (h && h->m_bUsed && h->VehicleResults.fRaceTime < bestTime) {
                bestTime = h->VehicleResults.fRaceTime;
                bestSlot = i;
            }
        }
        // If no slot holds a used ghost, bestSlot is still m_slots.size(), so every mark is
        // cleared. With times 92.1, 90.4 and 90.4, slot 1 is marked.
        for (size_t i = 0; i < m_slots.size(); ++i) m_slots[i].best = i == bestSlot;
    }
}

void DefaultPhantomModule::EnterResult(const ZUN::CObjectId& driver, const CAbsVehicleResults& run, int32_t slot)
{
    if (!m_pResults) return;
    const ParticipantId participant = GhostParticipant(slot);
    GameData::ItemResults* item = m_pResults->FindResult(participant);
    // AddResult is used only as a success test, so the entry is looked up again; an existing one
    // is reused, which keeps one result per ghost slot.
    if (!item && m_pResults->AddResult(participant, driver)) item = m_pResults->FindResult(participant);
    if (item) item->SetFromVehicleResults(participant, driver, run);
}

// The player's run goes to the ghost data's current slot; the slot parameter only chooses which
// ghost is copied to the results target at the end.
void DefaultPhantomModule::StoreRun(int32_t slot)
{
    const PhantomManager::Player* player = m_manager.GetPlayer();
    if (!m_pGhostData || !player || !m_pResults || !m_bActive) return;
    // Nothing recorded (no finished run became the best ghost): nothing to store.
    if (m_manager.GetRecording().empty()) return;
    // The run stored goes with the car's results, or, for a mode whose car results are
    // cleared before the race is left (the time attack), with those the recording kept at
    // the finish when the car's are cleared.
    const CAbsVehicleResults& recorded = m_manager.GetBestRecording().GetResults();
    // With m_bRecordedResults set, a car time of 0.0 means its results were cleared and the
    // recording's copy is used; a car time of 184.2 keeps the car's own.
    const CAbsVehicleResults& finished =
        m_bRecordedResults && player->results->fRaceTime <= 0.0f ? recorded : *player->results;
    const int32_t playerSlot = m_pGhostData->GetCurrentSlot();
    GameData::PhantomDataSlots::RunDescription run;
    run.driver = player->driver;
    run.vehicle = player->vehicle;
    // The ghost keeps the driver's name as the player read it when the run was made.
    std::u16string pilotName;
    if (const DB::IPilot* pilot = DB::FindPilot(player->driver)) {
        run.team = pilot->GetTeam();
        TextLib::TextEntry name = pilot->GetCompleteName();
        pilotName = GameData::GetDisplayText(name);
        // pilotName is declared outside this block so that its buffer is still valid when StoreRun
        // reads the description.
        run.pilotName = pilotName.c_str();
    }
    run.track = m_oTrack;
    DateTime now;
    GetLocalDateTime(now);
    run.calendarTime = PackDateTime(now);
    // A position of 0 or below counts as not started from the grid.
    run.startedFromGrid = player->startingGridPosition > 0;
    // The run is entered and selected only if the ghost data accepts it; a refused run leaves
    // results and selection as they were.
    if (m_pGhostData->StoreRun(finished, run, m_manager.GetRecording(), false)) {
        EnterResult(player->driver, finished, playerSlot);
        m_pGhostData->SetNewGhost(playerSlot, 1);
    }
    // Mode 1 passes on slot 0 alone, mode 2 whichever slot was asked. This happens even when the
    // run was refused, so the target then gets what the slot already held.
    if (m_pTarget && ((m_iResultsMode == 1 && slot == 0) || m_iResultsMode == 2))
        if (const GameData::PhantomDataSlots::Slot* source = FindSlot(slot))
            m_pTarget->Store(m_iTargetIndex, *source, false);
}

bool DefaultPhantomModule::HasSecondGhost()
{
    const bool second = m_pGhostData && m_pGhostData->GetSlotCount() > 1 && IsSelected(1);
    // The query also refreshes the published flag, which is therefore only as recent as the last
    // call.
    m_achievement.m_bUsingOnlinePhantom = second;
    return second;
}

bool DefaultPhantomModule::HasRecording(int32_t slot) const
{
    const GameData::PhantomDataSlots::Header* h = GetGhost(slot);
    // Judged by the header's used mark, not by the length of the recording.
    return h && h->m_bUsed;
}

const GameData::PhantomDataSlots::Header* DefaultPhantomModule::GetGhost(int32_t slot) const
{
    const GameData::PhantomDataSlots::Slot* s = FindSlot(slot);
    return s ? &s->header : nullptr;
}

const std::vector<uint8_t>* DefaultPhantomModule::GetRecording(int32_t slot) const
{
    const GameData::PhantomDataSlots::Slot* s = FindSlot(slot);
    // Points into the ghost data, so it lasts no longer than that slot's contents.
    return s ? &s->recording : nullptr;
}

uint32_t DefaultPhantomModule::FirstVisibleSlot() const
{
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].visible) return uint32_t(i);
    return kNoSlot;
}

void DefaultPhantomModule::SetSecondGhostTime(uint32_t low, uint32_t high)
{
    // Widens high before shifting, as a 32-bit value cannot be shifted by 32: high 2 and low 5
    // give 8589934597. Without a slot 1 nothing is written.
    if (GameData::PhantomDataSlots::Slot* s = m_pGhostData ? m_pGhostData->GetSlots().GetSlot(1) : nullptr)
        s->header.CalendarTime = (uint64_t(high) << 32) | low;
}

// Caches pointers into the results and the ghost data, so it must run again after either changes.
// A slot that is unused or not selected gets null for both, and a null stream keeps it out of the
// replay.
void DefaultPhantomModule::BindSlot(int32_t slot)
{
    if (slot < 0 || size_t(slot) >= m_slots.size()) return;
    SlotRecord& r = m_slots[size_t(slot)];
    const GameData::PhantomDataSlots::Slot* s = FindSlot(slot);
    if (s && s->header.m_bUsed && IsSelected(uint32_t(slot))) {
        r.result = m_pResults ? m_pResults->FindResult(GhostParticipant(slot)) : nullptr;
        r.stream = &s->recording;
    } else {
        r.result = nullptr;
        r.stream = nullptr;
    }
}

void DefaultPhantomModule::AddLoadedGhost(const GameData::PhantomDataSlots::Header& header,
                                          const std::vector<uint8_t>& recording, int32_t slot)
{
    // The ghost is stored even outside a race; everything after this line concerns only a race in
    // progress.
    if (!m_pGhostData || !m_pGhostData->GetSlots().StoreLoaded(slot, header, recording)) return;
    if (!m_bActive || !m_pResults) return;
    // Entered before BindSlot, which looks the result up and would otherwise cache null.
    EnterResult(header.DriverHash, header.VehicleResults, slot);
    BindSlot(slot);
    m_manager.StartSlot(slot);
    // m_phantomSlots is filled only when a race object was prepared, so a module made active
    // without one stops here.
    if (size_t(slot) < m_phantomSlots.size() && m_link.GetRace()) {
        FillPhantomSlot(slot);
        // Follows the refill directly, because FillPhantomSlot may have freed the config and
        // stream the manager was given for this slot.
        m_manager.ReplaceSlot(size_t(slot), &m_phantomSlots[size_t(slot)]);
    }
}

void DefaultPhantomModule::ClearSlots()
{
    for (SlotRecord& r : m_slots) r = SlotRecord();
}

void DefaultPhantomModule::PrepareRace(GameData::EventResult* results, const PhantomManager::Player& player,
                                       const ZUN::CObjectId& track)
{
    // Set before the loop, as BindSlot searches m_pResults for each ghost.
    m_pResults = results;
    for (int32_t i = 0; i < GetSlotCount(); ++i) BindSlot(i);
    // The 10 is the same rate OnRacePrepared puts in the manager's config; keep the two equal.
    m_manager.Setup(10, player, m_bCopy);
    m_oTrack = track;
    // From here on StoreRun and AddLoadedGhost treat the race as running.
    m_bActive = true;
}

// Indexes four vectors without checks, so the slot must be in range and the vectors already sized.
void DefaultPhantomModule::FillPhantomSlot(int32_t slot)
{
    const size_t i = size_t(slot);
    const SlotRecord& record = m_slots[i];
    const GameData::PhantomDataSlots::Header* header = GetGhost(slot);
    PhantomSlot& target = m_phantomSlots[i];
    // Starts from an empty slot, so a ghost with no recording still has its participant and
    // visibility but null config and stream.
    target = PhantomSlot();
    target.participant = GhostParticipant(slot);
    target.visible = record.visible;
    if (!record.stream || record.stream->empty() || !header) return;
    m_ghostConfigs[i] = std::make_unique<CVehicleCfg>();
    CVehicleCfg& config = *m_ghostConfigs[i];
    config.SetParticipantId(target.participant);
    config.SetPilot(header->DriverHash);
    config.SetVehicle(header->VehicleHash);
    // Handed a pointer into the ghost data's recording. The module owns the stream and config, and
    // the phantom slot only points to them.
    m_streams[i] = std::make_unique<ZUN::MemInputStream>(record.stream->data(), record.stream->size());
    target.config = &config;
    target.stream = m_streams[i].get();
}

void DefaultPhantomModule::OnRacePrepared(CRace* race, GameData::EventContainer* event,
                                          GameData::RaceEvent* raceEvent)
{
    // Releases a race still linked before its streams and phantom slots are rebuilt below.
    LeaveRace();
    PhantomManager::Player player;
    const VData* human = race ? race->GetHumanVData(0) : nullptr;
    CAbsRaceSettings* settings = race ? race->GetSettings() : nullptr;
    // The size_t cast also rejects a negative index, which becomes too large for the bounds check.
    CVehicleCfg* humanConfig = human && settings && size_t(human->index) < settings->Partecipant.Count()
                                   ? settings->Partecipant[size_t(human->index)]
                                   : nullptr;
    if (human && humanConfig) {
        player.results = human->results;
        player.driver = *humanConfig->GetPilot();
        player.vehicle = *humanConfig->GetVehicle();
    }
    GameData::EventResult* results = raceEvent ? raceEvent->m_pResults : nullptr;
    // The race event's own results come first; the event's serve only when those are missing.
    if (!results && event) results = event->GetResults();
    // Called even without a race, so results and slots are bound and the module is active; only
    // the replay setup below is skipped.
    PrepareRace(results, player, settings ? settings->Track : m_oTrack);
    if (!race) return;

    const size_t count = m_slots.size();
    // Sized once before pointers to its elements go into config.slots; growing it later would
    // leave the manager with dangling pointers.
    m_phantomSlots.assign(count, PhantomSlot());
    // Clearing first destroys the previous race's streams, which a resize to the same count would
    // keep.
    m_streams.clear();
    m_streams.resize(count);
    m_ghostConfigs.resize(count);
    PhantomManager::Config config;
    config.rate = 10;
    for (size_t i = 0; i < count; ++i) {
        FillPhantomSlot(int32_t(i));
        config.slots.push_back(&m_phantomSlots[i]);
    }
    // The link also serves as the sign that a race is attached; LeaveRace and AddLoadedGhost test
    // it.
    m_link.Attach(race);
    config.race = &m_link;
    CXR_BaseVehicleManager* vehicles = race->GetVehicleManager();
    const CXR_PlayManager* play = vehicles ? vehicles->GetPlayManager() : nullptr;
    config.trackSpline = play ? play->GetTrackSpline(0) : nullptr;
    config.terrain = race->GetTrackSurface();
    config.ghosts = &race->GetPhantoms();
    if (human) {
        config.playerVehicle = human->vehicle ? human->vehicle->GetPhysicsComponent() : nullptr;
        config.playerResults = human->results;
        config.playerParticipant = human->participant;
    }
    config.playerConfig = humanConfig;
    if (humanConfig) config.playerVehicleId = *humanConfig->GetVehicle();
    m_manager.Init(config);
}

void DefaultPhantomModule::LeaveRace()
{
    // Makes repeated calls harmless: the destructor, OnRacePrepared and OnRaceLeft all come here,
    // whether or not a race is linked.
    if (!m_link.GetRace()) return;
    m_link.Attach(nullptr);
    m_manager.OnRaceDestroyed();
}

void DefaultPhantomModule::RemoveGhostResults()
{
    if (!m_pResults) return;
    // The run is entered under the player's slot of the ghost data, which may hold more
    // slots than the module shows.
    const int32_t slots = std::max(GetSlotCount(), m_pGhostData ? m_pGhostData->GetSlotCount() : 0);
    for (int32_t i = 0; i < slots; ++i) m_pResults->RemoveResult(GhostParticipant(i));
}

void DefaultPhantomModule::OnRaceLeft()
{
    // Must come first, since StoreRun needs the active flag, the results, the track and the
    // recording that the lines below reset.
    StoreRun(0);
    // The event goes on with the results of the drivers who raced (a party's next turn on
    // the stage, the rally's history of it): where ghosts do not stand in the standings, the
    // run just stored is no driver of its own there, or a player would stand twice in the
    // next turn's table and the next player behind his own ghost.
    if (!m_bStandings) RemoveGhostResults();
    LeaveRace();
    m_pResults = nullptr;
    m_oTrack = kInvalidTrack;
    m_bActive = false;
    m_manager.Clear();
}

void DefaultPhantomModule::OnRaceInterrupted()
{
    // Unlike OnRaceLeft, the race stays linked and active, so OnRaceStarted can follow and enter
    // the ghosts again.
    StoreRun(0);
    if (!m_bStandings || !m_pResults) return;
    for (int32_t i = 0; i < GetSlotCount(); ++i) m_pResults->RemoveResult(GhostParticipant(i));
}

void DefaultPhantomModule::OnRaceStarted()
{
    for (int32_t i = 0; i < GetSlotCount(); ++i) {
        // Bound again because a run stored or a selection made since the preparation may have
        // changed the slot; only slots left with a stream are started.
        BindSlot(i);
        if (m_slots[size_t(i)].stream) m_manager.StartSlot(i);
    }
    // With standings on, each used ghost is entered, even one that is not selected for replay.
    if (!m_bStandings || !m_pResults) return;
    for (int32_t i = 0; i < GetSlotCount(); ++i)
        if (const GameData::PhantomDataSlots::Header* h = GetGhost(i); h && h->m_bUsed)
            EnterResult(h->DriverHash, h->VehicleResults, i);
}
