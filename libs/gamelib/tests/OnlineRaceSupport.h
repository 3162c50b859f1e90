// An online race on one machine for the tests: its own dispatcher, a session that records
// what it sends, a flow whose state type the test reads, and helpers that hand it messages
// as if another machine had sent them.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RaceTestSupport.h"
#include "game/gamedata/results/ParticipantId.h"
#include "libs/gamelib/Markers.h"
#include "libs/gamelib/NetRaceMng.h"
#include "libs/gamelib/RaceFlow.h"
#include "libs/gamelib/RaceOnline.h"
#include "libs/gamelib/SyncPhantom.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/match/NetPlayerBase.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/network/transport/UGNetworkManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"

namespace OnlineTest {

struct Sent {
    uint64_t to;
    std::string bytes;
    uint8_t Id() const { return bytes.empty() ? 0 : uint8_t(bytes[0]); }
};

class RecordingSession : public ONLINE::OnlineSessionBase {
public:
    using ONLINE::OnlineSessionBase::OnlineSessionBase;
    std::vector<Sent> sent;
    std::vector<uint64_t> To(uint8_t id) const
    {
        std::vector<uint64_t> out;
        for (const Sent& s : sent)
            if (s.Id() == id) out.push_back(s.to);
        return out;
    }

protected:
    bool Deliver(NET::BitStream& stream, uint64_t to, int) override
    {
        sent.push_back({to, std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetByteLength())});
        return true;
    }
};

// Types: 1 waiting, 2 count-down, 3 "Game".
class TypedFlow : public RaceFlow {
public:
    void Restart() override {}
    void ChangeStateById(const ZUN::CObjectId& id) override
    {
        if (id.IsEqual(ZUN::CObjectId("Game"))) type = 3;
        changes.push_back(type);
    }
    void ChangeStateByType(int t) override
    {
        type = t;
        changes.push_back(t);
    }
    int GetCurrentStateType() const override { return type; }
    AbsSemaphoreRaceState* GetSemaphoreState() const override { return nullptr; }
    void PrePhysicsUpdate(const RaceStepContext&) override {}
    void Update(float) override {}
    void Shutdown(CAbsRace*) override {}
    int type = 1;
    std::vector<int> changes;
};

class TestOnlineRace : public CRaceOnline {
public:
    // The track's markers, as the loading step reads them (owned by the race).
    void GiveMarkers(Markers* markers) { ReplaceMarkers(markers); }
    // The race's phase as the race's own end or pause would leave it.
    void SetPhase(int phase) { m_iPhase = phase; }
    TypedFlow& Flow()
    {
        if (!m_pFlow) m_pFlow = MemNew<TypedFlow>();
        return *static_cast<TypedFlow*>(m_pFlow);
    }
};

inline uint64_t PlayerId(int i) { return 0x5000 + uint64_t(i); }

// A machine's transport on the loopback interface for the online race tests: every
// connection accepted, what arrives handed to the session, the race's three channels.
struct LoopbackLink {
    static constexpr uint32_t kLoopbackIp = 0x7F000001;

    NET::ConnectionResponse OnRequest(uint64_t, NET::EConnectionResult result, NET::BitStream*, NET::BitStream**)
    {
        return result;
    }
    void OnResult(uint64_t, NET::BitStream*, NET::ConnectionResponse, bool) {}
    bool OnDisconnection(uint64_t, NET::EDisconnectionReason) { return true; }
    ZUN::GRetFunctorC<LoopbackLink, NET::ConnectionResponse, uint64_t, NET::EConnectionResult, NET::BitStream*,
                      NET::BitStream**>
        fRequest{this, &LoopbackLink::OnRequest};
    ZUN::GRetFunctorC<LoopbackLink, void, uint64_t, NET::BitStream*, NET::ConnectionResponse, bool> fResult{
        this, &LoopbackLink::OnResult};
    ZUN::GRetFunctorC<LoopbackLink, bool, uint64_t, NET::EDisconnectionReason> fDisconnection{
        this, &LoopbackLink::OnDisconnection};

    // Binds the session to the transport as player `id` and opens it on `port` (0: any).
    void Open(NET::UGNetworkManager& transport, ONLINE::OnlineSessionBase& session, uint64_t id, uint16_t port = 0)
    {
        session.SetTransport(&transport, id);
        NET::NetworkCallbacks c;
        c.m_pConnectionRequest = &fRequest;
        c.m_pConnectionResult = &fResult;
        c.m_pDisconnection = &fDisconnection;
        c.m_pDataReceived = session.GetDataCallback();
        const std::vector<NET::ChannelDescriptor> channels = {
            {0, NET::kChannelUnreliable, 1, NET::kModeNormal, 1}, {1, NET::kChannelOrdered, 1, NET::kModeNeverDropped, 0},
            {2, NET::kChannelUnreliable, 1, NET::kModeNormal, 0}};
        EXPECT_TRUE(transport.Initialise(&c, channels, nullptr));
        transport.SetBindIp(kLoopbackIp);
        EXPECT_TRUE(transport.Open(4, port, id));
    }
};

// n players, this machine the local one, the host given; RaceType as asked.
struct OnlineRig {
    NET::MessageDispatcher dispatcher;
    RecordingSession session;
    CAbsRaceSettings settings;
    TestOnlineRace race;
    RaceTest::EventLog events;
    int local;

    // `markers` (owned by the race from then on): the track's markers, there before the start.
    // `online`: the online manager (and so the match maker) the session belongs to.
    OnlineRig(int n, int localIndex, int hostIndex, int raceType = CAbsRaceSettings::kRaceTypeOnline,
              Markers* markers = nullptr, ONLINE::OnlineManagerBase* online = nullptr)
        : session(online, dispatcher), local(localIndex)
    {
        session.SetTransport(nullptr, PlayerId(localIndex));
        for (int i = 0; i < n; ++i) {
            CVehicleCfg* cfg = settings.AddParticipant();
            cfg->Flags = i == localIndex ? CVehicleCfg::kFlagHuman : CVehicleCfg::kFlagHuman | CVehicleCfg::kFlagRemote;
            cfg->SetParticipantId(ParticipantId::ConstructFromGuid(PlayerId(i)));
            session.AddPlayer(PlayerId(i));
        }
        settings.NumVehicles = n;
        settings.NumLaps = 3;
        settings.MaxRaceExtraTime = 30.0f;
        settings.RaceType = ERaceType(raceType);
        session.SetHostId(PlayerId(hostIndex));
        race.SetComponentsFile(nullptr);
        race.SetOnlineSession(&session, &dispatcher);
        EXPECT_TRUE(race.Init(&settings)) << race.GetInitError();
        race.Flow();
        if (markers) race.GiveMarkers(markers);
        race.Start(0);
        race.AddObserver(&events);
    }
    NetRaceMng& Manager() { return *race.GetOnlineManager(); }
    CAbsVehicleResults& Results(int i) { return *race.GetVData(i)->results; }
    // The sender player `from` is: the session's for a player of the match, else a stranger
    // with that id (the race's own checks see him).
    NET::CNetPlayerBase* Sender(int from)
    {
        if (NET::CNetPlayerBase* p = session.FindSender(PlayerId(from))) return p;
        auto& s = strangers.emplace_back(std::make_unique<NET::CNetPlayerBase>(nullptr, 0));
        s->SetId(PlayerId(from));
        return s.get();
    }
    // A message as player `from` sends it.
    void Receive(int from, uint8_t id, const NET::SerializableInterface* payload = nullptr)
    {
        NET::BitStream s;
        s.WriteByte(id);
        if (payload) payload->Write(s);
        dispatcher.Dispatch(s.GetData(), s.GetByteLength(), Sender(from));
    }
    void ReceiveBytes(int from, const std::string& bytes)
    {
        dispatcher.Dispatch(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), Sender(from));
    }
    std::vector<std::unique_ptr<NET::CNetPlayerBase>> strangers;
    // The local car over the line: its results, then race event 201.
    void FinishLocal(float time)
    {
        VData* v = race.GetVData(local);
        v->results->fRaceTime = time;
        v->results->bFinish = true;
        v->results->iLap = settings.NumLaps;
        race.Notify(RaceEvent_VehicleFinished, uintptr_t(v));
    }
    static NetParticipantKey Key(int i) { return NetParticipantKey{PlayerId(i), 0, 0}; }
};

// A single-stage race as the program builds it: only this machine's player drives a car,
// the others listed by the session (one of them a ghost of the race's settings, one with
// nothing in the race at all, one a spectator), the host neither first nor local.
struct SessionListRig {
    static constexpr uint64_t kGhosted = 0x5000, kLocal = 0x5001, kSpectator = 0x5002, kHost = 0x5003;
    NET::MessageDispatcher dispatcher;
    RecordingSession session{nullptr, dispatcher};
    CAbsRaceSettings settings;
    TestOnlineRace race;
    std::vector<std::unique_ptr<NET::CNetPlayerBase>> strangers;

    SessionListRig()
    {
        session.SetTransport(nullptr, kLocal);
        for (uint64_t id : {kHost, kSpectator, kLocal, kGhosted}) session.AddPlayer(id);
        session.FindPlayer(kSpectator)->m_iStatus = ONLINE::OnlineSessionBase::kStatusSpectator;
        session.SetHostId(kHost);
        CVehicleCfg* own = settings.AddParticipant();
        own->Flags = CVehicleCfg::kFlagHuman;
        own->SetParticipantId(ParticipantId::ConstructFromGuid(kLocal));
        settings.NumVehicles = 1;
        // The ghost as the race's graphics leave it: known by its car, its player in its block.
        CVehicleCfg* ghost = settings.AddParticipant();
        ghost->Flags = CVehicleCfg::kFlagRemote | CVehicleCfg::kFlagPhantom;
        ghost->SetParticipantId(ParticipantId(ZUN::CObjectId("GhostCarA")));
        ghost->Vehicle = ZUN::CObjectId("V_Kestrel");
        ghost->m_OnlinePlayer.m_uiPlayerId = kGhosted;
        settings.NumLaps = 1;
        settings.RaceType = ERaceType(CAbsRaceSettings::kRaceTypeOnline);
        race.SetComponentsFile(nullptr);
        race.SetOnlineSession(&session, &dispatcher);
        EXPECT_TRUE(race.Init(&settings));
        race.Flow();
        race.Start(0);
    }
    NetRaceMng& Manager() { return *race.GetOnlineManager(); }
    void Receive(uint64_t from, uint8_t id, const NET::SerializableInterface* payload = nullptr)
    {
        NET::BitStream s;
        s.WriteByte(id);
        if (payload) payload->Write(s);
        NET::CNetPlayerBase* sender = session.FindSender(from);
        if (!sender) {
            sender = strangers.emplace_back(std::make_unique<NET::CNetPlayerBase>(nullptr, 0)).get();
            sender->SetId(from);
        }
        dispatcher.Dispatch(s.GetData(), s.GetByteLength(), sender);
    }
};

// The straight stage the scripted cars drive: they start at z 0 and finish at its length.
constexpr float kScriptedStageLength = 300.0f;

// A car driving straight up +z at its own speed: what the race sends of it.
class ScriptedCar : public IPhantomSource {
public:
    explicit ScriptedCar(float speed) : m_speed(speed) {}
    void CaptureState(NetPhantomState& out) const override
    {
        out.Reset();
        out.position = {0.0f, 0.0f, z};
        out.velocity = {0.0f, 0.0f, m_speed};
        out.distance = kScriptedStageLength - z;
    }
    void Drive(float dt) { z += m_speed * dt; }
    float z = 0.0f;

private:
    float m_speed;
};

} // namespace OnlineTest
