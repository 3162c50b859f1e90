// One match from creation to leaving, two machines in one process, each with its own match
// maker on a loopback socket and the game's online manager and session over it: the lobby
// fills, both get ready, the host starts, the roster reaches the race, each machine builds
// its online race from the match's slot table and both race the stage to the finish over
// the match makers' links (both counting down from the start their handshake agreed and
// starting at the same network time), the host's final table reaching both, both are back in the lobby
// after the host's message 69, and both leave.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "game/gamedata/tests/OnlineTestSupport.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/ParticipantId.h"
#include "game/online/session/OLSpectatorRaceInfo.h"
#include "game/online/session/OnlineSession.h"
#include "game3d/graphic_component/netsync/SynchronizationHelper.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/NetRaceMng.h"
#include "libs/gamelib/SyncPhantom.h"
#include "libs/gamelib/tests/OnlineRaceSupport.h"
#include "libs/db/Database.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/network/tests/MatchMakerTestSupport.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/variantxml/VariantXmlReader.h"
#include "platform/engine/FilePaths.h"

namespace online_match_loopback_test {

using namespace ONLINE;

// One machine: its match maker on a loopback socket and the game's manager over it (made
// after the match maker, so it goes first).
struct LoopbackMachine {
    LoopbackMachine(uint64_t id, const char* nick)
    {
        manager.SetDispatcher(&dispatcher);
        EXPECT_EQ(mm.SetLocalProfile(nick, id), 0);
        mm.SetHostingPort(0);
    }
    CXR_OnlineSession* Session() const { return dynamic_cast<CXR_OnlineSession*>(manager.GetSession()); }

    NET::MessageDispatcher dispatcher;
    NET::CGS_NetMatchMaker mm;
    // What the match maker reported as failing, for the messages of a failed step.
    struct Manager : CXR_OnlineManager {
        using CXR_OnlineManager::CXR_OnlineManager;
        void OnFailure(int32_t code, int32_t subcode) override
        {
            failures.push_back({code, subcode});
            CXR_OnlineManager::OnFailure(code, subcode);
        }
        std::vector<std::pair<int32_t, int32_t>> failures;
    } manager{&mm};
};

constexpr float kFrame = 0.02f;

// The match's clock (network time, time-outs against the other machine) is driven by hand and
// moved on by the frames' own time, half of it after each machine's frame: the machines'
// clock, their frames and the race's steps keep one pace however slowly the run goes.
void AdvanceHalfFrame(ScopedManualClock& clock, float dt) { clock.AdvanceUs(uint64_t(double(dt) * 500000.0)); }

// Frames of both machines (the manager's whole frame: match maker, session, its own step)
// until the condition holds; false after five seconds of them.
bool Frames(ScopedManualClock& clock, const std::vector<LoopbackMachine*>& machines, const std::function<bool()>& done)
{
    for (int frame = 0; frame < 250; ++frame) {
        for (LoopbackMachine* m : machines) {
            m->manager.Update(kFrame);
            AdvanceHalfFrame(clock, kFrame);
        }
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

constexpr float kStep = 0.04f;
constexpr float kStageLength = OnlineTest::kScriptedStageLength;

using OnlineTest::ScriptedCar;

// How a machine's race carries the other players: each as a car driven here from its
// owner's states, or (the program's single stage) only its own player's car, the others
// being ghosts of the race's settings.
enum class Cars { EveryCarDriven, OwnCarOnly };

// One machine's online race of the match's stage, its participants those of the session's
// slot table in its order; its messages travel through the session, i.e. through the
// match maker.
struct StageRace {
    StageRace(CXR_OnlineSession& session, float speed, Cars cars) : session(session), car(speed)
    {
        const std::vector<SessionParticipantKey>& slots = session.GetSlotTable();
        const uint64_t own = session.GetLocalPlayerId();
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].m_uiPlayerId == own) slot = int(i);
            if (cars == Cars::OwnCarOnly && slots[i].m_uiPlayerId != own) continue;
            CVehicleCfg* cfg = settings.AddParticipant();
            cfg->Flags = slots[i].m_uiPlayerId == own ? CVehicleCfg::kFlagHuman
                                                      : CVehicleCfg::kFlagHuman | CVehicleCfg::kFlagRemote;
            cfg->SetParticipantId(ParticipantId::ConstructFromGuid(slots[i].m_uiPlayerId));
            if (slots[i].m_uiPlayerId == own) localCar = int(settings.Partecipant.Count()) - 1;
        }
        settings.NumVehicles = int(settings.Partecipant.Count());
        if (cars == Cars::OwnCarOnly) {
            // As the single stage's event fills the settings: after the driven car a ghost per
            // other player (his recording ghost stays idle, unlisted).
            for (const SessionParticipantKey& key : slots) {
                if (key.m_uiPlayerId == own) continue;
                CVehicleCfg* ghost = settings.AddParticipant();
                ghost->Flags = CVehicleCfg::kFlagRemote | CVehicleCfg::kFlagPhantom;
                ghost->SetParticipantId(ParticipantId::ConstructFromGuid(key.m_uiPlayerId));
            }
        }
        settings.NumLaps = 1;
        settings.MaxRaceExtraTime = 60.0f;
        settings.RaceType = ERaceType(CAbsRaceSettings::kRaceTypeOnline);
        race.SetComponentsFile(nullptr);
        race.SetOnlineSession(&session, &session.GetDispatcher());
        EXPECT_TRUE(race.Init(&settings));
        race.Flow();
        race.GetOnlineManager()->SetLocalSource(&car);
        race.GetOnlineManager()->SetStartDistance(kStageLength);
        race.Start(0);
    }
    NetRaceMng& Manager() { return *race.GetOnlineManager(); }
    // The results of the participant at that slot, wherever the race keeps them.
    CAbsVehicleResults& Results(int i) { return *Manager().GetParticipantResults(i); }
    CAbsVehicleResults& Own() { return *race.GetVData(localCar)->results; }
    // One fixed step: the car drives while the clock runs and crosses the line at the
    // stage's end.
    void Step()
    {
        if (race.IsClockRunning() && !Own().bFinish) car.Drive(kStep);
        race.StepRaceClock();
        race.OnlinePreUpdate(kStep);
        Manager().AfterStep(kStep);
        Manager().Update(kStep);
        if (!Own().bFinish && car.z >= kStageLength) {
            Own().iLap = settings.NumLaps;
            race.FinishVehicleByIndex(localCar);
        }
    }

    CXR_OnlineSession& session;
    CAbsRaceSettings settings; // before the race, which points at it
    OnlineTest::TestOnlineRace race;
    ScriptedCar car;
    // This machine's player: his slot in the slot table, his car in the race.
    int slot = -1;
    int localCar = -1;
};

class OnlineMatchLoopback : public onlinetest::ShippedDatabase {
protected:
    void SetUp() override
    {
        onlinetest::ShippedDatabase::SetUp();
        DB::Database* db = DB::g_database;
        ASSERT_NE(db, nullptr);
        ASSERT_TRUE(db->LoadList(db->m_TrackList, "DB_Tracks.xml"));
        ASSERT_TRUE(db->LoadList(db->m_RallyList, "DB_Rallies.xml"));
        ASSERT_TRUE(db->LoadList(db->m_AvailableRallies, "DB_AvailableRallies.xml"));
        ASSERT_TRUE(db->LoadList(db->m_DataContentList, "DB_DataContents.xml"));
        m_savedOptions = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
        VariantXmlReader::GetInstance().Clear();
        CXR_OnlineSession::RegisterWithManager();
        // The online memory pool, as start-up makes it before the manager.
        bool wasOpen = false;
        ASSERT_TRUE(CreateLockedHeap(0x200000, &wasOpen));
        m_bOpenedPool = !wasOpen;
    }
    void TearDown() override
    {
        if (m_bOpenedPool) DestroyLockedHeap();
        CXR_OnlineManager::SetSessionFactory(nullptr);
        VariantXmlReader::GetInstance().Clear();
        GetXmlManager()->SetOptions(m_savedOptions);
        onlinetest::ShippedDatabase::TearDown();
    }
    static uint32_t Fold(const char* name) { return ZUN::CObjectId(name).Hash32(); }

private:
    uint32_t m_savedOptions = 0;
    bool m_bOpenedPool = false;
};

class OnlineMatchLoopbackRace : public OnlineMatchLoopback, public ::testing::WithParamInterface<Cars> {};

INSTANTIATE_TEST_SUITE_P(Cars, OnlineMatchLoopbackRace, ::testing::Values(Cars::EveryCarDriven, Cars::OwnCarOnly),
                         [](const ::testing::TestParamInfo<Cars>& info) {
                             return info.param == Cars::EveryCarDriven ? std::string("EveryCarDriven")
                                                                       : std::string("OwnCarOnly");
                         });

TEST_P(OnlineMatchLoopbackRace, AMatchRunsFromCreationThroughTheRaceBackToTheLobbyAndBothLeave)
{
    const Cars cars = GetParam();
    // Every online race runs the start handshake, as the program's online set-up installs it.
    struct Installed {
        Installed() { SynchronizationHelper::InstallForRaces(); }
        ~Installed() { NetRaceMng::SetStartHandshakeFactory(saved); }
        INetStartHandshake::Factory saved = NetRaceMng::GetStartHandshakeFactory();
    } installed;
    ScopedManualClock clock;
    LoopbackMachine host(0x100, "host"), joiner(0x200, "joiner");

    // The host creates a single-stage match on the sample stage, chosen by the host.
    MatchData description;
    OnlineManagerBase::LoadCreateMatchDefaults(description);
    description.m_iMatchType = MatchData::kTypeSingleStage;
    ASSERT_TRUE(description.SetUInt("maxplayers", 4));
    ASSERT_TRUE(description.SetUInt("policy", 2));
    ASSERT_TRUE(description.SetUInt("rally", Fold("RALLY_SAMPLE")));
    ASSERT_TRUE(description.SetUInt("track", Fold("TRACK_TEST_DOWN")));
    host.manager.CreateMatch(description);
    ASSERT_TRUE(Frames(clock, {&host}, [&] { return host.Session() && host.mm.GetState() == NET::kStateInLobby; }));
    CXR_OnlineSession& hostSession = *host.Session();
    EXPECT_TRUE(hostSession.IsHost());
    // The host's spectators hear of the race that follows his session, as the game's online
    // mode installs it.
    OLSpectatorRaceInfo::Install(hostSession);

    // The joiner joins the listed match; the welcome block gives it the description and the
    // host's game data, and each side lists the other with a grid slot.
    OnlineKit::ListedServer server;
    server.publicAddress = server.privateAddress = "127.0.0.1";
    server.publicPort = server.privatePort = host.mm.GetPeer()->GetNetworkManager()->GetLocalAddress().GetPort();
    server.hasPrivate = true;
    NET::ListedNetHost listing(std::make_unique<NET::ListedServerRecord>(server, std::map<std::string, int32_t>{}));
    joiner.mm.JoinSession(&listing);
    ASSERT_TRUE(Frames(clock, {&host, &joiner}, [&] { return joiner.Session() != nullptr; }));
    // The welcome block itself names the host (nothing else has told the joiner of him yet).
    EXPECT_TRUE(joiner.Session()->HasPlayer(0x100)) << "the host's record from the welcome block";
    ASSERT_TRUE(Frames(clock, {&host, &joiner}, [&] {
        CXR_OnlineSession* s = joiner.Session();
        return s && joiner.mm.GetState() == NET::kStateInLobby && s->FindGameData(0x100) && s->FindGameData(0x200) &&
               hostSession.FindGameData(0x200) && s->HasPlayer(0x100) && hostSession.HasPlayer(0x200) &&
               s->FindGameData(0x200)->m_iGridSlot >= 0;
    })) << "joiner state " << joiner.mm.GetState() << " session " << (joiner.Session() != nullptr) << " failure " << std::hex
        << (joiner.manager.failures.empty() ? 0 : joiner.manager.failures[0].first) << std::dec << "/"
        << (joiner.manager.failures.empty() ? 0 : joiner.manager.failures[0].second);
    CXR_OnlineSession& joinerSession = *joiner.Session();
    EXPECT_FALSE(joinerSession.IsHost());
    EXPECT_EQ(joinerSession.GetMatchData().m_iMatchType, MatchData::kTypeSingleStage);
    EXPECT_EQ(joinerSession.GetMatchData().GetVariant("track").GetUInt(), Fold("TRACK_TEST_DOWN"));
    for (CXR_OnlineSession* s : {&hostSession, &joinerSession}) {
        EXPECT_EQ(s->FindGameData(0x100)->m_iGridSlot, 0);
        EXPECT_EQ(s->FindGameData(0x200)->m_iGridSlot, 1);
    }

    // Both ready; the host starts; the roster completes and the slot table reaches the joiner.
    joinerSession.SetReady(true);
    hostSession.SetReady(true);
    ASSERT_TRUE(Frames(clock, {&host, &joiner}, [&] {
        return hostSession.GetPlayerStatus(0x200) == OnlineSessionBase::kStatusReady && hostSession.AllPlayersReady();
    }));
    hostSession.StartMatch();
    ASSERT_TRUE(Frames(clock, {&host, &joiner}, [&] {
        return host.mm.GetState() == NET::kStateInGame && joiner.mm.GetState() == NET::kStateInGame &&
               joinerSession.GetSlotTable().size() == 2;
    })) << "host state " << host.mm.GetState() << " joiner state " << joiner.mm.GetState();
    EXPECT_EQ(hostSession.GetSlotTable().size(), 2u);
    EXPECT_TRUE(hostSession.IsRaceInfoSending());
    EXPECT_EQ(hostSession.GetPacingPeriod(), CXR_OnlineSession::kRacePeriod);

    // Each machine builds its race from the slot table; both load, the host's start signal
    // brings the joiner's race to racing.
    auto hostRace = std::make_unique<StageRace>(hostSession, 25.0f, cars);
    auto joinerRace = std::make_unique<StageRace>(joinerSession, 20.0f, cars);
    ASSERT_EQ(hostRace->slot, 0);
    ASSERT_EQ(joinerRace->slot, 1);
    // Both races know both players at their slots, whether or not the other drives a car here.
    for (StageRace* r : {hostRace.get(), joinerRace.get()}) {
        NetRaceMng& m = r->Manager();
        ASSERT_EQ(m.GetParticipantCount(), 2) << r->slot;
        EXPECT_EQ(m.GetLocalIndex(), r->slot);
        EXPECT_EQ(m.GetHostIndex(), 0) << "the host's slot";
        EXPECT_EQ(m.GetParticipant(0)->key.id, 0x100u);
        EXPECT_EQ(m.GetParticipant(1)->key.id, 0x200u);
        EXPECT_EQ(m.GetParticipant(0)->data, r->session.FindGameData(0x100)) << "the player's game data";
        const int other = 1 - r->slot;
        EXPECT_EQ(m.GetParticipantCar(r->slot), r->race.GetVData(r->localCar));
        if (cars == Cars::OwnCarOnly) {
            EXPECT_EQ(r->race.GetNumVehicles(), 1);
            EXPECT_EQ(m.GetParticipantCar(other), nullptr) << "raced as a ghost here";
            EXPECT_EQ(&r->Results(other), &r->settings.Partecipant[1]->Results) << "his ghost's results";
        }
        // The other's phantom is drawn as a ghost of the race only when he has no car here.
        EXPECT_EQ(r->race.GetPhantoms().GetCount(), cars == Cars::OwnCarOnly ? 1u : 0u);
        ASSERT_NE(m.GetPhantomTable().GetSlot(other), nullptr);
        EXPECT_NE(m.GetPhantomTable().GetSlot(other)->GetPhantom(), nullptr) << "a phantom of the other";
        EXPECT_EQ(m.GetPhantomTable().GetSlot(other)->GetResults(), &r->Results(other));
        EXPECT_EQ(r->race.GetOnlineParticipantCount(), 2) << "the HUD lists both";
    }
    hostSession.NotifyLocalLoaded();
    joinerSession.NotifyLocalLoaded();
    ASSERT_TRUE(Frames(clock, {&host, &joiner}, [&] {
        return (hostRace->Manager().GetParticipant(1)->flags & NetRaceParticipant::kLoaded) &&
               (joinerRace->Manager().GetParticipant(0)->flags & NetRaceParticipant::kLoaded);
    })) << "each race hears the other machine loaded";
    // The start handshake: each race's frame steps its manager (and so the handshake) on the
    // frame's time; at the agreed start each race begins its count-down (event 250), and the
    // count-down (here what its state does: start once the race says the time has come)
    // starts the race at the agreed count-down end, the host no earlier than the joiner.
    StageRace* racing[2] = {hostRace.get(), joinerRace.get()};
    for (StageRace* r : racing)
        ASSERT_NE(dynamic_cast<SynchronizationHelper*>(r->Manager().GetStartHandshake()), nullptr) << r->slot;
    uint32_t startedAt[2] = {0, 0};
    for (int frame = 0; !(startedAt[0] && startedAt[1]); ++frame) {
        ASSERT_LT(frame, 750) << "no agreed start in 15 s: the host's flow " << hostRace->race.Flow().type << ", the joiner's "
            << joinerRace->race.Flow().type;
        for (int i = 0; i < 2; ++i) {
            StageRace& r = *racing[i];
            r.Manager().Update(kFrame);
            if (startedAt[i]) continue;
            if (r.race.GetCurrentStateType() == 2 && r.race.IsStartTimeReached()) r.race.StartRacing();
            // The joiner may as well start on the host's start signal, sent as the host starts.
            if (r.race.GetCurrentStateType() == 3) {
                startedAt[i] = r.session.GetNetTime();
                r.race.BeginRace();
            }
        }
        for (LoopbackMachine* m : {&host, &joiner}) {
            m->manager.Update(kFrame);
            AdvanceHalfFrame(clock, kFrame);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (int i = 0; i < 2; ++i) {
        StageRace& r = *racing[i];
        SCOPED_TRACE(i == 0 ? "host" : "joiner");
        ASSERT_TRUE(r.race.HasStartTimes());
        // A joiner slow to reach its count-down (a loaded machine) may hear the host's start
        // signal first and race from it; the host always counts down.
        const std::vector<int> counted{2, 3}, fromTheSignal{3};
        if (i == 0 || r.race.Flow().changes != fromTheSignal)
            EXPECT_EQ(r.race.Flow().changes, counted) << "counted down from the agreed start, then raced";
        // A joiner's network time is its estimate of the host's clock, which the next round
        // trip may set back by a few milliseconds: its start may read a little before the end.
        EXPECT_GE(int32_t(startedAt[i] - r.race.GetCountdownEndTime()), i == 0 ? 0 : -50)
            << "not before the agreed time";
        EXPECT_LT(int32_t(startedAt[i] - r.race.GetCountdownEndTime()), 200) << "at the agreed time";
        EXPECT_EQ(r.Manager().GetState(), NetRaceMng::kStateRacing);
    }
    EXPECT_EQ(hostRace->race.GetCountdownEndTime(), joinerRace->race.GetCountdownEndTime()) << "one agreed start";
    EXPECT_FALSE(dynamic_cast<SynchronizationHelper*>(joinerRace->Manager().GetStartHandshake())->IsLateStart());

    // Both drive the stage (the host finishes at 12 s, the joiner at 15 s) until every result
    // is in on both machines; each sees the other's car on the way.
    StageRace* races[2] = {hostRace.get(), joinerRace.get()};
    float hostSeenOnJoiner = 0.0f, joinerSeenOnHost = 0.0f;
    for (int step = 0; !(hostRace->Manager().AllResultsReceived() && joinerRace->Manager().AllResultsReceived()); ++step) {
        ASSERT_LT(step, 1000);
        for (StageRace* r : races) r->Step();
        for (LoopbackMachine* m : {&host, &joiner}) {
            m->manager.Update(kStep);
            AdvanceHalfFrame(clock, kStep);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (step == 200) {
            hostSeenOnJoiner = joinerRace->Manager().GetPhantomTable().GetSlot(0)->GetPosition().z;
            joinerSeenOnHost = hostRace->Manager().GetPhantomTable().GetSlot(1)->GetPosition().z;
            EXPECT_NEAR(hostSeenOnJoiner, hostRace->car.z, 8.0f);
            EXPECT_NEAR(joinerSeenOnHost, joinerRace->car.z, 8.0f);
            // Half way, the host's helper tells spectators both players racing their first
            // sector; the joiner's race follows another session and tells the host nothing.
            CurrentRace = &joinerRace->race;
            MsgSpectatorInfo info;
            EXPECT_FALSE(OLSpectatorRaceInfo::FillFromCurrentRace(hostSession, info));
            CurrentRace = &hostRace->race;
            ASSERT_TRUE(hostSession.GetCurrentHelper()->FillSpectatorInfo(info));
            ASSERT_EQ(info.m_aEntries.size(), 2u);
            for (size_t i = 0; i < 2; ++i) {
                EXPECT_EQ(info.m_aEntries[i].m_Key.m_uiPlayerId, i == 0 ? 0x100u : 0x200u);
                EXPECT_FALSE(info.m_aEntries[i].m_bFlag) << i;
                EXPECT_EQ(info.m_aEntries[i].m_aSmall[0], OLSpectatorRaceInfo::kSectorDriven) << i;
            }
        }
    }
    // Once every result is in, both are told finished, every sector done.
    {
        MsgSpectatorInfo info;
        ASSERT_TRUE(hostSession.GetCurrentHelper()->FillSpectatorInfo(info));
        ASSERT_EQ(info.m_aEntries.size(), 2u);
        for (const MsgSpectatorInfo::Entry& e : info.m_aEntries) {
            EXPECT_TRUE(e.m_bFlag) << e.m_Key.m_uiPlayerId;
            for (uint8_t sector : e.m_aSmall) EXPECT_EQ(sector, OLSpectatorRaceInfo::kSectorDone) << e.m_Key.m_uiPlayerId;
        }
        CurrentRace = nullptr;
        EXPECT_FALSE(hostSession.GetCurrentHelper()->FillSpectatorInfo(info)) << "no race: nothing to send";
    }
    EXPECT_GT(hostSeenOnJoiner, 100.0f) << "the host's car reached the joiner's race";
    EXPECT_GT(joinerSeenOnHost, 100.0f) << "the joiner's car reached the host's race";

    // Each one's phantom of the other ran to the finish, and the HUD shows both finished.
    for (StageRace* r : races) {
        const int other = 1 - r->slot;
        EXPECT_GT(r->Manager().GetPhantomTable().GetSlot(other)->GetFinishedTime(), 0.0f) << r->slot;
        for (int i = 0; i < 2; ++i) {
            const OnlineParticipantRecord* shown = r->race.GetOnlineParticipant(i);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->playerId, r->Manager().GetParticipant(i)->key.id);
            EXPECT_NEAR(shown->finishTime, i == 0 ? 12.0f : 15.0f, 0.1f) << r->slot << " " << i;
        }
    }

    // Each sees the other's result, and both hold the host's table.
    EXPECT_NEAR(hostRace->Results(0).fRaceTime, 12.0f, 0.1f);
    EXPECT_NEAR(joinerRace->Results(1).fRaceTime, 15.0f, 0.1f);
    for (StageRace* r : races) {
        ASSERT_EQ(r->Manager().GetFinishedList().size(), 2u) << r->slot;
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(r->Results(i).bFinish) << r->slot << " " << i;
            EXPECT_TRUE(r->Manager().GetParticipant(i)->record.finished) << r->slot << " " << i;
            const SNetRaceResult& hosts = hostRace->Manager().GetParticipant(i)->record;
            const SNetRaceResult& here = r->Manager().GetParticipant(i)->record;
            EXPECT_EQ(r->Results(i).fRaceTime, hosts.raceTime) << r->slot << " " << i;
            EXPECT_EQ(here.raceTime, hosts.raceTime) << r->slot << " " << i;
            EXPECT_EQ(here.position, hosts.position) << r->slot << " " << i;
            EXPECT_EQ(here.lap, hosts.lap) << r->slot << " " << i;
        }
        EXPECT_EQ(r->Manager().GetRefusedCount(), 0u) << r->slot;
        EXPECT_EQ(r->session.GetDroppedCount(), 0u) << r->slot;
    }
    EXPECT_EQ(joinerRace->Results(0).fRaceTime, hostRace->Results(0).fRaceTime);
    EXPECT_EQ(hostRace->Results(1).fRaceTime, joinerRace->Results(1).fRaceTime);
    EXPECT_GT(hostRace->Manager().GetSynchronizer().GetSentCount(), 10u);
    EXPECT_GT(joinerRace->Manager().GetSynchronizer().GetSentCount(), 10u);
    EXPECT_EQ(host.mm.GetState(), NET::kStateInGame);
    EXPECT_EQ(joiner.mm.GetState(), NET::kStateInGame);
    // Each machine closes its race before the match goes back to its lobby.
    joinerRace.reset();
    hostRace.reset();

    // The race ends on both; each closes its race and the host brings everyone back (69).
    host.mm.EndGame();
    joiner.mm.EndGame();
    ASSERT_TRUE(Frames(clock, {&host, &joiner}, [&] {
        return host.mm.GetState() == NET::kStateEnded && joiner.mm.GetState() == NET::kStateEnded;
    }));
    hostSession.EnterRacePhase();
    joinerSession.EnterRacePhase();
    ASSERT_TRUE(Frames(clock, {&host, &joiner}, [&] {
        return host.mm.GetState() == NET::kStateInLobby && joiner.mm.GetState() == NET::kStateInLobby &&
               hostSession.GetPhase() == OnlineSessionBase::kPhaseLobby &&
               joinerSession.GetPhase() == OnlineSessionBase::kPhaseLobby;
    })) << "host state " << host.mm.GetState() << " joiner state " << joiner.mm.GetState();
    EXPECT_EQ(joinerSession.GetPacingPeriod(), CXR_OnlineSession::kLobbyPeriod);
    EXPECT_EQ(hostSession.GetRefusedCount() + joinerSession.GetRefusedCount(), 0u);
    EXPECT_EQ(host.manager.GetSession(), &hostSession) << "the same match goes on";

    // The joiner leaves, then the host, the menus' way: no match and no session remain, and
    // nothing was reported as failing.
    joinerSession.LeaveSession();
    ASSERT_TRUE(Frames(clock, {&host, &joiner}, [&] {
        return joiner.mm.GetState() == NET::kStateIdle && !hostSession.HasPlayer(0x200);
    }));
    EXPECT_EQ(joiner.manager.GetSession(), nullptr);
    EXPECT_EQ(hostSession.FindGameData(0x200), nullptr);
    hostSession.LeaveSession();
    ASSERT_TRUE(Frames(clock, {&host}, [&] { return host.mm.GetState() == NET::kStateIdle; }));
    EXPECT_EQ(host.manager.GetSession(), nullptr);
    EXPECT_TRUE(host.manager.failures.empty());
    EXPECT_TRUE(joiner.manager.failures.empty());
    EXPECT_FALSE(host.manager.HasError() || joiner.manager.HasError());
}

} // namespace online_match_loopback_test
