// What a race is built from, as the leaf event container hands it out: the participants
// with their cars, the ghosts, the computer drivers whose times are simulated, the seed,
// the result lists, the player's choices and options, the race settings and the chain of
// race behaviours of the events around the race. The descriptor also passes the race's
// notifications on to that chain.
#pragma once
#include <cstdint>

#include "game/gamedata/results/ParticipantId.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

class CAbsRaceSettings;
class CAbsVehicleResults;
class CVehicleCfg;
namespace DB {
class Vehicle;
}

namespace GameData {

class EventResult;
class Options;
class PlayerChoice;
class RaceEventBehaviour;
class RaceOptions;
class VehicleCustomInfo;

class RaceEvent {
public:
    // Vehicle flags the containers give.
    enum : uint8_t {
        // The car of the player who drives now.
        kFlagDriving = 0x01,
        kFlagSimulated = 0x02,
        // The head-to-head opponent of a super special stage.
        kFlagOpponent = 0x20,
        kFlagGhost = 0x40,
        // Every other car of the event (and the recording ghost).
        kFlagIdle = 0x80,
    };
    // The race notifications the descriptor passes on.
    static constexpr int32_t kRaceEnd = 200;
    static constexpr int32_t kVehicleFinished = 201;
    static constexpr int32_t kVehicleFinishedAgain = 203;
    static constexpr int32_t kPartialTime = 208;

    struct Car {
        ParticipantId Participant;
        CVehicleCfg* Config = nullptr; // owned
    };
    struct Driver {
        ParticipantId Participant;
        ZUN::CObjectId DriverId;
    };

    // Room for this many cars and ghosts from the start.
    static constexpr size_t kCarRoom = 21;
    static constexpr size_t kGhostRoom = 8;

    RaceEvent();
    virtual ~RaceEvent();
    RaceEvent(const RaceEvent&) = delete;
    RaceEvent& operator=(const RaceEvent&) = delete;

    // Seed -1, links null, the flag down, every list emptied (the cars and ghosts kept
    // aside for the next ones).
    void Clear();
    void ClearVehicles();
    void ClearGhosts();
    void ClearDrivers() { drivers.Clear(); }

    // Appends the participant unless he is listed.
    void AddDriver(const ParticipantId& participant, const ZUN::CObjectId& driver);
    // A car for the driver's entry of the current roster, unless the participant has one;
    // nothing when the driver, his team or his roster entry is missing. Null then.
    CVehicleCfg* AddVehicle(const ParticipantId& participant, const ZUN::CObjectId& driver, uint8_t flags,
                            VehicleCustomInfo* customInfo);
    // A car of the given vehicle for the driver, whatever roster is current (an online
    // player's car is the one his record names); nothing when the participant has a car or
    // the driver or his team is missing. Null then.
    CVehicleCfg* AddVehicle(const ParticipantId& participant, const ZUN::CObjectId& driver, const DB::Vehicle& vehicle,
                            uint8_t flags, VehicleCustomInfo* customInfo);
    // A ghost car; nothing when it cannot be prepared.
    CVehicleCfg* AddGhost(const ParticipantId& participant, const ZUN::CObjectId& driver,
                          const ZUN::CObjectId& vehicle, const CAbsVehicleResults* results, uint8_t flags,
                          VehicleCustomInfo* customInfo);
    // Prepares the participant's ghost again with these values, or adds one.
    CVehicleCfg* SetGhost(const ParticipantId& participant, const ZUN::CObjectId& driver,
                          const ZUN::CObjectId& vehicle, const CAbsVehicleResults* results, uint8_t flags,
                          VehicleCustomInfo* customInfo);
    void ReserveDrivers(size_t count) { drivers.Reserve(count); }
    // The n-th car, in car order, of a driving human player; null when there are fewer.
    CVehicleCfg* GetHumanVehicle(size_t n) const;
    // The first driven car that is not a recording; null when none.
    CVehicleCfg* GetFirstHumanVehicle() const;
    // The participant's car, else his ghost; null when he has neither.
    CVehicleCfg* FindVehicle(const ParticipantId& participant) const;
    // Lists a participant who has a car, with the car's driver, in the drivers and results.
    void AddCarDriver(const ParticipantId& participant);
    void RemoveDriver(const ParticipantId& participant);
    // One car for each listed driver (at most 21) who has neither car nor ghost.
    void PrepareSimulatedCars();
    // Before the race: the cars get their event results, every driver a result item, the
    // simulated drivers their times.
    void PrepareRaceResults();
    // Before each run: the behaviours clear what the run will set; true when all could.
    bool PrepareResults();
    // Each listed participant's car (else ghost), unless it is one of the event's idle
    // cars, hands its results to the result list; then the previous results add in.
    void StoreResults(const ParticipantId* participants, size_t count);
    bool StoreAllResults();
    // A driver of the event with neither car nor ghost here (an online player whose car
    // could not be built on this machine: the race keeps his results itself) hands those
    // results to the result list. False, storing nothing, when he has a car or ghost (his
    // car's results are stored) or is no driver of the event.
    bool StoreCarlessResults(const ParticipantId& participant, const CAbsVehicleResults& results);
    // The race runs on copies of the cars and ghosts (the settings it was built from own
    // theirs): each copy's results go to the descriptor's car of its participant (a ghost's
    // to his ghost), so that what is stored next is what the race wrote. Copies of no car
    // here, and the idle cars, are left alone.
    void TakeRaceResults(const CAbsRaceSettings& race);
    // The other way round: each copy of the race gets the results of the descriptor's car of
    // its participant, so that the race's own pages show what the descriptor made up (the
    // time of a car left on the road by a retirement). The same copies are left alone.
    void GiveRaceResults(CAbsRaceSettings& race);
    // The race's settings from this descriptor: its own settings, then a copy of each car
    // that races (not an idle one) given the track, its driving aids (the race options' for
    // a human, the computer's otherwise) and its set-up (the preset of the player whose car
    // it is for a human car with a set-up, the track's ideal preset for a computer car), counted in
    // "NumVehicles"; then a copy of each ghost that is not idle. Always true.
    bool FillRaceSettings(CAbsRaceSettings& settings);
    // Debug finishes (10 s or an hour): the first driven car finishes in `seconds`. Only
    // debug builds have them, and never in an online race; false when nothing changed.
    bool DebugFinishFirstHuman(float seconds);

    // The race's notifications: race events, and the race flow's labels ("END_RACE_RETIRED"
    // and "END_RACE_SUPER_RALLY_RULE" tell that the player retired; others mean nothing here).
    void OnRaceEvent(int32_t code, CVehicleCfg* vehicle, int32_t sector);
    void OnRaceLabel(const char* label);
    void OnPlayerRetired();

    int32_t m_iSeed = -1;
    EventResult* m_pPreviousResults = nullptr;
    EventResult* m_pResults = nullptr;
    PlayerChoice* m_pPlayerChoice = nullptr;
    RaceOptions* m_pRaceOptions = nullptr;
    Options* m_pOptions = nullptr;
    ZUN::CGrowableArray<Car> vehicles;
    ZUN::CGrowableArray<Car> ghosts;
    ZUN::CGrowableArray<CVehicleCfg*> simulatedCars; // owned
    ZUN::CGrowableArray<Driver> drivers;
    CAbsRaceSettings* m_pRaceSettings = nullptr;
    // Every run of the event counts in the player's statistics, a restarted one too (the
    // super special stage's runs); other events forget a run the player restarts.
    bool m_bFlag = false;
    RaceEventBehaviour* m_pFirstBehaviour = nullptr;

private:
    // Cars and ghosts of earlier races, kept for the next (owned).
    ZUN::CGrowableArray<CVehicleCfg*> m_aSpareCars;

public:

    // The roster the race's cars come from (the player choice's "CurrentRosterKey").
    ZUN::CObjectId GetRosterId() const;
    // The opponents' difficulty the race options give; 0 without them.
    int32_t GetDifficulty() const;

private:
    // A car set to its defaults: one kept aside when there is one, else a new one.
    CVehicleCfg* TakeCar();
    // The cars go aside for reuse; the list is emptied.
    void ReleaseCars(ZUN::CGrowableArray<Car>& cars);
    void StoreCarResults(const ParticipantId& participant);
    static bool PrepareGhost(CVehicleCfg& config, const ParticipantId& participant, const ZUN::CObjectId& driver,
                             const ZUN::CObjectId& vehicle, const CAbsVehicleResults* results, uint8_t flags,
                             VehicleCustomInfo* customInfo);
};

} // namespace GameData
