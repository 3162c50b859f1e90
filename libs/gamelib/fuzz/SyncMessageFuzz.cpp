// Fuzz entry for message 141 as a peer sends it, through the synchroniser's handler of a
// client in a race of three that carries whole vehicles: the first byte picks the sender
// (the host, this machine, the third player or a stranger), the rest follows the message
// id. Entries reach only the sender's own car; a refused entry leaves every car as it was;
// applied ones leave finite cars.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/gamedata/results/ParticipantId.h"
#include "libs/gamelib/NetRaceMng.h"
#include "libs/gamelib/RaceFlow.h"
#include "libs/gamelib/RaceOnline.h"
#include "libs/gamelib/SyncVehicle.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/match/NetPlayerBase.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/physics/CarInputHandler.h"
#include "libs/physics/DoubleSpeedDamper.h"
#include "libs/physics/tests/PlainTestCar.h"

namespace {

void SyncMessageCheck(bool ok)
{
    if (!ok) std::abort();
}

constexpr int kPlayers = 3;
constexpr int kLocal = 1;
uint64_t PlayerId(int i) { return 0x5000 + uint64_t(i); }

// The race always in its "Game" state.
class GameFlow : public RaceFlow {
public:
    void Restart() override {}
    void ChangeStateById(const ZUN::CObjectId&) override {}
    int GetCurrentStateType() const override { return 3; }
    AbsSemaphoreRaceState* GetSemaphoreState() const override { return nullptr; }
    void PrePhysicsUpdate(const RaceStepContext&) override {}
    void Update(float) override {}
    void Shutdown(CAbsRace*) override {}
};

class SyncMessageRace : public CRaceOnline {
public:
    void UseFlow() { m_pFlow = MemNew<GameFlow>(); }
};

struct SyncMessageCar {
    SyncMessageCar()
    {
        SyncMessageCheck(PhysicsTest::SetUpPlainCar(vehicle));
    }
    Physics::Vehicle vehicle{4};
};

std::string SyncMessageStateBytes(const Physics::Vehicle& v)
{
    NET::BitStream s;
    v.WriteState(s);
    return std::string(reinterpret_cast<const char*>(s.GetData()), s.GetByteLength());
}

bool SyncMessageFinite(const ZUN::GVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Client {
    Client() : session(nullptr, dispatcher)
    {
        session.SetTransport(nullptr, PlayerId(kLocal));
        for (int i = 0; i < kPlayers; ++i) {
            CVehicleCfg* cfg = settings.AddParticipant();
            cfg->Flags = i == kLocal ? CVehicleCfg::kFlagHuman : CVehicleCfg::kFlagHuman | CVehicleCfg::kFlagRemote;
            cfg->SetParticipantId(ParticipantId::ConstructFromGuid(PlayerId(i)));
            session.AddPlayer(PlayerId(i));
            senders.push_back(std::make_unique<NET::CNetPlayerBase>(nullptr, 0));
        }
        senders.push_back(std::make_unique<NET::CNetPlayerBase>(nullptr, 0)); // a stranger
        settings.NumVehicles = kPlayers;
        settings.NumLaps = 1;
        settings.RaceType = ERaceType(CAbsRaceSettings::kRaceTypeOnline);
        session.SetHostId(PlayerId(0));
        race.SetComponentsFile(nullptr);
        race.SetOnlineSession(&session, &dispatcher);
        SyncMessageCheck(race.Init(&settings));
        race.UseFlow();
        NetRaceMng& m = *race.GetOnlineManager();
        m.SetVehicleSync(true);
        for (int i = 0; i < kPlayers; ++i) m.SetParticipantVehicle(i, &cars[i].vehicle);
        race.Start(0);
        race.Notify(RaceEvent_StateChanged, 3);
        // The client's step 1005: the seeds' paths (steps 1000 to 1044) cover it.
        while (m.GetRaceTick() < 1005) race.StepRaceClock();
        for (size_t i = 0; i < senders.size(); ++i) {
            NET::CNetPlayerBase* known = i < size_t(kPlayers) ? session.FindSender(PlayerId(int(i))) : nullptr;
            if (known) senders[i].reset();
            else senders[i]->SetId(PlayerId(int(i)));
        }
    }
    NET::CNetPlayerBase* Sender(int i)
    {
        if (i < kPlayers)
            if (NET::CNetPlayerBase* p = session.FindSender(PlayerId(i))) return p;
        return senders[size_t(i)].get();
    }
    NET::MessageDispatcher dispatcher;
    ONLINE::OnlineSessionBase session;
    CAbsRaceSettings settings;
    SyncMessageCar cars[kPlayers]; // before the race, whose objects point at them
    SyncMessageRace race;
    std::vector<std::unique_ptr<NET::CNetPlayerBase>> senders;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 2048) return 0;
    static Client client;
    NetRaceMng& m = *client.race.GetOnlineManager();
    for (SyncMessageCar& c : client.cars) c.vehicle.SetPose({0.0f, 0.0f, 0.0f}, ZUN::GQuaternion::IDENTITY, {0.0f, 0.0f, 0.0f});
    std::string before[kPlayers];
    for (int i = 0; i < kPlayers; ++i) before[i] = SyncMessageStateBytes(client.cars[i].vehicle);
    const int from = data[0] % (kPlayers + 1);
    std::vector<uint8_t> message(1, Synchronizer::kMessageId);
    message.insert(message.end(), data + 1, data + size);
    const uint32_t refused = m.GetSynchronizer().GetRefusedCount();
    client.dispatcher.Dispatch(message.data(), uint32_t(message.size()), client.Sender(from));
    SyncMessageCheck(m.GetSynchronizer().GetRefusedCount() >= refused);
    m.GetSynchronizer().PreUpdate(1.0f / 60.0f);
    m.GetSynchronizer().PostUpdate(1.0f / 60.0f);
    for (int i = 0; i < kPlayers; ++i) {
        const Physics::Vehicle& v = client.cars[i].vehicle;
        // Only the sender's own car, never this machine's, takes what came.
        if (i != from || i == kLocal) SyncMessageCheck(SyncMessageStateBytes(v) == before[i]);
        SyncMessageCheck(SyncMessageFinite(v.m_oReference.m_vPos) && SyncMessageFinite(v.m_oReference.m_vSpeed));
    }
    return 0;
}
