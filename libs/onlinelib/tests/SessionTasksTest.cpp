// The session's group procedures between machines: synchronised kicks, votes, the rematch
// question and the chat, each machine with its own dispatcher and every message carried to
// the others as the match maker would.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/RematchTask.h"
#include "libs/onlinelib/SessionMessages.h"
#include "libs/onlinelib/SyncKickTask.h"
#include "libs/onlinelib/VotingTask.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"

namespace SessionTasksTest {

using ONLINE::OnlineSessionBase;
using SessionTest::ScriptedMatchMaker;

// Keeps each notice as an event and its argument cut to 32 bits, so that tests can ask how often
// an exact pair was heard.
struct EventLog : IObject {
    void OnNotify(IObject*, int32_t event, uintptr_t argument) override { events.push_back({event, int32_t(argument)}); }
    int Count(int32_t event, int32_t value) const
    {
        int n = 0;
        // The comparison adds 1 for each exact match, which lets a test tell an event raised once
        // from one raised twice.
        for (const auto& e : events) n += e.first == event && e.second == value;
        return n;
    }
    std::vector<std::pair<int32_t, int32_t>> events;
};

// One machine of the match: its match maker knows every player, itself marked local.
struct Machine {
    // The match maker gets its role, state and players before the session is created, so the
    // session finds a complete lobby from its first moment.
    Machine(uint64_t localId, const std::vector<uint64_t>& ids, uint64_t hostId)
    {
        mm.host = localId == hostId;
        mm.state = OnlineSessionBase::kMMLobby;
        for (uint64_t id : ids) mm.AddPlayer(id, id == localId, id == hostId);
        session = std::make_unique<OnlineSessionBase>(&manager, dispatcher);
        session->AddObserver(&log);
        local = localId;
    }
    // The log is declared after the session and so destroyed before it. Without this call the
    // session would still hold a pointer to a dead observer while it goes.
    ~Machine() { session->RemoveObserver(&log); }

    // The session is built on the dispatcher and the manager, so both are declared ahead of it and
    // outlive it.
    NET::MessageDispatcher dispatcher;
    ScriptedMatchMaker mm;
    ONLINE::OnlineManagerBase manager{&mm};
    std::unique_ptr<OnlineSessionBase> session;
    EventLog log;
    uint64_t local = 0;
};

// Machines 0x10 (host), 0x20 and 0x30, and the wire between them.
struct Match {
    // The first id is the host's. Every machine is given the whole list, so all of them agree on
    // who plays and who hosts.
    explicit Match(std::vector<uint64_t> ids = {0x10, 0x20, 0x30})
    {
        // The heap has to exist before the machines are made. The flag tells whether it was open
        // already, in which case the destructor leaves it to whoever opened it.
        CreateLockedHeap(kLockedHeapSize, &m_bHeapOpen);
        for (uint64_t id : ids) machines.push_back(std::make_unique<Machine>(id, ids, ids[0]));
    }
    ~Match()
    {
        // Members are destroyed after the destructor's body, which would be after the heap is
        // gone, so the machines are cleared by hand first.
        machines.clear();
        if (!m_bHeapOpen) DestroyLockedHeap();
    }
    Machine& operator[](size_t i) { return *machines[i]; }

    // Carries every message sent so far to its receivers, until nothing more is sent.
    size_t Pump()
    {
        // Counts sent messages, not deliveries: one message to everybody adds 1 however many
        // machines receive it.
        size_t carried = 0;
        for (bool more = true; more;) {
            more = false;
            for (auto& from : machines) {
                std::vector<ScriptedMatchMaker::Sent> sent;
                // Taking the queue out first means each message is carried once, and answers
                // queued during delivery cannot disturb the loop over it.
                sent.swap(from->mm.sent);
                for (auto& s : sent) {
                    // One message is enough to ask for another pass, because its receivers may
                    // have answered. The loop ends after a pass in which every queue was empty.
                    more = true;
                    ++carried;
                    log.push_back(s.bytes);
                    for (auto& to : machines) {
                        // A receiver of 0 means everybody. The sender does not get its own message
                        // back, so a machine has to apply its own actions locally.
                        if (to.get() == from.get() || (s.to != 0 && s.to != to->local)) continue;
                        if (to->mm.players.empty()) continue;
                        Deliver(*to, from->local, s.bytes);
                    }
                }
            }
        }
        return carried;
    }
    // Dispatches to one machine as if the given player had sent the bytes; if that machine does
    // not know the player, nothing happens. Tests call it directly to let the sender differ from
    // the player named inside the message. Such messages do not enter the log.
    static void Deliver(Machine& to, uint64_t from, std::vector<uint8_t> bytes)
    {
        for (NET::CGS_NetPlayer* p : to.mm.players)
            if (p->GetId() == from) to.dispatcher.Dispatch(bytes.data(), uint32_t(bytes.size()), p);
    }
    // Looks at the first byte, which is the message id. The log is filled by Pump, so messages
    // still waiting in a queue are not counted.
    int CountSent(uint8_t id) const
    {
        int n = 0;
        for (const auto& b : log) n += !b.empty() && b[0] == id;
        return n;
    }

    std::vector<std::unique_ptr<Machine>> machines;
    std::vector<std::vector<uint8_t>> log;
    bool m_bHeapOpen = false;
};

std::vector<uint8_t> Bytes(const NET::BitStream& s)
{
    return std::vector<uint8_t>(s.GetData(), s.GetData() + s.GetByteLength());
}

// Gives the message as it goes on the wire, id byte first. Read expects the bytes after the id, so
// tests that read such bytes back skip one.
template <class M>
std::vector<uint8_t> Written(const M& message)
{
    NET::BitStream s(600);
    message.Write(s);
    return Bytes(s);
}

TEST(SessionMessageBytes, FixedRecordsAndFieldsFollowTheirLayout)
{
    // A fixed record is laid out with padding: the id, three zero bytes, the key at offset 4 and
    // the player id at offset 8, low byte first, 16 bytes in all.
    EXPECT_EQ(Written(ONLINE::MsgSyncKick{3, 0x1122334455667788ull}),
              (std::vector<uint8_t>{72, 0, 0, 0, 3, 0, 0, 0, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}));
    // Also a padded record: the id with three zero bytes, then four 32-bit numbers. 1000 is 0x3E8
    // and gives E8 03 00 00; -2 gives FE FF FF FF.
    EXPECT_EQ(Written(ONLINE::MsgRematch{5, 0, 1000, -2}),
              (std::vector<uint8_t>{79, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0xE8, 3, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
    ONLINE::MsgVotingStart start;
    start.m_iVoteKey = 1000;
    start.m_uSeconds = 10;
    start.m_aOptions = {7, -1};
    // Messages written field by field have no padding: the key follows the id directly, then one
    // byte of seconds, one byte for the number of options, and four bytes for each option.
    EXPECT_EQ(Written(start), (std::vector<uint8_t>{74, 0xE8, 3, 0, 0, 10, 2, 7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    ONLINE::MsgVotingCast cast;
    cast.m_uiVoterId = 0x20;
    cast.m_iVoteKey = 1000;
    cast.m_iOption = 1;
    // Eight bytes of voter, four of key and four of option after the id, 17 bytes in all.
    EXPECT_EQ(Written(cast), (std::vector<uint8_t>{75, 0x20, 0, 0, 0, 0, 0, 0, 0, 0xE8, 3, 0, 0, 1, 0, 0, 0}));
    ONLINE::MsgVotingAnnounceSpectator state;
    state.m_iVoteKey = 1001;
    state.m_uSeconds = 4;
    state.m_aOptions = {9};
    state.m_aCounts = {2};
    state.m_uHostChoice = 0;
    state.m_aVotes = {{0x10, 0}};
    // One count byte covers both the options and their vote counts. The host's choice takes one
    // byte, then comes the number of voters and nine bytes for each: eight of player id and one of
    // option.
    EXPECT_EQ(Written(state), (std::vector<uint8_t>{77, 0xE9, 3, 0, 0, 4, 1, 9, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0x10, 0, 0,
                                                    0, 0, 0, 0, 0, 0}));
    ONLINE::MsgLogChat logChat;
    logChat.m_uKind = 3;
    logChat.m_uValue = 2;
    logChat.m_uiPlayerId = 0x30;
    EXPECT_EQ(Written(logChat), (std::vector<uint8_t>{88, 3, 2, 0x30, 0, 0, 0, 0, 0, 0, 0}));

    // A chat line of 248 units travels whole: count byte, then two bytes a unit.
    ONLINE::MsgChat chat;
    chat.m_uiTime = 0x01020304;
    chat.m_sText = std::u16string(248, u'\u00E9');
    const std::vector<uint8_t> chatBytes = Written(chat);
    // 502 bytes for the longest line: the id, four bytes of time, the count and 496 bytes of text.
    ASSERT_EQ(chatBytes.size(), 1u + 4u + 1u + 2u * 248u);
    EXPECT_EQ(std::vector<uint8_t>(chatBytes.begin(), chatBytes.begin() + 8),
              (std::vector<uint8_t>{78, 4, 3, 2, 1, 248, 0xE9, 0}));
    ONLINE::MsgChat back;
    // Starts one byte in, since the id is not part of what Read takes.
    NET::BitStream in = NET::BitStream::BitStreamOnBuffer(chatBytes.data() + 1, uint32_t(chatBytes.size() - 1));
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(back.m_sText, chat.m_sText);
}

TEST(SessionMessageBytes, ShortMessagesAndCountsBeyondTheBytesAreRefused)
{
    // Each payload promises more than it holds. Three options need 12 bytes where 4 follow, two
    // voters need 18 where 9 follow, three chat units need 6 where 2 follow, and a cast needs 16
    // bytes where 10 are given.
    struct Case {
        const char* what;
        std::vector<uint8_t> payload; // after the id byte
        bool (*read)(NET::BitStream&);
    };
    // Lambdas without captures convert to the plain function pointer of the case, which lets one
    // table hold readers of different message types.
    const auto start = [](NET::BitStream& s) { return ONLINE::MsgVotingStart().Read(s); };
    const auto state = [](NET::BitStream& s) { return ONLINE::MsgVotingAnnounceSpectator().Read(s); };
    const auto chat = [](NET::BitStream& s) { return ONLINE::MsgChat().Read(s); };
    const auto cast = [](NET::BitStream& s) { return ONLINE::MsgVotingCast().Read(s); };
    const std::vector<Case> cases = {
        {"options beyond the bytes", {0xE8, 3, 0, 0, 10, 3, 1, 0, 0, 0}, start},
        {"33 voters", {0xE8, 3, 0, 0, 1, 0, 255, 33}, state},
        {"voters beyond the bytes", {0xE8, 3, 0, 0, 1, 0, 255, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0}, state},
        {"units beyond the bytes", {1, 0, 0, 0, 3, 'a', 0}, chat},
        {"a cast cut short", {0x20, 0, 0, 0, 0, 0, 0, 0, 0xE8, 3}, cast},
    };
    for (const Case& c : cases) {
        NET::BitStream in = NET::BitStream::BitStreamOnBuffer(c.payload.data(), uint32_t(c.payload.size()));
        EXPECT_FALSE(c.read(in)) << c.what;
    }
    // The same bytes as the case with 33 voters except for the last, now 0, so it is the voter
    // count that decides between refusal and acceptance.
    const std::vector<uint8_t> none = {0xE8, 3, 0, 0, 1, 0, 255, 0};
    NET::BitStream in = NET::BitStream::BitStreamOnBuffer(none.data(), uint32_t(none.size()));
    EXPECT_TRUE(ONLINE::MsgVotingAnnounceSpectator().Read(in)) << "no option and no voter is a whole message";
}

TEST(SyncKick, EveryoneConfirmsAndTheRoundEndsBeforeTheTimeOut)
{
    // Time stands still until a test advances it. It is declared before the match so that the
    // machines are gone before the clock is.
    ScopedManualClock clock;
    Match match;
    for (size_t i = 0; i < 3; ++i) match[i].session->StartSyncKick(ONLINE::SyncKickTask::kKeyGoToRace, 10, true);
    auto* hostTask = static_cast<ONLINE::SyncKickTask*>(match[0].session->FindTask(2));
    ASSERT_NE(hostTask, nullptr);
    // The host expects itself too: three machines, three confirmations.
    EXPECT_EQ(hostTask->GetExpectedCount(), 3u);

    match[0].session->ConfirmSyncKick(2);
    EXPECT_FALSE(hostTask->IsExpected(0x10)) << "the host strikes itself";
    match[1].session->ConfirmSyncKick(2);
    match.Pump();
    EXPECT_FALSE(hostTask->IsExpected(0x20));
    // Just the client's confirmation was sent: the host strikes itself off its own list without a
    // message.
    EXPECT_EQ(match.CountSent(72), 1);

    // The confirming client repeats itself every 2 seconds until the host ends the round.
    clock.AdvanceMs(2000);
    match[1].session->Update(0.f);
    match[2].session->Update(0.f);
    match.Pump();
    EXPECT_EQ(match.CountSent(72), 2) << "only the client that confirmed resends";

    // The last confirmation empties the host's list, but the round ends in the host's next Update
    // and not when the message arrives.
    match[2].session->ConfirmSyncKick(2);
    match.Pump();
    match[0].session->Update(0.f);
    // The session has let go of the task here, so hostTask must not be used after this point.
    EXPECT_EQ(match[0].session->FindTask(2), nullptr) << "every player in: the host's round ends";
    EXPECT_EQ(match[0].log.Count(OnlineSessionBase::kEventSyncKickEnded, 2), 1);
    // Carries the host's end of the round. A client raises its event when that message arrives and
    // drops the task in its own next Update.
    match.Pump();
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(match[i].log.Count(OnlineSessionBase::kEventSyncKickEnded, 2), 1) << i;
        match[i].session->Update(0.f);
        EXPECT_EQ(match[i].session->FindTask(2), nullptr) << i;
    }
    EXPECT_TRUE(match[0].mm.kicked.empty());
}

TEST(SyncKick, TheHostKicksWhoeverHasNotConfirmedAtTheTimeOutAndIgnoresForgedEnds)
{
    ScopedManualClock clock;
    Match match;
    for (size_t i = 0; i < 3; ++i) match[i].session->StartSyncKick(ONLINE::SyncKickTask::kKeyGoToLobby, 5, false);
    match[0].session->ConfirmSyncKick(3);
    match[1].session->ConfirmSyncKick(3);
    match.Pump();

    // A client cannot end the round for the others, nor confirm for another player.
    Match::Deliver(match[2], 0x20, Written(ONLINE::MsgSyncKick{3, 0}));
    EXPECT_NE(match[2].session->FindTask(3)->GetState(), ONLINE::OnlineTask::kFinished);
    // The sender is 0x20 but the id inside is 0x30. The host must go by the sender, so 0x30 stays
    // on the list.
    Match::Deliver(match[0], 0x20, Written(ONLINE::MsgSyncKick{3, 0x30}));
    EXPECT_TRUE(static_cast<ONLINE::SyncKickTask*>(match[0].session->FindTask(3))->IsExpected(0x30));

    // One millisecond short of the 5 seconds nobody is kicked; at exactly 5000 ms the host kicks
    // 0x30, the one player still expected.
    clock.AdvanceMs(4999);
    match[0].session->Update(0.f);
    EXPECT_TRUE(match[0].mm.kicked.empty());
    clock.AdvanceMs(1);
    match[0].session->Update(0.f);
    EXPECT_EQ(match[0].mm.kicked, (std::vector<uint64_t>{0x30}));
    EXPECT_EQ(match[0].session->FindTask(3), nullptr);
}

// The second argument is the random draw, and the results fit index = draw * candidates / 32768.
// With two tied options 16383 gives 0 and 16384 gives 1. With 40 tied options just 32 take part,
// so 32767 gives 31.
TEST(VotingDraw, TiesAreDrawnAmongTheFirstThirtyTwo)
{
    using ONLINE::VotingTask;
    EXPECT_EQ(VotingTask::PickWinner({2, 2, 1}, 0), 0);
    EXPECT_EQ(VotingTask::PickWinner({2, 2, 1}, 16383), 0);
    EXPECT_EQ(VotingTask::PickWinner({2, 2, 1}, 16384), 1);
    EXPECT_EQ(VotingTask::PickWinner({0, 0, 0}, 32767), 2) << "no votes: every option is a candidate";
    const std::vector<uint32_t> forty(40, 0);
    EXPECT_EQ(VotingTask::PickWinner(forty, 32767), 31) << "only the first 32 can win";
    // The result is the option's own index and not its place among the tied ones: options 1 and 2
    // tie, the draw picks the second of them, and that is option 2.
    EXPECT_EQ(VotingTask::PickWinner({1, 3, 3, 0}, 32767), 2);
}

TEST(Voting, AVoteRunsFromAnnouncementToResultOnEveryMachine)
{
    ScopedManualClock clock;
    Match match;
    OnlineSessionBase& host = *match[0].session;
    ONLINE::VotingTask* vote = host.StartVote(ONLINE::VotingTask::kKeyRallyVote);
    ASSERT_NE(vote, nullptr);
    EXPECT_EQ(host.StartVote(2), nullptr) << "only the menus' vote keys are votes";
    // The options are set before the announcement, while clients are checked for them after the
    // vote has opened, when they have the start message as well.
    vote->SetOptions({101, 102, 103});
    vote->Announce();
    match.Pump();
    auto* clientVote = static_cast<ONLINE::VotingTask*>(match[1].session->FindTask(1000));
    ASSERT_NE(clientVote, nullptr);
    EXPECT_EQ(clientVote->GetPhase(), ONLINE::VotingTask::kPhaseAnnounced);
    EXPECT_EQ(match[1].session->GetCurrentVoteSecondsLeft(), 3u);

    // Three seconds lie between announcement and opening. The host's Update opens the vote, and
    // clients follow when its message reaches them.
    clock.AdvanceMs(3000);
    host.Update(0.f);
    match.Pump();
    EXPECT_EQ(clientVote->GetPhase(), ONLINE::VotingTask::kPhaseOpen);
    EXPECT_EQ(clientVote->GetOptions(), (std::vector<int32_t>{101, 102, 103}));
    EXPECT_EQ(host.GetWinningOption(), ONLINE::VotingTask::kNone) << "no votes, no leader";

    // A player changes his vote: one count moves, the total stays.
    clientVote->CastLocalVote(1);
    match.Pump();
    clientVote->CastLocalVote(2);
    match.Pump();
    EXPECT_EQ(vote->GetCounts(), (std::vector<uint32_t>{0, 0, 1}));
    auto* otherVote = static_cast<ONLINE::VotingTask*>(match[2].session->FindTask(1000));
    EXPECT_EQ(otherVote->GetCounts(), (std::vector<uint32_t>{0, 0, 1})) << "the host relays every vote";
    // Makes a tie, {1, 0, 1}. While the vote is open the leader shown is then the host's own
    // choice.
    vote->CastLocalVote(0);
    match.Pump();
    EXPECT_EQ(vote->GetTotalVotes(), 2u);
    EXPECT_EQ(host.GetWinningOption(), 0) << "a tie goes to the host's own choice";

    // Votes about someone else, or out of range, change nothing.
    ONLINE::MsgVotingCast forged;
    // First 0x20 votes in the name of 0x30, then in its own name for option 3, where three options
    // end at index 2. Each message has one thing wrong, so each check is tried by itself.
    forged.m_uiVoterId = 0x30;
    forged.m_iVoteKey = 1000;
    forged.m_iOption = 1;
    Match::Deliver(match[0], 0x20, Written(forged));
    forged.m_uiVoterId = 0x20;
    forged.m_iOption = 3;
    Match::Deliver(match[0], 0x20, Written(forged));
    EXPECT_EQ(vote->GetCounts(), (std::vector<uint32_t>{1, 0, 1}));

    clock.AdvanceMs(10000);
    // The tie is settled by a random draw, so the seed is fixed beforehand. Either tied option is
    // still accepted below: the leader shown earlier does not settle the result.
    match[0].manager.SetRandomSeed(7);
    host.Update(0.f);
    match.Pump();
    EXPECT_EQ(vote->GetPhase(), ONLINE::VotingTask::kPhaseDecided);
    const uint8_t result = vote->GetResult();
    EXPECT_TRUE(result == 0 || result == 2);
    for (size_t i = 1; i < 3; ++i) {
        auto* v = static_cast<ONLINE::VotingTask*>(match[i].session->FindTask(1000));
        // Clients must report the host's result; a draw made on each machine could differ in a
        // tie.
        EXPECT_EQ(v->GetResult(), result) << i;
        EXPECT_EQ(match[i].log.Count(OnlineSessionBase::kEventVote, 3), 1) << i;
    }
}

TEST(Voting, APlayerJoiningAnOpenVoteGetsItsWholeStateAndOnlyTheHostAnnounces)
{
    ScopedManualClock clock;
    Match match;
    OnlineSessionBase& host = *match[0].session;
    ONLINE::VotingTask* vote = host.StartVote(ONLINE::VotingTask::kKeyStageVote);
    vote->SetOptions({5, 6});
    vote->Announce();
    match.Pump();
    clock.AdvanceMs(3000);
    host.Update(0.f);
    match.Pump();
    static_cast<ONLINE::VotingTask*>(match[1].session->FindTask(1001))->CastLocalVote(1);
    match.Pump();

    // A fourth machine joins while voting is open.
    auto late = std::make_unique<Machine>(0x40, std::vector<uint64_t>{0x10, 0x20, 0x30, 0x40}, 0x10);
    NET::CGS_NetPlayer* joiner = match[0].mm.AddPlayer(0x40);
    // The vector may move its elements here, but it holds pointers, so the references to the
    // host's session and its vote stay valid.
    match.machines.push_back(std::move(late));
    host.OnNetPlayerJoined(joiner);
    match.Pump();
    auto* lateVote = static_cast<ONLINE::VotingTask*>(match[3].session->FindTask(1001));
    ASSERT_NE(lateVote, nullptr);
    // This machine saw neither announcement nor opening, so options, counts and phase all have to
    // come from the one state message the host sends it.
    EXPECT_EQ(lateVote->GetPhase(), ONLINE::VotingTask::kPhaseJoinedOpen);
    EXPECT_EQ(lateVote->GetCounts(), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(match[0].log.Count(OnlineSessionBase::kEventVote, 4), 1);

    // An announcement from a client, or under a key that is no vote's, makes no vote.
    ONLINE::MsgVotingAnnounce announce;
    // A proper vote key, so it is the sender that must make this announcement fail. The second one
    // comes from the host but under key 2, so there it is the key.
    announce.m_iVoteKey = 1000;
    announce.m_iSeconds = 3;
    NET::BitStream s(16);
    announce.Write(s);
    Match::Deliver(match[2], 0x20, Bytes(s));
    EXPECT_EQ(match[2].session->FindTask(1000), nullptr);
    announce.m_iVoteKey = 2;
    // A fresh stream, because the first one already holds the earlier announcement.
    NET::BitStream k(16);
    announce.Write(k);
    Match::Deliver(match[2], 0x10, Bytes(k));
    EXPECT_EQ(match[2].session->FindTask(2), nullptr) << "a vote cannot take a kick round's key";
}

TEST(Rematch, EveryoneAcceptsOrALeaverEndsItAsNo)
{
    ScopedManualClock clock;
    for (bool leave : {false, true}) {
        // A new match for each case, so no answers are carried from the accepting round into the
        // one where a player leaves.
        Match match;
        const std::vector<uint64_t> ids = {0x10, 0x20, 0x30};
        std::vector<ONLINE::RematchTask*> tasks;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(match[i].session->FindTask(11), nullptr);
            // The session keeps the task and the test holds a plain pointer, which is good as long
            // as this round's match lives.
            tasks.push_back(match[i].session->StartRematch(ids, 10));
        }
        // The full time is the 10 seconds asked for plus 20 more. Until the host's deadlines
        // arrive a client shows 20, and afterwards 30.
        EXPECT_EQ(tasks[1]->GetSecondsLeft(), 20u) << "before the deadlines arrive";
        match.Pump();
        EXPECT_TRUE(tasks[1]->AreDeadlinesKnown());
        EXPECT_EQ(tasks[1]->GetSecondsLeft(), 30u);

        tasks[0]->SetFinalAnswer(true);
        // Tentative and final answers are stored apart: a no followed by a final yes must leave
        // both to be read on the other machine. The index 1 is the player's place in ids.
        tasks[1]->SetTentativeAnswer(false);
        tasks[1]->SetFinalAnswer(true);
        match.Pump();
        EXPECT_EQ(tasks[2]->GetOtherTentativeAnswer(1).m_iValue, ONLINE::RematchTask::kDecline);
        EXPECT_EQ(tasks[2]->GetOtherFinalAnswer(1).m_iValue, ONLINE::RematchTask::kAccept);
        // A result value of 0 means that nothing is decided yet.
        EXPECT_EQ(tasks[0]->GetResultMessage().m_iValue, 0) << "one answer is missing";
        if (leave) {
            // Just the host is told that 0x30 left; the remaining client has to learn the outcome
            // from the host's result.
            NET::CGS_NetPlayer* leaver = match[0].mm.players[2];
            match[0].session->OnNetPlayerLeft(leaver);
        } else {
            tasks[2]->SetFinalAnswer(true);
        }
        match.Pump();
        const int32_t expected = leave ? ONLINE::RematchTask::kDecline : ONLINE::RematchTask::kAccept;
        // The third machine is not asked, as it is the one that leaves in the second case.
        EXPECT_EQ(tasks[0]->GetResultMessage().m_iValue, expected) << leave;
        EXPECT_EQ(tasks[1]->GetResultMessage().m_iValue, expected) << leave;
    }
}

TEST(Rematch, OnlyTheHostDecidesAndSilenceAtTheDeadlineIsNo)
{
    ScopedManualClock clock;
    Match match;
    // The third machine is in the match but not among those asked, which makes it a known player
    // without a say in the decision.
    const std::vector<uint64_t> ids = {0x10, 0x20};
    auto* host = match[0].session->StartRematch(ids, 2);
    auto* client = match[1].session->StartRematch(ids, 2);
    match.Pump();
    Match::Deliver(match[1], 0x30, Written(ONLINE::MsgRematch{3, 1, 0, 0}));
    EXPECT_EQ(client->GetResultMessage().m_iValue, 0) << "a result from a client is dropped";
    host->SetFinalAnswer(true);
    match.Pump();
    // The deadlines run on the match maker's network time and not on the manual clock. Moving the
    // host's time is enough, since the client gets its result by message.
    match[0].mm.netTime += 2000 + 20000;
    match[0].session->Update(0.f);
    match.Pump();
    // The host had accepted, so the no can only come from the client that stayed silent.
    EXPECT_EQ(host->GetResultMessage().m_iValue, ONLINE::RematchTask::kDecline);
    EXPECT_EQ(client->GetResultMessage().m_iValue, ONLINE::RematchTask::kDecline);
}

TEST(Rematch, AMachineAskingAfterTheHostDecidedHearsTheResult)
{
    ScopedManualClock clock;
    Match match;
    const std::vector<uint64_t> ids = {0x10, 0x20};
    // The client has no rematch task yet, so what the host sends up to its decision finds nobody
    // to take it there.
    auto* host = match[0].session->StartRematch(ids, 2);
    host->SetFinalAnswer(false);
    match.Pump();
    match[0].mm.netTime += 2000 + 20000;
    match[0].session->Update(0.f);
    match.Pump();
    ASSERT_EQ(host->GetResultMessage().m_iValue, ONLINE::RematchTask::kDecline);
    // The client's question starts late: its opening asks the host, who answers the result.
    auto* client = match[1].session->StartRematch(ids, 2);
    // Still undecided: starting the question has put a request on the wire, and the answer comes
    // with the next Pump.
    EXPECT_EQ(client->GetResultMessage().m_iValue, 0);
    match.Pump();
    EXPECT_EQ(client->GetResultMessage().m_iValue, ONLINE::RematchTask::kDecline);
    // Heard once: the result sent earlier left no trace on this machine.
    EXPECT_EQ(match[1].log.Count(OnlineSessionBase::kEventRematch, ONLINE::MsgRematch::kResult), 1);
}

TEST(ChatLog, LinesAreKeptFortyDeepFromKnownUnmutedPlayersAndTextsAreCleaned)
{
    Match match;
    OnlineSessionBase& a = *match[1].session;
    // 41 lines, "line A" up to "line i", one more than the log keeps.
    for (int i = 0; i < 41; ++i) match[0].session->GetChatLog().SendChat(u"line " + std::u16string(1, char16_t(u'A' + i)));
    match.Pump();
    ONLINE::SessionChatLog& log = a.GetChatLog();
    ASSERT_EQ(log.GetCount(), 40u);
    EXPECT_EQ(log.GetLine(0)->m_sText, u"line B") << "the 41st pushed out the first";
    // The sender's name is looked up from the player the message came from; id 0x10 is 16 in
    // decimal.
    EXPECT_EQ(log.GetLastLine()->m_sSenderName, u"player16");
    // Each line raises its event, including the one that was pushed out later, so 41 events stand
    // against 40 kept lines.
    EXPECT_EQ(match[1].log.Count(OnlineSessionBase::kEventChatLine, 0), 41);

    // An emoji arrives as "$$"; a muted player's line and a line from nobody are dropped.
    match[0].session->GetChatLog().SendChat(u"hi \xD83D\xDE00");
    match.Pump();
    EXPECT_EQ(log.GetLastLine()->m_sText, u"hi $$");
    // Muting is local to this machine: its own entry for 0x30 is marked, and the line is dropped
    // on arrival.
    match[1].mm.players[2]->SetMutedByLocal(true);
    match[2].session->GetChatLog().SendChat(u"muted");
    match.Pump();
    EXPECT_EQ(log.GetLastLine()->m_sText, u"hi $$");
    EXPECT_FALSE(log.AddLine(u"ghost", 0x99, 0, false));

    // 248 units is the longest text that is sent. One more is refused as a whole and not cut, so
    // the last line received still has 248 units.
    EXPECT_TRUE(match[0].session->GetChatLog().SendChatTo(std::u16string(248, u'x'), 0x20));
    EXPECT_FALSE(match[0].session->GetChatLog().SendChatTo(std::u16string(249, u'x'), 0x20));
    match.Pump();
    EXPECT_EQ(log.GetLastLine()->m_sText.size(), 248u);
    // This machine had sent "muted" itself after that line, so sending does not put a line into
    // the sender's own log.
    EXPECT_EQ(match[2].session->GetChatLog().GetLastLine()->m_sText, u"hi $$") << "a whisper reaches one player";
}

} // namespace SessionTasksTest

namespace SessionTasksTest {

TEST(SessionMessageBytes, SpectatorEntriesPackTheirBitsAndSlotTablesAreBounded)
{
    ONLINE::MsgSpectatorInfo none;
    EXPECT_EQ(Written(none), (std::vector<uint8_t>{82, 0})) << "no entry: id and count";
    ONLINE::MsgSpectatorInfo info;
    ONLINE::MsgSpectatorInfo::Entry e;
    e.m_Key.m_uiPlayerId = 0x20;
    e.m_bFlag = true;
    e.m_uValue = 17;
    // Gives 0, 1, 2, 3, 0, values that fit the two bits each of them gets.
    for (uint8_t i = 0; i < 5; ++i) e.m_aSmall[i] = uint8_t(i % 4);
    info.m_aEntries = {e};
    const std::vector<uint8_t> bytes = Written(info);
    // The id and the count, a 16-byte key, then one bit of flag, five of value and five times two
    // of small values, which fill two bytes exactly.
    ASSERT_EQ(bytes.size(), 2u + 16u + 2u) << "16 bits of fields, then padding";
    EXPECT_EQ(bytes[2], 0x20);
    // 1 | 10001 | 00 01 10 11 00, then zero bits.
    EXPECT_EQ(bytes[18], 0xC4);
    EXPECT_EQ(bytes[19], 0x6C);
    ONLINE::MsgSpectatorInfo back;
    NET::BitStream in = NET::BitStream::BitStreamOnBuffer(bytes.data() + 1, uint32_t(bytes.size() - 1));
    ASSERT_TRUE(back.Read(in));
    ASSERT_EQ(back.m_aEntries.size(), 1u);
    EXPECT_TRUE(back.m_aEntries[0].m_bRead);
    EXPECT_EQ(back.m_aEntries[0].m_uValue, 17);
    EXPECT_EQ(back.m_aEntries[0].m_aSmall[3], 3);

    ONLINE::MsgSlotTable table;
    table.m_aEntries.resize(1);
    table.m_aEntries[0].m_Key.m_uiPlayerId = 0x30;
    table.m_aEntries[0].m_iSlot = 4;
    const std::vector<uint8_t> slots = Written(table);
    // The count takes four bytes here, unlike the one byte in the spectator message; then come a
    // 16-byte key and a 4-byte slot for each entry.
    EXPECT_EQ(slots.size(), 1u + 4u + 16u + 4u);
    EXPECT_EQ(std::vector<uint8_t>(slots.end() - 4, slots.end()), (std::vector<uint8_t>{4, 0, 0, 0}));
    // Replaces the low byte of the count while the bytes still hold one entry of 20: two entries
    // would need 40 bytes and seventeen 340.
    for (uint8_t count : {17, 2}) {
        std::vector<uint8_t> bad(slots.begin() + 1, slots.end());
        bad[0] = count;
        NET::BitStream badIn = NET::BitStream::BitStreamOnBuffer(bad.data(), uint32_t(bad.size()));
        // Starts with one entry, so that the check below can tell a refused read that left the
        // table alone from one that had already resized it.
        ONLINE::MsgSlotTable kept = table;
        EXPECT_FALSE(kept.Read(badIn)) << int(count);
        EXPECT_EQ(kept.m_aEntries.size(), 1u) << int(count);
    }
}

} // namespace SessionTasksTest
