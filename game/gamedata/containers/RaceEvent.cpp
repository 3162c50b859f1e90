// The race descriptor: its cars, ghosts and drivers, and the hand-over of results between
// the race and the event's result lists.
#include "game/gamedata/containers/RaceEvent.h"

#include <algorithm>
#include <cstring>

#include "game/components/SettingsPropertiesCatalog.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/containers/DefaultRaceEventBehaviour.h"
#include "game/gamedata/containers/RaceEventBehaviour.h"
#include "game/gamedata/events/VehicleCustomInfo.h"
#include "game/gamedata/playermade/DisplayTexts.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/Opponents.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/RaceType.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/Memory.h"
#include "libs/text/TextEntry.h"

namespace GameData {

namespace {

// Builds the configurations of a race from database records and carries results between them, the
// running race and the event's result list. Cars and ghosts are added first; FillRaceSettings then
// gives the race its own copies, so TakeRaceResults and GiveRaceResults have to move results
// across by participant. PrepareRaceResults loads stored results before a race, and the Store
// methods write them back after it. Car and ghost configurations are owned here and recycled
// through m_aSpareCars, while the options, results and player choice are only pointed to.
constexpr size_t kMaxSimulatedCars = 21;

// Null when there is no catalog or it has no entry for the car; a ghost is then refused, while a
// raced car is still added.
const BoxSettings::Properties* SettingsOf(const DB::Vehicle& vehicle)
{
    SettingsPropertiesCatalog* catalog = SettingsPropertiesCatalog::GetInstance();
    return catalog ? catalog->FindProperty(vehicle.m_oBoxSettings.Get64()) : nullptr;
}

RaceEvent::Car* FindCar(ZUN::CGrowableArray<RaceEvent::Car>& cars, const ParticipantId& participant)
{
    for (RaceEvent::Car& car : cars)
        if (car.Participant.IsEqual(participant)) return &car;
    return nullptr;
}

} // namespace

RaceEvent::RaceEvent()
{
    vehicles.Reserve(kCarRoom);
    ghosts.Reserve(kGhostRoom);
    // Room for every car and ghost at their reserved numbers, so giving them back normally needs
    // no allocation.
    m_aSpareCars.Reserve(kCarRoom + kGhostRoom);
}

RaceEvent::~RaceEvent()
{
    // Clear moves the cars and ghosts into the spare list, so it must run before the loop that
    // destroys the spares.
    Clear();
    for (CVehicleCfg* config : m_aSpareCars) MemDeleteObject(config);
    m_aSpareCars.Clear();
}

CVehicleCfg* RaceEvent::TakeCar()
{
    // A new configuration is made only when no spare is left; otherwise the last one given back is
    // reused.
    if (m_aSpareCars.Count() == 0) return MemNew<CVehicleCfg>();
    CVehicleCfg* config = m_aSpareCars[m_aSpareCars.Count() - 1];
    m_aSpareCars.PopBack();
    // As a new one; the set-up is kept for the caller to set again, the second one goes.
    config->Construct();
    config->SetAlternateSetupProperties(nullptr);
    return config;
}

void RaceEvent::ReleaseCars(ZUN::CGrowableArray<Car>& cars)
{
    // Each configuration has one owner at a time: the spare list takes it, or it is destroyed here
    // when the push fails. Pointers returned earlier by AddVehicle or AddGhost must not be used
    // afterwards, as the next TakeCar may hand the same object to another participant.
    for (Car& car : cars)
        if (!m_aSpareCars.PushBack(car.Config)) MemDeleteObject(car.Config);
    cars.Clear();
}

void RaceEvent::Clear()
{
    m_iSeed = -1;
    m_pPreviousResults = nullptr;
    m_pResults = nullptr;
    m_pPlayerChoice = nullptr;
    m_pRaceOptions = nullptr;
    m_pOptions = nullptr;
    m_pRaceSettings = nullptr;
    m_bFlag = false;
    ClearVehicles();
    ClearGhosts();
    // Simulated cars do not go to the spare list; they are destroyed and made again by
    // PrepareSimulatedCars. The behaviour chain is not touched by Clear.
    for (CVehicleCfg*& config : simulatedCars) MemDeleteObject(config);
    simulatedCars.Clear();
    drivers.Clear();
}

void RaceEvent::ClearVehicles() { ReleaseCars(vehicles); }

void RaceEvent::ClearGhosts() { ReleaseCars(ghosts); }

ZUN::CObjectId RaceEvent::GetRosterId() const
{
    return m_pPlayerChoice ? m_pPlayerChoice->m_oCurrentRosterKey : ZUN::CObjectId();
}

int32_t RaceEvent::GetDifficulty() const { return m_pRaceOptions ? m_pRaceOptions->m_iOpponentsLevel : 0; }

void RaceEvent::AddDriver(const ParticipantId& participant, const ZUN::CObjectId& driver)
{
    // A participant is listed once; a second call keeps the first driver.
    for (const Driver& d : drivers)
        if (d.Participant.IsEqual(participant)) return;
    drivers.PushBack(Driver{participant, driver});
}

CVehicleCfg* RaceEvent::AddVehicle(const ParticipantId& participant, const ZUN::CObjectId& driver, uint8_t flags,
                                   VehicleCustomInfo* customInfo)
{
    // The car comes from the roster of the player's choice, so that choice must be set before this
    // overload is used. An unknown pilot or one without a car in the roster gives null.
    const DB::Vehicle* vehicle = DB::FindPilot(driver) ? DB::GetRosterEntryVehicle(GetRosterId(), driver) : nullptr;
    return vehicle ? AddVehicle(participant, driver, *vehicle, flags, customInfo) : nullptr;
}

CVehicleCfg* RaceEvent::AddVehicle(const ParticipantId& participant, const ZUN::CObjectId& driver,
                                   const DB::Vehicle& vehicle, uint8_t flags, VehicleCustomInfo* customInfo)
{
    // One raced car per participant: a second is refused rather than replacing the first. A ghost
    // of the same participant is no obstacle, as ghosts are kept in another list.
    if (FindCar(vehicles, participant)) return nullptr;
    const DB::IPilot* pilot = DB::FindPilot(driver);
    const DB::ITeam* team = pilot ? DB::FindTeam(pilot->GetTeam()) : nullptr;
    // Settled before a configuration is taken, so there is nothing to give back.
    if (!pilot || !team) return nullptr;
    CVehicleCfg* config = TakeCar();
    if (!config) return nullptr;
    config->Pilot = pilot->GetId();
    config->Team = team->GetId();
    config->ParticipantHash = participant;
    config->Vehicle = vehicle.m_oId;
    config->m_oCategory = vehicle.m_oCategory;
    config->CodriverIsMan = pilot->IsCodriverMan();
    config->SetSetupProperties(SettingsOf(vehicle));
    config->Flags = flags;
    // Applied after the standard fields, so the custom information has the last word on what it
    // writes.
    if (customInfo) customInfo->Apply(config);
    if (!vehicles.PushBack(Car{participant, config})) {
        // The car never joined the list, so its configuration returns to the spares, or is
        // destroyed if they cannot take it.
        if (!m_aSpareCars.PushBack(config)) MemDeleteObject(config);
        return nullptr;
    }
    return config;
}

// Fills a configuration as a ghost and answers false when the driver, his team, the car or its
// set-up cannot be found. Fields may already be written by then; AddGhost can live with that
// because TakeCar constructs a spare afresh before its next use.
bool RaceEvent::PrepareGhost(CVehicleCfg& config, const ParticipantId& participant, const ZUN::CObjectId& driver,
                             const ZUN::CObjectId& vehicleId, const CAbsVehicleResults* results, uint8_t flags,
                             VehicleCustomInfo* customInfo)
{
    if (const DB::IPilot* pilot = DB::FindPilot(driver)) {
        // The team must exist for a known pilot, even though the ghost's own Team is left empty
        // below.
        if (!DB::FindTeam(pilot->GetTeam())) return false;
        TextLib::TextEntry name = pilot->GetCompleteName();
        config.m_wsDisplayName = GetDisplayText(name);
    } else if (!driver.IsEqual(ZUN::CObjectId("CUSTOM_DRIVER"))) {
        return false;
    }
    config.Pilot = driver;
    const DB::Vehicle* vehicle = DB::FindVehicle(vehicleId);
    // A ghost of a car the database does not know cannot be built.
    if (!vehicle) return false;
    config.m_wsSecondDisplayText = u" ";
    config.Team = ZUN::CObjectId();
    config.ParticipantHash = participant;
    config.Vehicle = vehicle->m_oId;
    // The ghost flag is added whatever the caller passed, because TakeRaceResults and
    // GiveRaceResults use it to choose between the two lists.
    config.Flags = uint8_t(flags | kFlagGhost);
    // Null leaves the results as they are: fresh ones after TakeCar, the earlier ones when
    // SetGhost refills a ghost.
    if (results) config.Results = *results;
    // Comes after the names, so a PhantomNameHelper replaces the pilot's name and an
    // OLVehicleCustomInfo the blank second text.
    if (customInfo) customInfo->Apply(&config);
    const BoxSettings::Properties* settings = SettingsOf(*vehicle);
    config.SetSetupProperties(settings);
    return settings != nullptr;
}

CVehicleCfg* RaceEvent::AddGhost(const ParticipantId& participant, const ZUN::CObjectId& driver,
                                 const ZUN::CObjectId& vehicle, const CAbsVehicleResults* results, uint8_t flags,
                                 VehicleCustomInfo* customInfo)
{
    CVehicleCfg* config = TakeCar();
    if (!config) return nullptr;
    if (!PrepareGhost(*config, participant, driver, vehicle, results, flags, customInfo) ||
        !ghosts.PushBack(Car{participant, config})) {
        if (!m_aSpareCars.PushBack(config)) MemDeleteObject(config);
        return nullptr;
    }
    return config;
}

CVehicleCfg* RaceEvent::SetGhost(const ParticipantId& participant, const ZUN::CObjectId& driver,
                                 const ZUN::CObjectId& vehicle, const CAbsVehicleResults* results, uint8_t flags,
                                 VehicleCustomInfo* customInfo)
{
    // An existing ghost is refilled in place, so pointers to its configuration stay valid and the
    // list does not grow.
    Car* ghost = FindCar(ghosts, participant);
    if (!ghost) return AddGhost(participant, driver, vehicle, results, flags, customInfo);
    return PrepareGhost(*ghost->Config, participant, driver, vehicle, results, flags, customInfo) ? ghost->Config
                                                                                                  : nullptr;
}

CVehicleCfg* RaceEvent::GetHumanVehicle(size_t n) const
{
    // The count goes down only on human cars, as the flag is tested first. For n = 1 the first
    // human car lowers it to 0 and the second is returned. Idle cars count here, unlike in
    // GetFirstHumanVehicle.
    for (const Car& car : vehicles)
        if ((car.Config->Flags & kFlagDriving) && n-- == 0) return car.Config;
    return nullptr;
}

namespace {

// Each slider the preset names and the car has takes the preset's value, at most its top.
void ApplyPreset(CVehicleCfg& car, const DB::IIdealSettings* preset)
{
    BoxSettings* setup = car.GetSetupProperties();
    if (!preset || !setup) return;
    for (size_t i = 0; i < preset->GetSettingCount(); ++i)
        if (const DB::IIdealSettingPair* item = preset->GetSetting(i))
            if (BoxSettings::Setting* slider = setup->FindSetting(item->GetKey().Get64()))
                slider->SetValue(uint32_t(item->GetValue()));
}

// The settings own their participants: each listed car is a copy. False when full.
bool AppendCopy(CAbsRaceSettings& settings, const CVehicleCfg& car)
{
    // The limit covers cars and ghosts together, since both are appended to the same list.
    if (settings.Partecipant.Count() >= size_t(kMaxRaceVehicles)) return false;
    CVehicleCfg* copy = MemNew<CVehicleCfg>(car);
    if (!copy) return false;
    if (settings.Partecipant.PushBack(copy)) return true;
    MemDeleteObject(copy);
    return false;
}

// The player slot whose set-up a human car takes: the slot whose participant the car is
// (each player races as his player configuration), else the slot of the car's driver among
// the players; the first slot for a car of neither (an online player's).
int32_t HumanSlot(const PlayerChoice& choice, const RaceEvent::Car& car)
{
    // The clamp keeps the slot within the player arrays; a choice reporting 0 players is treated
    // as one.
    const int32_t players = std::clamp(choice.GetNumPlayers(), 1, PlayerChoice::kPlayerSlots);
    // All participants are compared before any driver, so an exact match in slot 1 wins over a
    // driver match in slot 0.
    for (int32_t slot = 0; slot < players; ++slot)
        if (car.Participant.IsEqual(ParticipantId(DB::GetPlayerConfigByNumber(slot)))) return slot;
    for (int32_t slot = 0; slot < players; ++slot)
        if (car.Config->Pilot.IsEqual(choice.m_aoPilotKey[slot])) return slot;
    return 0;
}

} // namespace

bool RaceEvent::FillRaceSettings(CAbsRaceSettings& settings)
{
    // The event's settings are copied first, because the loop reads the track and race type from
    // the result.
    if (m_pRaceSettings) settings.CopyFrom(*m_pRaceSettings);
    const DB::Track* track = m_pPlayerChoice ? DB::FindTrack(m_pPlayerChoice->m_oTrackKey) : nullptr;
    const DB::IIdealSettings* computerPreset = track ? DB::FindIdealSettings(track->m_oIdealPreset) : nullptr;
    int32_t racing = 0;
    for (size_t i = 0; i < vehicles.Count(); ++i) {
        CVehicleCfg* car = vehicles[i].Config;
        if (!car) continue;
        const bool human = car->Flags & kFlagDriving;
        // An idle car still gets its preset and aids below; it is only left out of the race's list
        // and count.
        const bool listed = !(car->Flags & kFlagIdle);
        if (listed) car->m_oTrack = settings.Track;
        Physics::RealismSettings aids;
        // Computer cars get the fixed computer aids. A human car takes the player's race options,
        // or keeps the default aids when there are none.
        if (!human)
            RaceOptions::ToAIRealismSettings(aids);
        else if (m_pRaceOptions)
            m_pRaceOptions->ToRealismSettings(aids);
        // Overrides the aids just chosen, for human and computer cars alike, so it has to follow
        // them.
        if (settings.RaceType == EChallenge) aids.fAutoBrake = 0.0f;
        const DB::IIdealSettings* playerPreset =
            human && m_pPlayerChoice ? m_pPlayerChoice->GetPreset(HumanSlot(*m_pPlayerChoice, vehicles[i])) : nullptr;
        ApplyPreset(*car, human ? playerPreset : computerPreset);
        car->SetRealismSettings(aids);
        // The copy comes last: it has to carry the track, preset and aids, and later changes to
        // the event's own car do not reach it. A car that found no room is not counted.
        if (listed && AppendCopy(settings, *car)) ++racing;
    }
    // Set before the ghosts are appended, so it counts raced cars only: 8 cars and 2 ghosts give 8
    // with 10 entries listed.
    settings.NumVehicles = racing;
    // Ghosts follow the cars, so when the room runs out it is ghosts that are dropped.
    for (size_t i = 0; i < ghosts.Count(); ++i)
        if (const CVehicleCfg* ghost = ghosts[i].Config; ghost && !(ghost->Flags & kFlagIdle)) AppendCopy(settings, *ghost);
    return true;
}

CVehicleCfg* RaceEvent::GetFirstHumanVehicle() const
{
    for (const Car& car : vehicles)
        if ((car.Config->Flags & kFlagDriving) && !(car.Config->Flags & kFlagIdle)) return car.Config;
    return nullptr;
}

CVehicleCfg* RaceEvent::FindVehicle(const ParticipantId& participant) const
{
    // Raced cars are searched before ghosts, so a participant with both gets his raced car.
    for (const Car& car : vehicles)
        if (car.Participant.IsEqual(participant)) return car.Config;
    for (const Car& car : ghosts)
        if (car.Participant.IsEqual(participant)) return car.Config;
    return nullptr;
}

// Lists the driver of a car already added and opens his result; nothing happens for a participant
// with neither car nor ghost.
void RaceEvent::AddCarDriver(const ParticipantId& participant)
{
    CVehicleCfg* car = FindVehicle(participant);
    if (!car) return;
    drivers.PushBack(Driver{participant, car->Pilot});
    if (m_pResults) m_pResults->AddResult(participant, car->Pilot);
}

void RaceEvent::RemoveDriver(const ParticipantId& participant)
{
    for (size_t i = 0; i < drivers.Count(); ++i) {
        if (!drivers[i].Participant.IsEqual(participant)) continue;
        drivers.RemoveAt(i);
        if (m_pResults) m_pResults->RemoveResult(participant);
        // Stops at once, because removing an entry shifts those after it and only the first match
        // is meant to go.
        return;
    }
}

// Gives every listed driver without a car or ghost a bare configuration, up to the limit, so that
// results can be generated for him. With 20 drivers of whom 2 have cars, 18 are made. The pointers
// gathered here point into the drivers list, which must not change before the refill is done.
void RaceEvent::PrepareSimulatedCars()
{
    const Driver* simulated[kMaxSimulatedCars];
    size_t count = 0;
    for (const Driver& d : drivers)
        if (count < kMaxSimulatedCars && !FindVehicle(d.Participant)) simulated[count++] = &d;
    // The cars are kept between runs of the same race and refilled, so that a second turn
    // on the stage makes none; a field of another size is made again.
    if (simulatedCars.Count() != count) {
        for (CVehicleCfg*& config : simulatedCars) MemDeleteObject(config);
        simulatedCars.Clear();
        for (size_t i = 0; i < count; ++i)
            if (CVehicleCfg* config = MemNew<CVehicleCfg>(); config && !simulatedCars.PushBack(config))
                MemDeleteObject(config);
    }
    // Bounded by both counts, since failed allocations can leave fewer cars than drivers.
    for (size_t i = 0; i < count && i < simulatedCars.Count(); ++i) {
        CVehicleCfg& config = *simulatedCars[i];
        // A kept configuration still holds the last run's values, so it is constructed again
        // before the new ones go in.
        config.Construct();
        const ZUN::CObjectId& driverId = simulated[i]->DriverId;
        const DB::IPilot* pilot = DB::FindPilot(driverId);
        const DB::ITeam* team = pilot ? DB::FindTeam(pilot->GetTeam()) : nullptr;
        const DB::Vehicle* vehicle = DB::GetRosterEntryVehicle(GetRosterId(), driverId);
        // A driver the database does not know keeps his raw id, with an empty team, and still gets
        // a configuration.
        config.Pilot = pilot ? pilot->GetId() : driverId;
        config.Team = team ? team->GetId() : ZUN::CObjectId();
        config.ParticipantHash = ParticipantId(driverId);
        config.Vehicle = vehicle ? vehicle->m_oId : ZUN::CObjectId();
        config.Flags = kFlagSimulated;
    }
}

void RaceEvent::PrepareRaceResults()
{
    // Every driver ends up with a result entry. One that exists already is written into his car,
    // so the race starts from the stored values; a new one has nothing to pass on.
    if (m_pResults) {
        for (const Driver& d : drivers) {
            ItemResults* item = m_pResults->FindResult(d.Participant);
            if (!item) {
                m_pResults->AddResult(d.Participant, d.DriverId);
                continue;
            }
            if (CVehicleCfg* car = FindVehicle(d.Participant)) item->WriteVehicleResults(car->Results);
        }
    }
    // Must come before the results are generated, which works on this event and may need the
    // carless drivers' configurations.
    PrepareSimulatedCars();
    if (m_pFirstBehaviour) {
        m_pFirstBehaviour->BroadcastGenerateResults(*this);
    } else {
        DefaultRaceEventBehaviour::Generate(*this, nullptr);
    }
}

bool RaceEvent::PrepareResults()
{
    if (m_pFirstBehaviour) {
        bool all = true;
        // The call stands before "&& all" so that every behaviour runs even after one has failed;
        // the other way round, the first false would skip the rest.
        for (RaceEventBehaviour* b = m_pFirstBehaviour; b; b = b->m_pNext) all = b->PrepareResults(*this) && all;
        return all;
    }
    return m_pResults && m_pResults->ResetItems(false);
}

void RaceEvent::StoreCarResults(const ParticipantId& participant)
{
    CVehicleCfg* car = FindVehicle(participant);
    // An idle car did not run, so its results must not overwrite the stored ones.
    if (!car || (car->Flags & kFlagIdle) || !m_pResults) return;
    m_pResults->SetResult(participant, car->Pilot, car->Results, false);
}

void RaceEvent::StoreResults(const ParticipantId* participants, size_t count)
{
    for (size_t i = 0; i < count; ++i) StoreCarResults(participants[i]);
    // Earlier results are added only after the new ones are stored, so the sums include this race.
    if (m_pPreviousResults && m_pResults) m_pResults->AccumulateFrom(*m_pPreviousResults);
}

void RaceEvent::TakeRaceResults(const CAbsRaceSettings& race)
{
    for (const CVehicleCfg* raced : race.Partecipant) {
        if (!raced) continue;
        // A player may race a car and have a ghost of an earlier run: the copy's kind tells
        // which of his entries it is.
        Car* own = FindCar((raced->Flags & kFlagGhost) ? ghosts : vehicles, raced->ParticipantHash);
        // A participant added by the race alone has no entry here and is skipped, as is an idle
        // car. When the race lists the event's own object there is nothing to copy.
        if (!own || !own->Config || own->Config == raced || (own->Config->Flags & kFlagIdle)) continue;
        own->Config->Results = raced->Results;
    }
}

// The reverse of TakeRaceResults, with the same matching: the event's results go into the race's
// copies.
void RaceEvent::GiveRaceResults(CAbsRaceSettings& race)
{
    for (CVehicleCfg* raced : race.Partecipant) {
        if (!raced) continue;
        Car* own = FindCar((raced->Flags & kFlagGhost) ? ghosts : vehicles, raced->ParticipantHash);
        if (!own || !own->Config || own->Config == raced || (own->Config->Flags & kFlagIdle)) continue;
        raced->Results = own->Config->Results;
    }
}

bool RaceEvent::StoreCarlessResults(const ParticipantId& participant, const CAbsVehicleResults& results)
{
    // For drivers without a car or ghost only; the others' results come from their configuration
    // through StoreCarResults. The participant must also be in the drivers list, which supplies
    // the driver id.
    if (!m_pResults || FindVehicle(participant)) return false;
    for (const Driver& d : drivers)
        if (d.Participant.IsEqual(participant)) return m_pResults->SetResult(participant, d.DriverId, results, false);
    return false;
}

bool RaceEvent::StoreAllResults()
{
    for (const Driver& d : drivers) StoreCarResults(d.Participant);
    if (m_pPreviousResults && m_pResults) m_pResults->AccumulateFrom(*m_pPreviousResults);
    return true;
}

bool RaceEvent::DebugFinishFirstHuman(float seconds)
{
#ifdef NDEBUG
    (void)seconds;
    return false;
#else
    // Online races are refused even in a debug build.
    if (m_pRaceSettings && m_pRaceSettings->HasRaceTypeBits(CAbsRaceSettings::kRaceTypeOnline)) return false;
    CVehicleCfg* car = GetFirstHumanVehicle();
    if (!car) return false;
    car->Results.fRaceTime = car->Results.fLapTime = car->Results.fBestLap = seconds;
    car->Results.bFinish = true;
    car->Results.bOut = false;
    return true;
#endif
}

void RaceEvent::OnRaceEvent(int32_t code, CVehicleCfg* vehicle, int32_t sector)
{
    if (!m_pFirstBehaviour) return;
    switch (code) {
    case kRaceEnd:
        for (RaceEventBehaviour* b = m_pFirstBehaviour; b; b = b->m_pNext) b->OnRaceEnd(*this);
        break;
    case kVehicleFinished:
    case kVehicleFinishedAgain:
        if (!vehicle) return;
        // The behaviours count laps from 0: a car whose iLap is 3 reports lap 2.
        for (RaceEventBehaviour* b = m_pFirstBehaviour; b; b = b->m_pNext)
            b->OnVehicleFinished(*this, *vehicle, vehicle->Results.iLap - 1);
        break;
    case kPartialTime:
        if (!vehicle) return;
        for (RaceEventBehaviour* b = m_pFirstBehaviour; b; b = b->m_pNext) b->OnPartialTime(*this, *vehicle, sector);
        break;
    default:
        break;
    }
}

void RaceEvent::OnRaceLabel(const char* label)
{
    if (!label) return;
    // Only these two labels count as a retirement; any other is ignored.
    if (std::strcmp(label, "END_RACE_RETIRED") == 0 || std::strcmp(label, "END_RACE_SUPER_RALLY_RULE") == 0)
        OnPlayerRetired();
}

void RaceEvent::OnPlayerRetired()
{
    for (RaceEventBehaviour* b = m_pFirstBehaviour; b; b = b->m_pNext) b->OnPlayerRetired(*this);
}

} // namespace GameData
