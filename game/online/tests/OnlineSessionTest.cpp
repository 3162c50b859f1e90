// The game's session: grid slots, game data (81), short statistics (84), the slot table
// (83), race information for spectators (82), the match log (88), paced sends, and who may
// send each message.
#include "game/online/session/OnlineSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLRaceResults.h"
#include "game/gamedata/online/OLPlayerStats.h"
#include "game/gamedata/tests/GameDataTestSupport.h"
#include "game/online/controllers/MatchOptions.h"
#include "game/online/controllers/OL_MatchOptionsController.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/online/session/OLMatchSource.h"
#include "game/gamedata/tests/OnlineTestSupport.h"
#include "game/online/models/PTK_OLPlayersListModel.h"
#include "game/online/models/SpectatorSectorFillerModel.h"
#include "game/online/race/OLMessageOverprint.h"
#include "game/online/race/OLOverprint.h"
#include "game/online/race/OLOverprintHolder.h"
#include "libs/db/OnlineConfig.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/RaceOnline.h"
#include "libs/db/SpecialIds.h"
#include "libs/network/base/NetworkMemoryPool.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/SyncKickTask.h"
#include "libs/onlinelib/VotingTask.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/onlinelib/tests/ShippedMatchDataFixture.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "cmake/TestTempFolder.h"
#include "platform/engine/FilePaths.h"

using namespace ONLINE;

namespace online_session_test {

using Bytes = std::vector<uint8_t>;

// Low byte first, as the messages carry their numbers: Le(666, 4) is 9A 02 00 00. The count may be
// 8 at most, since shifting a 64-bit value by 64 is undefined.
Bytes Le(uint64_t v, int n)
{
    Bytes out;
    for (int i = 0; i < n; ++i) out.push_back(uint8_t(v >> (8 * i)));
    return out;
}
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Every event with its argument read as a player id where one is given.
struct Events : IObject {
    // Only the event number is kept, in the order heard. Sender and argument are dropped, so a
    // test can tell how often something was told but not about whom.
    void OnNotify(IObject*, int32_t event, uintptr_t) override { heard.push_back(event); }
    int32_t Count(int32_t event) const
    {
        int32_t n = 0;
        for (int32_t e : heard) n += e == event;
        return n;
    }
    std::vector<int32_t> heard;
};

// A client's manager reads the host's welcome block from the test instead of the service.
struct TestManager : CXR_OnlineManager {
    using CXR_OnlineManager::CXR_OnlineManager;
    // An empty reply counts as no reply at all, so a machine that joins without a Welcome before
    // it goes into the lobby with nothing to read. The block is a member of this object, which is
    // why releasing it does nothing.
    NET::BitStream* GetJoinReply() override { return reply.GetBitLength() ? &reply : nullptr; }
    void ReleaseJoinReply() override {}
    // Written straight into the hosted match. The type has to be in place before the lobby is
    // reached, because the session chooses its helper by it.
    void SetHostedMatchType(int32_t type) { m_oHostedMatch.m_iMatchType = type; }
    NET::BitStream reply{4096};
};

// The machine whose local id is kHost is the host, the others are clients. Player names in the
// expected texts carry the id in decimal, so kClient, 0x21, appears there as player33.
constexpr uint64_t kHost = 0x10;
constexpr uint64_t kClient = 0x21;
constexpr uint64_t kWatcher = 0x22;
constexpr uint64_t kStranger = 0x99;

// One machine of a match: its match maker listing the players, the game's manager and the
// session it makes on reaching the lobby.
struct Machine {
    struct Seat {
        uint64_t id;
        bool spectator;
    };
    Machine(uint64_t localId, std::vector<Seat> players, int32_t matchType = 101)
    {
        mm.host = localId == kHost;
        for (const Seat& p : players) mm.AddPlayer(p.id, p.id == localId, p.id == kHost, p.spectator);
        manager.SetDispatcher(&dispatcher);
        manager.SetHostedMatchType(matchType);
        // A player of a separate client that no seat lists. Messages in his name reach the
        // dispatcher with a real sender, so a refusal comes from the session not knowing him and
        // not from a null pointer.
        stranger.SetLocalPlayer("stranger", 0, kStranger);
        stranger.SetClientId(kStranger);
    }
    // Creating (host) or joining (client) into the lobby, as the match maker reports it.
    CXR_OnlineSession& ReachLobby()
    {
        // At each step the match maker's own state is set before the manager is told, so that code
        // asking the match maker during the change reads the same state it is being told of.
        mm.state = mm.host ? OnlineManagerBase::kMMCreating : OnlineManagerBase::kMMJoining;
        manager.OnStateChanged(mm.state);
        mm.state = OnlineManagerBase::kMMLobby;
        manager.OnStateChanged(mm.state);
        // The cast gives null when the manager made a plain session, which happens without the
        // registration done in the fixture's SetUp. Tests that use the returned reference depend
        // on that registration.
        session = dynamic_cast<CXR_OnlineSession*>(manager.GetSession());
        EXPECT_NE(session, nullptr) << "the game's session";
        // Observing starts once the lobby is reached: events raised while the session was made and
        // entered the lobby are not in the counts.
        if (session) session->AddObserver(&events);
        return *session;
    }
    void State(int32_t state)
    {
        mm.state = state;
        manager.OnStateChanged(state);
    }
    NET::CGS_NetPlayer* Player(uint64_t id) const
    {
        // Looks only among the players the match maker lists now, so the result is null for the
        // stranger and for anyone already removed.
        for (NET::CGS_NetPlayer* p : mm.players)
            if (p->GetId() == id) return p;
        return nullptr;
    }
    void Receive(const Bytes& bytes, uint64_t from)
    {
        NET::CNetPlayerBase* sender = from == kStranger ? static_cast<NET::CNetPlayerBase*>(stranger.GetPlayer(0))
                                                        : static_cast<NET::CNetPlayerBase*>(Player(from));
        // The bytes are a whole message with its id byte first, in the same form Sent returns, so
        // a message one machine sent can be fed to another, or back to itself, unchanged.
        dispatcher.Dispatch(bytes.data(), uint32_t(bytes.size()), sender);
    }
    std::vector<SessionTest::ScriptedMatchMaker::Sent> Sent(uint8_t id) const
    {
        std::vector<SessionTest::ScriptedMatchMaker::Sent> out;
        // Selects by the first byte, the message id, over everything sent since the machine was
        // made. Tests therefore take the size before a step and compare it afterwards, instead of
        // expecting an empty list.
        for (const auto& s : mm.sent)
            if (!s.bytes.empty() && s.bytes[0] == id) out.push_back(s);
        return out;
    }

    // Members are destroyed in reverse order: the manager goes before the events, the match maker
    // and the dispatcher it works with, so all three still exist while it closes its session.
    // Moving the manager up would break that.
    NET::MessageDispatcher dispatcher;
    SessionTest::ScriptedMatchMaker mm;
    // Heard to the end: the manager closes its session, telling the observers, as it goes.
    Events events;
    TestManager manager{&mm};
    NET::CGS_NetClient stranger;
    CXR_OnlineSession* session = nullptr;
};

// The host's welcome block for the joiner, where the joiner's manager reads it on joining.
void Welcome(Machine& host, Machine& joiner, uint64_t joinerId)
{
    // To be called after the host's ReachLobby and before the joiner's: the host's session writes
    // the block from its present state, and the joiner's manager reads it while joining. Whatever
    // the host changes later has to travel as messages.
    NET::BitStream& reply = joiner.manager.reply;
    reply.Rewind();
    reply.WriteByte(0xEE); // the match maker's reply id
    host.session->WriteJoinInfo(host.Player(joinerId), reply);
    // Back to the first byte, the match maker's id, so that the joiner reads the block from its
    // start and not from where the writing stopped.
    reply.SetCursor(0);
}

// Messages that left one machine reach the other: to everyone, or to its player.
void Deliver(Machine& from, uint64_t fromId, Machine& to, uint64_t toId, size_t& cursor)
{
    // The caller keeps the cursor, so a later call carries on after the last message looked at and
    // nothing is delivered twice. A message addressed to some third player is passed over, and the
    // cursor moves past it too.
    for (; cursor < from.mm.sent.size(); ++cursor) {
        const auto sent = from.mm.sent[cursor];
        if (sent.to == 0 || sent.to == toId) to.Receive(sent.bytes, fromId);
    }
}

// The shipped match description, the game's session made by the manager, single stage.
class GameSession : public ShippedMatchDataFixture {
protected:
    void SetUp() override
    {
        ShippedMatchDataFixture::SetUp();
        CXR_OnlineSession::RegisterWithManager();
        // Reaching a lobby writes this process-wide mode, so the value found here is kept for
        // TearDown to put back.
        m_savedMode = DB::GetOnlineConfig().m_iOnlineMode;
        // The online memory pool, as start-up makes it before the manager (chat lines live
        // there); given back only when this test opened it.
        bool wasOpen = false;
        ASSERT_TRUE(CreateLockedHeap(kLockedHeapSize, &wasOpen));
        m_bOpenedPool = !wasOpen;
    }
    void TearDown() override
    {
        if (m_bOpenedPool) DestroyLockedHeap();
        DB::GetOnlineConfig().m_iOnlineMode = m_savedMode;
        // The factory is shared by all managers. Left in place, it would go on making the game's
        // session in later tests that expect the plain one.
        CXR_OnlineManager::SetSessionFactory(nullptr);
        ShippedMatchDataFixture::TearDown();
    }

private:
    int32_t m_savedMode = 0;
    bool m_bOpenedPool = false;
};


TEST_F(GameSession, TheManagerMakesTheGamesSessionOnceRegistered)
{
    // The fixture's registration is undone for the first half, to show what the manager makes by
    // itself, and repeated before the second machine is built.
    CXR_OnlineManager::SetSessionFactory(nullptr);
    Machine plain(kHost, {{kHost, false}});
    plain.State(OnlineManagerBase::kMMCreating);
    plain.State(OnlineManagerBase::kMMLobby);
    ASSERT_NE(plain.manager.GetSession(), nullptr);
    EXPECT_EQ(dynamic_cast<CXR_OnlineSession*>(plain.manager.GetSession()), nullptr) << "a plain session";

    CXR_OnlineSession::RegisterWithManager();
    Machine game(kHost, {{kHost, false}});
    CXR_OnlineSession& session = game.ReachLobby();
    // A machine made without a type is of type 101, a single stage: hence the single-stage helper
    // and the online mode 101. The countdown of 20 is the one a session has before any configured
    // value is applied.
    EXPECT_EQ(session.GetResultsCountdown(), 20);
    EXPECT_EQ(session.GetCurrentHelper(), &session.GetSingleStageHelper());
    EXPECT_EQ(DB::GetOnlineConfig().m_iOnlineMode, 101) << "the lobby sets the online mode";
    // The race's preparation finds the match log's detector as the session's listener.
    EXPECT_EQ(session.GetRaceCollisionListener(), &session.GetEventDetector());
}

TEST_F(GameSession, TheMatchTypeChoosesTheHelper)
{
    // Types 102, 103 and 104 run over several races and get the multi-stage helper. The others,
    // 100 and 105 as well as 101, get the single-stage one.
    const struct {
        int32_t type;
        bool multi;
    } cases[] = {{100, false}, {101, false}, {102, true}, {103, true}, {104, true}, {105, false}};
    for (const auto& c : cases) {
        Machine m(kHost, {{kHost, false}}, c.type);
        CXR_OnlineSession& session = m.ReachLobby();
        // The casts give both branches one type: pointers to two different helper classes have no
        // common type of their own in a conditional expression.
        SessionHelperBase* expected = c.multi ? static_cast<SessionHelperBase*>(&session.GetMultiStageHelper())
                                              : static_cast<SessionHelperBase*>(&session.GetSingleStageHelper());
        EXPECT_EQ(session.GetCurrentHelper(), expected) << c.type;
    }
}

TEST_F(GameSession, SixteenGridSlotsGoLowestFirstAndALeaversSlotComesBack)
{
    Machine game(kHost, {{kHost, false}});
    CXR_OnlineSession& session = game.ReachLobby();
    ASSERT_NE(session.FindGameData(kHost), nullptr);
    EXPECT_EQ(session.FindGameData(kHost)->m_iGridSlot, 0) << "the host's own slot";
    // Ids 0x21 to 0x30 are sixteen arrivals, and with the host that makes seventeen players for
    // sixteen slots, 0 to 15. The first fifteen take 1 to 15 in order, and the last one stays in
    // the match with slot -1.
    for (uint64_t id = 0x21; id <= 0x30; ++id) game.manager.OnPlayerJoined(game.mm.AddPlayer(id));
    for (size_t i = 0; i < 15; ++i) EXPECT_EQ(session.FindGameData(0x21 + i)->m_iGridSlot, int32_t(i + 1));
    EXPECT_EQ(session.FindGameData(0x30)->m_iGridSlot, -1) << "the seventeenth player";

    // Slots 3 and 7 leave; the next two arrivals take 3, then 7.
    for (uint64_t id : {uint64_t(0x27), uint64_t(0x23)}) {
        // 0x27 holds slot 7 and 0x23 holds slot 3. They leave in that order, yet the next arrival
        // gets 3: the lowest free slot counts, not the one freed first. The manager is told while
        // the player is still listed, since Player looks him up there.
        game.manager.OnPlayerLeft(game.Player(id));
        game.mm.RemovePlayer(id);
        EXPECT_EQ(session.FindGameData(id), nullptr);
    }
    game.manager.OnPlayerJoined(game.mm.AddPlayer(0x40));
    game.manager.OnPlayerJoined(game.mm.AddPlayer(0x41));
    EXPECT_EQ(session.FindGameData(0x40)->m_iGridSlot, 3);
    EXPECT_EQ(session.FindGameData(0x41)->m_iGridSlot, 7);
}

TEST_F(GameSession, APacedSendMayOverrunThePeriodsBudgetAndTheNextPeriodsPayItBack)
{
    Machine game(kHost, {{kHost, false}});
    CXR_OnlineSession& session = game.ReachLobby();
    std::vector<uint64_t> sent;
    // The sender reports what it sent through its second argument, and the budget is charged with
    // that. Returning true takes the player off the queue.
    session.SetPacedSender([&](uint64_t id, uint32_t& bytes) {
        sent.push_back(id);
        bytes = 5000;
        return true;
    });
    session.QueuePacedSend(0x21);
    session.QueuePacedSend(0x22);
    // The first period starts with the whole 4096. The first send leaves 4096 - 5000 = -904, and
    // with the budget below zero the second player stays queued.
    session.Update(0.016f);
    EXPECT_EQ(sent, std::vector<uint64_t>{0x21}) << "one send passes the 4096 budget";
    EXPECT_EQ(session.GetBudgetLeft(), 4096 - 5000);
    session.Update(0.5f);
    EXPECT_EQ(sent.size(), 1u) << "within the one-second period";
    // 0.016 + 0.5 + 0.6 s passes one second, so a new period adds 4096: -904 becomes 3192,
    // positive again, and the second send takes it to -1808.
    session.Update(0.6f);
    EXPECT_EQ(session.GetBudgetLeft(), 4096 - 5000 + 4096 - 5000) << "paid back, then the second send";
    EXPECT_EQ(sent, (std::vector<uint64_t>{0x21, 0x22}));
    EXPECT_EQ(session.GetSendQueueLength(), 0u);

    // A refusal keeps the player at the head of the queue for the next period.
    session.SetPacedSender([](uint64_t, uint32_t&) { return false; });
    session.QueuePacedSend(0x23);
    // Starting at -1808, the first of these periods gives 2288, and the second would give 6384 but
    // stops at 4096. Refused sends are not charged, and budget left unused does not pile up for a
    // burst later.
    for (int i = 0; i < 4; ++i) session.Update(1.1f);
    EXPECT_EQ(session.GetSendQueueLength(), 1u);
    EXPECT_EQ(session.GetBudgetLeft(), 4096) << "capped at one period's budget";
}

TEST_F(GameSession, WithoutItsOwnSenderTheQueueWaitsForTheHelpersState)
{
    // The single-stage helper's upload sends nothing and lets the queue go.
    Machine game(kHost, {{kHost, false}, {kClient, false}});
    CXR_OnlineSession& session = game.ReachLobby();
    // With no sender set, the match's current helper serves the queue, and its answer differs by
    // kind. For a single stage, having nothing to upload counts as served and costs nothing. The
    // multi-stage helper keeps the player waiting until it has a state, so that he still gets it.
    session.QueuePacedSend(kClient);
    session.Update(1.1f);
    EXPECT_EQ(session.GetSendQueueLength(), 0u);
    EXPECT_EQ(session.GetBudgetLeft(), 4096);

    // The multi-stage helper holds the queue while it has no state to send.
    Machine series(kHost, {{kHost, false}, {kClient, false}}, 103);
    CXR_OnlineSession& seriesSession = series.ReachLobby();
    seriesSession.QueuePacedSend(kClient);
    seriesSession.Update(1.1f);
    EXPECT_EQ(seriesSession.GetSendQueueLength(), 1u);
}

TEST_F(GameSession, SpectatorsHearTheRaceInformationEveryTwoSecondsAndRacersNever)
{
    Machine host(kHost, {{kHost, false}, {kClient, false}, {kWatcher, true}});
    CXR_OnlineSession& session = host.ReachLobby();
    // Whether the race has started is answered by this query. The next test leaves it out, and the
    // session then goes by the current online race.
    session.SetRaceStartedQuery([] { return true; });
    // The source fills the message, and its true says that there is something to send. This one
    // has a single entry, the client with value 3, which the expected bytes below spell out.
    session.GetSingleStageHelper().SetSpectatorInfoSource([](MsgSpectatorInfo& info) {
        MsgSpectatorInfo::Entry e;
        e.m_Key.m_uiPlayerId = kClient;
        e.m_bFlag = true;
        e.m_uValue = 3;
        info.m_aEntries.push_back(e);
        return true;
    });
    host.State(OnlineManagerBase::kMMRacing);
    ASSERT_TRUE(session.IsRaceInfoSending());

    std::vector<uint32_t> sentAt;
    // The interval counts from 0 at first. 2001 is due. 4001 is exactly 2000 later and is not due,
    // 4002 is, and so is 6003. An interval of 2000 ms or less sends nothing.
    for (uint32_t t : {1000u, 2001u, 3000u, 4001u, 4002u, 5000u, 6003u}) {
        host.mm.netTime = t;
        const size_t before = host.Sent(kMsgSpectatorInfo).size();
        session.Update(0.016f);
        if (host.Sent(kMsgSpectatorInfo).size() > before) sentAt.push_back(t);
    }
    EXPECT_EQ(sentAt, (std::vector<uint32_t>{2001, 4002, 6003})) << "more than 2 s apart";
    // The client is in the match too and gets none of these messages. Each one is addressed to the
    // spectator by id, not sent to everyone.
    for (const auto& s : host.Sent(kMsgSpectatorInfo)) EXPECT_EQ(s.to, kWatcher);
    // 82, one entry: the key (id, kind 0, seven zeros), then flag 1, value 3 in 5 bits and five
    // 2-bit zeros, padded to the byte.
    const Bytes expected = Cat({{82, 1}, Le(kClient, 8), {0, 0, 0, 0, 0, 0, 0, 0}, {0x8C, 0x00}});
    // The last two bytes bit by bit: 1 for the flag, 00011 for the value and 00 for the first of
    // the five fields make 1000 1100, which is 0x8C. The other four fields fill the zero byte.
    EXPECT_EQ(host.Sent(kMsgSpectatorInfo).front().bytes, expected);

    // Leaving the race stops it.
    session.LeaveRace();
    // 9000 is 2997 ms after the last send, so the interval alone would allow another one. Having
    // left the race is what holds it back.
    host.mm.netTime = 9000;
    const size_t before = host.Sent(kMsgSpectatorInfo).size();
    session.Update(0.016f);
    EXPECT_EQ(host.Sent(kMsgSpectatorInfo).size(), before);
}

TEST_F(GameSession, WithoutAQueryTheCurrentOnlineRaceOnceBegunHasSpectatorsTold)
{
    Machine host(kHost, {{kHost, false}, {kClient, false}, {kWatcher, true}});
    CXR_OnlineSession& session = host.ReachLobby();
    session.GetSingleStageHelper().SetSpectatorInfoSource([](MsgSpectatorInfo& info) {
        info.m_aEntries.resize(1);
        info.m_aEntries[0].m_Key.m_uiPlayerId = kClient;
        return true;
    });
    host.State(OnlineManagerBase::kMMRacing);
    ASSERT_TRUE(session.IsRaceInfoSending());
    // Spectators are told only if there is a current race and that race has begun. The middle row
    // has a race that exists but is still counting down, so its existence alone is not enough.
    struct Case {
        const char* what;
        bool race;
        bool begun;
        bool told;
    };
    const Case cases[] = {
        {"no race", false, false, false},
        {"a race in its count-down", true, false, false},
        {"a race under way", true, true, true},
    };
    uint32_t t = 0;
    for (const Case& c : cases) {
        CRaceOnline race;
        if (c.begun) race.BeginRace();
        // CurrentRace is a global pointer, and the race lives only for this round of the loop. It
        // is cleared again before the round ends, or it would point at a destroyed race.
        CurrentRace = c.race ? &race : nullptr;
        // Three seconds more for each case, so the two-second interval is over every time and only
        // the state of the race decides.
        t += 3000;
        host.mm.netTime = t;
        const size_t before = host.Sent(kMsgSpectatorInfo).size();
        session.Update(0.016f);
        EXPECT_EQ(host.Sent(kMsgSpectatorInfo).size() - before, c.told ? 1u : 0u) << c.what;
        CurrentRace = nullptr;
    }
    // The match's race phase, which its lobby opens once the race is over, tells nothing.
    host.State(OnlineManagerBase::kMMEnding);
    // The session is put into its race phase while no race is running. The phase by itself must
    // not be taken for a race under way, although three seconds have passed and a message would be
    // due.
    session.EnterRacePhase();
    ASSERT_EQ(session.GetPhase(), OnlineSessionBase::kPhaseRace);
    host.mm.netTime = t + 3000;
    const size_t before = host.Sent(kMsgSpectatorInfo).size();
    session.Update(0.016f);
    EXPECT_EQ(host.Sent(kMsgSpectatorInfo).size(), before) << "no race under way";
}

TEST_F(GameSession, AClientEndsItsGameAsItLeavesTheRaceTheHostHadEndedHis)
{
    struct Case {
        uint64_t local;
        int32_t state;
        int32_t ends;
    } cases[] = {{kClient, OnlineManagerBase::kMMRacing, 1},
                 // Not in a race any more (the game already ending): nothing to end.
                 {kClient, OnlineManagerBase::kMMLobby, 0},
                 {kHost, OnlineManagerBase::kMMRacing, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.local == kHost ? "host" : "client") << " in state " << c.state);
        Machine machine(c.local, {{kHost, false}, {kClient, false}});
        CXR_OnlineSession& session = machine.ReachLobby();
        // Set on the match maker alone, without telling the manager: LeaveRace finds this state,
        // and none of the other work of a state change has been done.
        machine.mm.state = c.state;
        session.LeaveRace();
        // The counter belongs to the match maker, which is asked to end the game. A client still
        // racing does so once. The host in the same state does not, and neither does a client
        // already back in the lobby.
        EXPECT_EQ(machine.mm.ends, c.ends);
        EXPECT_EQ(session.GetPlayerStatus(c.local) == OnlineSessionBase::kStatusRaceOver, c.ends == 1)
            << "a game ended tells everyone this player's race is over";
    }
}

TEST_F(GameSession, ASpectatorTakesRaceInformationOnlyFromTheHost)
{
    Machine watcher(kWatcher, {{kHost, false}, {kClient, false}, {kWatcher, true}});
    Machine host(kHost, {{kHost, false}, {kClient, false}, {kWatcher, true}});
    // The order is host's lobby, welcome block, watcher's lobby. The watcher learns from the block
    // that the host is a player of this match, and race information about somebody he does not
    // know would be skipped.
    host.ReachLobby();
    Welcome(host, watcher, kWatcher);
    CXR_OnlineSession& session = watcher.ReachLobby();
    ASSERT_TRUE(session.HasPlayer(kHost));

    // Each entry takes 18 bytes: the id, the kind with its seven zeros, and two bytes of bits.
    // 0x8C is flag 1 with value 3, while 0x84, which is 1 00001 00, is flag 1 with value 1.
    const Bytes info = Cat({{82, 2}, Le(kHost, 8), {0, 0, 0, 0, 0, 0, 0, 0}, {0x8C, 0x00},  // a listed racer
                            Le(kStranger, 8), {0, 0, 0, 0, 0, 0, 0, 0}, {0x84, 0x00}}); // nobody listed
    watcher.Receive(info, kClient);
    EXPECT_TRUE(session.GetRaceInfo().empty()) << "not from the host";
    EXPECT_EQ(session.GetRefusedCount(), 1u);

    watcher.Receive(info, kHost);
    // An entry about somebody unknown is dropped on its own. The rest of the message is taken, and
    // the message is not counted as refused: the total at the end of this test leaves it out.
    ASSERT_EQ(session.GetRaceInfo().size(), 1u) << "the unlisted entry is skipped";
    EXPECT_EQ(session.GetRaceInfo().begin()->first, (CXR_OnlineSession::RaceInfoKey{kHost, 0}));
    EXPECT_EQ(session.GetRaceInfo().begin()->second.m_uValue, 3);
    EXPECT_EQ(session.GetPlayerStatus(kHost), OnlineSessionBase::kStatusRacing);
    EXPECT_EQ(watcher.events.Count(CXR_OnlineSession::kEventRaceInfo), 1);

    // Other participants (kind 1) are kept too, but never more than two grids' worth.
    for (uint64_t base : {0x1000u, 0x2000u, 0x3000u}) {
        // Three messages of sixteen make 48 new participants on top of the host's entry, more than
        // the table holds. What goes over the limit is dropped, and entries already there keep
        // their place, so later ones cannot push out the host's.
        Bytes many = {82, 16};
        for (uint64_t i = 0; i < 16; ++i) many = Cat({many, Le(base + i, 8), {1, 0, 0, 0, 0, 0, 0, 0}, {0x84, 0x00}});
        watcher.Receive(many, kHost);
    }
    EXPECT_EQ(session.GetRaceInfo().size(), CXR_OnlineSession::kMaxRaceInfo);
    EXPECT_EQ(session.GetRaceInfo().count({kHost, 0}), 1u) << "the earlier entries stay";
    watcher.Receive(info, kHost);
    EXPECT_EQ(session.GetRaceInfo().size(), CXR_OnlineSession::kMaxRaceInfo) << "a known one is updated";
    const int32_t heard = watcher.events.Count(CXR_OnlineSession::kEventRaceInfo);

    // Cut short or over 16 entries: refused whole.
    for (Bytes bad : {Bytes(info.begin(), info.end() - 3), Bytes{82, 17}}) {
        // One message stops three bytes early, inside its second entry. The other announces 17
        // entries and brings none. Neither raises the event, and with the one the client sent that
        // makes 1 + 2 = 3 refusals.
        watcher.Receive(bad, kHost);
        EXPECT_EQ(watcher.events.Count(CXR_OnlineSession::kEventRaceInfo), heard);
    }
    EXPECT_EQ(session.GetRefusedCount(), 3u);
}

// The lobby's players list on a spectator's machine: a racer without a result shows his
// sectors' states as the host tells them (his readiness picture gives way to the bars); his
// result ends the bars and brings back the result picture.
TEST_F(GameSession, ASpectatorsLobbyRowShowsARacersSectorsUntilHisResult)
{
    Machine watcher(kWatcher, {{kHost, false}, {kClient, false}, {kWatcher, true}});
    Machine host(kHost, {{kHost, false}, {kClient, false}, {kWatcher, true}});
    host.ReachLobby();
    Welcome(host, watcher, kWatcher);
    CXR_OnlineSession& session = watcher.ReachLobby();
    PTK_OLPlayersListModel players(&watcher.manager);
    int32_t hostRow = -1, ownRow = -1;
    // The rows follow the session's own order of players, which is not taken for granted here:
    // both rows are looked up by player id.
    for (uint32_t i = 0; i < session.GetPlayerCount(); ++i) {
        if (session.GetNetPlayerIdAt(i) == kHost) hostRow = int32_t(i);
        if (session.GetNetPlayerIdAt(i) == kWatcher) ownRow = int32_t(i);
    }
    ASSERT_GE(hostRow, 0);
    ASSERT_GE(ownRow, 0);
    EXPECT_EQ(players.GetSubModel(hostRow, 0), nullptr) << "not racing yet";

    // Sectors done, done, being driven, to come, to come (two bits each after the flag and the count).
    watcher.Receive(Cat({{82, 1}, Le(kHost, 8), {0, 0, 0, 0, 0, 0, 0, 0}, {0x00, 0x1A}}), kHost);
    // Makes the list read the session again after the message. The two bytes of bits were 00 1A:
    // the first holds flag 0, value 0 and a state 0, and the second, 00 01 10 10, holds the states
    // 0, 1, 2, 2.
    players.Invalidate();
    auto* sectors = dynamic_cast<SpectatorSectorFillerModel*>(players.GetSubModel(hostRow, 0));
    ASSERT_NE(sectors, nullptr);
    const uint8_t states[] = {0, 0, 1, 2, 2};
    // A sector done is green, the one being driven red and one to come grey, each as ARGB with
    // full alpha.
    const uint32_t colours[] = {0xFF96BF07u, 0xFF96BF07u, 0xFFB40808u, 0xFF808080u, 0xFF808080u};
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(sectors->GetSectorState(i), states[i]) << "sector " << i;
        EXPECT_EQ(sectors->GetSectorColour(i).ToArgb(), colours[i]) << "sector " << i;
    }
    ZUN::CObjectId picture;
    EXPECT_FALSE(players.GetImage(hostRow, PTK_OLPlayersListModel::kImageStatus, &picture)) << "the bars stand for it";
    EXPECT_EQ(players.GetSubModel(ownRow, 0), nullptr) << "the spectator himself does not race";

    // His result told: no bars, the result's picture.
    watcher.Receive(Cat({{82, 1}, Le(kHost, 8), {0, 0, 0, 0, 0, 0, 0, 0}, {0x8C, 0x00}}), kHost);
    players.Invalidate();
    EXPECT_EQ(players.GetSubModel(hostRow, 0), nullptr);
    ASSERT_TRUE(players.GetImage(hostRow, PTK_OLPlayersListModel::kImageStatus, &picture));
    EXPECT_EQ(picture, ZUN::CObjectId("ol_raceresult_small"));
}

// A racer in a racer's lobby list has no bars: only spectators follow the sectors.
TEST_F(GameSession, ARacersLobbyRowsHaveNoSectorBars)
{
    Machine client(kClient, {{kHost, false}, {kClient, false}});
    Machine host(kHost, {{kHost, false}, {kClient, false}});
    host.ReachLobby();
    Welcome(host, client, kClient);
    CXR_OnlineSession& session = client.ReachLobby();
    ASSERT_TRUE(session.HasPlayer(kHost));
    // The host is set racing by hand. Otherwise the rows would have no bars simply because nobody
    // races, and the test would say nothing about who is looking at the list.
    session.FindPlayer(kHost)->m_iStatus = OnlineSessionBase::kStatusRacing;
    PTK_OLPlayersListModel players(&client.manager);
    for (uint32_t i = 0; i < session.GetPlayerCount(); ++i)
        EXPECT_EQ(players.GetSubModel(int32_t(i), 0), nullptr) << "row " << i;
}

TEST_F(GameSession, GameDataTravelsAsEightyOneAndOnlyTheHostGivesGridSlots)
{
    Machine client(kClient, {{kHost, false}, {kClient, false}, {kWatcher, false}});
    Machine host(kHost, {{kHost, false}, {kClient, false}, {kWatcher, false}});
    CXR_OnlineSession& hostSession = host.ReachLobby();
    // Done before the block is written, so that the block has something to carry: the standing
    // value 7 and slot 1, the lowest free one after the host's 0.
    hostSession.GetGameData(kWatcher).m_iStandingValue = 7;
    hostSession.AssignGridSlot(kWatcher);
    // The welcome block's game data: a count, then every player's but the joiner's.
    Welcome(host, client, kClient);
    CXR_OnlineSession& session = client.ReachLobby();
    // The joiner entered the lobby with the welcome block alone, no message having been delivered
    // yet, so what he knows of the other two players here can only come from the block.
    ASSERT_NE(session.FindGameData(kHost), nullptr);
    EXPECT_EQ(session.FindGameData(kHost)->m_iGridSlot, 0);
    ASSERT_NE(session.FindGameData(kWatcher), nullptr);
    EXPECT_EQ(session.FindGameData(kWatcher)->m_iGridSlot, 1);
    EXPECT_EQ(session.FindGameData(kWatcher)->m_iStandingValue, 7);

    // From another client: the standing value, never the slot.
    PlayerGameData claim;
    claim.m_uiPlayerId = kWatcher;
    claim.m_iStandingValue = 40;
    claim.m_iGridSlot = 9;
    NET::BitStream stream(32);
    // With true the record is written as the host writes it, with the flag bit set and the slot
    // behind it. With false the slot is left out. This claim uses the host's form although a
    // client sends it first, so there is a slot in it to be ignored.
    claim.Write(stream, true);
    const Bytes claimBytes = SessionTest::ScriptedMatchMaker::Bytes(stream);
    client.Receive(claimBytes, kWatcher);
    EXPECT_EQ(session.FindGameData(kWatcher)->m_iStandingValue, 40);
    EXPECT_EQ(session.FindGameData(kWatcher)->m_iGridSlot, 1) << "a slot comes from the host alone";
    client.Receive(claimBytes, kHost);
    EXPECT_EQ(session.FindGameData(kWatcher)->m_iGridSlot, 9);
    EXPECT_GE(client.events.Count(OnlineSessionBase::kEventPlayerChanged), 2);

    // About ourselves: everybody learns our own data, as the client writes it (no slot).
    claim.m_uiPlayerId = kClient;
    claim.m_iStandingValue = 666;
    stream.Rewind();
    claim.Write(stream, false);
    // Told about itself, the client takes the 666 over and answers to everyone (0) with its own
    // record. The last byte is 0x00: the flag bit is clear, the rest is padding, and no slot
    // follows.
    client.Receive(SessionTest::ScriptedMatchMaker::Bytes(stream), kHost);
    const auto answers = client.Sent(kMsgPlayerGameData);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].to, 0u);
    EXPECT_EQ(answers[0].bytes, Cat({{81}, Le(kClient, 8), Le(666, 4), {0x00}})) << "the flag bit clear";

    // Refused: from a stranger, about a stranger, a slot past the grid, cut short.
    const uint32_t refusedBefore = session.GetRefusedCount();
    // The same bytes were accepted from the host a moment ago, so it is the sender alone that
    // makes this one a refusal.
    client.Receive(claimBytes, kStranger);
    claim.m_uiPlayerId = kStranger;
    stream.Rewind();
    claim.Write(stream, false);
    client.Receive(SessionTest::ScriptedMatchMaker::Bytes(stream), kHost);
    EXPECT_EQ(session.FindGameData(kStranger), nullptr);
    claim.m_uiPlayerId = kWatcher;
    // Slots run from 0 to 15. The claim still carries the standing value 666 from above, and the
    // last check of this test finds 40: a message with a slot past the grid is refused whole, its
    // value as well.
    claim.m_iGridSlot = 16;
    stream.Rewind();
    claim.Write(stream, true);
    client.Receive(SessionTest::ScriptedMatchMaker::Bytes(stream), kHost);
    EXPECT_EQ(session.FindGameData(kWatcher)->m_iGridSlot, 9) << "no slot 16";
    client.Receive(Bytes(claimBytes.begin(), claimBytes.begin() + 10), kHost);
    EXPECT_EQ(session.GetRefusedCount(), refusedBefore + 4);
    EXPECT_EQ(session.FindGameData(kWatcher)->m_iStandingValue, 40);
}

TEST_F(GameSession, ShortStatisticsFromAPlayerAreTakenWholeOrNotAtAll)
{
    Machine host(kHost, {{kHost, false}, {kClient, false}});
    CXR_OnlineSession& session = host.ReachLobby();
    GameData::OLPlayerShortStats stats;
    stats.SetStatUInt32("OverallPoints", 1234);
    stats.SetValid(true);
    NET::BitStream stream(1024);
    stats.Serialize(stream);
    // Serialize puts the message id in front, so these bytes can be dispatched as they are. Byte
    // 1, raised by one below, is the count, and a message whose count does not agree is refused.
    const Bytes bytes = SessionTest::ScriptedMatchMaker::Bytes(stream);

    host.Receive(bytes, kStranger);
    EXPECT_EQ(session.GetRefusedCount(), 1u);
    Bytes wrongCount = bytes;
    wrongCount[1] = uint8_t(wrongCount[1] + 1);
    host.Receive(wrongCount, kClient);
    host.Receive(Bytes(bytes.begin(), bytes.begin() + 40), kClient);
    EXPECT_EQ(session.GetRefusedCount(), 3u);
    EXPECT_FALSE(session.GetGameData(kClient).m_ShortStats.m_bValid);

    host.Receive(bytes, kClient);
    EXPECT_TRUE(session.GetGameData(kClient).m_ShortStats.m_bValid);
    EXPECT_EQ(session.GetGameData(kClient).m_ShortStats.GetStatValue("OverallPoints"), 1234u);
    // Four messages, one event: the three refused ones tell nobody, so the pages do not redraw a
    // player whose statistics were not taken.
    EXPECT_EQ(host.events.Count(OnlineSessionBase::kEventPlayerChanged), 1);
}

TEST_F(GameSession, TheLocalShortStatisticsGoOutFiveSecondsAfterTheLobbyAndToEachJoiner)
{
    GameData::OLPlayerShortStats mine;
    mine.SetStatUInt32("OverallPoints", 77);
    mine.SetValid(true);
    Machine host(kHost, {{kHost, false}});
    CXR_OnlineSession& session = host.ReachLobby();
    session.SetStatsProvider(&mine);
    session.GetGameData(kHost).SetShortStats(mine);
    const size_t atEntry = host.Sent(kMsgShortStats).size();
    EXPECT_EQ(atEntry, 1u) << "the helper's lobby entry";
    session.Update(4.0f);
    EXPECT_EQ(host.Sent(kMsgShortStats).size(), atEntry);
    // 4.0 + 1.1 s passes the five seconds counted from the lobby. The send happens a single time,
    // so the six seconds added after it bring no second one.
    session.Update(1.1f);
    EXPECT_EQ(host.Sent(kMsgShortStats).size(), atEntry + 1) << "five seconds on";
    session.Update(6.0f);
    EXPECT_EQ(host.Sent(kMsgShortStats).size(), atEntry + 1) << "once";

    // A player who joins after that general send would have missed it, so he gets the statistics
    // at once, in a message addressed to him alone.
    host.manager.OnPlayerJoined(host.mm.AddPlayer(kClient));
    const auto sent = host.Sent(kMsgShortStats);
    ASSERT_EQ(sent.size(), atEntry + 2);
    EXPECT_EQ(sent.back().to, kClient);
    GameData::OLPlayerShortStats read;
    NET::BitStream back(1024);
    // The first byte is the message id, which Serialize writes but Deserialize does not read. The
    // rest is copied into a new stream, and the cursor goes back to its start for reading.
    back.WriteBytes(sent.back().bytes.data() + 1, uint32_t(sent.back().bytes.size() - 1));
    back.SetCursor(0);
    ASSERT_TRUE(read.Deserialize(back));
    EXPECT_EQ(read.GetStatValue("OverallPoints"), 77u);
}

TEST_F(GameSession, AJoinerOfASingleStageStandsAt666EverywhereAndTheRaceStartsEveryoneAtZero)
{
    Machine host(kHost, {{kHost, false}});
    CXR_OnlineSession& session = host.ReachLobby();
    host.manager.OnPlayerJoined(host.mm.AddPlayer(kClient));
    EXPECT_EQ(session.FindGameData(kClient)->m_iStandingValue, 666);
    const auto told = host.Sent(kMsgPlayerGameData);
    // One message, to the joiner alone. Its tail is 33 bits: the flag 1, then slot 1 as the 32-bit
    // value 01 00 00 00. Shifted by that one bit it becomes 80 80 00 00 00.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].to, kClient);
    // 81, the joiner, 666, the host's flag bit, then slot 1 shifted by it.
    EXPECT_EQ(told[0].bytes, Cat({{81}, Le(kClient, 8), Le(666, 4), {0x80, 0x80, 0x00, 0x00, 0x00}}));

    // The 666 lasts only for the lobby: when the race begins, a single stage starts everybody from
    // 0. In the series further down, 25 points survive the same change of state.
    host.State(OnlineManagerBase::kMMRacing);
    EXPECT_EQ(session.FindGameData(kClient)->m_iStandingValue, 0);

    // Not a single stage: no 666.
    Machine series(kHost, {{kHost, false}}, 103);
    CXR_OnlineSession& seriesSession = series.ReachLobby();
    series.manager.OnPlayerJoined(series.mm.AddPlayer(kClient));
    EXPECT_EQ(seriesSession.FindGameData(kClient)->m_iStandingValue, 0);
    // No standings have been handed to this session, so the multi-stage helper has nothing to tell
    // the joiner. Once it has a series, as in a later test, the same join does send message 81.
    EXPECT_TRUE(series.Sent(kMsgPlayerGameData).empty()) << "no championship handed over";
    seriesSession.GetGameData(kClient).m_iStandingValue = 25;
    series.State(OnlineManagerBase::kMMRacing);
    EXPECT_EQ(seriesSession.FindGameData(kClient)->m_iStandingValue, 25) << "a series keeps its points";
}

TEST_F(GameSession, TheSlotTableGoesOutOnTheRosterAndOnlyTheHostsIsTaken)
{
    Machine host(kHost, {{kHost, false}, {kClient, false}, {kWatcher, true}});
    CXR_OnlineSession& session = host.ReachLobby();
    host.manager.OnPlayerJoined(host.Player(kClient));
    host.manager.OnPlayerJoined(host.Player(kWatcher));
    // Fewest points first puts the client (5) ahead of the host (9), although the host holds the
    // lower grid slot. The order of the rows and the slots written in them can thus be told apart.
    session.GetGameData(kClient).m_ShortStats.SetStatUInt32("OverallPoints", 5);
    session.GetGameData(kClient).m_ShortStats.SetValid(true);
    session.GetGameData(kHost).m_ShortStats.SetStatUInt32("OverallPoints", 9);
    session.GetGameData(kHost).m_ShortStats.SetValid(true);
    // The rebuild comes after the statistics, since it sorts by the points known at that moment,
    // and before the send, which gives out the table as it stands.
    session.RebuildSlotTable();
    session.SendSlotTable();
    ASSERT_EQ(session.GetSlotTable().size(), 2u) << "racers only";
    const auto sent = host.Sent(kMsgSlotTable);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].to, 0u);
    const Bytes zeros(8, 0);
    // One byte of id, a 32-bit count, then 20 bytes for each racer: player id, eight zeros and
    // slot. For two racers that is 1 + 4 + 40 = 45 bytes.
    const Bytes table = Cat({{83}, Le(2, 4), Le(kClient, 8), zeros, Le(1, 4), Le(kHost, 8), zeros, Le(0, 4)});
    EXPECT_EQ(sent[0].bytes, table) << "fewest overall points first, each with its grid slot";

    Machine client(kClient, {{kHost, false}, {kClient, false}, {kWatcher, true}});
    Welcome(host, client, kClient);
    CXR_OnlineSession& clientSession = client.ReachLobby();
    // The slots are the reverse of those in force, host 1 and client 0, so that taking the table
    // over shows in the players' game data and not just in the table.
    const Bytes swapped = Cat({{83}, Le(2, 4), Le(kHost, 8), zeros, Le(1, 4), Le(kClient, 8), zeros, Le(0, 4)});
    client.Receive(swapped, kWatcher);
    EXPECT_TRUE(clientSession.GetSlotTable().empty()) << "not from the host";
    const Bytes pastGrid = Cat({{83}, Le(1, 4), Le(kHost, 8), zeros, Le(16, 4)});
    // Slot 16 is past the last one, 15. Then comes a table cut by two bytes, then a count of 17
    // with no rows behind it. With the table the spectator sent, that makes four refusals, and the
    // table is still empty.
    client.Receive(pastGrid, kHost);
    client.Receive(Bytes(swapped.begin(), swapped.end() - 2), kHost);
    client.Receive(Cat({{83}, Le(17, 4)}), kHost);
    EXPECT_TRUE(clientSession.GetSlotTable().empty());
    EXPECT_EQ(clientSession.GetRefusedCount(), 4u);

    client.Receive(swapped, kHost);
    ASSERT_EQ(clientSession.GetSlotTable().size(), 2u);
    EXPECT_EQ(clientSession.GetSlotTable()[0].m_uiPlayerId, kHost);
    // An accepted table is also written through to each listed player's grid slot, so the table
    // and the game data agree afterwards.
    EXPECT_EQ(clientSession.FindGameData(kHost)->m_iGridSlot, 1);
    EXPECT_EQ(clientSession.FindGameData(kClient)->m_iGridSlot, 0);
}

TEST_F(GameSession, LogEventsBecomeLinesByKindAndStrangersAreRefused)
{
    gamedatatest::TestTexts texts{"OL_LOGGING_SECTORBEST = %%player%% best in sector %%param1%%\n"
                                  "OL_LOGGING_ACCIDENT = %%player%% crashed\n"
                                  "OL_LOGGING_JOINED = %%player%% joined\n"};
    // The log's lines live in the online memory pool the game opens at start-up.
    NET::InitNetworkMemoryPool(0x200000);
    Machine host(kHost, {{kHost, false}, {kClient, false}});
    CXR_OnlineSession& session = host.ReachLobby();
    host.manager.OnPlayerJoined(host.Player(kClient));
    const size_t start = session.GetChatLog().GetCount();
    ASSERT_GE(start, 1u);
    EXPECT_EQ(session.GetChatLog().GetLine(start - 1)->m_sText, u"player33 joined");

    // The arguments are kind, parameter and player, and the message is 88, 1, 2 and the id.
    // Sending alone adds no line to the sender's own log: the two lines counted below are the two
    // messages received.
    session.SendLogEvent(CXR_OnlineSession::kLogSectorBest, 2, kClient);
    const auto sent = host.Sent(kMsgLogChat);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, Cat({{88, 1, 2}, Le(kClient, 8)}));

    host.Receive(sent[0].bytes, kClient);
    // Kind 7 uses the accident text. That text has no parameter in it, so the 0 sent along does
    // not show up in the line.
    host.Receive(Cat({{88, 7, 0}, Le(kClient, 8)}), kClient);
    ASSERT_EQ(session.GetChatLog().GetCount(), start + 2);
    EXPECT_EQ(session.GetChatLog().GetLine(start)->m_sText, u"player33 best in sector 2");
    EXPECT_EQ(session.GetChatLog().GetLine(start + 1)->m_sText, u"player33 crashed");

    // A good message from a stranger, then the unknown kind 8, then one of four bytes that ends
    // inside the player id: none of them leaves a line, and each is counted as refused.
    host.Receive(sent[0].bytes, kStranger);
    host.Receive(Cat({{88, 8, 0}, Le(kClient, 8)}), kClient);
    host.Receive(Bytes{88, 1, 2, 0}, kClient);
    EXPECT_EQ(session.GetChatLog().GetCount(), start + 2);
    EXPECT_EQ(session.GetRefusedCount(), 3u);
}

TEST_F(GameSession, TheStageChoiceFollowsThePolicyAndTheFoldedIds)
{
    const uint32_t randomTrack = DB::kRandomTrackId.Hash32();
    const uint32_t invalidRally = DB::kInvalidRallyId.Hash32();
    // The match data holds ids folded to 32 bits, the low half xor the high half. This test
    // compares folds throughout, so the helper's fold has to come out the same way as the
    // database's.
    ASSERT_EQ(SessionHelperBase::RandomTrackFold(), DB::kRandomTrackId.Low() ^ DB::kRandomTrackId.High());
    const uint32_t someTrack = ZUN::CObjectId("SOME_STAGE").Hash32();
    const uint32_t someRally = ZUN::CObjectId("SOME_RALLY").Hash32();

    struct Case {
        int32_t type;
        uint32_t policy;
        uint32_t trackAfter;
        uint32_t rallyAfter;
        bool pendingAfter;
        bool canChooseRally;
    } cases[] = {
        // Random: the results leave the choice alone.
        {101, 0, someTrack, someRally, false, false},
        // Voting: both back to nothing chosen.
        {101, 1, randomTrack, invalidRally, false, false},
        // The host's: his choice is pending again and he may choose the rally.
        {101, 2, randomTrack, invalidRally, true, true},
        {103, 2, randomTrack, invalidRally, true, true},
        // A rally that has not started keeps nothing.
        {102, 2, randomTrack, invalidRally, true, true},
    };
    for (const Case& c : cases) {
        Machine host(kHost, {{kHost, false}}, c.type);
        CXR_OnlineSession& session = host.ReachLobby();
        MatchData& match = session.GetMatchData();
        ASSERT_TRUE(match.SetUInt("policy", c.policy));
        // Track and rally are both chosen before the reset, so no choice is pending yet, as the
        // next checks confirm. The columns of the table then show the work of ResetStageChoice
        // alone.
        ASSERT_TRUE(match.SetUInt("track", someTrack));
        ASSERT_TRUE(match.SetUInt("rally", someRally));
        EXPECT_FALSE(session.NeedsTrackChoice()) << c.type << " " << c.policy;
        EXPECT_FALSE(session.GetCurrentHelper()->IsHostStageChoicePending());
        session.GetCurrentHelper()->ResetStageChoice();
        EXPECT_EQ(match.GetVariant("track").GetUInt(), c.trackAfter) << c.type << " " << c.policy;
        EXPECT_EQ(match.GetVariant("rally").GetUInt(), c.rallyAfter) << c.type << " " << c.policy;
        EXPECT_EQ(session.GetCurrentHelper()->IsHostStageChoicePending(), c.pendingAfter);
        // Under the voting policy the track is just as open after the reset, but the host is not
        // asked for it: only his own policy makes the choice pending.
        EXPECT_EQ(session.NeedsTrackChoice(), c.pendingAfter);
        EXPECT_EQ(session.GetCurrentHelper()->CanHostChooseRally(), c.canChooseRally);
    }
}

TEST_F(GameSession, ARallyUnderWayKeepsItsRallyAndOnlyAChampionshipOffersANewRallyWhileOneIsChosen)
{
    const uint32_t someRally = ZUN::CObjectId("SOME_RALLY").Hash32();
    for (int32_t type : {102, 103}) {
        Machine host(kHost, {{kHost, false}}, type);
        CXR_OnlineSession& session = host.ReachLobby();
        GameData::OLChampionship championship;
        // The session works on this very object and not on a copy: what the test does to it
        // directly, as AdvanceRace does below, changes what the helper answers.
        session.SetChampionshipStandings(&championship);
        MatchData& match = session.GetMatchData();
        ASSERT_TRUE(match.SetUInt("policy", 2));
        ASSERT_TRUE(match.SetUInt("numstages", 3));
        ASSERT_TRUE(match.SetUInt("rally", someRally));
        // The rebuild takes the number of races from numstages, so that attribute is set first,
        // and 0 means that no race has been run. AdvanceRace then puts the series on its first
        // race, which is enough for it to count as started.
        session.GetMultiStageHelper().RebuildChampionship(0);
        championship.AdvanceRace();
        ASSERT_TRUE(championship.HasStarted());
        EXPECT_EQ(session.GetCurrentHelper()->CanHostChooseRally(), type == 103);
        session.GetCurrentHelper()->ResetStageChoice();
        // A rally under way keeps its rally, because its remaining stages belong to it. A
        // championship gives it up and goes on with another. The track is reset in both.
        EXPECT_EQ(match.GetVariant("rally").GetUInt(), type == 102 ? someRally : DB::kInvalidRallyId.Hash32())
            << type;
        EXPECT_EQ(match.GetVariant("track").GetUInt(), DB::kRandomTrackId.Hash32());
    }
}

TEST_F(GameSession, TheMultiStageHelperTellsAJoinerHisPointsAndMarksItsSeriesInStep)
{
    Machine host(kHost, {{kHost, false}}, 103);
    CXR_OnlineSession& session = host.ReachLobby();
    GameData::OLChampionship championship;
    session.SetChampionshipStandings(&championship);
    ASSERT_TRUE(session.GetMatchData().SetUInt("numstages", 3));
    session.GetMultiStageHelper().RebuildChampionship(0);
    EXPECT_TRUE(session.GetMultiStageHelper().IsSynchronised()) << "an empty series as a racer";

    const int32_t changedBefore = host.events.Count(OnlineSessionBase::kEventPlayerChanged);
    host.manager.OnPlayerJoined(host.mm.AddPlayer(kClient));
    const auto told = host.Sent(kMsgPlayerGameData);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].to, kClient);
    EXPECT_EQ(told[0].bytes, Cat({{81}, Le(kClient, 8), Le(0, 4), {0x80, 0x80, 0x00, 0x00, 0x00}}))
        << "0 points before the start, with the host's slot 1";
    EXPECT_EQ(host.events.Count(OnlineSessionBase::kEventPlayerChanged), changedBefore + 1);

    // A spectator's empty series is not the host's until the state arrives.
    Machine watcher(kWatcher, {{kHost, false}, {kWatcher, true}}, 103);
    // The host's match maker has to list the watcher before Welcome, which looks him up there in
    // order to write the block for him.
    host.mm.AddPlayer(kWatcher, false, false, true);
    Welcome(host, watcher, kWatcher);
    CXR_OnlineSession& watcherSession = watcher.ReachLobby();
    GameData::OLChampionship watched;
    watcherSession.SetChampionshipStandings(&watched);
    // Rebuilt with the same argument as the host's, this series is still not in step: an empty
    // series tells a spectator nothing about races run before he came, so he has to wait for the
    // host's state.
    watcherSession.GetMultiStageHelper().RebuildChampionship(0);
    EXPECT_FALSE(watcherSession.GetMultiStageHelper().IsSynchronised());
}

} // namespace online_session_test

namespace online_session_test {

// Two machines of one single-stage match, each with its own manager and match maker, the
// messages carried between them as the match maker would.
struct Match {
    // Both match makers list the same two seats from the start. That the client has joined is
    // something the test still has to tell the host's manager through OnPlayerJoined.
    Match() : host(kHost, {{kHost, false}, {kClient, false}}), client(kClient, {{kHost, false}, {kClient, false}}) {}
    void Pump()
    {
        // The client's answer to a host's message goes back in the same round, and the host's
        // reply to that in the next. The number of rounds is fixed, so two machines that kept
        // answering each other could not hang the test.
        for (int round = 0; round < 4; ++round) {
            Deliver(host, kHost, client, kClient, fromHost);
            Deliver(client, kClient, host, kHost, fromClient);
        }
    }
    void Both(int32_t state)
    {
        // The host changes state first, and the messages are carried once both have changed: what
        // the host sends on the way reaches a client already in the new state.
        host.State(state);
        client.State(state);
        Pump();
    }
    Machine host;
    Machine client;
    size_t fromHost = 0;
    size_t fromClient = 0;
};

TEST_F(GameSession, ASuperSpecialEventThatLosesAPlayerInTheLobbyStartsAgainEverywhere)
{
    for (int32_t type : {104, 103}) {
        Machine host(kHost, {{kHost, false}, {kClient, false}, {kWatcher, false}}, type);
        CXR_OnlineSession& session = host.ReachLobby();
        GameData::OLChampionship championship;
        session.SetChampionshipStandings(&championship);
        ASSERT_TRUE(session.GetMatchData().SetUInt("numstages", 3));
        // The argument 2 puts the series on its second race, so it counts as started and there is
        // something for a restart to undo.
        session.GetMultiStageHelper().RebuildChampionship(2);
        session.GetGameData(kWatcher).m_iStandingValue = 25;
        host.manager.OnPlayerLeft(host.Player(kClient));
        const auto restarts = host.Sent(CHSessionHelper::kMsgRestart);
        // Of the two types only 104 starts over: a single byte, 89, goes to everyone, the series
        // is back to not started, and the points of those who stay drop to 0. The championship
        // keeps its series and the 25 points.
        if (type == 104) {
            ASSERT_EQ(restarts.size(), 1u);
            EXPECT_EQ(restarts[0].to, 0u);
            EXPECT_EQ(restarts[0].bytes, Bytes{89});
            EXPECT_FALSE(championship.HasStarted());
            EXPECT_EQ(session.FindGameData(kWatcher)->m_iStandingValue, 0);
        } else {
            EXPECT_TRUE(restarts.empty()) << "a championship goes on";
            EXPECT_TRUE(championship.HasStarted());
            EXPECT_EQ(session.FindGameData(kWatcher)->m_iStandingValue, 25);
        }
    }
}

TEST_F(GameSession, ASpectatorWhoAsksGetsTheWholeSeriesFromTheUploadStepOnceThereIsOne)
{
    // A second spectator, so that one can ask before there are any results and the other after,
    // when a state to send exists.
    constexpr uint64_t kLate = 0x23;
    Machine host(kHost, {{kHost, false}, {kClient, false}, {kWatcher, true}, {kLate, true}}, 103);
    CXR_OnlineSession& session = host.ReachLobby();
    GameData::OLChampionship championship;
    session.SetChampionshipStandings(&championship);
    ASSERT_TRUE(session.GetMatchData().SetUInt("numstages", 3));
    session.GetMultiStageHelper().RebuildChampionship(2);
    CHSessionHelper& helper = session.GetMultiStageHelper();

    // Asked before any results: queued, and the upload waits for a state to send.
    host.Receive({85}, kWatcher);
    EXPECT_EQ(session.GetSendQueueLength(), 1u);
    session.Update(1.1f);
    EXPECT_TRUE(host.Sent(CHSessionHelper::kMsgFullState).empty());
    EXPECT_EQ(session.GetSendQueueLength(), 1u);

    // At results the waiting spectator gets the whole state and nobody waits any more.
    helper.OnRaceFinished();
    ASSERT_EQ(host.Sent(CHSessionHelper::kMsgFullState).size(), 1u);
    EXPECT_EQ(session.GetSendQueueLength(), 0u);
    EXPECT_EQ(helper.GetQueuedCount(), 0u);

    // A later spectator asks: the next period's upload sends him the state and pays for it.
    host.Receive({85}, kLate);
    host.Receive({85}, kLate);
    EXPECT_EQ(session.GetSendQueueLength(), 1u) << "each player once";
    // Read just before the update: the new period tops the budget up by 4096, to 4096 at most, and
    // the size of the state is then taken off. From a full budget, a state of n bytes leaves 4096
    // - n.
    const int32_t budget = session.GetBudgetLeft();
    session.Update(1.1f);
    const auto full = host.Sent(CHSessionHelper::kMsgFullState);
    ASSERT_EQ(full.size(), 2u);
    EXPECT_EQ(full[1].to, kLate);
    EXPECT_EQ(full[1].bytes, full[0].bytes) << "the same state";
    EXPECT_EQ(session.GetBudgetLeft(), std::min(budget + 4096, 4096) - int32_t(full[1].bytes.size()));
    EXPECT_EQ(session.GetSendQueueLength(), 0u);
    EXPECT_FALSE(helper.IsQueued(kLate)) << "no longer waiting";
}

TEST_F(GameSession, AMatchRunsFromTheLobbyThroughTheRaceAndBackOnBothMachines)
{
    Match match;
    CXR_OnlineSession& host = match.host.ReachLobby();
    GameData::OLPlayerShortStats hostStats;
    hostStats.SetStatUInt32("OverallPoints", 40);
    hostStats.SetValid(true);
    // Stored before the client joins, so that what the host sends him on joining already holds the
    // 40 points.
    host.GetGameData(kHost).SetShortStats(hostStats);

    // The client joins: the host hears of him, then the client reads the welcome block.
    match.host.manager.OnPlayerJoined(match.host.Player(kClient));
    Welcome(match.host, match.client, kClient);
    CXR_OnlineSession& client = match.client.ReachLobby();
    GameData::OLPlayerShortStats clientStats;
    clientStats.SetStatUInt32("OverallPoints", 12);
    clientStats.SetValid(true);
    client.SetStatsProvider(&clientStats);
    client.GetGameData(kClient).SetShortStats(clientStats);
    client.SendOwnShortStats();
    match.Pump();

    // The lobby: records, game data, grid slots and short statistics on both machines.
    for (CXR_OnlineSession* s : {&host, &client}) {
        ASSERT_TRUE(s->HasPlayer(kHost) && s->HasPlayer(kClient));
        ASSERT_NE(s->FindGameData(kHost), nullptr);
        ASSERT_NE(s->FindGameData(kClient), nullptr);
        EXPECT_EQ(s->FindGameData(kHost)->m_iGridSlot, 0);
        EXPECT_EQ(s->FindGameData(kClient)->m_iGridSlot, 1);
        EXPECT_EQ(s->FindGameData(kClient)->m_iStandingValue, 666) << "a single stage's joiner";
    }
    EXPECT_EQ(host.FindGameData(kClient)->m_ShortStats.GetStatValue("OverallPoints"), 12u);
    EXPECT_EQ(client.FindGameData(kHost)->m_ShortStats.GetStatValue("OverallPoints"), 40u);
    // The whole exchange up to here has to pass without a refusal. A message wrongly refused might
    // go unnoticed otherwise, so the same check is made again after the race.
    EXPECT_EQ(host.GetRefusedCount() + client.GetRefusedCount(), 0u);

    // Both ready; the host starts; the roster completes and the slot table reaches the client.
    client.SetReady(true);
    host.SetReady(true);
    // The messages are carried before the question is asked: the host learns of the client's
    // readiness only from the client's own message.
    match.Pump();
    ASSERT_TRUE(host.AllPlayersReady());
    host.StartMatch();
    // StartMatch asks the match maker, which here just counts the call. The states that follow are
    // played by the test: arbitrating, starting, then racing on both machines.
    EXPECT_EQ(match.host.mm.starts, 1);
    match.Both(OnlineManagerBase::kMMArbitrating);
    match.Both(OnlineManagerBase::kMMStarting);
    ASSERT_EQ(host.GetSlotTable().size(), 2u);
    EXPECT_EQ(host.GetSlotTable()[0].m_uiPlayerId, kClient) << "fewer overall points first";
    ASSERT_EQ(client.GetSlotTable().size(), 2u) << "message 83";
    EXPECT_EQ(client.GetSlotTable()[0].m_uiPlayerId, kClient);
    EXPECT_EQ(client.GetSlotTable()[1].m_uiPlayerId, kHost);

    // The race: standing values start at 0 and the host's race information runs.
    match.Both(OnlineManagerBase::kMMRacing);
    EXPECT_TRUE(host.IsRaceInfoSending());
    EXPECT_EQ(host.FindGameData(kClient)->m_iStandingValue, 0);
    EXPECT_EQ(client.FindGameData(kClient)->m_iStandingValue, 0);

    // The race ends; both close it and the host brings everyone back (69).
    match.Both(OnlineManagerBase::kMMEnded);
    // Both machines enter the race phase and tell each other so before the host's update. That
    // update sends message 69, and both phases go back to the lobby before the match maker's state
    // does.
    client.EnterRacePhase();
    host.EnterRacePhase();
    match.Pump();
    // Counted before the return, because the client sends his short statistics again when he is
    // back in the lobby, and exactly one more is expected.
    const size_t statsBefore = match.client.Sent(kMsgShortStats).size();
    host.Update(0.016f);
    match.Pump();
    EXPECT_EQ(match.host.Sent(kMsgBackToLobby).size(), 1u);
    EXPECT_EQ(client.GetPhase(), OnlineSessionBase::kPhaseLobby);
    EXPECT_EQ(host.GetPhase(), OnlineSessionBase::kPhaseLobby);
    match.Both(OnlineManagerBase::kMMLobby);
    EXPECT_EQ(match.client.Sent(kMsgShortStats).size(), statsBefore + 1) << "back in the lobby";
    EXPECT_EQ(client.GetPacingPeriod(), CXR_OnlineSession::kLobbyPeriod);
    EXPECT_EQ(host.GetRefusedCount() + client.GetRefusedCount(), 0u);

    // The client leaves: the host frees his slot and his game data.
    match.host.manager.OnPlayerLeft(match.host.Player(kClient));
    match.host.mm.RemovePlayer(kClient);
    EXPECT_EQ(host.FindGameData(kClient), nullptr);
    match.host.manager.OnPlayerJoined(match.host.mm.AddPlayer(0x40));
    EXPECT_EQ(host.FindGameData(0x40)->m_iGridSlot, 1) << "the leaver's slot";

    // The way back from a race is a kick round of its own, waiting for every player.
    SyncKickTask* back = host.StartRaceSyncKick();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetTaskId(), SyncKickTask::kKeyGoToLobby);
    EXPECT_EQ(host.FindTask(SyncKickTask::kKeyGoToLobby), back);
    // The round expects the players who are there when it starts: the host himself and 0x40, who
    // came in the place of the client.
    EXPECT_TRUE(back->IsExpected(kHost) && back->IsExpected(0x40));
}

} // namespace online_session_test

namespace online_session_test {

// The shipped rallies and stages (one rally of three stages, the second a super special
// stage) and their lock lists, with the shipped match description.
class HostStageChoice : public onlinetest::ShippedDatabase {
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
        // The lock lists: the stages a draw must leave out.
        ASSERT_TRUE(db->LoadList(db->m_ExcludeList, "DB_ExcludeLists.xml"));
        m_savedOptions = GetXmlManager()->GetOptions();
        // The shipped lists and descriptions are XML, so the manager is set to parse XML. The
        // options belong to a shared manager, which is why the old ones are kept first and put
        // back in TearDown.
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
        // There is one reader for the whole process. Cleared here and again in TearDown, it cannot
        // hand a description read by one test to another.
        VariantXmlReader::GetInstance().Clear();
        CXR_OnlineSession::RegisterWithManager();
        m_savedMode = DB::GetOnlineConfig().m_iOnlineMode;
    }
    void TearDown() override
    {
        DB::GetOnlineConfig().m_iOnlineMode = m_savedMode;
        CXR_OnlineManager::SetSessionFactory(nullptr);
        VariantXmlReader::GetInstance().Clear();
        GetXmlManager()->SetOptions(m_savedOptions);
        onlinetest::ShippedDatabase::TearDown();
    }
    // The match data holds a stage, rally or category as this 32-bit fold of its id, so the tests
    // set and compare folds. To get the record itself, the fold has to be looked up in the
    // database.
    static uint32_t Fold(const char* name) { return ZUN::CObjectId(name).Hash32(); }
    // The match the options pages start from: 5 stages, 2 rallies, category 4.
    static bool HoldMatchOptions(CXR_OnlineSession& session)
    {
        ONLINE::MatchData& match = session.GetMatchData();
        return match.SetUInt("numstages", 5) && match.SetUInt("numrallies", 2) && match.SetUInt("category", 4);
    }

private:
    uint32_t m_savedOptions = 0;
    int32_t m_savedMode = 0;
};

TEST_F(HostStageChoice, TheMatchOptionsPageReadsTheCountsItsModeHas)
{
    const struct Case {
        int32_t mode;
        int32_t stages, rallies; // read over 99
    } cases[] = {{101, 0, 0}, {102, 5, 0}, {103, 5, 2}, {104, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Machine host(kHost, {{kHost, false}}, c.mode);
        CXR_OnlineSession& session = host.ReachLobby();
        ASSERT_TRUE(HoldMatchOptions(session));
        DataView::OLMatchOptions options;
        // 99 marks the counts as not yet read. A mode without that count gives 0 and not 99, so
        // the page does not go on showing what the options held before.
        options.NumOfStages = options.NumOfRallies = 99;
        MatchOptions::ReadFromSession(options, &session);
        EXPECT_EQ(options.GameMode, c.mode);
        EXPECT_EQ(options.CurrentCategory, 4);
        EXPECT_EQ(options.NumOfStages, c.stages);
        EXPECT_EQ(options.NumOfRallies, c.rallies);
    }
    DataView::OLMatchOptions untouched;
    untouched.GameMode = 7;
    MatchOptions::ReadFromSession(untouched, nullptr);
    EXPECT_EQ(untouched.GameMode, 7) << "no session: nothing changes";
}

TEST_F(HostStageChoice, TheMatchOptionsPageWritesWhatItsModeCountsOnlyOnConfirm)
{
    const struct Case {
        int32_t mode;
        uint32_t stages, rallies; // written back (5 and 2 held before)
    } cases[] = {{101, 5, 2}, {102, 7, 2}, {103, 7, 4}, {104, 7, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Machine host(kHost, {{kHost, false}}, c.mode);
        CXR_OnlineSession& session = host.ReachLobby();
        ASSERT_TRUE(HoldMatchOptions(session));
        RecordingFlow labels;
        OL_MatchOptionsController page(nullptr, nullptr, &labels, nullptr);
        page.SetOnlineManager(&host.manager);
        // Activating reads the match into the page's own options. The CHANGE events below alter
        // only those, and CONFIRM writes them to the session, so a page left without it changes
        // nothing.
        page.OnActivate();
        page.HandleEvent("CHANGE_CATEGORY", ZUN::GVariant::FromInt(9));
        page.HandleEvent("CHANGE_NUM_STAGES", ZUN::GVariant::FromInt(7));
        page.HandleEvent("CHANGE_NUM_RALLIES", ZUN::GVariant::FromInt(4));
        EXPECT_EQ(session.GetMatchData().GetInt("category"), 4) << "nothing reaches the match before the confirm";
        EXPECT_TRUE(labels.labels.empty());
        page.HandleEvent("CONFIRM", ZUN::GVariant());
        EXPECT_EQ(session.GetMatchData().GetInt("category"), 9);
        // A count the mode does not use stays as it was, whatever the page was told: a single
        // stage (101) keeps 5 and 2, and only the championship (103) writes the number of rallies,
        // 4.
        EXPECT_EQ(uint32_t(session.GetMatchData().GetInt("numstages")), c.stages);
        EXPECT_EQ(uint32_t(session.GetMatchData().GetInt("numrallies")), c.rallies);
        EXPECT_EQ(labels.labels, (std::vector<std::string>{"GOTO_LOBBY"}));
    }
    // A super special stage confirmed untouched keeps its count: it was read before.
    Machine host(kHost, {{kHost, false}}, 104);
    CXR_OnlineSession& session = host.ReachLobby();
    ASSERT_TRUE(session.GetMatchData().SetUInt("numstages", 3));
    OL_MatchOptionsController page(nullptr, nullptr, nullptr, nullptr);
    page.SetOnlineManager(&host.manager);
    page.OnActivate();
    page.HandleEvent("CONFIRM", ZUN::GVariant());
    EXPECT_EQ(session.GetMatchData().GetInt("numstages"), 3);

    RecordingFlow labels;
    // A manager without a match maker, which has never been through a lobby, has no session.
    // Writing then reports false, and the page has to cope with that when it is confirmed.
    CXR_OnlineManager none(nullptr);
    OL_MatchOptionsController alone(nullptr, nullptr, &labels, nullptr);
    alone.SetOnlineManager(&none);
    EXPECT_FALSE(alone.WriteToSession());
    alone.HandleEvent("CONFIRM", ZUN::GVariant());
    EXPECT_EQ(labels.labels, (std::vector<std::string>{"GOTO_LOBBY"})) << "no session: back to the lobby all the same";
}

TEST_F(HostStageChoice, TheResultPagesReadTheSessionsModeSeriesAndChoices)
{
    EXPECT_EQ(OLMatchSource::Of(nullptr).series, nullptr) << "no session: an empty match";
    EXPECT_EQ(OLMatchSource::Of(nullptr).mode, 0);
    Machine host(kHost, {{kHost, false}}, 102);
    CXR_OnlineSession& session = host.ReachLobby();
    // Three folds go into the match, and OLMatchSource looks each one up in the database, so the
    // pages get records with full ids and never deal with folds.
    ASSERT_TRUE(session.GetMatchData().SetUInt("track", Fold("TRACK_TEST_UP")));
    ASSERT_TRUE(session.GetMatchData().SetUInt("rally", Fold("RALLY_SAMPLE")));
    ASSERT_TRUE(session.GetMatchData().SetUInt("category", Fold("QEL")));
    DataViewFiller::OLMatch match = OLMatchSource::Of(&session);
    EXPECT_EQ(match.mode, 102);
    EXPECT_EQ(match.series, nullptr) << "before the series is handed over";
    ASSERT_NE(match.track, nullptr);
    EXPECT_EQ(match.track->GetId(), ZUN::CObjectId("TRACK_TEST_UP"));
    ASSERT_NE(match.rally, nullptr);
    EXPECT_EQ(match.rally->GetId(), ZUN::CObjectId("RALLY_SAMPLE"));
    ASSERT_NE(match.category, nullptr);
    EXPECT_EQ(match.category->GetId(), ZUN::CObjectId("QEL"));
    // The attributes are the session's own match data, not a copy, so the match must not be used
    // once the session is gone.
    EXPECT_EQ(match.attributes, &session.GetMatchData());

    // The series' current race gives the stage pages their rows, in finishing order.
    GameData::OLChampionship championship;
    session.SetChampionshipStandings(&championship);
    // The match is a value filled at the moment of asking. The one taken earlier still has no
    // series, so it has to be asked for again after the series is handed over.
    match = OLMatchSource::Of(&session);
    EXPECT_EQ(match.series, &championship);
    const GameData::OLSingleStageItemResult* rows[16];
    // A series handed over is not enough for rows: it has to be set up, put on its first race and
    // given that race's results, which the next lines do one after the other.
    EXPECT_EQ(OLMatchSource::CurrentRaceRows(match, rows, 16), 0u) << "no race yet";
    championship.Setup(3, 0, true, GameData::OLChampionship::kRuleTotalTime);
    championship.SetCurrentRaceToFirst();
    GameData::OLRaceResults race;
    onlinetest::FillRace(race, {onlinetest::Row(5, 100.0f), onlinetest::Row(6, 101.0f)});
    championship.OnRaceFinished(race);
    ASSERT_EQ(OLMatchSource::CurrentRaceRows(match, rows, 16), 2u);
    EXPECT_EQ(rows[0]->GetPlayer().m_uiPlayerId, 5u);
    EXPECT_EQ(rows[1]->GetPlayer().m_uiPlayerId, 6u);
    EXPECT_EQ(OLMatchSource::CurrentRaceRows(match, rows, 1), 1u) << "no more than the room given";

    // A series without a race of rows (a single stage match never records its race there):
    // the online game mode's results of the race give the rows; the series' race comes first.
    GameData::OLRaceResults running;
    onlinetest::FillRace(running, {onlinetest::Row(7, 90.0f), onlinetest::Row(8, 91.0f), onlinetest::Row(9, 92.0f)});
    OLMatchSource::SetRaceResults(&running);
    EXPECT_EQ(OLMatchSource::CurrentRaceRows(match, rows, 16), 2u) << "the series' race while it holds rows";
    DataViewFiller::OLMatch single = match;
    single.series = nullptr;
    ASSERT_EQ(OLMatchSource::CurrentRaceRows(single, rows, 16), 3u);
    EXPECT_EQ(rows[0]->GetPlayer().m_uiPlayerId, 7u);
    EXPECT_EQ(rows[2]->GetPlayer().m_uiPlayerId, 9u);
    EXPECT_EQ(OLMatchSource::CurrentRaceRows(single, rows, 2), 2u) << "no more than the room given";
    GameData::OLChampionship unstarted;
    DataViewFiller::OLMatch early = match;
    early.series = &unstarted;
    EXPECT_EQ(OLMatchSource::CurrentRaceRows(early, rows, 16), 3u) << "a series not started yet";
    GameData::OLRaceResults other;
    // Clearing names the results it means. Given others than those set, it does nothing, so an
    // owner that goes late cannot take away results set by somebody else since.
    OLMatchSource::ClearRaceResults(&other);
    EXPECT_EQ(OLMatchSource::GetRaceResults(), &running) << "cleared only by the results it set";
    OLMatchSource::ClearRaceResults(&running);
    EXPECT_EQ(OLMatchSource::CurrentRaceRows(single, rows, 16), 0u) << "neither series nor race results";

    ASSERT_TRUE(session.GetMatchData().SetUInt("track", Fold("NO_SUCH_TRACK")));
    EXPECT_EQ(OLMatchSource::Of(&session).track, nullptr) << "an unknown stage is none, not the placeholder";
}

TEST_F(HostStageChoice, OnlyTheHostWithTheRandomPolicyDrawsAStageOfAnAvailableRally)
{
    // The shipped available rallies, each with its own open stages: the coast rally's
    // "TRACK_COAST_LOCKED", which the "Stage" lock list keeps from the player, is never drawn.
    const std::map<uint32_t, std::vector<uint32_t>> stagesOf = {
        {Fold("RALLY_SAMPLE"), {Fold("TRACK_TEST_UP"), Fold("TRACK_TEST_SSS"), Fold("TRACK_TEST_DOWN")}},
        {Fold("RALLY_SAMPLE_COAST"), {Fold("TRACK_COAST_OPEN"), Fold("TRACK_COAST_SSS")}}};
    std::set<uint32_t> drawn;
    // A fresh machine for each draw, so nothing of an earlier choice is left in the match when the
    // next stage is drawn.
    for (int i = 0; i < 48; ++i) {
        Machine host(kHost, {{kHost, false}});
        // Each machine's draws from a seed of its own: machines made within one tick of the
        // clock would otherwise all draw alike.
        host.manager.GetOnlineSeed() = 7919u * uint32_t(i + 1);
        CXR_OnlineSession& session = host.ReachLobby();
        ASSERT_TRUE(session.GetMatchData().SetUInt("policy", 0));
        const size_t changes = host.events.Count(OnlineSessionBase::kEventMatchDataChanged);
        session.GetCurrentHelper()->ChooseNextStage();
        // The rally is looked up first, and the track is then checked against that rally's own
        // list: an open stage of the other rally would fail too.
        const uint32_t rally = session.GetMatchData().GetVariant("rally").GetUInt();
        const auto stages = stagesOf.find(rally);
        ASSERT_NE(stages, stagesOf.end()) << "an available rally: " << rally;
        const uint32_t track = session.GetMatchData().GetVariant("track").GetUInt();
        EXPECT_NE(std::find(stages->second.begin(), stages->second.end(), track), stages->second.end()) << "a stage of that rally";
        // Rally and track are two attributes but one change. Announcing them singly would show
        // listeners a new rally with the old stage in between.
        EXPECT_EQ(host.events.Count(OnlineSessionBase::kEventMatchDataChanged), int32_t(changes + 1)) << "told once";
        drawn.insert(track);
    }
    EXPECT_GT(drawn.size(), 1u) << "a draw, not always the same stage";
    EXPECT_EQ(drawn.count(Fold("TRACK_COAST_OPEN")), 1u) << "the coast rally's open stage among the draws";

    // Voting, the host's own choice, or a client: nothing is drawn.
    const struct {
        uint64_t local;
        uint32_t policy;
    } cases[] = {{kHost, 1}, {kHost, 2}, {kClient, 0}};
    for (const auto& c : cases) {
        Machine m(c.local, {{kHost, false}, {kClient, false}});
        m.ReachLobby();
        CXR_OnlineSession* session = dynamic_cast<CXR_OnlineSession*>(m.manager.GetSession());
        ASSERT_NE(session, nullptr);
        ASSERT_TRUE(session->GetMatchData().SetUInt("policy", c.policy));
        session->GetSingleStageHelper().ChooseNextStage();
        // The attributes must not be set at all, which is more than holding the ids for nothing
        // chosen. On these machines the helper has to leave before it writes anything.
        EXPECT_FALSE(session->GetMatchData().IsParameterSet("track")) << c.local << " " << c.policy;
        EXPECT_FALSE(session->GetMatchData().IsParameterSet("rally"));
    }
}

TEST_F(HostStageChoice, ASuperSpecialEventDrawsASuperSpecialStageAndARallyRunsOnInItsOwnStages)
{
    // The shipped super special stages, each with the rally that runs it.
    const std::map<uint32_t, uint32_t> rallyOf = {{Fold("TRACK_TEST_SSS"), Fold("RALLY_SAMPLE")},
                                                  {Fold("TRACK_COAST_SSS"), Fold("RALLY_SAMPLE_COAST")}};
    for (int i = 0; i < 24; ++i) {
        Machine special(kHost, {{kHost, false}}, 104);
        CXR_OnlineSession& specialSession = special.ReachLobby();
        ASSERT_TRUE(specialSession.GetMatchData().SetUInt("policy", 0));
        specialSession.GetCurrentHelper()->ChooseNextStage();
        const uint32_t track = specialSession.GetMatchData().GetVariant("track").GetUInt();
        const auto rally = rallyOf.find(track);
        // The track drawn has to be one of the two listed, and the rally has to be the one that
        // runs it: a right stage with the other rally fails at the next check.
        ASSERT_NE(rally, rallyOf.end()) << "a super special stage: " << track;
        EXPECT_EQ(specialSession.GetMatchData().GetVariant("rally").GetUInt(), rally->second) << "with its own rally";
    }

    // A rally past its first race keeps its rally; its stages are drawn.
    Machine rally(kHost, {{kHost, false}}, 102);
    CXR_OnlineSession& session = rally.ReachLobby();
    GameData::OLChampionship championship;
    session.SetChampionshipStandings(&championship);
    MatchData& match = session.GetMatchData();
    ASSERT_TRUE(match.SetUInt("policy", 0));
    ASSERT_TRUE(match.SetUInt("numstages", 3));
    // (The shipped second rally is not among the available ones a fresh draw picks from.)
    ASSERT_TRUE(match.SetUInt("rally", Fold("NODLC_RALLY")));
    // The rally set above is one a fresh draw could not give, so finding it afterwards shows that
    // it was kept and not drawn again by chance. Rebuilding with 2 leaves the current race at
    // index 1, the second.
    session.GetMultiStageHelper().RebuildChampionship(2);
    ASSERT_EQ(championship.GetCurrentRaceIndex(), 1);
    session.GetCurrentHelper()->ChooseNextStage();
    EXPECT_EQ(match.GetVariant("rally").GetUInt(), Fold("NODLC_RALLY"));
    EXPECT_EQ(match.GetVariant("track").GetUInt(), Fold("NODLC_STAGE"));
    ASSERT_TRUE(match.SetUInt("rally", Fold("RALLY_SAMPLE")));

    // The race starting records the chosen stage and rally in the series at the race the
    // host published.
    ASSERT_TRUE(match.SetUInt("track", Fold("TRACK_TEST_DOWN")));
    // The host publishes the current race counted from 0: with 1, the chosen stage and rally are
    // recorded at index 1, the second race. The value has to be set before OnRaceStarting, which
    // reads it.
    ASSERT_TRUE(match.SetUInt("champstatus", 1));
    session.GetCurrentHelper()->OnRaceStarting();
    const GameData::OLRaceDescription* record = championship.GetRaceDescription(1);
    ASSERT_NE(record, nullptr);
    // The description holds full ids and not folds, so the 32-bit values of the match have been
    // turned back into ids on the way.
    EXPECT_TRUE(record->m_oTrack.IsEqual(ZUN::CObjectId("TRACK_TEST_DOWN")));
    EXPECT_TRUE(record->m_oSecond.IsEqual(ZUN::CObjectId("RALLY_SAMPLE")));

    // A host that says the series is at its start while this machine is past it: the series
    // starts again here too, this race its first.
    ASSERT_TRUE(match.SetUInt("champstatus", 0));
    session.GetCurrentHelper()->OnRaceStarting();
    EXPECT_EQ(championship.GetCurrentRaceIndex(), 0);
    EXPECT_TRUE(championship.GetRaceDescription(0)->m_oTrack.IsEqual(ZUN::CObjectId("TRACK_TEST_DOWN")));

    // A series not running (a new match, or one over and set up again) starts with the race:
    // its first race is this one, the rest to come.
    session.GetMultiStageHelper().RebuildChampionship(0);
    ASSERT_FALSE(championship.HasStarted());
    // With the series not started, the published 2 is not used as an index: this race becomes
    // index 0 of three, and two are still to come.
    ASSERT_TRUE(match.SetUInt("champstatus", 2));
    session.GetCurrentHelper()->OnRaceStarting();
    EXPECT_EQ(championship.GetCurrentRaceIndex(), 0);
    EXPECT_EQ(championship.GetRaceCount(), 3u);
    EXPECT_FALSE(championship.IsOver());
    EXPECT_TRUE(championship.GetRaceDescription(0)->m_oSecond.IsEqual(ZUN::CObjectId("RALLY_SAMPLE")));
}

namespace {

// The shipped downloadable pack (bit 1 of a content mask): one rally on one super special
// stage. Installing it loads its rallies, stages and available rallies.
const ZUN::CObjectId kPack("DLC_PACK_1");

struct PackList {
    IDataContentList& list;
    const char* file;
};
// Built anew on each call, because the entries hold references into the current database, and the
// lists of one test must not be used in the next.
std::vector<PackList> PackLists()
{
    DB::Database& db = *DB::g_database;
    return {{db.m_RallyList, "Data/DLC/Pack1/DB_Rallies.xml"},
            {db.m_TrackList, "Data/DLC/Pack1/DB_Tracks.xml"},
            {db.m_AvailableRallies, "Data/DLC/Pack1/DB_AvailableRallies.xml"}};
}

void InstallPack()
{
    for (const PackList& p : PackLists()) {
        ZUN::TString error;
        ASSERT_TRUE(p.list.LoadPackage(p.file, kPack, &error)) << p.file << error;
    }
}

void RemovePack()
{
    for (const PackList& p : PackLists()) p.list.UnloadPackage(kPack);
}

} // namespace

TEST_F(HostStageChoice, ARandomStageComesOnlyFromTheMatchsContentThatIsInstalledHere)
{
    InstallPack();
    const uint32_t packRally = Fold("RALLY_PACK1");
    const uint32_t packStage = Fold("TRACK_PACK1");
    struct Case {
        int32_t matchType;
        bool setDlc;
        uint32_t dlc;
        bool installed;
        bool packDrawn;
    };
    const Case cases[] = {
        {101, true, 1u << 1, true, true},   // the pack in the match and here
        {101, true, 0u, true, false},       // here, but not in the match
        {101, false, 0u, true, false},      // no content mask: the game's own content only
        {101, true, 1u << 1, false, false}, // in the match, not installed here
        {104, true, 1u << 1, true, true},   // a super special event draws from the pack too
        {104, true, 1u << 0, true, false},
    };
    for (const Case& c : cases) {
        // The pack is taken out only for the row that wants it away, and put back at the end of
        // that round. The other rows rely on finding it installed.
        if (!c.installed) RemovePack();
        Machine host(kHost, {{kHost, false}}, c.matchType);
        CXR_OnlineSession& session = host.ReachLobby();
        MatchData& match = session.GetMatchData();
        ASSERT_TRUE(match.SetUInt("policy", 0));
        // Unset and 0 are different values with the same outcome here: 0 says that no pack belongs
        // to the match, unset says nothing about packs, and neither lets the pack's stage be
        // drawn.
        ASSERT_TRUE(match.SetUInt("dlc", c.setDlc ? c.dlc : MatchData::kUnset));
        std::set<uint32_t> rallies;
        // The table's packDrawn speaks of the whole set: whether the pack's rally came up at least
        // once in 32 draws, or not at all. A single draw could miss it even when it is allowed.
        for (int i = 0; i < 32; ++i) {
            session.GetCurrentHelper()->ChooseNextStage();
            ASSERT_TRUE(match.IsParameterSet("rally")) << c.matchType << " " << c.dlc;
            const uint32_t rally = match.GetVariant("rally").GetUInt();
            const uint32_t track = match.GetVariant("track").GetUInt();
            // Two truth values compared: either rally and stage are both the pack's, or neither
            // is. A pack's stage under one of the game's own rallies fails.
            EXPECT_EQ(rally == packRally, track == packStage) << "the pack's stage with the pack's rally";
            rallies.insert(rally);
        }
        EXPECT_EQ(rallies.count(packRally) == 1, c.packDrawn)
            << "type " << c.matchType << " dlc " << c.dlc << " installed " << c.installed;
        EXPECT_EQ(rallies.count(Fold("RALLY_SAMPLE")), 1u) << "the game's own content always: " << c.matchType;
        if (!c.installed) InstallPack();
    }
    RemovePack();
}

} // namespace online_session_test

namespace online_session_overlay_test {

using online_session_test::kHost;
using online_session_test::GameSession;
using online_session_test::Machine;

// The online overlay's movie, written into this run's folder and opened from there; the
// shipped installation is the root again afterwards.
bool OpenOverlay(OLOverprintHolder& holder)
{
    // The root is process-wide, and the sessions' own files are read from the shipped one. It is
    // kept here and set back right after the holder has tried to open its movie, whether or not
    // that worked.
    const std::string saved = ZUN::GetInstallRoot();
    const std::string root = QelTest::TempFolder() + "session-overlay";
    std::filesystem::create_directories(root + "/Menu");
    // One shape placed in one frame is all the holder needs here to open and give a view.
    MovieWriter writer(1280, 720, 30.0f);
    writer.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
    MovieWriter::Place place;
    place.character = 1;
    writer.PlaceObject2(place);
    writer.ShowFrame();
    const std::vector<uint8_t> bytes = writer.Finish(false);
    // The stream is a temporary and is destroyed at the end of this statement, so the file is
    // flushed and closed before the holder opens it.
    std::ofstream(root + "/Menu/onlineoverprint.mwf", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!ZUN::SetInstallRoot(root.c_str())) return false;
    const bool opened = holder.Open(OLOverprintHolder::kMovieName, OLOverprintHolder::kLayer, OLOverprintHolder::kPosition);
    ZUN::SetInstallRoot(saved.c_str());
    return opened;
}

// Every message the overlay shows, in order: joined (true) or left, and the name.
std::vector<std::pair<bool, std::u16string>> Shown(OLOverprint& view)
{
    std::vector<std::pair<bool, std::u16string>> out;
    OLMessageOverprint& messages = view.GetMessages();
    // ShowNext takes one message off the queue at a time and returns false when none is left.
    // Reading the messages therefore empties the queue, and a later count starts from 0.
    while (messages.ShowNext())
        out.emplace_back(messages.GetConnectClip().IsVisible(),
                         std::u16string(messages.GetPlayerLabel().GetText().GetLiteralText().c_str()));
    return out;
}

TEST_F(GameSession, LaterJoinersAndEveryLeaverReachTheOverlayAndTheRaceEndAndTheSessionsEndClearIt)
{
    CXR_ZPlayer player;
    OLOverprintHolder holder(&player);
    ASSERT_TRUE(OpenOverlay(holder));
    OLOverprint& view = *holder.GetView();
    // Players 0x21 and 0x22 were there before this machine; 0x23 comes after it.
    Machine game(0x22, {{0x21, false}, {kHost, false}, {0x22, false}});
    // The join order, here simply the id, says who was there first: 0x21 comes before this
    // machine's 0x22, 0x23 after it. A player who was there already is not announced as a joiner,
    // but his leaving is announced like anybody's.
    for (uint64_t id : {uint64_t(0x21), kHost, uint64_t(0x22)}) game.Player(id)->SetJoinOrder(int32_t(id));
    game.manager.SetOverprintHolder(&holder);
    game.mm.host = false;
    game.ReachLobby();
    NET::CGS_NetPlayer* early = game.Player(0x21);
    game.manager.OnPlayerJoined(early);
    NET::CGS_NetPlayer* late = game.mm.AddPlayer(0x23);
    late->SetJoinOrder(0x23);
    game.manager.OnPlayerJoined(late);
    game.manager.OnPlayerLeft(early);
    game.mm.RemovePlayer(0x21);
    // 0x21 was reported as joined as well, and appears only as a leaver. In decimal 0x23 is 35 and
    // 0x21 is 33, hence the two names.
    EXPECT_EQ(Shown(view), (std::vector<std::pair<bool, std::u16string>>{{true, u"player35"}, {false, u"player33"}}));

    game.manager.OnPlayerLeft(late);
    game.mm.RemovePlayer(0x23);
    ASSERT_EQ(view.GetMessages().GetQueuedCount(), 1u);
    game.State(OnlineManagerBase::kMMEnded);
    EXPECT_EQ(view.GetMessages().GetQueuedCount(), 0u) << "the race ended";

    NET::CGS_NetPlayer* another = game.mm.AddPlayer(0x24);
    another->SetJoinOrder(0x24);
    game.manager.OnPlayerJoined(another);
    ASSERT_EQ(view.GetMessages().GetQueuedCount(), 1u);
    // A talk state is shown too, so that the end of the session has the microphone picture to
    // clear as well as the queued message.
    view.ShowTalkState(OLOverprint::kTalkTransmitting);
    game.State(OnlineManagerBase::kMMIdle);
    EXPECT_EQ(game.manager.GetSession(), nullptr);
    EXPECT_EQ(view.GetMessages().GetQueuedCount(), 0u) << "the session went";
    EXPECT_FALSE(view.GetMicImage().IsVisible());
    game.manager.SetOverprintHolder(nullptr);
}

} // namespace online_session_overlay_test

namespace online_session_test {

// The shipped rallies and stages for the lobby's votes.
class LobbyVoting : public HostStageChoice {
protected:
    static void SetMatch(CXR_OnlineSession& session, uint32_t policy, const char* rally, const char* track)
    {
        MatchData& match = session.GetMatchData();
        // Names are folded on the way in. INVALID_RALLY and RANDOM_TRACK are the names for nothing
        // chosen yet, so passing them leaves that choice open for a vote.
        ASSERT_TRUE(match.SetUInt("policy", policy));
        ASSERT_TRUE(match.SetUInt("rally", Fold(rally)));
        ASSERT_TRUE(match.SetUInt("track", Fold(track)));
    }
};

TEST_F(LobbyVoting, TheHostVotesOnWhatItLeftOpenAndOnlyUnderTheVotingPolicy)
{
    // In a single stage the rally comes first: with none chosen it is voted on, even if a track is
    // already set. In a super special event (104) there is no rally vote: the stage is voted on if
    // it is open, and otherwise nothing.
    const struct Case {
        int32_t type;
        uint32_t policy;
        const char* rally;
        const char* track;
        int32_t next;
    } cases[] = {
        {101, 1, "INVALID_RALLY", "RANDOM_TRACK", OLVotingManager::kKindRally},
        {101, 1, "RALLY_SAMPLE", "RANDOM_TRACK", OLVotingManager::kKindStage},
        {101, 1, "RALLY_SAMPLE", "TRACK_TEST_UP", OLVotingManager::kKindNone},
        {101, 1, "INVALID_RALLY", "TRACK_TEST_UP", OLVotingManager::kKindRally},
        {104, 1, "INVALID_RALLY", "RANDOM_TRACK", OLVotingManager::kKindStage},
        {104, 1, "RALLY_SAMPLE", "RANDOM_TRACK", OLVotingManager::kKindStage},
        {104, 1, "RALLY_SAMPLE", "TRACK_TEST_SSS", OLVotingManager::kKindNone},
        {101, 0, "INVALID_RALLY", "RANDOM_TRACK", OLVotingManager::kKindNone},
        {101, 2, "INVALID_RALLY", "RANDOM_TRACK", OLVotingManager::kKindNone},
    };
    for (const Case& c : cases) {
        Machine host(kHost, {{kHost, false}}, c.type);
        CXR_OnlineSession& session = host.ReachLobby();
        SetMatch(session, c.policy, c.rally, c.track);
        OLVotingManager& voting = session.GetVotingManager();
        voting.Reset();
        voting.DecideVoting();
        EXPECT_EQ(voting.GetNextKind(), c.next) << c.type << " " << c.policy << " " << c.rally << " " << c.track;
        EXPECT_EQ(voting.IsFinished(), c.next == OLVotingManager::kKindNone);
        // Decided and finished are two things. Under policies 0 and 2 nothing has been decided,
        // yet the voting counts as finished, because there is no next vote to wait for.
        EXPECT_EQ(voting.IsDecided(), c.policy == 1);
        // Decided once per lobby: what the votes write later does not decide again.
        SetMatch(session, c.policy, "RALLY_SAMPLE", "TRACK_TEST_UP");
        voting.DecideVoting();
        EXPECT_EQ(voting.GetNextKind(), c.next);
    }
}

TEST_F(LobbyVoting, TheOptionsAreTheMatchsRalliesTheRallysStagesOrEverySuperSpecialStage)
{
    Machine host(kHost, {{kHost, false}});
    CXR_OnlineSession& session = host.ReachLobby();
    SetMatch(session, 1, "RALLY_SAMPLE", "RANDOM_TRACK");
    std::vector<int32_t> options;
    session.GetVotingManager().CollectOptions(OLVotingManager::kKindRally, options);
    EXPECT_EQ(options, (std::vector<int32_t>{int32_t(Fold("RALLY_SAMPLE")), int32_t(Fold("RALLY_SAMPLE_COAST"))}))
        << "only the available rallies";
    // The vector is used again without clearing it: CollectOptions replaces what it held. If it
    // appended, the two rallies would still stand in front of the stages.
    session.GetVotingManager().CollectOptions(OLVotingManager::kKindStage, options);
    EXPECT_EQ(options, (std::vector<int32_t>{int32_t(Fold("TRACK_TEST_UP")), int32_t(Fold("TRACK_TEST_SSS")),
                                             int32_t(Fold("TRACK_TEST_DOWN"))}));

    Machine special(kHost, {{kHost, false}}, 104);
    CXR_OnlineSession& specialSession = special.ReachLobby();
    SetMatch(specialSession, 1, "INVALID_RALLY", "RANDOM_TRACK");
    // The rally not being chosen is no obstacle here: for a super special event the stages are
    // gathered from both rallies, not from the match's one.
    specialSession.GetVotingManager().CollectOptions(OLVotingManager::kKindStage, options);
    EXPECT_EQ(options, (std::vector<int32_t>{int32_t(Fold("TRACK_TEST_SSS")), int32_t(Fold("TRACK_COAST_SSS"))}));
}

TEST_F(LobbyVoting, ARallyVoteThenAStageVoteRunOnBothMachinesAndTheHostWritesTheWinners)
{
    // Declared before the machines, so that their timers run on the manual clock from the
    // beginning and the vote's phases pass only when the test advances it.
    ScopedManualClock clock;
    Match match;
    CXR_OnlineSession& host = match.host.ReachLobby();
    match.host.manager.OnPlayerJoined(match.host.Player(kClient));
    Welcome(match.host, match.client, kClient);
    CXR_OnlineSession& client = match.client.ReachLobby();
    match.Pump();
    SetMatch(host, 1, "INVALID_RALLY", "RANDOM_TRACK");
    OLVotingManager& hostVoting = host.GetVotingManager();
    OLVotingManager& clientVoting = client.GetVotingManager();

    // The host decides and prepares the rally vote; the lobby announces it.
    hostVoting.Reset();
    // Three steps in this order: deciding picks the kind of the next vote, StartVote makes its
    // task with the options on the host, and StartNextVote announces it. The client hears of the
    // vote only at the third.
    hostVoting.DecideVoting();
    hostVoting.StartVote();
    ASSERT_NE(hostVoting.GetTask(OLVotingManager::kKindRally), nullptr);
    EXPECT_EQ(hostVoting.GetTask(OLVotingManager::kKindRally)->GetOptions(),
              (std::vector<int32_t>{int32_t(Fold("RALLY_SAMPLE")), int32_t(Fold("RALLY_SAMPLE_COAST"))}));
    hostVoting.StartNextVote();
    match.Pump();
    EXPECT_EQ(hostVoting.GetCurrentKind(), OLVotingManager::kKindRally);
    EXPECT_EQ(clientVoting.GetCurrentKind(), OLVotingManager::kKindRally) << "the announcement";
    EXPECT_FALSE(clientVoting.IsFinished());

    // Voting opens after the announcement; the client votes; the host decides.
    auto runVote = [&](uint8_t clientRow) {
        // After three seconds the announcement is over, and the host's update opens the vote. The
        // messages are carried before the client casts, so that he knows the vote is open. Ten
        // seconds more end it, and the next update decides and sends the result.
        clock.AdvanceMs(3000);
        host.Update(0.f);
        match.Pump();
        clientVoting.CastVote(clientRow);
        match.Pump();
        clock.AdvanceMs(10000);
        host.Update(0.f);
        match.Pump();
    };
    // Row 0 of the options is RALLY_SAMPLE. The host does not vote this time, so the client's
    // single vote is enough to win.
    runVote(0);
    ASSERT_EQ(hostVoting.GetTask(OLVotingManager::kKindRally)->GetPhase(), VotingTask::kPhaseDecided);
    // The result message alone moves the client to the next kind. He makes no Advance call of his
    // own: in this test only the host's side does that.
    EXPECT_EQ(clientVoting.GetNextKind(), OLVotingManager::kKindStage) << "the result moves the client on";
    EXPECT_EQ(clientVoting.GetTask(OLVotingManager::kKindRally)->GetState(), VotingTask::kFinished);

    // The host's page takes the result: the rally is written and the stage vote prepared.
    hostVoting.Advance();
    match.Pump();
    // The options are folds already, so the winning one can stand in the match as it is. The three
    // options of the stage vote follow from it, being the stages of this rally.
    EXPECT_EQ(host.GetMatchData().GetVariant("rally").GetUInt(), Fold("RALLY_SAMPLE"));
    EXPECT_EQ(client.GetMatchData().GetVariant("rally").GetUInt(), Fold("RALLY_SAMPLE")) << "published";
    ASSERT_NE(hostVoting.GetTask(OLVotingManager::kKindStage), nullptr);
    EXPECT_EQ(hostVoting.GetTask(OLVotingManager::kKindStage)->GetOptions().size(), 3u);
    hostVoting.StartNextVote();
    match.Pump();
    EXPECT_EQ(clientVoting.GetCurrentKind(), OLVotingManager::kKindStage);
    EXPECT_EQ(client.GetCurrentVoteKey(), OLVotingManager::kKindStage);

    // Both vote for the last stage; the host's page takes the result and the voting is over.
    hostVoting.CastVote(2);
    // Row 2 is the third option, TRACK_TEST_DOWN, the same row the host has just voted for, so the
    // two votes agree and there is no tie to settle.
    runVote(2);
    EXPECT_TRUE(clientVoting.IsFinished());
    const size_t timersBefore = match.host.Sent(kMsgLobbyTimer).size();
    hostVoting.Advance();
    match.Pump();
    EXPECT_TRUE(hostVoting.IsFinished());
    EXPECT_EQ(host.GetMatchData().GetVariant("track").GetUInt(), Fold("TRACK_TEST_DOWN"));
    EXPECT_EQ(client.GetMatchData().GetVariant("track").GetUInt(), Fold("TRACK_TEST_DOWN"));
    EXPECT_EQ(client.GetMatchData().GetVariant("rally").GetUInt(), Fold("RALLY_SAMPLE"));
    EXPECT_EQ(match.host.Sent(kMsgLobbyTimer).size(), timersBefore + 1) << "the lobby countdown starts again";
    host.Update(0.f);
    EXPECT_EQ(host.FindTask(OLVotingManager::kKindStage), nullptr) << "an ended vote goes";
}

TEST_F(LobbyVoting, EnteringTheLobbyUnderTheVotingPolicyPreparesTheHostsFirstVote)
{
    Machine host(kHost, {{kHost, false}, {kClient, false}});
    CXR_OnlineSession& session = host.ReachLobby();
    // These settings come after the first entry into the lobby. It is the second entry, by way of
    // the race, that finds them and prepares the vote.
    SetMatch(session, 1, "RALLY_SAMPLE", "RANDOM_TRACK");
    // Back from a race: the host prepares the stage vote it announces when the lobby asks.
    host.State(OnlineManagerBase::kMMRacing);
    host.State(OnlineManagerBase::kMMLobby);
    OLVotingManager& voting = session.GetVotingManager();
    EXPECT_EQ(voting.GetNextKind(), OLVotingManager::kKindStage);
    ASSERT_NE(voting.GetTask(OLVotingManager::kKindStage), nullptr);
    EXPECT_TRUE(host.Sent(kMsgVotingAnnounce).empty()) << "announced by the lobby, not on entry";
    voting.StartNextVote();
    EXPECT_EQ(host.Sent(kMsgVotingAnnounce).size(), 1u);
}

TEST_F(GameSession, AClientsRaceHearsTheMatchCloseWhenTheHostGoesWhileItRuns)
{
    // The event needs both conditions: the one who leaves is the host, and this machine is racing.
    // Another client leaving the race raises nothing, and neither does the host leaving the lobby.
    const struct Case {
        int32_t state;
        uint64_t leaver;
        int32_t heard;
    } cases[] = {
        {OnlineManagerBase::kMMRacing, kHost, 1},
        {OnlineManagerBase::kMMRacing, kWatcher, 0},
        {OnlineManagerBase::kMMLobby, kHost, 0},
    };
    for (const Case& c : cases) {
        Machine client(kClient, {{kHost, false}, {kClient, false}, {kWatcher, false}});
        client.ReachLobby();
        if (c.state != OnlineManagerBase::kMMLobby) client.State(c.state);
        client.manager.OnPlayerLeft(client.Player(c.leaver));
        EXPECT_EQ(client.events.Count(OnlineSessionBase::kEventRaceClosing), c.heard) << c.state << " " << c.leaver;
    }
}

TEST_F(GameSession, TheResultsCountdownTakesTheConfiguredSecondsOfTheMatchsKind)
{
    DB::OnlineConfigValues& values = DB::GetOnlineConfig().m_Values;
    uint32_t saved[DB::OnlineConfigValues::kResultsTimeoutCount];
    // Kept for the last line of the test, which puts them back: the configuration is shared by the
    // whole process, and other tests read the same entries.
    std::copy(std::begin(values.m_aResultsTimeouts), std::end(values.m_aResultsTimeouts), saved);
    // Seven different values show which entry each match type reads: 101 gets 11, entry 0. 102 and
    // 103 share 14, entry 3. 104 gets 13, entry 2.
    const uint32_t configured[] = {11, 12, 13, 14, 15, 16, 17};
    std::copy(std::begin(configured), std::end(configured), values.m_aResultsTimeouts);
    const struct {
        int32_t type;
        int32_t seconds;
    } cases[] = {{101, 11}, {102, 14}, {103, 14}, {104, 13}};
    for (const auto& c : cases) {
        Machine host(kHost, {{kHost, false}}, c.type);
        CXR_OnlineSession& session = host.ReachLobby();
        // Entering the lobby does not take the configured seconds. The session stands at its
        // default until ApplyResultsCountdown is called.
        EXPECT_EQ(session.GetResultsCountdown(), CXR_OnlineSession::kDefaultResultsCountdown);
        // The 6 is there to be seen going: applying the countdown also sets the manager's state
        // back to 0.
        host.manager.SetState(6);
        session.ApplyResultsCountdown();
        EXPECT_EQ(session.GetResultsCountdown(), c.seconds) << c.type;
        EXPECT_EQ(host.manager.GetState(), 0);
    }
    // A value the file left out keeps the countdown.
    values.m_aResultsTimeouts[0] = 0;
    Machine host(kHost, {{kHost, false}});
    CXR_OnlineSession& session = host.ReachLobby();
    // 7 is none of the configured values, so finding it afterwards shows that the countdown was
    // left alone and not filled from another entry.
    session.SetResultsCountdown(7);
    session.ApplyResultsCountdown();
    EXPECT_EQ(session.GetResultsCountdown(), 7);
    std::copy(std::begin(saved), std::end(saved), values.m_aResultsTimeouts);
}

// The online configuration and the process-wide values the sessions take from it, given
// back as they were.
struct ConfiguredSessionValues {
    ConfiguredSessionValues()
        : values(DB::GetOnlineConfig().m_Values), saved(values), lobby(OnlineSessionBase::GetLobbyDuration()),
          goToRace(OnlineSessionBase::GetGoToRaceTimeout()), goToLobby(OnlineSessionBase::GetGoToLobbyTimeout())
    {
        for (uint32_t i = 0; i < OnlineSessionBase::kConnectionThresholdCount; ++i)
            thresholds[i] = OnlineSessionBase::GetConnectionThreshold(i);
    }
    ~ConfiguredSessionValues()
    {
        // The configuration goes back as a whole. The values the sessions took from it are
        // separate process-wide ones, which do not follow when it is restored, so each is set back
        // through its own setter.
        values = saved;
        OnlineSessionBase::SetLobbyDuration(lobby);
        OnlineSessionBase::SetSyncKickTimeouts(goToRace, goToLobby);
        OnlineSessionBase::SetConnectionThresholds(thresholds, OnlineSessionBase::kConnectionThresholdCount);
    }
    // A reference to the live configuration, and the next member is a copy made through it.
    // Members are initialised in the order they are declared, so this one has to stay before the
    // copy.
    DB::OnlineConfigValues& values;
    const DB::OnlineConfigValues saved;
    const uint32_t lobby;
    const int32_t goToRace;
    const int32_t goToLobby;
    int32_t thresholds[OnlineSessionBase::kConnectionThresholdCount] = {};
};

TEST_F(GameSession, EachSessionTakesTheLobbyCountdownTheKickWaitsAndTheThresholdsTheConfigurationGives)
{
    ConfiguredSessionValues configured;
    // Known starting values, whatever earlier tests have left behind, so that the first row starts
    // from a fixed state.
    OnlineSessionBase::SetSyncKickTimeouts(30, 30);
    const int32_t builtIn[] = {170, 110, 80, 60};
    OnlineSessionBase::SetConnectionThresholds(builtIn, 4);
    // In order: each session made from the configuration the row gives, on top of what the
    // rows before it left.
    const struct {
        uint32_t lobbySeconds;
        uint32_t goToRace, goToLobby;
        std::vector<int32_t> thresholds;
        uint32_t lobbyMs;
        int32_t raceWait, lobbyWait;
        int32_t table[4];
    } cases[] = {
        {45, 12, 34, {300, 200, 100, 50}, 45000, 12, 34, {300, 200, 100, 50}},
        // Nothing configured: no countdown; the kick rounds and the thresholds keep theirs.
        {0, 0, 0, {}, 0, 12, 34, {300, 200, 100, 50}},
        // Fewer thresholds than the table replace its first entries; more are not read.
        {90, 25, 0, {400, 250}, 90000, 25, 34, {400, 250, 100, 50}},
        {5, 0, 40, {9, 8, 7, 6, 5}, 5000, 25, 40, {9, 8, 7, 6}},
        // Seconds past a day count as a day.
        {5000000, 5000000, 0, {}, 86400000, 86400, 40, {9, 8, 7, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lobbySeconds);
        configured.values.m_uiLobbyTimer = c.lobbySeconds;
        configured.values.m_aDisconnectionTimeouts[0] = c.goToRace;
        configured.values.m_aDisconnectionTimeouts[1] = c.goToLobby;
        // This is a growing list: without clearing it, the thresholds of the row before would stay
        // in front and the new ones would only be added behind them.
        configured.values.m_aRTTQualityThresholds.Clear();
        for (int32_t t : c.thresholds) configured.values.m_aRTTQualityThresholds.PushBack(t);
        Machine host(kHost, {{kHost, false}, {kClient, false}});
        host.mm.netTime = 1000;
        CXR_OnlineSession& session = host.ReachLobby();
        EXPECT_EQ(OnlineSessionBase::GetLobbyDuration(), c.lobbyMs);
        EXPECT_EQ(OnlineSessionBase::GetGoToRaceTimeout(), c.raceWait);
        EXPECT_EQ(OnlineSessionBase::GetGoToLobbyTimeout(), c.lobbyWait);
        for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(OnlineSessionBase::GetConnectionThreshold(i), c.table[i]) << i;
        // The hosted lobby counts that long down, to the same moment on every machine.
        EXPECT_EQ(session.GetLobbyTimeLeft(), c.lobbyMs);
        // The deadline is a moment in net time: from 1000, a lobby of 45 s ends at 46000. Being
        // absolute, it is the same for a machine that hears of it late, which a number of seconds
        // left would not be.
        EXPECT_EQ(session.GetLobbyDeadline(), 1000 + c.lobbyMs);
        EXPECT_FALSE(host.Sent(kMsgLobbyTimer).empty()) << "the countdown goes out";
    }
}

TEST_F(GameSession, AChatLineGoesToEveryoneOrByNameToOnePlayerAndJoinsTheLog)
{
    Machine host(kHost, {{kHost, false}, {kClient, false}, {kWatcher, false}});
    CXR_OnlineSession& session = host.ReachLobby();
    host.manager.OnPlayerJoined(host.Player(kClient));
    host.manager.OnPlayerJoined(host.Player(kWatcher));
    ChatHelper& chat = session.GetChatHelper();
    SessionChatLog& log = session.GetChatLog();
    const struct Case {
        std::u16string typed;
        int32_t result;
        uint64_t to;               // 0: everyone
        std::u16string sentText;   // empty: nothing sent
        std::u16string loggedText; // empty: nothing logged (no texts loaded for a notice)
    } cases[] = {
        {u"  hello all ", ChatHelper::kToEveryone, 0, u"hello all", u"hello all"},
        {u"/msg player33  see you ", ChatHelper::kToOnePlayer, kClient, u"see you", u"'see you'"},
        {u"/msg PLAYER33 hi", ChatHelper::kNotSent, 0, u"", u""},
        {u"/msg nobody hi", ChatHelper::kNotSent, 0, u"", u""},
        {u"say /msg player33 hi", ChatHelper::kToEveryone, 0, u"say /msg player33 hi", u"say /msg player33 hi"},
    };
    // The rows show the rules: the name has to match in its case, so PLAYER33 finds nobody, and
    // /msg counts only at the start of the line. Spaces around the text are cut off. A private
    // line that finds nobody is not sent to everyone instead.
    for (const Case& c : cases) {
        const size_t sentBefore = host.Sent(kMsgChat).size();
        const size_t loggedBefore = log.GetCount();
        const int32_t heardBefore = host.events.Count(OnlineSessionBase::kEventLogLine);
        uint64_t recipient = 0;
        EXPECT_EQ(chat.SendChat(c.typed, recipient), c.result);
        const auto sent = host.Sent(kMsgChat);
        if (c.sentText.empty()) {
            EXPECT_EQ(sent.size(), sentBefore);
        } else {
            ASSERT_EQ(sent.size(), sentBefore + 1);
            EXPECT_EQ(sent.back().to, c.to);
            MsgChat message;
            NET::BitStream stream(uint32_t(sent.back().bytes.size()));
            stream.WriteBytes(sent.back().bytes.data(), uint32_t(sent.back().bytes.size()));
            // The cursor counts in bits: 8 passes over the message id byte, which Read does not
            // expect in the stream.
            stream.SetCursor(8);
            ASSERT_TRUE(message.Read(stream));
            EXPECT_EQ(message.m_sText, c.sentText);
        }
        if (c.result == ChatHelper::kToOnePlayer) EXPECT_EQ(recipient, kClient);
        if (c.loggedText.empty()) {
            EXPECT_EQ(log.GetCount(), loggedBefore);
        } else {
            ASSERT_EQ(log.GetCount(), loggedBefore + 1);
            EXPECT_EQ(log.GetLastLine()->m_sText, c.loggedText);
            EXPECT_EQ(log.GetLastLine()->m_uiSenderId, kHost);
            EXPECT_FALSE(log.GetLastLine()->m_bLog);
        }
        // One event for each line typed, even for the two that were neither sent nor logged: the
        // pages are told although the notice about the unknown name has no text here.
        EXPECT_EQ(host.events.Count(OnlineSessionBase::kEventLogLine), heardBefore + 1) << "the pages hear it";
    }
    ChatHelper alone(nullptr);
    uint64_t recipient = 0;
    EXPECT_EQ(alone.SendChat(u"hello", recipient), ChatHelper::kNotSent);
}

} // namespace online_session_test

#include "game/gamedata/containers/OnlineSingleStageConfig.h"
#include "game/online/controllers/ResultsProceedState.h"
#include "libs/onlinelib/RematchTask.h"

namespace online_session_test {

TEST_F(GameSession, ARematchIsOfferedOnlyAfterTheRaceThatCompletesASuperSpecialSeriesWithAnotherPlayerThere)
{
    Machine host(kHost, {{kHost, false}, {kClient, false}}, 104);
    CXR_OnlineSession& session = host.ReachLobby();
    // A second match of the same type with nobody but the host in it, for the row in which there
    // is no other player left to ask.
    Machine alone(kHost, {{kHost, false}}, 104);
    CXR_OnlineSession& lonely = alone.ReachLobby();

    const struct Case {
        int32_t mode;
        uint32_t races;
        int32_t advances; // each AdvanceRace: the first starts the series at its first race
        bool changed;     // results not yet settled
        bool withConfig;
        bool withOther;
        int32_t answer;
        bool canRematch;
    } cases[] = {
        {104, 1, 1, true, true, true, 1, true},    // its one race run: the marks do not matter
        {104, 3, 3, false, true, true, 1, true},   // the last of three races run, settled
        {104, 3, 3, true, true, true, 0, false},   // the last of three, still changing
        {104, 3, 2, false, true, true, 0, false},  // a race still to come, nobody out of reach
        {104, 1, 0, false, true, true, 0, false},  // the series not started: no race of it run
        {104, 1, 2, false, true, true, 0, false},  // past its end: started again, not raced yet
        {104, 1, 1, false, true, false, 0, false}, // nobody left to ask
        {104, 1, 1, false, false, true, 0, true},  // no configuration: answered 0, flag as it was
        {102, 1, 1, false, true, true, 102, true}, // another mode: answered unchanged, flag as it was
    };
    for (const Case& c : cases) {
        GameData::OnlineSingleStageConfig config;
        GameData::OLChampionship& series = config.GetChampionship();
        series.Setup(c.races, 0, true, 2);
        for (int32_t i = 0; i < c.advances; ++i) series.AdvanceRace();
        series.SetResultsChanged(c.changed);
        ResultsProceedState state;
        // The flag starts as true, so that a row can tell a flag set to false from one left alone:
        // the last two rows get their answer without the flag being touched.
        state.m_bCanRematch = true;
        // The answer and the flag are two results. For type 104 the answer is 1 or 0, while
        // another mode's number comes back as it went in, 102. Without a configuration the answer
        // is 0, but the flag stays as it was.
        const int32_t answer =
            state.UpdateCanRematch(c.mode, c.withConfig ? &config : nullptr, c.withOther ? &session : &lonely);
        EXPECT_EQ(answer, c.answer) << c.mode << " " << c.races << " " << c.advances << " " << c.changed;
        EXPECT_EQ(state.m_bCanRematch, c.canRematch) << c.mode << " " << c.races << " " << c.advances;
    }
}

TEST_F(GameSession, TheRematchQuestionGoesToTheResultsPlayersButTheSpecialOpponentsForTheResultsCountdown)
{
    Machine host(kHost, {{kHost, false}, {kClient, false}, {kWatcher, false}}, 104);
    CXR_OnlineSession& session = host.ReachLobby();
    GameData::OLRaceResults results;
    onlinetest::FillRace(results, {onlinetest::Row(kHost, 50.f), onlinetest::Row(kClient, 55.f),
                                   onlinetest::Row(kWatcher, 60.f)});
    // Row 2 is the watcher, an ordinary racer by his seat in this match. This flag alone makes him
    // the special opponent who is passed over.
    static_cast<GameData::OLSingleStageItemResult*>(results.GetResult(2))->GetPlayer().m_bFlag3 = true;
    session.SetResultsCountdown(13);
    ResultsProceedState::SendRematchCandidates(results, &session);
    auto* task = static_cast<RematchTask*>(session.FindTask(RematchTask::kKey));
    ASSERT_NE(task, nullptr);
    EXPECT_NE(task->FindAnswers(kHost), nullptr);
    EXPECT_NE(task->FindAnswers(kClient), nullptr);
    EXPECT_EQ(task->FindAnswers(kWatcher), nullptr) << "a special opponent is not asked";
    EXPECT_EQ(task->GetSecondsLeft(), 13u + RematchTask::kSecondsBeforeDeadlines) << "the countdown's seconds first";

    ResultsProceedState::SendRematchCandidates(results, nullptr); // nothing to ask through
}

TEST_F(HostStageChoice, AHeadToHeadEventDecidedBeforeItsLastRaceAsksTheRematchAfterTheDecidingRace)
{
    // Three races on the shipped super special stage points (2 for the winner, 1 for the
    // other); the host wins each. After the first his lead of 1 can still be caught in the
    // two races to come; after the second his lead of 2 is beyond the one race left.
    Machine host(kHost, {{kHost, false}, {kClient, false}}, 104);
    CXR_OnlineSession& session = host.ReachLobby();
    ASSERT_TRUE(session.GetMatchData().SetUInt("numstages", 3));
    GameData::OLChampionship series;
    CHSessionHelper& helper = session.GetMultiStageHelper();
    helper.SetChampionship(&series);
    helper.RebuildChampionship(0);
    for (int race = 0; race < 2; ++race) {
        SCOPED_TRACE(race);
        // Each round goes through the calls of a real race: starting puts the series on that
        // race's index, finishing enters its points. The first call also starts the series, which
        // is why the test never calls AdvanceRace itself.
        helper.OnRaceStarting();
        ASSERT_EQ(series.GetCurrentRaceIndex(), race);
        GameData::OLRaceResults results;
        onlinetest::FillRace(results, {onlinetest::Row(kHost, 50.f), onlinetest::Row(kClient, 55.f)});
        series.OnRaceFinished(results);
        // The results page has shown the race: its rematch test.
        series.SetResultsChanged(false);
        // The mark for changed results has just been cleared. While it is set, a series of several
        // races answers that there is no rematch, so the page would not be asked about the right
        // thing.
        ResultsProceedState page;
        page.UpdateCanRematch(104, &series, &session);
        EXPECT_EQ(page.m_bCanRematch, race == 1) << "asked once the leader is out of reach";
        EXPECT_FALSE(series.IsDecided()) << "decided only as the race is left";
        // Leaving comes after the question, because it is what marks the event as decided and
        // starts it over. Once that is done the series no longer shows that it was settled. After
        // the first race nothing is decided, and no restart goes out.
        session.LeaveRace();
    }
    // Left, the decided event ends before its last race and starts over everywhere, nothing
    // of it holding the next one back.
    EXPECT_EQ(host.Sent(CHSessionHelper::kMsgRestart).size(), 1u);
    EXPECT_FALSE(series.HasStarted());
    EXPECT_FALSE(series.IsDecided());
    // The new event begins with no points carried over. The client wins this first race, and his
    // lead of 1 can still be caught in the two to come, so no rematch is offered.
    helper.OnRaceStarting();
    GameData::OLRaceResults next;
    onlinetest::FillRace(next, {onlinetest::Row(kClient, 50.f), onlinetest::Row(kHost, 55.f)});
    series.OnRaceFinished(next);
    series.SetResultsChanged(false);
    ResultsProceedState page;
    page.UpdateCanRematch(104, &series, &session);
    EXPECT_FALSE(page.m_bCanRematch) << "the new event's first race settles nothing";
}

} // namespace online_session_test

#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"

namespace online_session_test {

// The sample's whole database under the game's session: the official roster of its category
// (QEL, the first) pairs each driver with his car.
class SessionPlayerCars : public GameSession {
protected:
    void SetUp() override
    {
        GameSession::SetUp();
        // The sample's path is the disk's: read from the disk's root, then back to the sample.
        ZUN::SetInstallRoot("/");
        // The leading slash is cut off because the path is now taken from the root set just above,
        // the disk's own.
        const std::string files = std::string(QEL_SAMPLE_FILES).substr(1) + "/";
        DB::Database* db = DB::LoadGameDatabase((files + "Data/DB/").c_str(), files.c_str());
        ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
        ASSERT_NE(db, nullptr);
        // A file that fails to load is reported with its reason but does not stop the set-up, so
        // one run shows all the failures.
        for (const DB::LoadFailure& f : db->GetLoadFailures()) ADD_FAILURE() << f.file << ": " << f.reason;
    }
    void TearDown() override
    {
        // The database goes before the base fixture's tear-down, the reverse of the order in which
        // SetUp made them.
        DB::DestroyDatabase();
        GameSession::TearDown();
    }
    static uint64_t Car(const char* name) { return ZUN::CObjectId(name).Get64(); }
    static uint64_t Driver(const char* name) { return ZUN::CObjectId(name).Get64(); }
};

// Gives the session its driver choice the moment the manager makes it, as the online game
// mode does, so that the local record is born with it.
struct ChoiceOnCreation : IObject {
    ChoiceOnCreation(OnlineManagerBase& manager, const char* driver) : manager(manager), driver(driver)
    {
        manager.AddObserver(this);
    }
    ~ChoiceOnCreation() override { manager.RemoveObserver(this); }
    void OnNotify(IObject*, int32_t event, uintptr_t) override
    {
        // By the time ReachLobby returns, the local record exists with the driver it was born
        // with, so the choice has to be given at this event, and this object has to be made before
        // ReachLobby. Without a driver the session is given no choice function at all.
        if (event != OnlineManagerBase::kEventSessionCreated || !driver) return;
        if (auto* session = dynamic_cast<CXR_OnlineSession*>(manager.GetSession()))
            session->SetDriverChoice([this](const DB::Category& category) {
                // Remembers which category the session asked about. It stays at its default if the
                // session never asks, and the test's comparison then fails.
                asked = category.GetId();
                return ZUN::CObjectId(driver);
            });
    }
    OnlineManagerBase& manager;
    const char* driver;
    ZUN::CObjectId asked;
};

TEST_F(SessionPlayerCars, TheLocalRecordIsBornWithTheChosenDriverOfTheCategoryElseItsFirstAndHisCar)
{
    // A chosen driver counts only if the roster of the match's category has him, and otherwise the
    // category's first driver, PILOT_AUBERT, is taken. The car is not chosen: it follows from the
    // driver, and two drivers may share one, as PILOT_AUBERT and PILOT_LAINE do.
    const struct {
        const char* choice; // none: no choice given to the session
        const char* driver;
        const char* car;
    } cases[] = {
        {nullptr, "PILOT_AUBERT", "CAR_ARDENA_A1"},
        {"PILOT_MORGAN", "PILOT_MORGAN", "CAR_BOREAL_B4"},
        {"PILOT_LAINE", "PILOT_LAINE", "CAR_ARDENA_A1"},
        // Only the party's roster has him: not a driver of the category.
        {"PILOT_NOVAK", "PILOT_AUBERT", "CAR_ARDENA_A1"},
        {"PILOT_NOBODY", "PILOT_AUBERT", "CAR_ARDENA_A1"},
        {"", "PILOT_AUBERT", "CAR_ARDENA_A1"},
    };
    for (const auto& c : cases) {
        const std::string label = c.choice ? c.choice : "no choice";
        Machine host(kHost, {{kHost, false}});
        ChoiceOnCreation choice(host.manager, c.choice);
        CXR_OnlineSession& session = host.ReachLobby();
        const PlayerData* local = session.GetLocalPlayerRecord();
        ASSERT_NE(local, nullptr) << label;
        EXPECT_EQ(local->m_aChoiceIds[0], Driver(c.driver)) << label;
        EXPECT_EQ(local->m_aChoiceIds[1], Car(c.car)) << label;
        EXPECT_EQ(local->m_aChoiceIds[2], 0u) << label << ": no livery";
        if (c.choice) EXPECT_EQ(choice.asked, ZUN::CObjectId("QEL")) << label << ": asked with the match's category";
    }
}

// The host's fresh record of a joiner races the category's first driver until the joiner
// tells his own; the joiner learns the host's driver from the welcome block and his own
// record goes out with his driver.
TEST_F(SessionPlayerCars, EveryMachineKnowsEachPlayersDriverFromTheLobbyOn)
{
    Machine host(kHost, {{kHost, false}, {kClient, false}});
    ChoiceOnCreation hostChoice(host.manager, "PILOT_VIRTA");
    CXR_OnlineSession& hostSession = host.ReachLobby();
    host.manager.OnPlayerJoined(host.Player(kClient));
    const PlayerData* joinerThere = hostSession.FindPlayer(kClient);
    ASSERT_NE(joinerThere, nullptr);
    EXPECT_EQ(joinerThere->m_aChoiceIds[0], Driver("PILOT_AUBERT")) << "the host's choice is his own";
    EXPECT_EQ(joinerThere->m_aChoiceIds[1], Car("CAR_ARDENA_A1"));

    Machine client(kClient, {{kHost, false}, {kClient, false}});
    ChoiceOnCreation clientChoice(client.manager, "PILOT_MORGAN");
    Welcome(host, client, kClient);
    CXR_OnlineSession& session = client.ReachLobby();
    const PlayerData* hostHere = session.FindPlayer(kHost);
    ASSERT_NE(hostHere, nullptr);
    EXPECT_EQ(hostHere->m_aChoiceIds[0], Driver("PILOT_VIRTA"));
    EXPECT_EQ(hostHere->m_aChoiceIds[1], Car("CAR_BOREAL_B4"));

    // A cursor from 0 carries everything the client has sent since he was made. His own record is
    // among it and takes the place of the default the host had given him.
    size_t cursor = 0;
    Deliver(client, kClient, host, kHost, cursor);
    const PlayerData* joinerNow = hostSession.FindPlayer(kClient);
    ASSERT_NE(joinerNow, nullptr);
    EXPECT_EQ(joinerNow->m_aChoiceIds[0], Driver("PILOT_MORGAN")) << "the joiner's own record replaced the host's";
    EXPECT_EQ(joinerNow->m_aChoiceIds[1], Car("CAR_BOREAL_B4"));
}

// The sample's database with a field of its own for SQEL: a copy under the test's folder
// where SQEL no longer borrows QEL's roster but has the official roster ROSTER_SQEL.
class SessionCarsOfTwoCategories : public SessionPlayerCars {
protected:
    void SetUp() override
    {
        // This calls the set-up of GameSession directly, past that of SessionPlayerCars, which
        // would load the sample's database as it is. The altered copy is loaded here in its place,
        // and the inherited TearDown destroys it in the same way.
        GameSession::SetUp();
        namespace fs = std::filesystem;
        // The database's own folder and the files it reads from the data folder.
        const fs::path root = QelTest::TempFolder() + "two-categories/";
        const fs::path sample = std::string(QEL_SAMPLE_FILES) + "/Data";
        const fs::path folder = root / "Data" / "DB";
        std::error_code error;
        // What an earlier run left has to go first, because the copy below does not overwrite
        // files that exist and would fail on them. With an error code given, remove_all reports a
        // failure there and does not throw.
        fs::remove_all(root, error);
        fs::create_directories(folder);
        fs::copy(sample / "DB", folder, fs::copy_options::recursive);
        // Copied only where the sample has them, so a sample without one of these files does not
        // stop the set-up here.
        for (const char* file : {"OLConfig.xml", "OnlineRanks.xml", "OnlineToPlatform.xml", "Onlinespa.xml"})
            if (fs::exists(sample / file)) fs::copy_file(sample / file, root / "Data" / file);
        Rewrite(folder / "DB_Categories.xml", "<IsDerived>true</IsDerived><DerivedFrom>QEL</DerivedFrom>", "");
        Rewrite(folder / "DB_OfficialRosters.xml", "</OfficialRosters>",
                "<Roster key=\"ROSTER_SQEL\" category=\"SQEL\"/></OfficialRosters>");
        ZUN::SetInstallRoot("/");
        DB::Database* db = DB::LoadGameDatabase((folder.string().substr(1) + "/").c_str(), root.string().substr(1).c_str());
        ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
        ASSERT_NE(db, nullptr);
        for (const DB::LoadFailure& f : db->GetLoadFailures()) ADD_FAILURE() << f.file << ": " << f.reason;
        const DB::Roster* own = DB::GetOfficialRoster(ZUN::CObjectId("SQEL"));
        ASSERT_NE(own, nullptr);
        // This checks the edits themselves: if SQEL still got the roster of QEL, the cases built
        // on this fixture would compare one category with itself.
        ASSERT_TRUE(own->GetId().IsEqual(ZUN::CObjectId("ROSTER_SQEL")));
    }
    static void Rewrite(const std::filesystem::path& file, const std::string& from, const std::string& to)
    {
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = text.find(from);
        // Only the first place found is replaced. A sample that no longer holds the text is
        // reported here with the file and the text looked for, before replace could throw on a
        // position past the end.
        ASSERT_NE(at, std::string::npos) << file << " holds " << from;
        text.replace(at, from.size(), to);
        // The whole text is in memory by now, so opening the same file for writing, which empties
        // it, loses nothing.
        std::ofstream(file) << text;
    }
    // The host sets the match's category, as the match options do.
    static void SetCategory(CXR_OnlineSession& host, const char* category, bool notify)
    {
        const uint32_t fold = ZUN::CObjectId(category).Hash32();
        const ZUN::GVariant& held = host.GetMatchData().GetVariant("category");
        ZUN::GVariant value = ZUN::GVariant::FromInt(int32_t(fold));
        // The attribute may be held as a signed or an unsigned number, and the new value takes the
        // type already there. The 32 bits of the fold are the same either way.
        if (held.GetType() == ZUN::GVariant::FromUInt(0).GetType()) value = ZUN::GVariant::FromUInt(fold);
        ASSERT_TRUE(host.SetMatchAttribute("category", value, notify)) << category;
    }
};

// A joiner's record is born before the welcome block tells the match's category: a car that
// was only a default becomes the default of the category the host's description brings (in
// the welcome block or when the host changes it in the lobby), and the changed record goes
// out; a car the player sent, and the records the host's welcome block carries, stay.
TEST_F(SessionCarsOfTwoCategories, ADefaultCarFollowsTheMatchsCategoryAndASentCarStays)
{
    // PILOT_VIRTA has CAR_BOREAL_B4 in QEL and CAR_ARDENA_S2 in SQEL, so the joiner's car shows
    // which category was applied while his driver stays. The host has chosen nobody, so a change
    // of category changes his driver as well, from PILOT_AUBERT to PILOT_LAINE.
    const struct {
        const char* label;
        const char* welcomeCategory;
        const char* sentDriver; // the car the joiner sends in the lobby (none: he keeps the default)
        const char* laterCategory; // the host's change in the lobby (none: no change)
        const char* driver;
        const char* car;
        const char* hostDriver;
        const char* hostCar;
    } cases[] = {
        {"same category", "QEL", nullptr, nullptr, "PILOT_VIRTA", "CAR_BOREAL_B4", "PILOT_AUBERT", "CAR_ARDENA_A1"},
        {"welcome of another category", "SQEL", nullptr, nullptr, "PILOT_VIRTA", "CAR_ARDENA_S2", "PILOT_LAINE",
         "CAR_ARDENA_S2"},
        {"another category in the lobby", "QEL", nullptr, "SQEL", "PILOT_VIRTA", "CAR_ARDENA_S2", "PILOT_LAINE",
         "CAR_ARDENA_S2"},
        {"another category after a sent car", "QEL", "PILOT_MORGAN", "SQEL", "PILOT_MORGAN", "CAR_BOREAL_B4",
         "PILOT_LAINE", "CAR_ARDENA_S2"},
    };
    for (const auto& c : cases) {
        Machine host(kHost, {{kHost, false}, {kClient, false}});
        CXR_OnlineSession& hostSession = host.ReachLobby();
        // Set before the join and before the welcome block is written, so the block carries this
        // category to the joiner.
        SetCategory(hostSession, c.welcomeCategory, true);
        host.manager.OnPlayerJoined(host.Player(kClient));

        Machine client(kClient, {{kHost, false}, {kClient, false}});
        ChoiceOnCreation choice(client.manager, "PILOT_VIRTA");
        Welcome(host, client, kClient);
        CXR_OnlineSession& session = client.ReachLobby();
        size_t toHost = 0;
        // The host's messages so far are skipped, since the welcome block has already brought the
        // joiner up to date. The joiner's are read from the first one, because his record has gone
        // out on the way into the lobby.
        size_t toClient = host.mm.sent.size();
        Deliver(client, kClient, host, kHost, toHost);
        if (c.sentDriver) {
            // A changed copy of the record goes through UpdateLocalPlayerData. That makes the car
            // one the player has sent and no longer a default, and a change of category must then
            // leave it alone.
            PlayerData own = *session.GetLocalPlayerRecord();
            own.m_aChoiceIds[0] = Driver(c.sentDriver);
            own.m_aChoiceIds[1] = Car(c.car);
            ASSERT_TRUE(session.UpdateLocalPlayerData(own)) << c.label;
            Deliver(client, kClient, host, kHost, toHost);
        }
        if (c.laterCategory) {
            SetCategory(hostSession, c.laterCategory, true);
            // Both directions are needed, in this order: the new category goes to the client, and
            // the record he changed because of it then goes back to the host.
            Deliver(host, kHost, client, kClient, toClient);
            Deliver(client, kClient, host, kHost, toHost);
        }

        const PlayerData* local = session.GetLocalPlayerRecord();
        ASSERT_NE(local, nullptr) << c.label;
        EXPECT_EQ(local->m_aChoiceIds[0], Driver(c.driver)) << c.label;
        EXPECT_EQ(local->m_aChoiceIds[1], Car(c.car)) << c.label;
        const PlayerData* joinerThere = hostSession.FindPlayer(kClient);
        ASSERT_NE(joinerThere, nullptr) << c.label;
        EXPECT_EQ(joinerThere->m_aChoiceIds[0], local->m_aChoiceIds[0]) << c.label << ": the host knows it";
        EXPECT_EQ(joinerThere->m_aChoiceIds[1], local->m_aChoiceIds[1]) << c.label << ": the host knows it";

        const PlayerData* hostOwn = hostSession.GetLocalPlayerRecord();
        const PlayerData* hostHere = session.FindPlayer(kHost);
        ASSERT_NE(hostOwn, nullptr) << c.label;
        ASSERT_NE(hostHere, nullptr) << c.label;
        EXPECT_EQ(hostOwn->m_aChoiceIds[0], Driver(c.hostDriver)) << c.label;
        EXPECT_EQ(hostOwn->m_aChoiceIds[1], Car(c.hostCar)) << c.label;
        EXPECT_EQ(hostHere->m_aChoiceIds[0], hostOwn->m_aChoiceIds[0]) << c.label << ": the host's record as he sent it";
        EXPECT_EQ(hostHere->m_aChoiceIds[1], hostOwn->m_aChoiceIds[1]) << c.label << ": the host's record as he sent it";
    }
}

} // namespace online_session_test
