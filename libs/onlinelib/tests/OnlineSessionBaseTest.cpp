// The online session: the lobby countdown on the network clock, the player records and their
// status, the host's welcome block, the roster that starts the race, connection levels, and
// the session messages reaching it through the dispatcher.
#include "libs/onlinelib/OnlineSessionBase.h"

#include <gtest/gtest.h>

#include <vector>

#include "libs/network/messages/MessageDispatcher.h"
#include "libs/network/messages/MessageListener.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/network/match/NetMatchMakerBase.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"

using namespace ONLINE;
using SessionTest::ScriptedMatchMaker;

namespace {

// Network clock times are milliseconds, so this is a lobby of 30 seconds. A restarted deadline is
// the clock's current time plus this value.
constexpr uint32_t kDuration = 30000;

// Records the events it hears, with the player id where one is given.
struct EventLog : IObject {
    // A non-zero argument is taken as a pointer to a 64-bit player id and is read during the call,
    // so the sender's variable need not outlive the notification. An event raised without an
    // argument is stored with id 0.
    void OnNotify(IObject*, int32_t event, uintptr_t argument) override
    {
        events.push_back({event, argument ? *reinterpret_cast<const uint64_t*>(argument) : 0});
    }
    // The id has to match as well as the event. Left at its default, it finds only events stored
    // with id 0, so a check for a player event must name the player.
    bool Heard(int32_t event, uint64_t id = 0) const
    {
        for (const auto& e : events)
            if (e.first == event && e.second == id) return true;
        return false;
    }
    // Kept in order of arrival, because one of the link tests compares the whole sequence.
    std::vector<std::pair<int32_t, uint64_t>> events;
};

// A session whose hooks count their calls and which sends a small match description.
struct Session : OnlineSessionBase {
    using OnlineSessionBase::OnlineSessionBase;
    void OnRosterComplete() override { ++rosterCompletions; }
    void WriteMatchData(NET::BitStream& s) const override { s.WriteInt32(matchType); }
    // Returns true whatever the stream held, so the refusal of a shortened welcome block has to
    // come from the session's own checks and not from this hook.
    bool ReadMatchData(NET::BitStream& s) override
    {
        matchType = s.ReadInt32();
        return true;
    }
    int32_t rosterCompletions = 0;
    // The welcome block test gives the host 103 and the joiner 0, so that this default cannot pass
    // for a value that was read.
    int32_t matchType = 101;
};

// One simulated computer in a match: scripted match maker, manager and session, with a log on the
// session and another on the manager. A test moves the clock and the phase by writing to mm
// directly.
struct Machine {
    // The members are built before this body runs, so the session is constructed while the match
    // maker still has its own defaults. The role, phase, clock and local player are set next, and
    // the logs are attached last.
    explicit Machine(bool isHost, uint64_t localId)
    {
        mm.host = isHost;
        mm.state = OnlineSessionBase::kMMLobby;
        mm.netTime = 1000;
        local = mm.AddPlayer(localId, true, isHost);
        session.AddObserver(&log);
        manager.AddObserver(&managerLog);
    }
    // A recipient of 0 marks a message for everybody, and the first byte is the message id. The
    // check for empty bytes comes first because the id is read by index.
    std::vector<std::vector<uint8_t>> SentToAll(uint8_t id) const
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& s : mm.sent)
            if (s.to == 0 && !s.bytes.empty() && s.bytes[0] == id) out.push_back(s.bytes);
        return out;
    }

    // The order of these members matters: the manager takes the match maker's address and the
    // session takes the manager's. Destruction runs the other way, so the session goes before the
    // objects it points to.
    ScriptedMatchMaker mm;
    OnlineManagerBase manager{&mm};
    Session session{&manager};
    EventLog log;
    EventLog managerLog;
    NET::CGS_NetPlayer* local = nullptr;
};

struct SessionFixture : ::testing::Test {
    // The duration is static and shared by all sessions, so it is set again before each test that
    // uses this fixture. The plain TEST cases do not set it.
    void SetUp() override { OnlineSessionBase::SetLobbyDuration(kDuration); }
};

// Gives the wire order of a 32-bit value, lowest byte first. For the deadline 37000, which is
// 0x9088, the bytes are 0x88, 0x90, 0, 0.
std::vector<uint8_t> Le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

} // namespace

using LobbyTimer = SessionFixture;

// Entering the lobby alone leaves the full time standing. A countdown running since the entry at
// 1000 would have only 26000 left at 5000, but 30000 is expected.
TEST_F(LobbyTimer, OnePlayerHasNoCountdownTheSecondsArrivalRestartsItOnTheHost)
{
    Machine host(true, 0x10);
    ASSERT_TRUE(host.session.EnterLobby());
    EXPECT_TRUE(host.managerLog.Heard(1));
    host.mm.netTime = 5000;
    host.session.Update(0.016f);
    EXPECT_FALSE(host.session.IsLobbyTimerShown()) << "one player: not shown";
    EXPECT_EQ(host.session.GetLobbyTimeLeft(), kDuration) << "one player: not running";

    // Drops what was sent on entering the lobby, so the comparison at the end covers only the
    // messages caused by the second player's arrival.
    host.mm.sent.clear();
    host.mm.netTime = 7000;
    // Adding a player to the match maker does not tell the session. The tests make that call
    // themselves, and here it is what restarts the countdown, at 7000 + 30000 = 37000.
    NET::CGS_NetPlayer* second = host.mm.AddPlayer(0x20);
    host.session.OnNetPlayerJoined(second);
    EXPECT_EQ(host.session.GetLobbyDeadline(), 7000 + kDuration);
    EXPECT_TRUE(host.session.IsLobbyTimerShown());
    EXPECT_TRUE(host.log.Heard(OnlineSessionBase::kEventPlayerJoined, 0x20));
    EXPECT_EQ(host.session.GetPlayerStatus(0x20), OnlineSessionBase::kStatusNotReady);
    // The new deadline goes to every player: id, three zero bytes, the deadline.
    std::vector<uint8_t> expected = {64, 0, 0, 0};
    const std::vector<uint8_t> deadline = Le32(7000 + kDuration);
    expected.insert(expected.end(), deadline.begin(), deadline.end());
    // Comparing the whole list also proves that the deadline was broadcast exactly once.
    EXPECT_EQ(host.SentToAll(64), std::vector<std::vector<uint8_t>>{expected});
}

// The shown second is the time left divided by 1000 and rounded down. The changed flag follows
// that number, so a display needs to be redrawn only when the flag is set.
TEST_F(LobbyTimer, TheShownSecondChangesOnlyWithTheWholeSecondsLeftAndAPassedDeadlineShowsZero)
{
    Machine client(false, 0x20);
    client.mm.AddPlayer(0x10, false, true);
    // This client never calls EnterLobby, so the timer is switched on by hand.
    client.session.SetLobbyTimerEnabled(true);
    const MsgLobbyTimer timer{10000};
    client.session.OnLobbyTimerMessage(&timer);
    EXPECT_EQ(client.session.GetLobbyDeadline(), 10000u);
    // With the deadline at 10000, 1999 and 1000 left both show 1, and 999 drops to 0. At 12000 a
    // plain unsigned subtraction would give 4294965296 instead of 0.
    const struct {
        uint32_t now;
        uint32_t left;
        bool changed;
    } steps[] = {
        {8001, 1999, true}, // from 0 left to 1 shown second
        {9000, 1000, false},
        {9001, 999, true},
        {9500, 500, false},
        {12000, 0, false}, // passed: 0, no wrap
    };
    for (const auto& s : steps) {
        // Update sets the flag but the test clears it, so each row sees only the change made by
        // its own Update.
        client.session.ClearLobbyTimerChanged();
        client.mm.netTime = s.now;
        client.session.Update(0.016f);
        EXPECT_EQ(client.session.GetLobbyTimeLeft(), s.left) << s.now;
        EXPECT_EQ(client.session.IsLobbyTimerChanged(), s.changed) << s.now;
    }
    // From a shown second straight past the deadline.
    const MsgLobbyTimer later{15000};
    client.session.OnLobbyTimerMessage(&later);
    client.mm.netTime = 13500;
    client.session.Update(0.016f);
    EXPECT_EQ(client.session.GetLobbyTimeLeft(), 1500u);
    client.session.ClearLobbyTimerChanged();
    // The clock jumps from 1500 left, shown as 1, to far beyond the deadline in a single update.
    // The time left must stop at 0 and the step from 1 to 0 must still be flagged.
    client.mm.netTime = 0x7FFFFFF0;
    client.session.Update(0.016f);
    EXPECT_EQ(client.session.GetLobbyTimeLeft(), 0u);
    EXPECT_TRUE(client.session.IsLobbyTimerChanged());
}

TEST_F(LobbyTimer, TheHostsDeadlineArrivesThroughTheDispatcherOnlyInAMatchPhase)
{
    Machine client(false, 0x20);
    NET::CGS_NetPlayer* host = client.mm.AddPlayer(0x10, false, true);
    // Id 64, three filler bytes and the deadline, lowest byte first: 0x2710 is 10000. The filler
    // is deliberately not zero here, which shows that the receiver ignores it.
    const std::vector<uint8_t> message = {64, 0xAA, 0xBB, 0xCC, 0x10, 0x27, 0, 0};
    // In phase 0 the message is well formed and comes from the host, yet it must leave the
    // deadline at 0. The same bytes are accepted once the phase is the lobby.
    client.mm.state = 0;
    NET::MessageDispatcher::Instance().Dispatch(message.data(), uint32_t(message.size()), host);
    EXPECT_EQ(client.session.GetLobbyDeadline(), 0u) << "not in a match";
    client.mm.state = OnlineSessionBase::kMMLobby;
    NET::MessageDispatcher::Instance().Dispatch(message.data(), uint32_t(message.size()), host);
    EXPECT_EQ(client.session.GetLobbyDeadline(), 10000u);
    // A message cut short is dropped and counted.
    const uint32_t before = NET::MessageDispatcher::Instance().GetRefusedCount();
    // Seven of the eight bytes leave the deadline one byte short.
    NET::MessageDispatcher::Instance().Dispatch(message.data(), 7, host);
    EXPECT_EQ(NET::MessageDispatcher::Instance().GetRefusedCount(), before + 1);
}

using PlayerRecords = SessionFixture;

TEST_F(PlayerRecords, StatusChangesAreSentPinnedAndReceivedForKnownPlayersOnly)
{
    // The eight bytes of this id all differ, so the comparison below would reveal a swapped or
    // truncated id on the wire.
    Machine m(false, 0x0102030405060708ull);
    NET::CGS_NetPlayer* other = m.mm.AddPlayer(0x20, false, true);
    m.session.OnNetPlayerJoined(m.local);
    m.session.OnNetPlayerJoined(other);
    m.session.SetReady(true);
    // The status message has 16 bytes: id 65, three zeros, the status in four bytes and the player
    // id in eight, both numbers lowest byte first.
    EXPECT_EQ(m.SentToAll(65), (std::vector<std::vector<uint8_t>>{
                                   {65, 0, 0, 0, 2, 0, 0, 0, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}}));
    EXPECT_TRUE(m.log.Heard(OnlineSessionBase::kEventPlayerChanged, 0x0102030405060708ull));

    // Here the player reports his own status 6. It updates his record and raises the closing
    // event, which carries his id.
    const std::vector<uint8_t> closing = {65, 0, 0, 0, 6, 0, 0, 0, 0x20, 0, 0, 0, 0, 0, 0, 0};
    NET::MessageDispatcher::Instance().Dispatch(closing.data(), uint32_t(closing.size()), other);
    EXPECT_EQ(m.session.GetPlayerStatus(0x20), OnlineSessionBase::kStatusClosing);
    EXPECT_TRUE(m.log.Heard(OnlineSessionBase::kEventPlayerClosing, 0x20));
    // The sender is known but the id inside the message is not. A status message changes an
    // existing record and never creates one.
    const std::vector<uint8_t> stranger = {65, 0, 0, 0, 2, 0, 0, 0, 0x99, 0, 0, 0, 0, 0, 0, 0};
    NET::MessageDispatcher::Instance().Dispatch(stranger.data(), uint32_t(stranger.size()), other);
    EXPECT_FALSE(m.session.HasPlayer(0x99));
}

TEST_F(PlayerRecords, TheHostsMatchEndMarksItsRaceOverAndEndsTheMatchOnlyWhileInGame)
{
    struct Case {
        int32_t state;
        bool ends;
    } cases[] = {{NET::kStateStarting, false}, {NET::kStateInGame, true}, {NET::kStateEnding, false}};
    // Each state gets a fresh machine, so neither the count of ended matches nor the status
    // carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Machine m(true, 0x0102030405060708ull);
        m.session.OnNetPlayerJoined(m.local);
        m.session.SetReady(true);
        // SetReady has already broadcast a status message, and without this clear it would be
        // counted with the one from the match end.
        m.mm.sent.clear();
        m.mm.state = c.state;
        const ONLINE::OnlineErrorPair answer = m.session.ReportMatchEnd();
        // The answer is the same in all three states, so a caller cannot learn from it whether the
        // match was really ended.
        EXPECT_FALSE(answer.IsSet()) << "always (37, 0)";
        EXPECT_EQ(answer.m_iSubcode, 0);
        EXPECT_EQ(m.mm.ends, c.ends ? 1 : 0);
        EXPECT_EQ(m.session.GetPlayerStatus(0x0102030405060708ull),
                  c.ends ? OnlineSessionBase::kStatusRaceOver : OnlineSessionBase::kStatusReady);
        EXPECT_EQ(m.SentToAll(65).size(), c.ends ? 1u : 0u) << "the new status is told to all";
    }
}

TEST_F(PlayerRecords, ARecordIsKeptOnlyForAKnownNetPlayerAndTakesItsName)
{
    Machine m(false, 0x20);
    NET::CGS_NetPlayer* host = m.mm.AddPlayer(0x10, false, true);
    // Builds a record message, id 66 followed by the record in its wire form. Writing leaves the
    // cursor at the end, so it goes back to 0 before the stream is dispatched.
    auto send = [&](uint64_t id, int32_t status) {
        NET::BitStream s(64);
        s.WriteByte(66);
        PlayerData r;
        r.m_uiPlayerId = id;
        r.m_iStatus = status;
        r.m_aChoiceIds[1] = 0xABCD;
        r.Write(s);
        s.SetCursor(0);
        NET::MessageDispatcher::Instance().Dispatch(s, host);
    };
    send(0x10, 2);
    ASSERT_TRUE(m.session.HasPlayer(0x10));
    // The sent record carries no name. It comes from the match maker's player, whose id 0x10 is 16
    // in decimal.
    EXPECT_EQ(m.session.FindPlayer(0x10)->m_sName, u"player16");
    EXPECT_EQ(m.session.FindPlayer(0x10)->m_aChoiceIds[1], 0xABCDu);
    EXPECT_FALSE(m.log.Heard(OnlineSessionBase::kEventPlayerChanged, 0x10)) << "a new record";
    send(0x10, 1);
    EXPECT_TRUE(m.log.Heard(OnlineSessionBase::kEventPlayerChanged, 0x10)) << "an update";
    send(0x77, 1);
    EXPECT_FALSE(m.session.HasPlayer(0x77)) << "no such net player";
    m.mm.state = 0;
    send(0x10, 2);
    // The last message asked for status 2, but the 1 from the accepted update is still there.
    EXPECT_EQ(m.session.GetPlayerStatus(0x10), 1) << "ignored outside a match";
}

TEST_F(PlayerRecords, ConnectionLevelsFollowTheLatencyThresholds)
{
    Machine m(true, 0x10);
    // Each threshold belongs to the worse level: 59 gives 4 and 60 gives 3, 79 gives 3 and 80
    // gives 2, 169 gives 1 and 170 gives 0.
    const struct {
        int32_t latency;
        int32_t level;
    } cases[] = {{0, 4}, {59, 4}, {60, 3}, {79, 3}, {80, 2}, {110, 1}, {169, 1}, {170, 0}, {5000, 0}};
    uint64_t id = 0x100;
    for (const auto& c : cases) {
        // The id is raised first, so every latency is tested on a new player, starting at 0x101.
        m.mm.AddPlayer(++id, false, false, false, c.latency);
        EXPECT_EQ(m.session.GetConnectionLevel(id), c.level) << c.latency;
    }
    EXPECT_EQ(m.session.GetConnectionLevel(0x10), 0) << "the local player";
    // The assumed 500 is above the 170 threshold, so an unknown player falls to the lowest level.
    EXPECT_EQ(m.session.GetConnectionLevel(0x999), 0) << "unknown: 500 ms";
}

using WelcomeBlock = SessionFixture;

// The host appends the block to the match maker's reply: a record count, the records, the match
// description and the lobby deadline. The joiner must get the same state back from it.
TEST_F(WelcomeBlock, TheHostsWelcomeBlockIsPinnedAndReadsBackOnTheJoiner)
{
    Machine host(true, 0x10);
    NET::CGS_NetPlayer* a = host.mm.AddPlayer(0x20);
    NET::CGS_NetPlayer* joiner = host.mm.AddPlayer(0x30);
    host.session.OnNetPlayerJoined(host.local);
    host.session.OnNetPlayerJoined(a);
    host.session.OnNetPlayerJoined(joiner);
    // The status is written straight into the record, so no message is sent. It makes the two
    // records in the block differ.
    host.session.FindPlayer(0x20)->m_iStatus = 2;
    host.session.matchType = 103;
    // The argument is the deadline itself, not a duration. Its four different bytes make their
    // order visible in the block.
    host.session.StartLobbyTimer(0x01020304);

    NET::BitStream reply(512);
    reply.WriteByte(0xEE); // the match maker's reply id
    host.session.WriteJoinInfo(joiner, reply);
    // The count is 2 although the host has three records, because the joiner is not sent his own.
    std::vector<uint8_t> expected = {0xEE, 2};
    // Each record takes 45 bytes: id 66, four of status, eight of player id and 32 for the
    // remaining fields, which are still zero. Player 0x20 has status 2, and the host's own is 1,
    // not ready.
    for (uint64_t id : {0x10u, 0x20u}) {
        expected.push_back(66);
        const std::vector<uint8_t> status = Le32(id == 0x20 ? 2 : 1);
        expected.insert(expected.end(), status.begin(), status.end());
        for (int i = 0; i < 8; ++i) expected.push_back(uint8_t(id >> (8 * i)));
        expected.insert(expected.end(), 32, 0);
    }
    expected.push_back(68);
    for (uint8_t b : Le32(103)) expected.push_back(b);
    // The deadline travels in the same eight-byte form as the timer broadcast, with its message id
    // in front.
    for (uint8_t b : {64, 0, 0, 0, 4, 3, 2, 1}) expected.push_back(b);
    EXPECT_EQ(ScriptedMatchMaker::Bytes(reply), expected);

    Machine client(false, 0x30);
    client.mm.state = OnlineSessionBase::kMMJoining;
    // Both players must already be in the joiner's match maker, since the names in the new records
    // are taken from there.
    client.mm.AddPlayer(0x10, false, true);
    client.mm.AddPlayer(0x20);
    client.session.matchType = 0;
    // Reading starts at the very first byte, so ReadJoinInfo has to get past the match maker's
    // reply id by itself.
    reply.SetCursor(0);
    ASSERT_TRUE(client.session.ReadJoinInfo(reply));
    EXPECT_EQ(client.session.GetPlayerStatus(0x20), 2);
    EXPECT_EQ(client.session.FindPlayer(0x10)->m_sName, u"player16");
    EXPECT_EQ(client.session.matchType, 103);
    EXPECT_EQ(client.session.GetLobbyDeadline(), 0x01020304u);
    EXPECT_TRUE(client.log.Heard(OnlineSessionBase::kEventMatchDataChanged));

    // Every cut of the block is refused without harm.
    for (uint32_t cut = 0; cut < reply.GetByteLength(); ++cut) {
        // A new machine for each length, so that nothing kept from an earlier attempt can
        // influence the answer.
        Machine again(false, 0x30);
        again.mm.state = OnlineSessionBase::kMMJoining;
        again.mm.AddPlayer(0x10, false, true);
        NET::BitStream part = NET::BitStream::BitStreamOnBuffer(reply.GetData(), cut);
        EXPECT_FALSE(again.session.ReadJoinInfo(part)) << cut;
    }
}

// A client has to read the host's welcome before it may enter the lobby. Without it EnterLobby
// fails with no message sent and no event raised on the manager, while a host can enter at once.
TEST_F(WelcomeBlock, AClientWithoutAWelcomeDoesNotEnterTheLobby)
{
    Machine client(false, 0x30);
    client.mm.state = OnlineSessionBase::kMMJoining;
    EXPECT_FALSE(client.session.EnterLobby());
    EXPECT_TRUE(client.mm.sent.empty());
    EXPECT_TRUE(client.managerLog.events.empty());
}

using Roster = SessionFixture;

// StartMatch fixes who is racing. The roster is complete when the entries of those racers are in,
// and the host then sends the final roster to everybody.
TEST_F(Roster, AJoinerDuringTheRaceIsASpectatorAndTheRaceStartsWhenEveryRacerIsIn)
{
    Machine host(true, 0x10);
    NET::CGS_NetPlayer* a = host.mm.AddPlayer(0x20);
    host.session.OnNetPlayerJoined(host.local);
    host.session.OnNetPlayerJoined(a);
    host.session.StartMatch();
    EXPECT_EQ(host.mm.starts, 1);
    EXPECT_EQ(host.session.GetRacePlayerCount(), 2u);
    // The test plays the match maker's part: it sets the new phase and then reports the change,
    // with the new state first and the old one second.
    host.mm.state = OnlineSessionBase::kMMStarting;
    host.session.OnMatchMakerStateChanged(OnlineSessionBase::kMMStarting, OnlineSessionBase::kMMLobby);
    EXPECT_TRUE(host.session.IsMatchInProgress());

    NET::CGS_NetPlayer* late = host.mm.AddPlayer(0x30, false, false, true);
    host.session.OnNetPlayerJoined(late);
    EXPECT_EQ(host.session.GetPlayerStatus(0x30), OnlineSessionBase::kStatusSpectator);

    // Clears earlier traffic, so the counts at the end cover only what completing the roster
    // sends.
    host.mm.sent.clear();
    NET::BitStream entry(64);
    // Id 67 is a racer's entry. It carries a full record in the same form as id 66, but it also
    // ticks the racer off the roster.
    entry.WriteByte(67);
    PlayerData r;
    r.m_uiPlayerId = 0x20;
    r.m_iStatus = 5;
    r.Write(entry);
    entry.SetCursor(0);
    // This single entry completes the roster, so the host's own entry needs no message.
    NET::MessageDispatcher::Instance().Dispatch(entry, a);
    EXPECT_EQ(host.session.rosterCompletions, 1) << "the spectator is not awaited";
    EXPECT_EQ(host.manager.GetState(), 6);
    EXPECT_TRUE(host.log.Heard(OnlineSessionBase::kEventRosterComplete));
    EXPECT_TRUE(host.session.GetRosterSet().empty());
    // Both racers' entries, the description and the race's player count go to everybody.
    EXPECT_EQ(host.SentToAll(67).size(), 2u);
    EXPECT_EQ(host.SentToAll(68).size(), 1u);
    // The count is 2 and not 3: the late spectator is not part of it.
    EXPECT_EQ(host.SentToAll(70), (std::vector<std::vector<uint8_t>>{{70, 0, 0, 0, 2, 0, 0, 0}}));
}

// The race must not wait forever for a player who has gone, so a leave has to check the roster for
// completeness just as an arriving entry does.
TEST_F(Roster, AnAwaitedRacerLeavingCompletesTheRoster)
{
    Machine host(true, 0x10);
    NET::CGS_NetPlayer* a = host.mm.AddPlayer(0x20);
    NET::CGS_NetPlayer* b = host.mm.AddPlayer(0x30);
    for (auto* p : {host.local, a, b}) host.session.OnNetPlayerJoined(p);
    host.session.StartMatch();
    host.mm.state = OnlineSessionBase::kMMStarting;
    NET::BitStream entry(64);
    entry.WriteByte(67);
    PlayerData r;
    r.m_uiPlayerId = 0x20;
    r.Write(entry);
    entry.SetCursor(0);
    NET::MessageDispatcher::Instance().Dispatch(entry, a);
    EXPECT_EQ(host.session.rosterCompletions, 0) << "0x30 is awaited";
    // The match maker drops the player before the session is told, so the list is already up to
    // date when the session looks at it.
    host.mm.RemovePlayer(0x30);
    host.session.OnNetPlayerLeft(b);
    EXPECT_EQ(host.session.rosterCompletions, 1);
    EXPECT_TRUE(host.log.Heard(OnlineSessionBase::kEventPlayerLeft, 0x30));
    EXPECT_EQ(host.manager.GetErrorCount(), 0u) << "two racers remain";
    // The next leave leaves one racer: reported once.
    host.mm.state = OnlineSessionBase::kMMInRace;
    host.mm.RemovePlayer(0x20);
    host.session.OnNetPlayerLeft(a);
    // The same leave is reported a second time on purpose. The shortage must still be counted as
    // one error.
    host.session.OnNetPlayerLeft(a);
    EXPECT_TRUE(host.managerLog.Heard(OnlineSessionBase::kErrorShortOfPlayers)) << "reported to the manager";
    EXPECT_EQ(host.manager.GetErrorCount(), 1u);
}

// A joiner accepts the race count only when the sender is the host. It then also moves its manager
// to state 6, the state the host reaches when the roster is complete.
TEST_F(Roster, TheRaceCountComesOnlyFromTheHost)
{
    Machine client(false, 0x20);
    NET::CGS_NetPlayer* host = client.mm.AddPlayer(0x10, false, true);
    NET::CGS_NetPlayer* other = client.mm.AddPlayer(0x30);
    const std::vector<uint8_t> init = {70, 0, 0, 0, 3, 0, 0, 0};
    NET::MessageDispatcher::Instance().Dispatch(init.data(), uint32_t(init.size()), other);
    EXPECT_EQ(client.session.GetRacePlayerCount(), 0u);
    NET::MessageDispatcher::Instance().Dispatch(init.data(), uint32_t(init.size()), host);
    EXPECT_EQ(client.session.GetRacePlayerCount(), 3u);
    EXPECT_EQ(client.manager.GetState(), 6);
}

// The session registers ids 64 to 71 when it is built and gives them up when it is destroyed. The
// inner block ends its life before the second check.
TEST(OnlineSession, ItsMessageIdsAreItsOwnWhileItLives)
{
    ScriptedMatchMaker mm;
    OnlineManagerBase manager(&mm);
    {
        OnlineSessionBase session(&manager);
        for (uint8_t id = 64; id <= 71; ++id)
            EXPECT_EQ(NET::MessageDispatcher::Instance().GetListener(id), &session) << int(id);
    }
    for (uint8_t id = 64; id <= 71; ++id) EXPECT_FALSE(NET::MessageDispatcher::Instance().IsRegistered(id));
}

// The race's link: a session without a match maker, given its players directly.

namespace {

struct Hearer : NET::MessageListener {
    // Id 130 is outside the session's own range of 64 to 71, so it stands for a race message that
    // the session merely passes on to another listener.
    explicit Hearer(NET::MessageDispatcher& d) : NET::MessageListener(d) { Listen(130, &Hearer::Heard); }
    void Heard(uint64_t sender) { senders.push_back(sender); }
    std::vector<uint64_t> senders;
};

// The file's event log (a same-named one of another test file shares the unity build).
using LinkLog = EventLog;

} // namespace

TEST(OnlineSessionLink, OnlyOtherPlayersOfTheMatchAreHeardAndNothingGoesToAStranger)
{
    // Declared first because the listener and the session both register with it and must be
    // destroyed before it.
    NET::MessageDispatcher dispatcher;
    Hearer hearer(dispatcher);
    OnlineSessionBase session(nullptr, dispatcher);
    session.SetTransport(nullptr, 1);
    EXPECT_EQ(dispatcher.GetListener(kMsgLobbyTimer), &session) << "the session files with the dispatcher given";
    EXPECT_FALSE(NET::MessageDispatcher::Instance().IsRegistered(kMsgLobbyTimer));
    session.AddPlayer(1);
    session.AddPlayer(2);
    // Adding the same player twice is harmless, and the count stays at 2.
    session.AddPlayer(2);
    EXPECT_EQ(session.GetPlayers().Count(), 2u);
    NET::BitStream m;
    m.WriteByte(130);
    // Only the message from player 2 gets through. Player 3 is not in the match and 1 is this
    // machine itself, so those two are dropped and counted.
    session.OnDataReceived(2, 1, &m);
    session.OnDataReceived(3, 1, &m);
    session.OnDataReceived(1, 1, &m);
    EXPECT_EQ(hearer.senders, std::vector<uint64_t>{2});
    EXPECT_EQ(session.GetDroppedCount(), 2u);
    // The three refusals have different causes, and SendToPeer reports each of them as false.
    EXPECT_FALSE(session.SendToPeer(m, 3, 1)) << "not a player";
    EXPECT_FALSE(session.SendToPeer(m, 1, 1)) << "the local player";
    EXPECT_FALSE(session.SendToPeer(m, 2, 1)) << "no transport";
}

TEST(OnlineSessionLink, APlayerWhoGoesIsAnnouncedWithHisIdAndTheHostIsTheOneGiven)
{
    NET::MessageDispatcher dispatcher;
    OnlineSessionBase session(nullptr, dispatcher);
    session.SetTransport(nullptr, 1);
    LinkLog log;
    session.AddObserver(&log);
    session.AddPlayer(1);
    session.AddPlayer(7);
    EXPECT_FALSE(session.IsHost()) << "no host given";
    // With a host id given, IsHost compares it with the local id 1 from SetTransport: 7 is
    // somebody else, 1 is this machine.
    session.SetHostId(7);
    EXPECT_FALSE(session.IsHost());
    EXPECT_EQ(session.GetHostPlayerId(), 7u);
    session.SetHostId(1);
    EXPECT_TRUE(session.IsHost());
    EXPECT_TRUE(session.RemovePlayer(7));
    EXPECT_FALSE(session.RemovePlayer(7));
    EXPECT_FALSE(session.HasPlayer(7));
    EXPECT_EQ(session.FindSender(7), nullptr);
    session.NotifyLocalLoaded();
    session.OnMatchMakerStateChanged(OnlineSessionBase::kMMEnded, OnlineSessionBase::kMMInRace);
    const std::vector<std::pair<int32_t, uint64_t>> heard = {
        {OnlineSessionBase::kEventPlayerLeft, 7}, {OnlineSessionBase::kEventLocalLoaded, 0},
        {OnlineSessionBase::kEventMatchEnded, 0}};
    // The second removal of player 7 adds no event, and neither do the two AddPlayer calls,
    // although the log was already attached.
    EXPECT_EQ(log.events, heard);
    // The log is declared after the session and so is destroyed before it. It is detached first,
    // so the session is not left holding its address.
    session.RemoveObserver(&log);
}

// With no transport set, the match maker provides the players, the host and the delivery.
// AddPlayer is never called on the session here.
TEST(OnlineSessionLink, RaceMessagesGoThroughTheMatchMakerToOtherPlayersWhenThereIsNoTransport)
{
    ScriptedMatchMaker mm;
    OnlineManagerBase manager(&mm);
    NET::MessageDispatcher dispatcher;
    OnlineSessionBase session(&manager, dispatcher);
    mm.AddPlayer(0x10, true, true);
    NET::CGS_NetPlayer* other = mm.AddPlayer(0x20);
    EXPECT_EQ(session.GetHostPlayerId(), 0x10u);
    EXPECT_EQ(session.FindSender(0x20), other);
    NET::BitStream m;
    m.WriteByte(130);
    EXPECT_TRUE(session.SendToAll(m, 1));
    EXPECT_FALSE(session.SendToPeer(m, 0x30, 1));
    // SendToAll addresses the other player by id instead of using recipient 0, and skips the local
    // player. The refused send to 0x30 left nothing behind.
    ASSERT_EQ(mm.sent.size(), 1u);
    EXPECT_EQ(mm.sent[0].to, 0x20u);
    EXPECT_EQ(mm.sent[0].bytes, std::vector<uint8_t>{130});
}

namespace {

// A task that answers a given state and counts what it is told; its deletion is counted.
struct CountingTask : OnlineTask {
    // The key is the task's identity in the session: adding a task under a key already in use
    // replaces the old one.
    CountingTask(int32_t key, int* deleted) : OnlineTask(key), m_pDeleted(deleted) {}
    // The counter belongs to the test and must outlive the task, which is why the test declares it
    // before the machine.
    ~CountingTask() override { ++*m_pDeleted; }
    int32_t Update() override
    {
        ++updates;
        return answer;
    }
    void OnPlayerLeft(NET::CGS_NetPlayer*) override { ++leaves; }
    int* m_pDeleted;
    int32_t answer = kRunning;
    int updates = 0;
    int leaves = 0;
};

} // namespace

// The session owns the tasks it is given and deletes them when they are replaced, finish or are
// removed. A pointer kept by the test is dead from then on.
TEST_F(SessionFixture, TasksAreReplacedDeletedWhenTheyEndAndToldOfLeaves)
{
    int deleted = 0;
    Machine host(true, 0x10);
    NET::CGS_NetPlayer* a = host.mm.AddPlayer(0x20);
    auto* first = new CountingTask(2, &deleted);
    host.session.AddTask(first);
    // A replacement that did not compare the pointers would delete the very task it is about to
    // keep.
    host.session.AddTask(first);
    EXPECT_EQ(deleted, 0) << "the same task again";
    EXPECT_EQ(first->GetSession(), &host.session);
    auto* second = new CountingTask(2, &deleted);
    host.session.AddTask(second);
    EXPECT_EQ(deleted, 1) << "the replaced task is deleted";
    EXPECT_EQ(host.session.FindTask(2), second);

    auto* other = new CountingTask(11, &deleted);
    host.session.AddTask(other);
    host.session.Update(0.016f);
    EXPECT_EQ(second->updates, 1);
    host.mm.RemovePlayer(0x20);
    host.session.OnNetPlayerLeft(a);
    EXPECT_EQ(other->leaves, 1);
    // The next Update asks the task, gets this answer and deletes it, so second must not be used
    // after that call.
    second->answer = OnlineTask::kFinished;
    host.session.Update(0.016f);
    EXPECT_EQ(host.session.FindTask(2), nullptr);
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(host.session.RemoveTask(11));
    EXPECT_FALSE(host.session.RemoveTask(11));
    EXPECT_EQ(deleted, 3);
}

// A query about the local state needs both things: a record with the right status and the local
// player in the current list. The record alone is not enough.
TEST_F(PlayerRecords, TheLocalStateQueriesNeedTheLocalPlayerListedAndAnUnknownPlayerIsNotReady)
{
    Machine m(false, 0x20);
    NET::CGS_NetPlayer* host = m.mm.AddPlayer(0x10, false, true);
    m.session.OnNetPlayerJoined(m.local);
    m.session.OnNetPlayerJoined(host);
    EXPECT_EQ(m.session.GetEntryState(0x99), OnlineSessionBase::kStatusNotReady) << "no record";
    ASSERT_TRUE(m.session.IsLocalPlayerListed());

    struct Case {
        int32_t status;
        bool spectator, ready;
    };
    for (const Case c : {Case{OnlineSessionBase::kStatusSpectator, true, false},
                         Case{OnlineSessionBase::kStatusReady, false, true},
                         Case{OnlineSessionBase::kStatusRacing, false, false}}) {
        m.session.SetLocalStatus(c.status);
        EXPECT_EQ(m.session.GetEntryState(0x20), c.status);
        EXPECT_EQ(m.session.IsEntryState4(), c.spectator) << c.status;
        EXPECT_EQ(m.session.IsEntryState2(), c.ready) << c.status;
    }

    // The local player leaves the match maker's list; his record is still there.
    m.session.SetLocalStatus(OnlineSessionBase::kStatusSpectator);
    // Only the match maker's list loses him. His status can still be read and even changed
    // afterwards, but the two local queries answer false.
    m.mm.RemovePlayer(0x20);
    EXPECT_FALSE(m.session.IsLocalPlayerListed());
    EXPECT_EQ(m.session.GetEntryState(0x20), OnlineSessionBase::kStatusSpectator);
    EXPECT_FALSE(m.session.IsEntryState4());
    m.session.SetLocalStatus(OnlineSessionBase::kStatusReady);
    EXPECT_FALSE(m.session.IsEntryState2());

    // Without a match maker and before the link names this machine's player, a record under
    // the unset local id is nobody's.
    OnlineManagerBase manager(nullptr);
    OnlineSessionBase linked(&manager);
    // The local id is still unset and equal to 0, so this record matches it by number.
    // IsLocalPlayerListed must not accept that match.
    linked.AddPlayer(0);
    linked.SetLocalStatus(OnlineSessionBase::kStatusSpectator);
    ASSERT_EQ(linked.GetEntryState(0), OnlineSessionBase::kStatusSpectator);
    EXPECT_FALSE(linked.IsLocalPlayerListed());
    EXPECT_FALSE(linked.IsEntryState4());
    // Once the link has named the local player, his record under that id counts and the same
    // queries answer true.
    linked.SetTransport(nullptr, 0x33);
    linked.AddPlayer(0x33);
    linked.SetLocalStatus(OnlineSessionBase::kStatusSpectator);
    EXPECT_TRUE(linked.IsLocalPlayerListed());
    EXPECT_TRUE(linked.IsEntryState4());
}

TEST_F(SessionFixture, OnlyTheHostsWordEndsTheRaceBackInTheLobbyAndTheMatchMakerHearsIt)
{
    Machine client(false, 0x20);
    NET::CGS_NetPlayer* host = client.mm.AddPlayer(0x10, false, true);
    NET::CGS_NetPlayer* other = client.mm.AddPlayer(0x30);
    client.mm.state = OnlineSessionBase::kMMEnded;
    // These messages consist of the id alone, so a length of 1 is complete.
    const uint8_t backToLobby[] = {kMsgBackToLobby};
    const uint8_t shortOfPlayers[] = {kMsgNotEnoughPlayers};

    // Another joiner cannot send everyone back or claim the match is short of players.
    NET::MessageDispatcher::Instance().Dispatch(backToLobby, 1, other);
    NET::MessageDispatcher::Instance().Dispatch(shortOfPlayers, 1, other);
    EXPECT_EQ(client.mm.lobbyRestarts, 0);
    EXPECT_FALSE(client.log.Heard(OnlineSessionBase::kEventBackInLobby));
    EXPECT_EQ(client.manager.GetErrorCount(), 0u);

    NET::MessageDispatcher::Instance().Dispatch(backToLobby, 1, host);
    EXPECT_EQ(client.mm.lobbyRestarts, 1) << "the match maker is told the lobby restarts";
    EXPECT_EQ(client.mm.state, OnlineSessionBase::kMMLobby);
    EXPECT_TRUE(client.log.Heard(OnlineSessionBase::kEventBackInLobby));
    NET::MessageDispatcher::Instance().Dispatch(shortOfPlayers, 1, host);
    EXPECT_EQ(client.manager.GetErrorCount(), 1u);
}

// The list of entrants merges the match maker's players with the session's records, without
// duplicates and sorted by id. A spectator is recognised by either source.
TEST_F(Roster, TheRacesEntrantsAreThePlayersByIdWithTheSpectatorsMarked)
{
    // The match maker's players (one of them watching), a record of a player the match maker
    // no longer has, and one whose lobby status is that of a spectator.
    Machine m(false, 0x40);
    m.mm.AddPlayer(0x70, false, true);
    m.mm.AddPlayer(0x10, false, false, true);
    m.mm.AddPlayer(0x30);
    PlayerData gone;
    gone.m_uiPlayerId = 0x20;
    // The record is stored under an explicit key, which must agree with the id inside it.
    m.session.GetPlayers().Set(gone, 0x20);
    PlayerData watcher;
    watcher.m_uiPlayerId = 0x30;
    watcher.m_iStatus = OnlineSessionBase::kStatusSpectator;
    m.session.GetPlayers().Set(watcher, 0x30);
    std::vector<OnlineSessionBase::RaceEntrant> entrants;
    m.session.GetRaceEntrants(entrants);
    struct Expect {
        uint64_t id;
        // Player 0x10 watches by the match maker's flag and 0x30 by his record's status. 0x20
        // exists only as a record, and 0x40 is the local player, who has none.
        bool local, spectator;
    } const expect[] = {{0x10, false, true}, {0x20, false, false}, {0x30, false, true}, {0x40, true, false},
                        {0x70, false, false}};
    ASSERT_EQ(entrants.size(), std::size(expect));
    for (size_t i = 0; i < entrants.size(); ++i) {
        EXPECT_EQ(entrants[i].id, expect[i].id) << i;
        EXPECT_EQ(entrants[i].local, expect[i].local) << i;
        EXPECT_EQ(entrants[i].spectator, expect[i].spectator) << i;
        EXPECT_EQ(entrants[i].kind, 0) << i;
        EXPECT_EQ(entrants[i].gameData, nullptr) << i;
    }

    // A session on its own link: the players it met and itself, by id.
    NET::MessageDispatcher dispatcher;
    OnlineSessionBase link(nullptr, dispatcher);
    link.SetTransport(nullptr, 0x55);
    link.AddPlayer(0x66);
    link.AddPlayer(0x11);
    // The vector still holds the five earlier entrants. The size of 3 below shows that the call
    // replaces the contents and does not append.
    link.GetRaceEntrants(entrants);
    ASSERT_EQ(entrants.size(), 3u);
    EXPECT_EQ(entrants[0].id, 0x11u);
    // The local id 0x55 comes from SetTransport and was never passed to AddPlayer, yet it is
    // listed in its place between the two others.
    EXPECT_EQ(entrants[1].id, 0x55u);
    EXPECT_TRUE(entrants[1].local);
    EXPECT_EQ(entrants[2].id, 0x66u);
}
