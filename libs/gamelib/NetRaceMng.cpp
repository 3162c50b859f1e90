/*
 * Runs an online race on one machine, turning local race events into messages and received
 * messages into results, phantom changes and race control. Start builds the participants, gives
 * them sync objects, registers the message handlers and then begins the start handshake. In each
 * race step PreUpdate refreshes distances and sends, and AfterStep replays the phantoms and moves
 * the remote bodies onto them. Laps and race results go through the host, which passes them on and
 * closes the race with one table once enough participants are in the finished list. The
 * m_bVehicleSync flag decides whether a remote car is synchronised as a real vehicle or carried as
 * a phantom, and many branches below turn on it.
 */
#include "libs/gamelib/NetRaceMng.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/phantom/PhantomObject.h"
#include "game/race/trackobjects/CollidableObjectScene.h"
#include "libs/gamelib/PlayManager.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/GridPlacer.h"
#include "libs/gamelib/Markers.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/RaceGraphics.h"
#include "libs/gamelib/RaceOnline.h"
#include "libs/gamelib/SyncPhantom.h"
#include "libs/gamelib/SyncVehicle.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/match/GS_NetPlayer.h"
#include "libs/network/match/NetMatchMakerBase.h"
#include "libs/network/messages/MsgExecutor.h"
#include "libs/onlinelib/ObjectBlock.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/physics/RealismSettings.h"
#include "platform/engine/Log.h"

namespace {

// Shared by all managers in the process; Start reads it when no handshake was handed in
// beforehand.
INetStartHandshake::Factory s_startHandshakeFactory = nullptr;
const ZUN::LogContext s_netRaceLog("/GAME/ONLINE");

// The online player a ghost of the race's settings stands for: his id in its participant
// id, else (the race's graphics know a ghost by its car once built) in its player block.
uint64_t GhostPlayerId(const CVehicleCfg& cfg)
{
    // The callers in this file take an id of 0 as no player.
    return cfg.ParticipantHash.HasCustomGuid() ? cfg.ParticipantHash.GetCustomGuid() : cfg.m_OnlinePlayer.m_uiPlayerId;
}

bool IsListedEntrant(const std::vector<ONLINE::OnlineSessionBase::RaceEntrant>& entrants, uint64_t id)
{
    return std::any_of(entrants.begin(), entrants.end(),
                       [id](const ONLINE::OnlineSessionBase::RaceEntrant& e) { return e.id == id; });
}

// P is the record type a handler takes; handlers without one take the sender alone, or the raw
// stream and the sender.
template <typename P = NET::NullSerializer, typename H>
std::unique_ptr<NET::IMsgExecutor> Executor(NetRaceMng* m, H handler)
{
    return NET::MsgExecutor<NetRaceMng, P>::Make(m, handler);
}

} // namespace

// Returns true on the one step in which the timer runs out and then stays idle until it is armed
// again. In mode 1 it counts down to 0, otherwise up to high: with high at 10, a value of 9.99 and
// a step of 0.02 give 10.01 and true.
bool NetRaceMng::Timer::Step(float dt)
{
    if (!active) return false;
    if (mode != 1) {
        value += dt;
        if (value < high) return false;
    } else {
        value -= dt;
        if (value > 0.0f) return false;
    }
    active = false;
    return true;
}

NetRaceMng::NetRaceMng(CRaceOnline* race, ONLINE::OnlineSessionBase* session, NET::MessageDispatcher& dispatcher)
    : GameOnlineManagerBase(race, session, dispatcher), m_dispatcher(dispatcher), m_synchronizer(dispatcher)
{
    if (race) m_lifeCycleLink.SetPublisher(race->GetLifeCycleEventsPublisher());
}

void NetRaceMng::OnWorldReady()
{
    m_bWorldReady = true;
    LoadPredictionObjects();
}

void NetRaceMng::LoadPredictionObjects()
{
    // Needs both the finished world and the prediction's car, which may come in either order.
    // OnWorldReady and ConnectVehicleSync both call this, and the call that finds the two in place
    // does the work.
    if (!m_bWorldReady || !m_pRace || !m_predictor.HasCar()) return;
    std::vector<CDeformableCollidableObj3d*> placed;
    m_pRace->CollectCollidableScene(placed);
    CollidableObjectScene scene;
    // The scene borrows the vector's storage, so these pointers are good until this function
    // returns.
    scene.objects = placed.data();
    scene.objectCount = placed.size();
    CXR_BaseVehicleManager* vehicles = m_pRace->GetVehicleManager();
    CXR_PlayManager* play = vehicles ? vehicles->GetPlayManager() : nullptr;
    m_predictor.LoadCollidableObjects(play ? play->GetTrackSpline(0) : nullptr, scene);
}

NetRaceMng::~NetRaceMng()
{
    // The handshake reads the participants: it goes first.
    m_pStartHandshake.reset();
    // Observing ends before the participants are freed, so that no race or session event reaches
    // handlers whose participants are gone.
    if (m_pRace) m_pRace->RemoveObserver(this);
    if (m_pSession) m_pSession->RemoveObserver(this);
    FreeParticipants();
}

void NetRaceMng::Start(CAbsRaceSettings*)
{
    // A second call does nothing; the participants, the observers and the handshake are set up
    // once.
    if (m_bStarted) return;
    m_bIsHost = m_pSession && m_pSession->IsHost();
    // StartSync walks the participants and can already enter some as leavers, so they must exist
    // first. The host flag is read before both because a leaver's result may make the host close
    // the race.
    SetupParticipants();
    StartSync();
    if (m_pRace) m_pRace->AddObserver(this);
    if (m_pSession) m_pSession->AddObserver(this);
    m_bStarted = true;
    // A handshake handed in through SetStartHandshake wins over the factory.
    if (!m_pStartHandshake && s_startHandshakeFactory) m_pStartHandshake = s_startHandshakeFactory(*this, m_dispatcher);
    BeginStartHandshake();
}

void NetRaceMng::SetStartHandshakeFactory(INetStartHandshake::Factory factory) { s_startHandshakeFactory = factory; }

INetStartHandshake::Factory NetRaceMng::GetStartHandshakeFactory() { return s_startHandshakeFactory; }

void NetRaceMng::SetStartHandshake(std::unique_ptr<INetStartHandshake> handshake)
{
    // After the start the handshake passed in is dropped and the running one stays.
    if (!m_bStarted) m_pStartHandshake = std::move(handshake);
}

void NetRaceMng::BeginStartHandshake()
{
    m_iState = kStateSetup;
    if (m_pStartHandshake) m_pStartHandshake->Reset(1);
}

void NetRaceMng::SetupParticipants()
{
    // Frees what an earlier set-up left, so slots, records and sync objects are built from
    // nothing.
    FreeParticipants();
    m_synchronizer.Init(this);
    m_iLocalIndex = -1;
    m_iHostIndex = 0;
    std::vector<ONLINE::OnlineSessionBase::RaceEntrant> entrants;
    if (m_pSession) m_pSession->GetRaceEntrants(entrants);
    // The session's list decides who takes part and in which order; without one the race's own
    // cars do.
    if (entrants.empty())
        SetupParticipantsFromCars();
    else
        SetupParticipantsFromSession(entrants);
    m_aFinished.clear();
    m_aFinished.reserve(size_t(m_iParticipantCount));
    for (NetRaceParticipant* p : m_apParticipants) {
        if (!p) continue;
        // Records are packed while participant slots may have gaps: participants in slots 0, 2 and
        // 5 get records 0, 1 and 2. The owner array leads from a record back to its participant.
        OnlineParticipantRecord& r = m_aRecords[m_iRecordCount];
        r = OnlineParticipantRecord{};
        r.playerId = p->key.id;
        r.slot = uint8_t(p->raceIndex);
        r.local = p->local;
        m_apRecordOwners[m_iRecordCount++] = p;
    }
}

void NetRaceMng::SetupParticipantsFromCars()
{
    const int slots = m_pRace ? std::min(m_pRace->GetNumVehicles(), int(kMaxParticipants)) : 0;
    for (int i = 0; i < slots; ++i) {
        VData* v = m_pRace->GetVData(i);
        // The race index is the car's index here, so a car without a player id leaves an empty
        // slot rather than moving the later ones down.
        if (!v || !v->participant.HasCustomGuid()) continue;
        const NetParticipantKey key{v->participant.GetCustomGuid(), 0, 0};
        AddParticipant(i, key, !v->IsRemote(), i, v->results, 0, nullptr);
        if (m_pSession && key.id == m_pSession->GetHostPlayerId()) m_iHostIndex = i;
    }
}

// Fills the slots in three passes: the listed entrants, then cars of players no longer listed,
// then ghosts of such players. Slots follow the list without spectators, so the entrants A, a
// spectator and B give A slot 0 and B slot 1. The limit on participants holds across the three
// passes.
void NetRaceMng::SetupParticipantsFromSession(const std::vector<ONLINE::OnlineSessionBase::RaceEntrant>& entrants)
{
    const uint64_t hostId = m_pSession->GetHostPlayerId();
    std::vector<int> claimed;
    int slot = 0;
    for (const ONLINE::OnlineSessionBase::RaceEntrant& e : entrants) {
        if (e.spectator) continue;
        if (slot >= kMaxParticipants) break;
        const NetParticipantKey key{e.id, e.kind, 0};
        // An entrant is matched to a car first and to a ghost only when he has none, because that
        // choice fixes where his results are kept.
        int vehicle = FindDrivenCar(e.id);
        // A race whose own car carries no player id: the local player drives it.
        if (vehicle < 0 && e.local) vehicle = FindUnnamedLocalCar();
        // Two entrants must not share one car's results: a later claim on the same car is dropped,
        // and that entrant falls back to a ghost or to results kept here.
        if (vehicle >= 0 && std::find(claimed.begin(), claimed.end(), vehicle) != claimed.end()) vehicle = -1;
        if (vehicle >= 0) claimed.push_back(vehicle);
        CVehicleCfg* ghost = vehicle >= 0 ? nullptr : FindGhost(e.id);
        // An index of 0 or more came from the two searches above, which return -1 without a race
        // and skip cars without results, so these pointers can be followed.
        CAbsVehicleResults* results = vehicle >= 0 ? m_pRace->GetVData(vehicle)->results
                                      : ghost      ? &ghost->Results
                                                   : nullptr;
        if (!results) {
            // Neither a car nor a ghost of his in this race: the manager keeps his results.
            m_aOwnResults[size_t(slot)] = CAbsVehicleResults{};
            // The entry was cleared first, so nothing of an earlier race is carried into this one.
            results = &m_aOwnResults[size_t(slot)];
        }
        AddParticipant(slot, key, e.local, vehicle, results, e.extra, e.gameData, ghost);
        if (e.id == hostId) m_iHostIndex = slot;
        ++slot;
    }
    // A player the race was built with who is no longer listed (he left while it loaded)
    // still takes part, to be entered as a leaver at the start.
    const int cars = m_pRace ? m_pRace->GetNumVehicles() : 0;
    for (int i = 0; i < cars && slot < kMaxParticipants; ++i) {
        VData* v = m_pRace->GetVData(i);
        if (!v || !v->results || !v->participant.HasCustomGuid()) continue;
        if (std::find(claimed.begin(), claimed.end(), i) != claimed.end()) continue;
        const uint64_t id = v->participant.GetCustomGuid();
        // The second test is not covered by the first: a spectator, or an entrant beyond the slot
        // limit, is listed but has no participant, and must not come in here as a leaver.
        if (FindParticipantById(id) || IsListedEntrant(entrants, id)) continue;
        AddParticipant(slot++, NetParticipantKey{id, 0, 0}, !v->IsRemote(), i, v->results, 0, nullptr);
    }
    CAbsRaceSettings* settings = m_pRace ? m_pRace->GetSettings() : nullptr;
    // The first NumVehicles entries are the driven cars, already handled above, so the ghosts
    // begin right after them. Without settings the loop ends at its first test.
    for (size_t i = settings ? size_t(std::max(0, settings->NumVehicles)) : 0;
         settings && i < settings->Partecipant.Count() && slot < kMaxParticipants; ++i) {
        CVehicleCfg* cfg = settings->Partecipant[i];
        const uint64_t id = cfg ? GhostPlayerId(*cfg) : 0;
        if (id == 0 || FindParticipantById(id) || IsListedEntrant(entrants, id)) continue;
        AddParticipant(slot++, NetParticipantKey{id, 0, 0}, false, -1, &cfg->Results, 0, nullptr, cfg);
    }
}

int NetRaceMng::FindDrivenCar(uint64_t id) const
{
    const int count = m_pRace ? m_pRace->GetNumVehicles() : 0;
    // A car without results is passed over, since the session set-up uses the results of the car
    // found without testing them again.
    for (int i = 0; i < count; ++i)
        if (const VData* v = m_pRace->GetVData(i);
            v && v->results && v->participant.HasCustomGuid() && v->participant.GetCustomGuid() == id)
            return i;
    return -1;
}

int NetRaceMng::FindUnnamedLocalCar() const
{
    const int count = m_pRace ? m_pRace->GetNumVehicles() : 0;
    // Takes the first local car without a player id. A local car that carries an id is left to
    // FindDrivenCar, so it cannot be given to the wrong entrant.
    for (int i = 0; i < count; ++i)
        if (const VData* v = m_pRace->GetVData(i);
            v && v->results && v->IsLocalPlayer() && !v->participant.HasCustomGuid())
            return i;
    return -1;
}

CVehicleCfg* NetRaceMng::FindGhost(uint64_t id) const
{
    CAbsRaceSettings* settings = m_pRace ? m_pRace->GetSettings() : nullptr;
    // An id of 0 is refused because a ghost that stands for nobody has that id too, and would
    // match.
    if (!settings || id == 0) return nullptr;
    // The settings list the race's driven cars first, then the ghosts: a player raced as a
    // ghost here has his results in his ghost's entry, where the race's tables read them.
    for (size_t i = size_t(std::max(0, settings->NumVehicles)); i < settings->Partecipant.Count(); ++i)
        if (CVehicleCfg* cfg = settings->Partecipant[i]; cfg && GhostPlayerId(*cfg) == id) return cfg;
    return nullptr;
}

// Builds the participant, its phantom slot and its sync object. The slot must be set up before the
// lines that fetch it, and the participant's key, results and indices must be filled in before the
// sync object is made from them.
void NetRaceMng::AddParticipant(int slot, const NetParticipantKey& key, bool local, int vehicle,
                                CAbsVehicleResults* results, uint8_t marker, const void* data, CVehicleCfg* ghost)
{
    auto* p = MemNew<NetRaceParticipant>();
    if (!p) return;
    VData* v = vehicle >= 0 && m_pRace ? m_pRace->GetVData(vehicle) : nullptr;
    p->key = key;
    p->raceIndex = slot;
    // Stays -1 when there is no such car, so VDataOf gives null for this participant.
    p->vehicleIndex = v ? vehicle : -1;
    p->local = local;
    p->marker = marker;
    p->data = data;
    p->results = results;
    p->record.key = p->key;
    m_apParticipants[slot] = p;
    // The count is the highest slot in use plus one, so loops up to it still have to test for
    // empty slots.
    m_iParticipantCount = std::max(m_iParticipantCount, slot + 1);
    if (local) m_iLocalIndex = slot;
    m_phantoms.SetupSlot(slot, p->key, !local, p->results, m_fStartDistance);
    // A player raced as his ghost here: the phantom is that ghost, drawn as the race draws
    // its ghosts (known by the ghost's participant id, with its car).
    if (PhantomObject* phantom = ghost && !v ? m_phantoms.GetSlot(slot)->GetPhantom() : nullptr) {
        phantom->SetParticipant(ghost->ParticipantHash);
        phantom->SetConfig(ghost);
        phantom->SetVehicleModel(ghost->Vehicle);
        // Remembered only when the race took it, so FreeParticipants removes exactly these from
        // the race before the table deletes the objects.
        if (m_pRace && m_pRace->GetPhantoms().Add(phantom)) m_apRegistered[size_t(slot)] = phantom;
    }
    // A remote player's own car in a race that carries him as a phantom is that phantom's
    // body: it goes where the phantom goes (PlaceRemoteBodiesOnPhantoms) and no car hits it.
    // His car is driven on his machine alone, which never hears of a knock given here: a hit
    // would stop only the car of this machine, against a car that goes on as if untouched.
    if (!local && !m_bVehicleSync && v && v->vehicle)
        if (CXR_PhysicsComponent* body = v->vehicle->GetPhysicsComponent()) body->SetVehicleCollisions(false);
    const float period = GetRaceStepLength();
    // Without a source set from outside, the local states come from the race's own car; the car
    // may be missing, and null is then bound.
    if (local && !m_pLocalSource)
        m_vehicleSource.Bind(v && v->vehicle ? v->vehicle->GetPhysicsComponent() : nullptr, results);
    const IPhantomSource* source = m_pLocalSource ? m_pLocalSource : &m_vehicleSource;
    // A vehicle entered for this slot in m_apVehicles goes before the race's own car.
    Physics::Vehicle* physics = m_apVehicles[size_t(slot)]       ? m_apVehicles[size_t(slot)]
                                : v && v->vehicle ? v->vehicle->GetPhysicsComponent()
                                                  : nullptr;
    // Vehicle sync needs a physics body; without one the participant falls back to phantom sync. A
    // local participant then reads his states from the source, while a remote one feeds them into
    // his phantom slot.
    Synchronizable* object =
        m_bVehicleSync && physics ? static_cast<Synchronizable*>(MemNew<SyncVehicle>(p->key, physics, local, period))
        : local                   ? static_cast<Synchronizable*>(MemNew<SyncPhantom>(p->key, source, period))
                                  : MemNew<SyncPhantom>(p->key, m_phantoms.GetSlot(slot));
    // The cast tells which of the kinds was made, as only a vehicle object is tied to the
    // prediction, the track follower and the graphics.
    if (auto* sync = dynamic_cast<SyncVehicle*>(object); sync && v) ConnectVehicleSync(*sync, *v, physics, period);
    if (object) m_synchronizer.Register(object);
}

const OnlineParticipantRecord* NetRaceMng::GetRecord(int index)
{
    if (index < 0 || index >= m_iRecordCount) return nullptr;
    OnlineParticipantRecord& r = m_aRecords[index];
    const NetRaceParticipant* p = m_apRecordOwners[index];
    if (!p) return &r;
    // The present flag is set during Start, so before the race has started its absence does not
    // mean that a player left. Testing m_bStarted keeps waiting players from being shown as gone.
    if (p->results) r.Refresh(*p->results, p->started, m_bStarted && !(p->flags & NetRaceParticipant::kPresent));
    // A remote car carried as a phantom is where its phantom is; any other where its body is.
    NetPhantomSlot* phantom = m_bVehicleSync && VDataOf(*p) ? nullptr : m_phantoms.GetSlot(p->raceIndex);
    if (phantom && phantom->GetPhantom()) {
        // With vehicle sync off, a remote participant has a phantom even when the race holds a car
        // for him, and the phantom is asked first.
        r.position = phantom->GetPosition();
    } else if (const VData* v = VDataOf(*p); v && v->vehicle && v->vehicle->GetPhysicsComponent()) {
        if (const Physics::Object* body = v->vehicle->GetPhysicsComponent()->GetBody()) {
            ZUN::GQuaternion rotation;
            body->GetPose(r.position, rotation);
        }
    }
    return &r;
}

void NetRaceMng::ConnectVehicleSync(SyncVehicle& object, VData& slot, Physics::Vehicle* physics, float period)
{
    CXR_BaseVehicle* vehicle = slot.vehicle;
    CXR_PhysicsComponent* component = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
    CXR_PlayComponent* play = vehicle ? vehicle->GetPlayComponent() : nullptr;
    // A local object is given the prediction and nothing more; a remote one is given a track
    // follower and the graphics further down.
    if (object.IsLocal()) {
        // Only the race's own car can be copied into the prediction's world.
        if (!component || component != physics) return;
        // Created once and then kept. When Create fails, the reason is logged and the object goes
        // without a predictor.
        if (!m_predictor.HasCar()) {
            std::string why;
            if (!m_predictor.Create(*component, period, &why))
                s_netRaceLog.Log(1, "NetRaceMng: the local car's path is carried on at its velocity: %s", why.c_str());
        }
        if (!m_predictor.HasCar()) return;
        LoadPredictionObjects();
        m_predictor.SetTrackFollower(play ? &play->GetFollower() : nullptr);
        object.SetPredictor(&m_predictor);
        return;
    }
    if (play) object.SetTrackFollower(&play->GetFollower());
    CXR_BaseVehicleManager* manager = m_pRace ? m_pRace->GetVehicleManager() : nullptr;
    if (manager && vehicle) object.SetGraphics(manager->GetRaceGraphics(), vehicle);
}

namespace {

const NET::NetMatchMakerBase* MatchMakerOf(const ONLINE::OnlineSessionBase* session)
{
    // Gives null for no session, no match maker, or one of another type, so the two callers need a
    // fallback value.
    return session ? dynamic_cast<const NET::NetMatchMakerBase*>(session->GetMatchMaker()) : nullptr;
}

} // namespace

int32_t NetRaceMng::GetSendAllowance(float dt) const
{
    const NET::NetMatchMakerBase* mm = MatchMakerOf(m_pSession);
    // -1 tells the caller that there is no match maker of this type to ask.
    return mm ? mm->GetSendAllowance(dt) : -1;
}

float NetRaceMng::GetHostPing() const
{
    const NET::NetMatchMakerBase* mm = MatchMakerOf(m_pSession);
    return mm ? mm->GetHostPing() : 0.0f;
}

void NetRaceMng::StartSync()
{
    // Marked present before the check below, because OnParticipantLeft ignores a participant who
    // is not present.
    for (NetRaceParticipant* p : m_apParticipants)
        if (p) p->flags |= NetRaceParticipant::kPresent;
    // A player who left the match while the race loaded is out of it from the start.
    if (NET::INetMatchMaker* mm = m_pSession ? m_pSession->GetMatchMaker() : nullptr) {
        std::vector<NET::CGS_NetPlayer*> players;
        mm->GetPlayers(players);
        for (NetRaceParticipant* p : m_apParticipants) {
            // Only remote participants whose flag byte and marker are both 0 are looked up; the
            // rest are never taken for leavers here.
            if (!p || p->local || p->key.FlagByte() != 0 || p->marker != 0) continue;
            const bool inMatch = std::any_of(players.begin(), players.end(), [p](const NET::CGS_NetPlayer* player) {
                return player && player->GetId() == p->key.id;
            });
            if (!inMatch) OnParticipantLeft(p->key.id);
        }
    }
    // The others' cars wait on the grid until racing begins (and are put there again then).
    PutPhantomsOnGrid();
    m_iState = kStateSetup;
    // The handlers are registered in the order of this list, and an id without a case below is
    // passed over.
    for (uint8_t id : kRegistrationOrder) {
        switch (id) {
        case kMsgPaused: RegisterExecutor(id, Executor(this, &NetRaceMng::OnParticipantPaused)); break;
        case kMsgResumed: RegisterExecutor(id, Executor(this, &NetRaceMng::OnParticipantResumed)); break;
        case kMsgRespawned: RegisterExecutor(id, Executor(this, &NetRaceMng::OnParticipantRespawned)); break;
        case kMsgRaceResult: RegisterExecutor(id, Executor<SNetRaceResult>(this, &NetRaceMng::OnRaceResult)); break;
        case kMsgSector: RegisterExecutor(id, Executor<SNetSectorResult>(this, &NetRaceMng::OnSectorResult)); break;
        case kMsgLap: RegisterExecutor(id, Executor<SNetLapResult>(this, &NetRaceMng::OnLapResult)); break;
        case kMsgAllResults: RegisterExecutor(id, Executor(this, &NetRaceMng::OnAllResults)); break;
        // Registered with the sender, so that only the host's start counts (the wire carries
        // the id alone either way).
        case kMsgRaceStart: RegisterExecutor(id, Executor(this, &NetRaceMng::OnRaceStartMessage)); break;
        // In spite of its name, this handler marks the sender as loaded and answers his first
        // notice.
        case kMsgLoaded: RegisterExecutor(id, Executor(this, &NetRaceMng::OnParticipantRetired)); break;
        case kMsgVehicleSetup: RegisterExecutor(id, Executor(this, &NetRaceMng::OnVehicleSetup)); break;
        default: break;
        }
    }
}

void NetRaceMng::FreeParticipants()
{
    // The order matters. The sync objects hold pointers to the phantom slots and the predictor, so
    // they go first. Registered phantoms leave the race's list before Clear deletes them, and the
    // record owners are set to null before the participants are freed.
    m_synchronizer.Clear();
    // The prediction's car was built from the race's car: it goes with the race's objects.
    m_predictor.Destroy();
    for (PhantomObject*& phantom : m_apRegistered) {
        if (phantom && m_pRace) m_pRace->GetPhantoms().Remove(phantom);
        phantom = nullptr;
    }
    m_phantoms.Clear();
    m_aFinished.clear();
    for (NetRaceParticipant*& owner : m_apRecordOwners) owner = nullptr;
    m_iRecordCount = 0;
    FreeParticipantRecords();
}

VData* NetRaceMng::VDataOf(const NetRaceParticipant& p) const
{
    return m_pRace && p.vehicleIndex >= 0 ? m_pRace->GetVData(p.vehicleIndex) : nullptr;
}

bool NetRaceMng::IsLocalVData(const VData* v) const
{
    const NetRaceParticipant* local = GetParticipant(m_iLocalIndex);
    return v && local && VDataOf(*local) == v;
}

// A report is taken from the participant it is about or from the host, who passes others' reports
// on. On the host's own machine the second way is closed: there a player can report for himself
// only.
bool NetRaceMng::MayReportFor(const NetRaceParticipant& about, uint64_t sender) const
{
    if (about.key.id == sender) return true;
    const NetRaceParticipant* host = GetParticipant(m_iHostIndex);
    return host && !host->local && host->key.id == sender;
}

bool NetRaceMng::IsRacingState() const
{
    const int type = m_pRace ? m_pRace->GetCurrentStateType() : 0;
    return type == 2 || type == 3;
}

void NetRaceMng::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    // The same entry point serves both observed objects, so the source decides how the event
    // number is read.
    if (source && source == static_cast<IObject*>(m_pRace))
        OnRaceEvent(event, argument);
    else if (source && source == static_cast<IObject*>(m_pSession))
        OnSessionEvent(event, argument);
}

// The type behind the argument depends on the event: a car's VData for finish, lap and line, a
// RacePartialEvent for a partial time, the new state's number for a state change. Casting it
// before the event is known would read the wrong object.
void NetRaceMng::OnRaceEvent(int32_t event, uintptr_t argument)
{
    NetRaceParticipant* local = GetParticipant(m_iLocalIndex);
    switch (event) {
    case RaceEvent_VehicleFinished: {
        const auto* v = reinterpret_cast<const VData*>(argument);
        if (!local || !IsLocalVData(v) || !local->results) return;
        // The key is set after the fill, so the record names this participant whatever the fill
        // wrote. The result is sent before OnResultReceived, which on the host may close the race
        // and send the final table.
        local->record.FillFrom(*local->results);
        local->record.key = local->key;
        local->record.finished = true;
        SendRaceResult(*local);
        m_timerA.Arm();
        m_timerB.Arm();
        OnResultReceived(*local);
        // The local player's finish is shown from the end camera: celebrating, or the
        // retirement view when his car is wrecked.
        if (cameralib::CXR_CameraMng* cameras = m_pRace ? m_pRace->GetCameraManager() : nullptr)
            cameras->SelectCameraByName(local->results->bWreck ? "OnlineRetire" : "CelebrationCamera");
        return;
    }
    case RaceEvent_LapCompleted: {
        const auto* v = reinterpret_cast<const VData*>(argument);
        // Remote laps come through here too, because OnLapResult raises the same event. Without
        // the test for the local car they would be sent out again as this player's own.
        if (!local || !IsLocalVData(v) || !local->results) return;
        SNetLapResult r;
        r.key = local->key;
        // The lap count has already gone up when the event comes: with iLap at 3 the lap just
        // driven has index 2, and OnLapResult turns the index back into 3.
        r.index = local->results->iLap - 1;
        if (r.index >= 0 && r.index < SNetLapResult::kLaps) {
            r.first = local->results->fLapTimeHistory[r.index];
            r.second = local->results->fLapRaceTimeHistory[r.index];
        }
        SendLapResult(r);
        return;
    }
    case RaceEvent_LineCrossed: {
        const auto* v = reinterpret_cast<const VData*>(argument);
        if (!local || !IsLocalVData(v) || !local->results || local->results->iLap > 0) return;
        SNetLapResult r;
        r.key = local->key;
        // A crossing before any lap is complete is sent as index -1, which the receiver reads as
        // lap 0 with no times to store.
        r.index = -1;
        SendLapResult(r);
        return;
    }
    case RaceEvent_PartialTime: {
        const auto* e = reinterpret_cast<const RacePartialEvent*>(argument);
        if (!e || !local || !IsLocalVData(e->vdata) || !local->results) return;
        SNetSectorResult r;
        r.key = local->key;
        r.index = e->index;
        // The clamp keeps the read within the four partial times.
        r.first = local->results->fPartialLapTime[std::clamp(e->index, 0, 3)];
        r.second = local->results->fRaceTime;
        SendSectorResult(r);
        return;
    }
    case RaceEvent_StateChanged:
        if (int(argument) != 3) return;
        // Back to the grid before the phantoms are switched on: that starts each follower at the
        // phantom's position, which must be the grid and not wherever an early state had put it.
        PutPhantomsOnGrid();
        m_iState = kStateRacing;
        for (NetRaceParticipant* p : m_apParticipants) {
            if (!p) continue;
            // AfterStep does nothing until the local participant has this flag.
            p->started = true;
            if (!p->local) m_phantoms.SetPhantomActive(p->raceIndex, true, m_fStartDistance);
        }
        // The other machines take this message from the host alone, see OnRaceStartMessage.
        if (m_bIsHost) SendIdOnly(kMsgRaceStart);
        // Every machine has loaded by now (the host's start waits for them): each copy of
        // this car drives with its driver's aids.
        SendVehicleSetupIfNeeded();
        // Done last, when the start work for this machine is over; the result is not needed, as a
        // race without a prediction car simply gets false.
        RefreshLocalShadow();
        return;
    case RaceEvent_RespawnRequest:
    // Both events are told to the others in the same way, and they hide this player's phantom for
    // a while.
    case RaceEvent_PitBox: SendIdOnly(kMsgRespawned); return;
    default: return;
    }
}

void NetRaceMng::Update(float dt)
{
    if (m_pStartHandshake) m_pStartHandshake->Update(dt);
    // Step is true once per arming, so each of the two notices goes out once.
    if (m_timerA.Step(dt) && m_pRace) m_pRace->Notify(RaceEvent_OnlineFirstFinishTimer, 0);
    if (m_timerB.Step(dt) && m_pRace) m_pRace->Notify(RaceEvent_OnlineRaceEnded, 0);
    for (NetRaceParticipant* p : m_apParticipants)
        if (p) p->UpdateTimers(dt);
}

void NetRaceMng::PreUpdate(float dt)
{
    // Comes before the synchronizer, so that what it reads from the results belongs to this step.
    UpdateDistancesFromTrack();
    m_synchronizer.PreUpdate(dt);
    // Nothing is sent outside racing, before the match is in its game state, or when nobody else
    // is present. PreUpdate of the synchronizer still runs in those cases.
    if (IsRacingState() && IsMatchInGame() && CountPresentPlayers() > 1) m_synchronizer.SendUpdates(dt);
}

void NetRaceMng::UpdateDistancesFromTrack()
{
    if (!m_pRace || m_pRace->GetPhase() == CAbsRace::kPhaseOver) return;
    for (const NetRaceParticipant* p : m_apParticipants) {
        // A finished participant's distances are left as they stood at the finish.
        if (!p || !p->results || p->results->bFinish) continue;
        // A remote car shown as a phantom has no track progress here: its phantom slot gives
        // its distances from the states its machine sent.
        if (!p->local && !m_bVehicleSync) continue;
        const VData* v = VDataOf(*p);
        const CXR_PlayComponent* play = v && v->vehicle ? v->vehicle->GetPlayComponent() : nullptr;
        if (!play) continue;
        p->results->fDistanceFromEnd = play->GetLapDistance();
        p->results->fRealDistanceFromEnd = play->GetDistanceToFinish();
    }
}

bool NetRaceMng::IsMatchInGame() const
{
    // A session linked straight to its transport has no match maker and so no match state:
    // nothing holds its cars back.
    const NET::INetMatchMaker* mm = m_pSession ? m_pSession->GetMatchMaker() : nullptr;
    return !mm || mm->GetState() == NET::kStateInGame;
}

void NetRaceMng::AfterStep(float dt)
{
    const NetRaceParticipant* local = GetParticipant(m_iLocalIndex);
    // The phantoms stand still until the local participant has started, even if the race itself is
    // already in a racing state.
    if (!IsRacingState() || !local || !local->started) return;
    // Received states are handled first, then the phantoms are moved, then the bodies are put on
    // the new poses. Placing the bodies earlier would leave them one step behind the phantoms they
    // belong to.
    m_synchronizer.PostUpdate(dt);
    m_phantoms.UpdateAll(GetRaceTick(), dt);
    PlaceRemoteBodiesOnPhantoms();
}

void NetRaceMng::PlaceRemoteBodiesOnPhantoms()
{
    // With vehicle sync the remote bodies are moved by their own sync objects, and placing them
    // here would work against that.
    if (m_bVehicleSync) return;
    CXR_BaseVehicleManager* manager = m_pRace ? m_pRace->GetVehicleManager() : nullptr;
    RaceConstruction::RaceGraphics* graphics = manager ? manager->GetRaceGraphics() : nullptr;
    for (const NetRaceParticipant* p : m_apParticipants) {
        if (!p || p->local) continue;
        const VData* v = VDataOf(*p);
        CXR_PhysicsComponent* body = v && v->vehicle ? v->vehicle->GetPhysicsComponent() : nullptr;
        const NetPhantomSlot* slot = body ? m_phantoms.GetSlot(p->raceIndex) : nullptr;
        const PhantomObject* phantom = slot ? slot->GetPhantom() : nullptr;
        if (!phantom) continue;
        // The phantom's pose is the car's origin; the body's frame sits the rotated
        // centre-of-mass offset from it, as the states were taken from a body (see
        // Phantom::State::Capture).
        ZUN::GMatrix placement;
        D3DXMatrixRotationQuaternion(&placement, &phantom->GetRotation());
        const ZUN::GVector3& origin = phantom->GetPosition();
        ZUN::GVector3 offset;
        body->m_vCM.TransformNormal(offset, placement);
        // Without rotation, an origin of (10, 0, 5) and a centre of mass at (0, 0.5, 0) put the
        // body's frame at (10, 0.5, 5).
        const ZUN::GVector3 frame{origin.x + offset.x, origin.y + offset.y, origin.z + offset.z};
        ZUN::GVector3 velocity = slot->GetPositionDamper().GetVelocity();
        // A velocity that is not finite is replaced by rest and the car is still placed. A
        // position that is not finite leaves the body and its drawn matrix where they were, since
        // one such value would spread through whatever is computed from it.
        if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y) || !std::isfinite(velocity.z))
            velocity = {0.0f, 0.0f, 0.0f};
        if (!std::isfinite(frame.x) || !std::isfinite(frame.y) || !std::isfinite(frame.z)) continue;
        // The qualified name calls the base class's own SetPose, even if the component's class
        // overrides it.
        body->Physics::Vehicle::SetPose(frame, phantom->GetRotation(), velocity);
        // A remote car is drawn where the race stores it, not where its physics would put it.
        placement.m[3][0] = origin.x;
        // D3DX matrices keep the translation in the fourth row. It takes the car's origin and not
        // the body's frame, so the centre-of-mass offset does not shift the drawn car.
        placement.m[3][1] = origin.y;
        placement.m[3][2] = origin.z;
        placement.m[3][3] = 1.0f;
        if (graphics) graphics->StoreVehicleMatrix(*v->vehicle, placement);
    }
}

void NetRaceMng::ResyncPrediction()
{
    // Restarts local phantom objects only. Remote ones and objects of vehicle sync fail one of the
    // two tests and keep their state.
    for (Synchronizable* o : m_synchronizer.GetObjects())
        if (auto* phantom = dynamic_cast<SyncPhantom*>(o); phantom && phantom->IsLocal()) phantom->Restart();
}

bool NetRaceMng::RefreshLocalShadow()
{
    const NetRaceParticipant* local = GetParticipant(m_iLocalIndex);
    const VData* v = local ? VDataOf(*local) : nullptr;
    const CXR_PhysicsComponent* car = v && v->vehicle ? v->vehicle->GetPhysicsComponent() : nullptr;
    // False when there is no local car, or when the predictor refuses the refresh.
    return car && m_predictor.Refresh(*car);
}

void NetRaceMng::PauseLocal()
{
    NetRaceParticipant* local = GetParticipant(m_iLocalIndex);
    // The flag makes a repeated pause harmless: the car is switched off and the others are told
    // once, until ResumeLocal clears it.
    if (!local || (local->flags & NetRaceParticipant::kPaused)) return;
    local->flags |= NetRaceParticipant::kPaused;
    if (VData* v = VDataOf(*local); v && v->vehicle) v->vehicle->ActiveFlag = false;
    if (m_pRace) {
        m_pRace->SetLocalAway(true);
        m_pRace->StopControllerFeedback();
    }
    SendIdOnly(kMsgPaused);
}

void NetRaceMng::ResumeLocal()
{
    NetRaceParticipant* local = GetParticipant(m_iLocalIndex);
    // Works only after a pause, and undoes its steps: the car becomes active again, the race no
    // longer counts the player as away, and the others are told.
    if (!local || !(local->flags & NetRaceParticipant::kPaused)) return;
    local->flags &= ~uint32_t(NetRaceParticipant::kPaused);
    if (VData* v = VDataOf(*local); v && v->vehicle) v->vehicle->ActiveFlag = true;
    if (m_pRace) m_pRace->SetLocalAway(false);
    SendIdOnly(kMsgResumed);
}

// Tries the sources from best to weakest: the phantom as drawn, the pose of the physics body, then
// the component's reference position when it has no body. When it returns false, out is unchanged.
bool NetRaceMng::GetParticipantPosition(ZUN::GVector3& out, int index) const
{
    const NetRaceParticipant* p = GetParticipant(index);
    if (!p) return false;
    const VData* v = VDataOf(*p);
    const CXR_PhysicsComponent* car = v && v->vehicle ? v->vehicle->GetPhysicsComponent() : nullptr;
    const Physics::Object* body = car ? car->GetBody() : nullptr;
    // A remote car carried as a phantom is where its phantom is drawn.
    const NetPhantomSlot* phantom = p->local || (m_bVehicleSync && v) ? nullptr : m_phantoms.GetSlot(p->raceIndex);
    if (phantom && phantom->GetPhantom()) {
        out = phantom->GetPosition();
    } else if (body) {
        ZUN::GQuaternion rotation;
        body->GetPose(out, rotation);
    } else if (car) {
        out = car->m_oReference.m_vPos;
    } else if (phantom) {
        out = phantom->GetPosition();
    } else {
        return false;
    }
    return true;
}

void NetRaceMng::Leave()
{
    if (m_pSession) {
        m_pSession->LeaveSession();
        // With a session the state is left; without one there is nothing to leave, so the state is
        // lost and the observers are told directly.
        m_iState = kStateLeft;
        return;
    }
    m_iState = kStateLost;
    Notify(kEventSessionLost, 0);
}

void NetRaceMng::PutPhantomsOnGrid()
{
    const Markers* markers = m_pRace ? m_pRace->GetMarkers() : nullptr;
    const MarkerSection* grid = markers ? markers->Find("StartingGrid") : nullptr;
    // Without a starting grid the phantoms stay where they are.
    if (!grid) return;
    // The phantoms stand where the race's cars would: each body's centre is off its origin
    // by the first car's offset.
    ZUN::GVector3 offset{0.0f, 0.0f, 0.0f};
    if (const VData* first = m_pRace->GetVData(0); first && first->vehicle && first->vehicle->GetPhysicsComponent())
        offset = first->vehicle->GetPhysicsComponent()->m_vCM;
    m_phantoms.ResetToGrid(*grid, GridPlacer::OffsetStartingGrid(), offset, m_fStartDistance);
}

// The host sends a result to everyone, a client sends its own to the host, and a client asked
// about someone else sends nothing. A client's finish thus travels to the host and from there to
// the others; the copy that comes back to the player himself is dropped in OnRaceResult.
void NetRaceMng::SendRaceResult(NetRaceParticipant& p)
{
    NET::BitStream s;
    s.WriteByte(kMsgRaceResult);
    p.record.Write(s);
    if (m_bIsHost)
        SendToAll(s);
    else if (p.local)
        SendToHost(s);
}

void NetRaceMng::SendSectorResult(const SNetSectorResult& r)
{
    NET::BitStream s;
    s.WriteByte(kMsgSector);
    r.Write(s);
    // Sectors go straight to everyone, whether sent by the host or not, so the receiver accepts
    // them from the player himself and nobody passes them on.
    SendToAll(s);
}

void NetRaceMng::SendLapResult(const SNetLapResult& r)
{
    NET::BitStream s;
    s.WriteByte(kMsgLap);
    r.Write(s);
    // Laps take the way through the host, and OnLapResult there sends them on.
    if (m_bIsHost)
        SendToAll(s);
    else
        SendToHost(s);
}

void NetRaceMng::BroadcastAllResults()
{
    if (!m_bIsHost) return;
    NET::BitStream s(kAllResultsCapacity);
    s.WriteByte(kMsgAllResults);
    // The records follow each other in slot order without a count, and empty slots write nothing.
    // OnAllResults reads one record per filled slot, so both sides must have the same number of
    // participants.
    for (int i = 0; i < m_iParticipantCount; ++i)
        if (NetRaceParticipant* p = m_apParticipants[i]) p->record.Write(s);
    SendToAll(s);
}

void NetRaceMng::ApplyAllRaceResults()
{
    // The local player's results are left out: they come from the race run on this machine.
    for (NetRaceParticipant* p : m_apParticipants)
        if (p && !p->local && p->results) p->record.ApplyTo(*p->results);
}

bool NetRaceMng::InFinished(const NetRaceParticipant& p) const
{
    return std::find(m_aFinished.begin(), m_aFinished.end(), &p) != m_aFinished.end();
}

void NetRaceMng::AddFinished(NetRaceParticipant& p)
{
    // One entry per participant, because the host compares the size of this list with the
    // participant count. A second entry would close the race while somebody is still driving.
    if (InFinished(p)) return;
    // The list is kept in order of race index and not of arrival: with 0 and 4 held, index 2 goes
    // in between.
    auto at = std::lower_bound(m_aFinished.begin(), m_aFinished.end(), &p,
                               [](const NetRaceParticipant* a, const NetRaceParticipant* b) { return a->raceIndex < b->raceIndex; });
    m_aFinished.insert(at, &p);
}

void NetRaceMng::OnResultReceived(NetRaceParticipant& p)
{
    // Worked out before p is added, so it speaks of the others. It is true for an empty list and
    // for one of leavers alone, which makes p the first real finisher and starts the extra time,
    // once.
    bool onlyLeavers = true;
    for (const NetRaceParticipant* f : m_aFinished)
        if (!f->record.disconnected) onlyLeavers = false;
    if (m_pRace && !m_bExtraTimeStarted && (p.flags & NetRaceParticipant::kPresent) && onlyLeavers &&
        !p.record.disconnected) {
        m_bExtraTimeStarted = true;
        m_pRace->StartExtraTime();
    }
    AddFinished(p);
    // Only the host closes the race, and the flag lets it happen once. The others are closed by
    // the table sent here, in OnAllResults.
    if (m_bIsHost && !m_bAllResultsReceived && int(m_aFinished.size()) >= m_iParticipantCount) {
        if (m_pRace) {
            m_pRace->StopExtraTime();
            m_pRace->RequestFinishAll();
        }
        m_bAllResultsReceived = true;
        ApplyAllRaceResults();
        BroadcastAllResults();
    }
    // Comes last, so listeners find the result stored and, on a closing host, the final results
    // applied.
    if (m_pRace) m_pRace->Notify(RaceEvent_OnlineResultStored, 0);
}

void NetRaceMng::OnParticipantLeft(uint64_t id)
{
    NetRaceParticipant* p = FindParticipantById(id);
    // A second notice about the same player stops here, as the first one has cleared the flag.
    if (!p || !(p->flags & NetRaceParticipant::kPresent)) return;
    p->flags &= ~uint32_t(NetRaceParticipant::kPresent);
    // Once the final results are in, a departure no longer changes them.
    if (m_bAllResultsReceived) return;
    // A player still driving gets his record from his results so far; a record already in the
    // finished list is not filled again.
    if (!InFinished(*p) && p->results) p->record.FillFrom(*p->results);
    p->record.key = p->key;
    p->record.raceTime = -1.0f;
    p->record.disconnected = true;
    p->record.finished = true;
    if (p->results) p->record.ApplyTo(*p->results);
    m_phantoms.SetPhantomActive(p->raceIndex, false);
    // A leaver goes into the finished list like anyone else, so the host does not wait for him.
    // With the present flag cleared above, he cannot start the extra time.
    OnResultReceived(*p);
}

void NetRaceMng::OnParticipantRetired(uint64_t sender)
{
    NetRaceParticipant* p = FindParticipantById(sender);
    if (!p || p->local) return CountRefused();
    // Read before the flag is set on the next line; read after it, this would never be true and no
    // answer would go out.
    const bool first = !(p->flags & NetRaceParticipant::kLoaded);
    p->flags |= NetRaceParticipant::kLoaded;
    Notify(kEventParticipantLoaded, 0);
    // Our own notice went out once, when this race had loaded: a machine whose race was not
    // there yet dropped it and would wait for us for ever. The first notice heard from a
    // participant is answered with ours, to him alone (he answers ours once in turn, then
    // nobody answers again).
    const NetRaceParticipant* local = GetParticipant(m_iLocalIndex);
    // If this machine has not loaded yet, no answer is sent.
    if (first && local && (local->flags & NetRaceParticipant::kLoaded)) {
        NET::BitStream stream;
        stream.WriteByte(kMsgLoaded);
        SendToPeer(stream, sender);
    }
}

void NetRaceMng::OnRaceStartMessage(uint64_t sender)
{
    const NetRaceParticipant* host = GetParticipant(m_iHostIndex);
    // A start from anyone but the host is counted and dropped, and so is one that reaches the host
    // itself.
    if (!host || host->local || host->key.id != sender) return CountRefused();
    if (m_iState != kStateRetired && m_iState != 2 && m_iState != kStateRacing) {
        // Too early: the start is kept for when this machine has loaded.
        m_bStartSignalled = true;
        return;
    }
    const int type = m_pRace ? m_pRace->GetCurrentStateType() : 0;
    m_bStartSignalled = true;
    // A start that comes again while the clock is running, with the race in neither state 1 nor 2,
    // changes nothing.
    if (m_pRace && (type == 1 || type == 2 || !m_pRace->IsClockRunning())) m_pRace->StartRacing();
}

void NetRaceMng::OnParticipantPaused(uint64_t sender)
{
    NetRaceParticipant* p = FindParticipantById(sender);
    if (!p || p->local) return CountRefused();
    // Outside racing the message is simply ignored; it is not counted as refused, as the sender is
    // in order.
    if (!IsRacingState()) return;
    p->SetHeld();
}

void NetRaceMng::OnParticipantResumed(uint64_t sender)
{
    NetRaceParticipant* p = FindParticipantById(sender);
    if (!p || p->local) return CountRefused();
    if (!IsRacingState()) return;
    // Undoes the hold set by OnParticipantPaused, under the same conditions.
    p->ClearHeld();
}

void NetRaceMng::OnParticipantRespawned(uint64_t sender)
{
    NetRaceParticipant* p = FindParticipantById(sender);
    if (!p || p->local) return CountRefused();
    if (!IsRacingState()) return;
    // The slot's timer shows the phantom again, so no second message is needed.
    m_phantoms.HidePhantom(p->raceIndex);
}

void NetRaceMng::OnSectorResult(SNetSectorResult* r, uint64_t sender)
{
    NetRaceParticipant* p = FindParticipantById(sender);
    // Only a participant's own sectors, from that participant.
    if (!p || p->local || !p->key.Matches(r->key) || !p->results) return CountRefused();
    CAbsVehicleResults& res = *p->results;
    res.fPartialRaceTime[r->index] = res.fPartialLapTime[r->index] = res.fBestPartialTime[r->index] = r->first;
    // The event lives on the stack and is passed by address, so listeners must be done with it
    // when Notify returns. Its car is null for a participant without one in this race.
    RacePartialEvent record{VDataOf(*p), r->index};
    if (m_pRace) m_pRace->Notify(RaceEvent_PartialTime, uintptr_t(&record));
}

void NetRaceMng::OnLapResult(SNetLapResult* r, uint64_t sender)
{
    // Looked up by the key in the record and not by the sender, since the host sends on laps of
    // other players.
    NetRaceParticipant* p = FindParticipant(r->key);
    if (!p) return CountRefused();
    // The host's relay of this machine's own lap.
    if (p->local) return;
    if (!MayReportFor(*p, sender) || !p->results) return CountRefused();
    CAbsVehicleResults& res = *p->results;
    if (r->index >= 0) {
        res.fLapTimeHistory[r->index] = r->first;
        res.fLapRaceTimeHistory[r->index] = r->second;
        // Index 2 means three laps done. The distance is set to 0 at the line until the next
        // update writes it again.
        res.iLap = r->index + 1;
        res.fDistanceFromEnd = 0.0f;
        // This also reaches OnRaceEvent of this manager, where the test for the local car stops
        // it.
        if (m_pRace) m_pRace->Notify(RaceEvent_LapCompleted, uintptr_t(VDataOf(*p)));
    } else {
        res.iLap = 0;
        res.fDistanceFromEnd = 0.0f;
    }
    // Passed on only when it came from the player himself. The times are stored before the relay,
    // so the host's own tables are up to date first.
    if (m_bIsHost && sender == p->key.id) SendLapResult(*r);
}

void NetRaceMng::OnRaceResult(SNetRaceResult* r, uint64_t sender)
{
    NetRaceParticipant* p = FindParticipant(r->key);
    if (!p) return CountRefused();
    if (p->local) return;
    // A late result of a player who has left is refused, so his record stays marked as
    // disconnected.
    if (!(p->flags & NetRaceParticipant::kPresent) || !MayReportFor(*p, sender)) return CountRefused();
    const NetParticipantKey own = p->key;
    p->record = *r;
    // The copy above replaced the whole record, key included; the participant's own key is put
    // back so that later sends and look-ups name him as this machine knows him.
    p->record.key = own;
    if (p->results) p->record.ApplyTo(*p->results);
    // Sent on before OnResultReceived, which may close the race: the others then get this result
    // ahead of the final table.
    if (m_bIsHost && sender == p->key.id) SendRaceResult(*p);
    OnResultReceived(*p);
}

void NetRaceMng::OnAllResults(NET::BitStream& s, uint64_t sender)
{
    const NetRaceParticipant* host = GetParticipant(m_iHostIndex);
    // Only the host's table counts. On the host this refuses as well, since there the host is the
    // local participant.
    if (!host || host->local || host->key.id != sender) return CountRefused();
    // Read whole into scratch first: a short or malformed table changes nothing.
    SNetRaceResult table[kMaxParticipants];
    for (int i = 0; i < m_iParticipantCount; ++i)
        if (m_apParticipants[i] && !table[i].Read(s)) return CountRefused();
    // Each record goes to the participant it names (a machine whose list of players was in
    // another order numbers them otherwise); one naming nobody here, to the slot it fills.
    for (int i = 0; i < m_iParticipantCount; ++i) {
        NetRaceParticipant* p = m_apParticipants[i];
        if (!p) continue;
        const SNetRaceResult* named = &table[i];
        for (int j = 0; j < m_iParticipantCount; ++j)
            if (m_apParticipants[j] && table[j].key.Matches(p->key)) {
                // If this machine lists A, B, C and the host B, A, C, then A in slot 0 takes the
                // second record.
                named = &table[j];
                break;
            }
        const NetParticipantKey own = p->key;
        p->record = *named;
        p->record.key = own;
        // Everyone counts as finished now, whether or not his own result arrived before the table.
        AddFinished(*p);
    }
    if (m_pRace) m_pRace->RequestFinishAll();
    m_bAllResultsReceived = true;
    // Applied after the finish request, so for the remote participants the host's figures are the
    // last ones written here.
    ApplyAllRaceResults();
}

void NetRaceMng::OnVehicleSetup(NET::BitStream& s, uint64_t sender)
{
    NetRaceParticipant* p = FindParticipantById(sender);
    if (!p || p->local) return CountRefused();
    const CAbsRaceSettings* settings = m_pRace ? m_pRace->GetSettings() : nullptr;
    // Participants without a car have index -1 and are refused here, before the record is decoded.
    if (!settings || p->vehicleIndex < 0 || p->vehicleIndex >= settings->NumVehicles) return CountRefused();
    // Decoded into scratch: a refused record leaves the car's driving aids as they were.
    Physics::RealismSettings received;
    if (!ONLINE::ReadObjectBlock(&received, Physics::RealismSettings::GetMetaClass(), s)) return CountRefused();
    // Counts each setup that was decoded, even when there is no physics component to take it.
    ++m_uiSetups;
    const VData* v = VDataOf(*p);
    // The copy is driven by what its driver does, not by this machine's computer driver: it
    // takes the aids as they are, never the computer driver's forced ones.
    if (CXR_PhysicsComponent* car = v && v->vehicle ? v->vehicle->GetPhysicsComponent() : nullptr)
        static_cast<Physics::Vehicle*>(car)->ApplyRealismSettings(received);
}

bool NetRaceMng::SendVehicleSetup()
{
    const NetRaceParticipant* local = GetParticipant(m_iLocalIndex);
    const VData* v = local ? VDataOf(*local) : nullptr;
    const CXR_PhysicsComponent* car = v && v->vehicle ? v->vehicle->GetPhysicsComponent() : nullptr;
    if (!car) return false;
    // Taken from the car as it is now, so the message holds the settings in force at the moment of
    // sending.
    Physics::RealismSettings settings = car->GetCurrentSettings();
    NET::BitStream s(1 + 4 + ONLINE::kMaxObjectBlockBytes);
    s.WriteByte(kMsgVehicleSetup);
    // A block that cannot be written sends nothing, and the caller gets false.
    if (!ONLINE::WriteObjectBlock(s, Physics::RealismSettings::GetMetaClass(), &settings)) return false;
    return SendToAll(s);
}

// Without vehicle sync the remote cars are phantoms that replay poses, so the driving aids would
// have no effect on them and are not sent.
bool NetRaceMng::SendVehicleSetupIfNeeded() { return m_bVehicleSync && SendVehicleSetup(); }
