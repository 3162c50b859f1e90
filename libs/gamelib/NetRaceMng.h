// The online race's link to the other machines during the race: the race messages (laps,
// sectors, race results, pause and respawn notices, the host's start signal and final
// table), the phantoms of the other cars and the sending of the local car's states. One
// machine hosts: it relays laps and results to everybody, sends the start and, once every
// result is in, the full table.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "libs/gamelib/GameOnlineManagerBase.h"
#include "libs/gamelib/INetStartHandshake.h"
#include "libs/gamelib/NetClockSync.h"
#include "libs/gamelib/NetPhantomTable.h"
#include "libs/gamelib/OnlineParticipantRecord.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/genericlib/Publisher.h"
#include "libs/gamelib/SyncPhantom.h"
#include "libs/gamelib/Synchronizer.h"
#include "libs/gamelib/VehiclePredictor.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "game/gamedata/results/AbsVehicleResults.h"

class CAbsRaceSettings;
class CVehicleCfg;
class PhantomObject;
class IPhantomSource;
class SyncVehicle;
struct VData;

class NetRaceMng : public GameOnlineManagerBase {
public:
    // One participant of the race as the manager and the start handshake see it.
    using ParticipantState = NetRaceParticipant;
    enum MessageId : uint8_t {
        kMsgLoaded = 129,
        kMsgRaceStart = 131,
        kMsgPaused = 132,
        kMsgResumed = 133,
        kMsgRespawned = 134,
        kMsgSector = 136,
        kMsgLap = 137,
        kMsgRaceResult = 138,
        kMsgAllResults = 139,
        kMsgVehicleSetup = 140,
    };
    // The order the executors are registered in.
    static constexpr uint8_t kRegistrationOrder[10] = {132, 133, 134, 138, 136, 137, 139, 131, 129, 140};
    static constexpr uint32_t kMaxSetupBytes = 2048;
    static constexpr uint32_t kAllResultsCapacity = 3200;
    // Listener events.
    enum : int32_t { kEventSessionLost = 0, kEventParticipantLoaded = 252 };
    // Events the race hears from its manager (250: the match starts racing).
    static constexpr int32_t kEventStartRacing = 250;

    struct Timer {
        float high = 0.0f;
        float value = 0.0f;
        int mode = -1;
        bool active = false;
        // True once when it runs out.
        bool Step(float dt);
        void Arm()
        {
            value = 0.0f;
            mode = -1;
            active = true;
        }
    };

    NetRaceMng(CRaceOnline* race, ONLINE::OnlineSessionBase* session,
               NET::MessageDispatcher& dispatcher = NET::MessageDispatcher::Instance());
    ~NetRaceMng() override;

    // Where the local car's states come from (not owned); set before Start. Without one, the
    // local participant's vehicle.
    void SetLocalSource(const IPhantomSource* source) { m_pLocalSource = source; }
    // Every participant with a car is carried as a real vehicle (its whole state, input and
    // path; the others' copies driven here) instead of a phantom; set before Start.
    void SetVehicleSync(bool on) { m_bVehicleSync = on; }
    bool IsVehicleSync() const { return m_bVehicleSync; }
    // The physics a slot's car is carried by (not owned; null: the race vehicle's own), for
    // a race whose cars are simulated outside the race's vehicles; set before Start.
    void SetParticipantVehicle(int slot, Physics::Vehicle* vehicle)
    {
        if (slot >= 0 && slot < int(kMaxParticipants)) m_apVehicles[size_t(slot)] = vehicle;
    }
    // The distance the phantoms start at (laps x the main spline's length, less 200 on an
    // open spline).
    void SetStartDistance(float distance) { m_fStartDistance = distance; }

    // How the start handshake of every manager is made (the race's network code installs
    // it); without one, a manager runs no handshake unless it is given one.
    static void SetStartHandshakeFactory(INetStartHandshake::Factory factory);
    static INetStartHandshake::Factory GetStartHandshakeFactory();
    // The handshake this manager runs (owned), given before Start in place of a made one.
    void SetStartHandshake(std::unique_ptr<INetStartHandshake> handshake);
    INetStartHandshake* GetStartHandshake() const { return m_pStartHandshake.get(); }
    // Once: the participants (see SetupParticipants), their phantoms and shared objects, the
    // message executors; observes race and session; then the start handshake begins.
    void Start(CAbsRaceSettings* settings);
    // The handshake starts again (reporting 1 with the start).
    void BeginStartHandshake();
    // The session's players in its order, spectators left out, at slots 0, 1, ...: each
    // takes his car in this race (the one carrying his id; the local player, without one,
    // the race's own unnamed car) or, raced as a ghost here, his phantom with his ghost's
    // results (else results the manager keeps); the host's slot is the host player's.
    // Without a session or players: the race's cars that carry a player id, at their index.
    void SetupParticipants();
    void StartSync();
    void FreeParticipants();

    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    // Once per frame (the race's frame-time hook): the start handshake, the finish timers;
    // once per step before and after it: distances and sending, phantoms. The cars' states
    // go out only while racing, with the match in game and another player present.
    void Update(float dt);
    void PreUpdate(float dt);
    // Unless the race is over, every unfinished participant whose car runs here takes its
    // distances to the end from its car's track progress.
    void UpdateDistancesFromTrack();
    // The session's match maker is in game; true for a session without one.
    bool IsMatchInGame() const;
    // After the step: the vehicle states applied, the phantoms moved on, then each remote
    // player's own car (a race that carries him as a phantom) put on his phantom's pose.
    void AfterStep(float dt);
    // On a client the frame time pulled towards the host's clock; the host keeps its own.
    float AdjustTimeStep(float dt) { return IsHost() ? dt : m_clock.AdjustStep(dt); }
    NetClockSync& GetClockSync() { return m_clock; }
    // What the session's match maker allows the vehicle states to send in a frame of dt
    // seconds; -1 when the session has no match maker with a network (the synchroniser's
    // own rate then applies).
    int32_t GetSendAllowance(float dt) const;
    // The smoothed round trip to the host in milliseconds (0 when the session measures none).
    float GetHostPing() const;
    bool IsPauseAllowed() const { return true; }

    // The local player goes away: his car stops taking part (inactive, no force feedback),
    // the race marks him away and the others hear it; back: the reverse.
    void PauseLocal();
    void ResumeLocal();
    // Where a participant's car is: the local or a race vehicle's body, else its phantom's
    // position. False (out untouched) for an unknown participant.
    bool GetParticipantPosition(ZUN::GVector3& out, int index) const;
    // Out of the match: through the session when there is one (state 6), else the session
    // counts as lost (state 7, listeners hear event 0).
    void Leave();
    // Every remote phantom back on its entry of the track's "StartingGrid" (nothing without
    // one), with the start distance.
    void PutPhantomsOnGrid();
    // The local car's samples start afresh (the race re-synchronises when racing begins).
    void ResyncPrediction();
    // The local car's network shadow (the prediction's private car) takes the aids the local
    // car has now; done when racing begins. False without a shadow.
    bool RefreshLocalShadow();
    void OnParticipantLeft(uint64_t id) override;

    void SendRaceResult(NetRaceParticipant& p);
    void SendSectorResult(const SNetSectorResult& r);
    void SendLapResult(const SNetLapResult& r);
    void BroadcastAllResults();
    void ApplyAllRaceResults();
    bool AllResultsReceived() const { return m_bAllResultsReceived; }

    // Handlers of the race messages.
    void OnParticipantRetired(uint64_t sender);
    void OnRaceStartMessage(uint64_t sender);
    void OnParticipantPaused(uint64_t sender);
    void OnParticipantResumed(uint64_t sender);
    void OnParticipantRespawned(uint64_t sender);
    void OnSectorResult(SNetSectorResult* r, uint64_t sender);
    void OnLapResult(SNetLapResult* r, uint64_t sender);
    void OnRaceResult(SNetRaceResult* r, uint64_t sender);
    void OnAllResults(NET::BitStream& s, uint64_t sender);
    // A peer's driving aids (its realism settings as a stored object image) for the copy of
    // its car here; refused whole (counted) for a participant beyond the race's cars or an
    // image that does not decode.
    void OnVehicleSetup(NET::BitStream& s, uint64_t sender);
    // The local car's driving aids to all (message 140); false without a local car or when
    // nothing was sent.
    bool SendVehicleSetup();
    // Only when every car is carried whole: a phantom takes no driving aids. Sent when
    // racing begins.
    bool SendVehicleSetupIfNeeded();

    // The local car's prediction (its private car exists once a race with full vehicle
    // synchronisation was set up with the race's own local car).
    const VehiclePredictor& GetPredictor() const { return m_predictor; }
    // The race's world is ready: once the prediction has its private car, that car's world
    // takes the race's static track objects (whichever of the two comes last loads them).
    void OnWorldReady();
    NetPhantomTable& GetPhantomTable() { return m_phantoms; }
    Synchronizer& GetSynchronizer() { return m_synchronizer; }
    // The car of the participant at that slot in this race; null outside the participants
    // and for one raced as a phantom only.
    VData* GetParticipantCar(int index) const
    {
        const NetRaceParticipant* p = GetParticipant(index);
        return p ? VDataOf(*p) : nullptr;
    }
    // Finished participants (results in, or left), in slot order.
    const std::vector<NetRaceParticipant*>& GetFinishedList() const { return m_aFinished; }
    // The participants as the race shows them, one record per participant in slot order,
    // refreshed from his results when read (null outside the count).
    int GetRecordCount() const { return m_iRecordCount; }
    const OnlineParticipantRecord* GetRecord(int index);
    const Timer& GetTimerA() const { return m_timerA; }
    const Timer& GetTimerB() const { return m_timerB; }
    bool IsStartSignalled() const { return m_bStartSignalled; }
    // Vehicle set-ups accepted from peers (applied to the peer's car here when it has one).
    uint32_t GetAcceptedSetupCount() const { return m_uiSetups; }

private:
    void OnRaceEvent(int32_t event, uintptr_t argument);
    void OnResultReceived(NetRaceParticipant& p);
    void AddFinished(NetRaceParticipant& p);
    bool InFinished(const NetRaceParticipant& p) const;
    bool IsLocalVData(const VData* v) const;
    // A participant's results may be reported by that participant or relayed by the host.
    bool MayReportFor(const NetRaceParticipant& about, uint64_t sender) const;
    bool IsRacingState() const;
    // A vehicle's sync object joined to the race: the owner's to the prediction, a
    // replica's to its track follower and the race's graphics.
    void ConnectVehicleSync(SyncVehicle& object, VData& slot, Physics::Vehicle* physics, float period);
    // The participant's car in this race; null for one raced as a phantom only.
    VData* VDataOf(const NetRaceParticipant& p) const;
    void SetupParticipantsFromCars();
    void SetupParticipantsFromSession(const std::vector<ONLINE::OnlineSessionBase::RaceEntrant>& entrants);
    // `ghost`: the player's ghost in the race's settings (null: none).
    void AddParticipant(int slot, const NetParticipantKey& key, bool local, int vehicle, CAbsVehicleResults* results,
                        uint8_t marker, const void* data, CVehicleCfg* ghost = nullptr);
    // The race's car carrying the player's id, -1 when none.
    int FindDrivenCar(uint64_t id) const;
    // The race's first locally driven car that carries no player id, -1 when none.
    int FindUnnamedLocalCar() const;
    // The player's ghost in the race's settings, null without one.
    CVehicleCfg* FindGhost(uint64_t id) const;

    NET::MessageDispatcher& m_dispatcher;
    std::unique_ptr<INetStartHandshake> m_pStartHandshake;
    NetPhantomTable m_phantoms;
    std::vector<NetRaceParticipant*> m_aFinished;
    OnlineParticipantRecord m_aRecords[kMaxParticipants];
    NetRaceParticipant* m_apRecordOwners[kMaxParticipants] = {};
    int m_iRecordCount = 0;
    bool m_bAllResultsReceived = false;
    Timer m_timerA{2.0f};
    Timer m_timerB{0.2f};
    Synchronizer m_synchronizer;
    VehiclePredictor m_predictor; // the sync objects point at it; destroyed before them
    void LoadPredictionObjects();
    // Each remote player's car in this race, when he is carried as a phantom, stands on his
    // phantom's pose with its velocity and is drawn there.
    void PlaceRemoteBodiesOnPhantoms();
    struct WorldReadyListener : RaceLifeCycleEventsObserver {
        explicit WorldReadyListener(NetRaceMng& owner) : owner(owner) {}
        void OnCountdownStarted() override {}
        void OnRaceBegin() override {}
        void OnRaceStep() override {}
        void OnRaceFrame() override {}
        void OnRaceFinished() override {}
        void OnRaceRestart() override {}
        void OnWorldReady() override { owner.OnWorldReady(); }
        NetRaceMng& owner;
    } m_worldReadyListener{*this};
    SubscriberHelper<RaceLifeCycleEventsObserver> m_lifeCycleLink{&m_worldReadyListener};
    bool m_bWorldReady = false;
    const IPhantomSource* m_pLocalSource = nullptr;
    bool m_bVehicleSync = false;
    NetClockSync m_clock;
    Physics::Vehicle* m_apVehicles[kMaxParticipants] = {};
    // The results of participants who have neither a car nor a ghost in this race.
    CAbsVehicleResults m_aOwnResults[kMaxParticipants];
    // The phantoms standing for ghosts of the race's settings, in the race's register.
    PhantomObject* m_apRegistered[kMaxParticipants] = {};
    VehiclePhantomSource m_vehicleSource;
    float m_fStartDistance = 0.0f;
    bool m_bStartSignalled = false;
    bool m_bExtraTimeStarted = false;
    uint32_t m_uiSetups = 0;
};
