// The match maker between machines on loopback: a created match joined by others, the
// join handshake and roster, the lobby's clock, start, end and leave; refusals of the
// host; and messages refused for their sender or length.
#include "libs/network/match/NetMatchMakerBase.h"

#include <gtest/gtest.h>

#include "libs/network/match/GS_NetClient.h"
#include "libs/network/match/GS_NetPlayer.h"
#include "libs/network/match/GS_Session.h"
#include "libs/network/match/MatchMakerTasks.h"
#include "libs/network/match/NetHostListBase.h"
#include "libs/network/match/NetTimeTask.h"
#include "libs/network/mesh/Peer.h"
#include "libs/network/messages/MessageListener.h"
#include "libs/network/tests/MatchMakerTestSupport.h"
#include "libs/network/transport/UGNetConnection.h"
#include "libs/network/transport/UGNetworkManager.h"

namespace match_maker_test {

using namespace NET;
using MatchTest::Frames;
using MatchTest::Machine;

// Fixture members outlive the machines, which are locals of each test body, so the pointers given
// to CreateSession and JoinSession stay valid until the machines are gone. A failed ASSERT inside
// Create or Join returns from that helper alone; the test body then goes on with its next line.
class MatchOnLoopback : public ::testing::Test {
protected:
    // Steps the host by itself until it reaches the lobby, so a later Create in the same test
    // overwrites the shared format only after the earlier host has finished creating.
    void Create(Machine& host, int32_t maxPlayers = 4)
    {
        m_oFormat = MatchTest::Format(maxPlayers);
        host.mm.CreateSession(&m_oFormat);
        ASSERT_TRUE(Frames({&host}, [&] { return host.mm.GetState() == kStateInLobby; }));
    }
    // A join of `joiner` into the host's match, every listed machine stepping.
    void Join(Machine& joiner, Machine& host, std::vector<Machine*> all)
    {
        // The listing is stored before its raw pointer is passed on. Later joins may make the
        // vector grow, which moves the unique_ptrs but not the listed hosts they point to.
        m_aListings.push_back(host.Listing());
        joiner.mm.JoinSession(m_aListings.back().get());
        ASSERT_TRUE(Frames(all, [&] {
            return joiner.mm.GetState() == kStateInLobby || joiner.mm.GetState() == kStateIdle;
        }));
        // Idle ends the wait above as well, so a join that failed is reported here with its
        // failure count instead of using up the frames.
        ASSERT_EQ(joiner.mm.GetState(), kStateInLobby) << "failures " << joiner.listener.failures.size();
    }

    CGS_NetSessionCreateFormat m_oFormat;
    std::vector<std::unique_ptr<ListedNetHost>> m_aListings;
};

TEST_F(MatchOnLoopback, CreateJoinStartEndAndLeave)
{
    // The lobby's clock is read on both machines: a hand-driven clock, moved only by the
    // frames that synchronise it, gives both readings one instant and the round trips equal
    // halves however slowly the run goes (until then it stands still).
    ScopedManualClock clock;
    Machine host(0x100, "host"), joiner(0x200, "joiner");
    Create(host);
    EXPECT_TRUE(host.mm.IsHost());
    EXPECT_TRUE(host.mm.IsJoinable());
    EXPECT_EQ(host.mm.GetSession()->GetReportingStep(), CGS_Session::kReporting);
    // The whole list is compared, so a repeated or extra state notification fails as well as a
    // missing one.
    EXPECT_EQ(host.listener.states, (std::vector<int32_t>{kStateCreating, kStateInLobby}));

    // Set before the join, because the host's listener supplies these bytes while the joiner is
    // being admitted.
    host.listener.joinInfo = {0x11, 0x22, 0x33};
    Join(joiner, host, {&host, &joiner});
    EXPECT_EQ(joiner.listener.states, (std::vector<int32_t>{kStateJoining, kStateInLobby}));
    // The join data as the host's listener wrote it, type byte first.
    BitStream& data = joiner.mm.GetJoinData();
    // One type byte and the three bytes of joinInfo make 4, so index 3 holds the last of them,
    // 0x33. The ASSERT keeps the indexing below within the data.
    ASSERT_EQ(data.GetByteLength(), 4u);
    EXPECT_EQ(data.GetData()[0], kMsgJoinData);
    EXPECT_EQ(data.GetData()[3], 0x33);
    // The joiner can be in its lobby before the host counts it, so the host's roster gets a wait
    // of its own. Each listener then names the other machine and not itself.
    ASSERT_TRUE(Frames({&host, &joiner}, [&] { return host.mm.GetPlayerCount() == 2; }));
    EXPECT_EQ(host.listener.joined, (std::vector<uint64_t>{0x200}));
    EXPECT_EQ(joiner.listener.joined, (std::vector<uint64_t>{0x100}));

    // Both lists sorted by join order: the host (0) first, then the joiner (1).
    for (Machine* m : {&host, &joiner}) {
        std::vector<CGS_NetPlayer*> players;
        m->mm.GetPlayers(players);
        ASSERT_EQ(players.size(), 2u);
        EXPECT_EQ(players[0]->GetId(), 0x100u);
        EXPECT_EQ(players[0]->GetJoinOrder(), 0);
        EXPECT_EQ(players[1]->GetId(), 0x200u);
        EXPECT_EQ(players[1]->GetJoinOrder(), 1);
    }
    EXPECT_EQ(joiner.mm.GetHostPlayer()->GetId(), 0x100u);
    EXPECT_EQ(host.mm.GetSession()->GetPlayerCount(), 2);
    EXPECT_EQ(host.mm.GetSlotCounters().m_uiUsedPublic, 2u);

    // The lobby's clock: the joiner's requests to the host synchronise it.
    ASSERT_TRUE(Frames({&host, &joiner}, [&] { return joiner.mm.IsClockSynchronised(); }, 0.25f, &clock));
    EXPECT_NEAR(double(joiner.mm.GetNetTime()), double(host.mm.GetNetTime()), 50.0);

    host.mm.StartGame();
    // StartGame is called on the host alone; the joiner has to reach the game through the host's
    // message.
    ASSERT_TRUE(Frames({&host, &joiner}, [&] {
        return host.mm.GetState() == kStateInGame && joiner.mm.GetState() == kStateInGame;
    }));
    for (Machine* m : {&host, &joiner}) {
        // Unlike the start, the end is called on each machine for itself. Ending is entered within
        // the call, before another frame runs, while Ended below needs frames.
        m->mm.EndGame();
        EXPECT_EQ(m->mm.GetState(), kStateEnding);
    }
    ASSERT_TRUE(Frames({&host, &joiner}, [&] {
        return host.mm.GetState() == kStateEnded && joiner.mm.GetState() == kStateEnded;
    }));

    // The joiner goes first, while the host still runs the match and can notice the departure. The
    // joiner reaching idle and the host dropping it from the roster are separate events, hence two
    // waits.
    joiner.mm.LeaveSession();
    ASSERT_TRUE(Frames({&host, &joiner}, [&] { return joiner.mm.GetState() == kStateIdle; }));
    ASSERT_TRUE(Frames({&host, &joiner}, [&] { return host.mm.GetPlayerCount() == 1; }));
    EXPECT_EQ(host.listener.left, (std::vector<uint64_t>{0x200}));
    host.mm.LeaveSession();
    ASSERT_TRUE(Frames({&host}, [&] { return host.mm.GetState() == kStateIdle; }));
    // Leaving also has to take the session's reporting back to idle, not just the match maker's
    // state.
    EXPECT_EQ(host.mm.GetSession()->GetReportingStep(), CGS_Session::kIdle);
    EXPECT_TRUE(host.listener.failures.empty());
    EXPECT_TRUE(joiner.listener.failures.empty());
    EXPECT_TRUE(joiner.listener.fatals.empty());
}

TEST_F(MatchOnLoopback, AJoinerInALobbyOfThreeHasTheTwoMembersBeforeTheJoinData)
{
    Machine host(0x100), a(0x200), b(0x300), c(0x400);
    Create(host);
    Join(a, host, {&host, &a});
    Join(b, host, {&host, &a, &b});
    // A count of 3 on a means host, a and b, so a already knows of b before c starts its join.
    ASSERT_TRUE(Frames({&host, &a, &b}, [&] { return a.mm.GetPlayerCount() == 3; }));
    // The moment the joiner reaches the lobby it already holds every member.
    int32_t playersAtLobby = -1;
    // The count is taken inside the state callback. Read after Join returned, it would also accept
    // members that arrived later in the same run of frames. The initial -1 remains if the lobby is
    // never reported.
    c.listener.onState = [&](int32_t state) {
        if (state == kStateInLobby) playersAtLobby = c.mm.GetPlayerCount();
    };
    Join(c, host, {&host, &a, &b, &c});
    EXPECT_EQ(playersAtLobby, 4);
    // The existing members learn of c separately from c's own join, so their rosters are waited
    // for.
    ASSERT_TRUE(Frames({&host, &a, &b, &c}, [&] {
        return host.mm.GetPlayerCount() == 4 && a.mm.GetPlayerCount() == 4 && b.mm.GetPlayerCount() == 4;
    }));
    std::vector<CGS_NetPlayer*> players;
    // b is neither first nor last: its list mixes members that were there before it with one that
    // came after, and still has to sort into host 0, a 1, b 2, c 3.
    b.mm.GetPlayers(players);
    ASSERT_EQ(players.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(players[i]->GetJoinOrder(), i);
}

TEST_F(MatchOnLoopback, TheHostsRefusalsReachTheJoinerWithTheirSubcodes)
{
    struct Case {
        const char* what;
        // Runs between Create and the join, so the host is already in its lobby when its key or
        // its joinable flag changes.
        std::function<void(Machine& host, Machine& joiner)> setUp;
        int32_t subcode;
    } cases[] = {
        // The key 0 is stored as 666: a request carrying 0 no longer matches.
        {"key 0", [](Machine& h, Machine&) { h.mm.SetMatchKey(0); }, 9},
        {"other key", [](Machine& h, Machine& j) { h.mm.SetMatchKeyText(u"a"); j.mm.SetMatchKeyText(u"b"); }, 9},
        {"not joinable", [](Machine& h, Machine&) { h.mm.SetJoinable(false); }, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New machines for every case keep a stored key or an earlier failure from reaching the
        // next one.
        Machine host(0x100), joiner(0x200);
        Create(host);
        // A fresh match has key 0 on the host, so a refusal over the key can come only from what
        // setUp changes.
        EXPECT_EQ(host.mm.GetMatchKey(), 0u);
        c.setUp(host, joiner);
        // Taken after setUp, and kept in a local that lives through the waits because the join
        // receives a raw pointer.
        auto listing = host.Listing();
        joiner.mm.JoinSession(listing.get());
        ASSERT_TRUE(Frames({&host, &joiner}, [&] { return !joiner.listener.failures.empty(); }));
        // Each pair is the kind of failure and its subcode. Comparing the whole list also shows
        // that the refusal is reported once.
        EXPECT_EQ(joiner.listener.failures, (std::vector<std::pair<int32_t, int32_t>>{{kFailJoin, c.subcode}}));
        // The refused record is back in the pool: every pooled record is free again.
        int32_t free = 0;
        while (host.mm.GetClientList().TakeFromPool()) ++free;
        // The host's own client holds the one record that is missing. The loop above empties the
        // pool without giving anything back, so this host cannot admit another client afterwards.
        EXPECT_EQ(free, int32_t(NetMatchMakerBase::kClientCapacity) - 1);
        EXPECT_EQ(host.mm.GetPlayerCount(), 1);
        // The failure state lasts until the next frame step.
        EXPECT_EQ(joiner.mm.GetState(), kStateFailed);
        // The joiner is stepped alone and once: going from failed to idle needs nothing from the
        // host.
        joiner.mm.Update(0.02f);
        EXPECT_EQ(joiner.mm.GetState(), kStateIdle);
    }
}

TEST_F(MatchOnLoopback, AFullMatchRefusesWithSixAndAKickWithReasonTwoBans)
{
    Machine host(0x100), a(0x200), b(0x300);
    // The host occupies one of the two places, so a fills the match and b is one too many.
    Create(host, 2);
    Join(a, host, {&host, &a});
    auto listing = host.Listing();
    b.mm.JoinSession(listing.get());
    ASSERT_TRUE(Frames({&host, &a, &b}, [&] { return !b.listener.failures.empty(); }));
    // A full match has its own subcode, distinct from 7 for a match that is not joinable and 9 for
    // a key that does not match.
    EXPECT_EQ(b.listener.failures, (std::vector<std::pair<int32_t, int32_t>>{{kFailJoin, 6}}));

    ASSERT_TRUE(Frames({&host, &a}, [&] { return host.mm.GetPlayerCount() == 2; }));
    // With reason 2 the kicked member sees a failed join whose subcode is the reason, and nothing
    // fatal, while the host enters the id in its ban list.
    host.mm.KickPlayer(0x200, 2);
    ASSERT_TRUE(Frames({&host, &a}, [&] { return !a.listener.failures.empty(); }));
    EXPECT_EQ(a.listener.failures, (std::vector<std::pair<int32_t, int32_t>>{{kFailJoin, 2}}));
    EXPECT_TRUE(a.listener.fatals.empty());
    EXPECT_TRUE(host.mm.IsBanned(0x200));
}

// Counterpart of the kick with reason 2: reason 20 arrives as a fatal kFailKicked carrying the
// reason, the member goes to idle by itself, and the host bans nobody.
TEST_F(MatchOnLoopback, AKickForAnotherReasonIsFatalAndLeaves)
{
    Machine host(0x100), a(0x200);
    Create(host);
    Join(a, host, {&host, &a});
    ASSERT_TRUE(Frames({&host, &a}, [&] { return host.mm.GetPlayerCount() == 2; }));
    host.mm.KickPlayer(0x200, 20);
    ASSERT_TRUE(Frames({&host, &a}, [&] { return a.mm.GetState() == kStateIdle; }));
    EXPECT_EQ(a.listener.fatals, (std::vector<std::pair<int32_t, int32_t>>{{kFailKicked, 20}}));
    EXPECT_TRUE(a.listener.failures.empty());
    EXPECT_FALSE(host.mm.IsBanned(0x200));
}

TEST_F(MatchOnLoopback, TheHostsDisconnectionWhileStartingEntersTheRaceThenReportsOnce)
{
    Machine host(0x100), a(0x200);
    Create(host);
    Join(a, host, {&host, &a});
    ASSERT_TRUE(Frames({&host, &a}, [&] { return host.mm.GetPlayerCount() == 2; }));
    std::vector<int32_t> seen;
    // Installed after the join, so the list starts with the states that follow the host's loss.
    a.listener.onState = [&](int32_t s) { seen.push_back(s); };
    // Puts a in the starting state without any start message from the host. The hook is not told
    // of it, which is why the first state seen below can be kStateInGame.
    a.mm.SetStateSilently(kStateStarting);
    // From here on the host is not stepped any more; a has to find out about the loss by itself.
    host.mm.Shutdown();
    ASSERT_TRUE(Frames({&a}, [&] { return !a.listener.fatals.empty(); }, 0.5f));
    EXPECT_EQ(a.listener.fatals, (std::vector<std::pair<int32_t, int32_t>>{{kFailHostLost, 11}}));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), kStateInGame);
    ASSERT_TRUE(Frames({&a}, [&] { return a.mm.GetState() == kStateIdle; }));
    // Counted again once a is idle, since the frames spent leaving could have reported the same
    // loss a second time.
    EXPECT_EQ(a.listener.fatals.size(), 1u);
}

TEST_F(MatchOnLoopback, AMemberWhoseLinkCannotKeepUpIsGoneAfterTheSendThatFoundItFull)
{
    Machine host(0x100, "host"), a(0x200, "a");
    Create(host);
    Join(a, host, {&host, &a});
    ASSERT_TRUE(Frames({&host, &a}, [&] { return host.mm.GetPlayerCount() == 2; }));
    // Valid while the member is on the roster; it is not used after the host's step below, which
    // removes the member.
    CGS_NetPlayer* player = host.mm.FindPlayer(0x200);
    ASSERT_NE(player, nullptr);
    // a stops answering: the host's session messages to it wait unacknowledged until the
    // link's share of the pool is full, and the send that finds it full is refused.
    BitStream message;
    for (int i = 0; i < 900; ++i) message.WriteByte(uint8_t(i));
    bool refused = false;
    // Neither machine is stepped inside this loop, so no acknowledgement can free any room. The
    // limit of 500 sends, 450,000 bytes of payload, makes the test fail instead of looping forever
    // if no send is ever refused.
    for (int i = 0; i < 500 && !refused; ++i) refused = !host.mm.SendToPlayer(player, message, kChannelSession, 4, 4);
    ASSERT_TRUE(refused);
    // Read straight after the refused send, before another network call can replace the error. It
    // tells a full queue from other reasons for a send to fail.
    EXPECT_EQ(host.mm.GetPeer()->GetNetworkManager()->GetLastError(), AbstractNetworkManager::kErrorSendQueueFull);
    // The host's next frame lets it go, without waiting for its silence to tell.
    host.mm.Update(0.02f);
    EXPECT_EQ(host.listener.left, (std::vector<uint64_t>{0x200}));
    EXPECT_EQ(host.mm.GetPlayerCount(), 1);
    // Losing a member this way costs the host neither its lobby nor its match.
    EXPECT_EQ(host.mm.GetState(), kStateInLobby);
}

TEST_F(MatchOnLoopback, HostOnlyMessagesFromAnotherMemberAreDroppedAndCounted)
{
    Machine host(0x100), a(0x200), b(0x300);
    Create(host);
    Join(a, host, {&host, &a});
    Join(b, host, {&host, &a, &b});
    ASSERT_TRUE(Frames({&host, &a, &b}, [&] { return a.mm.GetPlayerCount() == 3 && b.mm.GetPlayerCount() == 3; }));

    // Member a speaks as if it were the host to member b.
    uint8_t kick[KickMessage::kSize];
    // Each of the four messages would leave a visible mark on b if it were obeyed: this one a
    // fatal kick with reason 20, the removal of 0x100 a player count of 2, the start a change of
    // state, and the flag a local spectator. The expectations below check these four marks.
    KickMessage{0x300, 20}.Write(kick);
    uint8_t removed[ClientRemovedMessage::kSize];
    ClientRemovedMessage{0x100}.Write(removed);
    // This message is its type byte alone, so one byte is its full length.
    const uint8_t start = kMsgStart;
    uint8_t spectator[FlagMessage::kSize];
    FlagMessage{kMsgSpectatorUpdate, true}.Write(spectator);
    a.mm.SendBytes(0x300, kick, sizeof kick, kChannelMatch, 4, 4);
    a.mm.SendBytes(0x300, removed, sizeof removed, kChannelMatch, 4, 4);
    a.mm.SendBytes(0x300, &start, 1, kChannelMatch, 4, 4);
    a.mm.SendBytes(0x300, spectator, sizeof spectator, kChannelMatch, 4, 4);
    // A dropped message leaves no trace except this counter. Without the wait the expectations
    // below would also pass before anything had arrived.
    ASSERT_TRUE(Frames({&host, &a, &b}, [&] { return b.mm.GetMessageCounters().m_uiWrongSender >= 4; }));
    EXPECT_EQ(b.mm.GetState(), kStateInLobby);
    EXPECT_EQ(b.mm.GetPlayerCount(), 3);
    EXPECT_TRUE(b.listener.fatals.empty());
    EXPECT_FALSE(b.mm.IsLocalSpectator());

    // The host's own kick cut short is dropped and counted.
    host.mm.SendBytes(0x300, kick, 23, kChannelMatch, 4, 4);
    // This time the sender is the host, which may kick, so it is the length check that stops the
    // message; b's fatal list therefore has to stay empty still.
    ASSERT_TRUE(Frames({&host, &a, &b}, [&] { return b.mm.GetMessageCounters().m_uiTooShort >= 1; }));
    EXPECT_TRUE(b.listener.fatals.empty());

    // A session message reaches the listener from a member.
    const uint8_t chat = 70;
    // The same sender that was refused on the match channel is heard on the session channel, where
    // ordinary members may speak.
    a.mm.SendBytes(0x300, &chat, 1, kChannelSession, 4, 4);
    ASSERT_TRUE(Frames({&host, &a, &b}, [&] { return !b.listener.sessionMessages.empty(); }));
    EXPECT_EQ(b.listener.sessionMessages.front(), 70);
}

// Receives one session id with its sender and payload.
struct SessionReceiver : MessageListener {
    // Registers for id 100 on construction. The receiver is not handed to any machine, so it only
    // has to exist before the message arrives.
    SessionReceiver() { Listen(100, &SessionReceiver::OnData); }
    // The stream arrives positioned after the id byte, so the first read already yields the
    // payload.
    void OnData(BitStream& stream, uint64_t sender)
    {
        senders.push_back(sender);
        values.push_back(stream.ReadInt32());
    }
    std::vector<uint64_t> senders;
    std::vector<int32_t> values;
};

TEST_F(MatchOnLoopback, SessionMessagesReachTheirReceiverWithTheSendingPlayer)
{
    Machine host(0x100), a(0x200);
    Create(host);
    Join(a, host, {&host, &a});
    ASSERT_TRUE(Frames({&host, &a}, [&] { return a.mm.GetPlayerCount() == 2 && host.mm.GetPlayerCount() == 2; }));
    SessionReceiver receiver;
    // The id, then the value with its low byte first: 78 56 34 12 reads back as 0x12345678.
    const uint8_t message[] = {100, 0x78, 0x56, 0x34, 0x12};
    a.mm.SendBytes(0x100, message, sizeof message, kChannelSession, 4, 4);
    ASSERT_TRUE(Frames({&host, &a}, [&] { return !receiver.senders.empty(); }));
    EXPECT_EQ(receiver.senders, std::vector<uint64_t>{0x200});
    EXPECT_EQ(receiver.values, std::vector<int32_t>{0x12345678});
    // The match maker's listener still sees the message from its first byte.
    ASSERT_FALSE(host.listener.sessionMessages.empty());
    // The receiver reading its copy of the stream must not use up the listener's: the first byte
    // there is still the id, 100.
    EXPECT_EQ(host.listener.sessionMessages.back(), 100);
}

// A voice chat that records what the match maker asks of it.
struct RecordingVoice : NetVoiceLink {
    void StartSession() override { ++started; }
    void EndSession() override { ++ended; }
    void ResetPlayers() override { ++resets; }
    void Update(float) override { ++updates; }
    // A call without a player is recorded as id 0 rather than left out, so it would show up in the
    // compared list.
    void SetPlayerMuted(bool muted, CGS_NetPlayer* player) override { mutes.push_back({muted, player ? player->GetId() : 0}); }
    // The test sets pending directly to play the part of queued voice in the send budget.
    uint32_t GetPendingByteCount() const override { return pending; }

    int started = 0, ended = 0, resets = 0, updates = 0;
    std::vector<std::pair<bool, uint64_t>> mutes;
    uint32_t pending = 0;
};

// A voice chat that keeps what the match maker hands it of the other clients.
struct ReceivingVoice : NetVoiceLink {
    void OnVoiceData(uint64_t clientId, const uint8_t* data, uint32_t length) override
    {
        // The bytes are copied, so the record does not depend on the caller's buffer after the
        // call returns.
        voice.push_back({clientId, std::vector<uint8_t>(data, data + length)});
    }
    void OnControlMessage(const uint8_t* message, uint32_t size, CNetClientBase* client) override
    {
        // A missing client is kept as id 0, which would then fail the comparison with the sender's
        // id.
        control.push_back({client ? client->GetClientId() : 0, std::vector<uint8_t>(message, message + size)});
    }
    std::vector<std::pair<uint64_t, std::vector<uint8_t>>> voice;
    std::vector<std::pair<uint64_t, std::vector<uint8_t>>> control;
};

TEST_F(MatchOnLoopback, VoiceDataAndVoiceControlReachTheVoiceChatWithTheirClient)
{
    Machine host(0x100), a(0x200);
    ReceivingVoice voice;
    host.mm.SetVoice(&voice);
    Create(host);
    Join(a, host, {&host, &a});
    ASSERT_TRUE(Frames({&host, &a}, [&] { return host.mm.GetPlayerCount() == 2; }));

    // Voice data travels without a header on channel 0; control messages 16 and 18 on the
    // match channel, whole (the voice chat checks their 24 bytes).
    const uint8_t packets[] = {3, 0, 0, 0, 0xAA, 0xBB, 0xCC};
    uint8_t headset[24] = {16};
    // Read low byte first, bytes 8 and 9 give 0x200, the id of a.
    headset[8] = 0x00;
    headset[9] = 0x02;
    uint8_t mute[24] = {18};
    a.mm.SendBytes(0x100, packets, sizeof packets, kChannelVoice, 4, 4);
    a.mm.SendBytes(0x100, headset, sizeof headset, kChannelMatch, 4, 4);
    // Only 20 of the 24 bytes are sent, to show that the match maker does not judge the length of
    // this message itself.
    a.mm.SendBytes(0x100, mute, 20, kChannelMatch, 4, 4);
    // The three messages use two channels, so they are waited for together. The two control
    // messages share a channel and are expected in the order they were sent.
    ASSERT_TRUE(Frames({&host, &a}, [&] { return voice.voice.size() == 1 && voice.control.size() == 2; }));
    EXPECT_EQ(voice.voice[0].first, 0x200u);
    EXPECT_EQ(voice.voice[0].second, std::vector<uint8_t>(packets, packets + sizeof packets));
    EXPECT_EQ(voice.control[0].first, 0x200u);
    EXPECT_EQ(voice.control[0].second, std::vector<uint8_t>(headset, headset + sizeof headset));
    EXPECT_EQ(voice.control[1].second.size(), 20u) << "passed on as it came";
    // The voice chat is declared after the machines and is destroyed before them, so the host has
    // to let go of it first.
    host.mm.SetVoice(nullptr);
}

TEST_F(MatchOnLoopback, RacingCountLatenciesMutesAndTheVoiceChatsShareOfAMatch)
{
    Machine host(0x100, "host"), joiner(0x200, "joiner");
    RecordingVoice voice;
    // Set while no voice chat of the test is attached; SetVoice then has to carry the option over.
    // Flag B is set after attaching and has to pass through directly.
    host.mm.SetVoiceFlagA(true);
    host.mm.SetVoice(&voice);
    EXPECT_TRUE(voice.GetPushToTalk()) << "the talk options pass to the new voice chat";
    EXPECT_TRUE(host.mm.GetVoiceFlagA());
    EXPECT_FALSE(host.mm.GetVoiceFlagB());
    host.mm.SetVoiceFlagB(true);
    EXPECT_TRUE(voice.GetTalkKeyPressed());
    Create(host);
    EXPECT_EQ(voice.started, 1);
    Join(joiner, host, {&host, &joiner});
    ASSERT_TRUE(Frames({&host, &joiner}, [&] { return host.mm.GetPlayerCount() == 2; }));
    EXPECT_GT(voice.updates, 0);

    EXPECT_EQ(host.mm.GetRacingPlayerCount(), 2);
    // A spectator leaves the racing count but stays a player: 2 racing becomes 1 while the player
    // count remains 2.
    host.mm.FindClient(0x200)->SetSpectator(true);
    EXPECT_EQ(host.mm.GetRacingPlayerCount(), 1);
    EXPECT_EQ(host.mm.GetPlayerCount(), 2);
    host.mm.FindClient(0x200)->SetSpectator(false);

    // Latencies are the clients' own, refreshed from the route cost every frame.
    host.mm.FindClient(0x200)->SetLatency(37);
    EXPECT_EQ(host.mm.GetLatencyById(0x200), 37);
    EXPECT_EQ(host.mm.GetLatency(host.mm.FindPlayer(0x200)), 37);
    // An unknown id and a null player both give a latency of 0 instead of failing.
    EXPECT_EQ(host.mm.GetLatencyById(0x999), 0);
    EXPECT_EQ(host.mm.GetLatency(nullptr), 0);
    joiner.mm.GetHostClient()->SetLatency(41);
    EXPECT_EQ(joiner.mm.GetHostLatency(), 41);
    host.mm.Update(0.02f);
    // The 37 set by hand is gone after one step, replaced by the route cost.
    EXPECT_EQ(host.mm.GetLatencyById(0x200), host.mm.GetPeer()->GetRouteCost(0x200));

    // The round trip to the host is the smoothed one of the connection to it, in ms.
    EXPECT_EQ(host.mm.GetHostPing(), 0.0f) << "the host has no host to reach";
    SharedHandle<UGNetConnection> link = joiner.mm.GetPeer()->GetNetworkManager()->FindConnectionByPeerId(0x100);
    ASSERT_TRUE(link);
    // Read before the new sample is added, since the expected value is built on it. No frame runs
    // in between that could add another round trip.
    const float before = link->GetStatistics().GetSmoothedRtt();
    link->GetStatistics().AddRoundTrip(80);
    // Samples are in milliseconds and the smoothed value in seconds. If it stood at 0.01 s, a
    // sample of 80 would give 0.6 * 0.01 + 0.4 * 0.08 = 0.038 s, so a ping of 38.
    EXPECT_NEAR(joiner.mm.GetHostPing(), (0.6f * before + 0.4f * 0.08f) * 1000.0f, 1e-3f);
    // The host measures each player the same way, on the connection to that player.
    SharedHandle<UGNetConnection> toJoiner = host.mm.GetPeer()->GetNetworkManager()->FindConnectionByPeerId(0x200);
    ASSERT_TRUE(toJoiner);
    // With each sample the old value keeps a weight of 0.6, so after thirty of them practically
    // nothing of the start is left and the result sits close to 300 ms. Conversion to whole
    // milliseconds can still cut it to 299, hence the tolerance of 2.
    for (int i = 0; i < 30; ++i) toJoiner->GetStatistics().AddRoundTrip(300);
    EXPECT_EQ(host.mm.GetPlayerPing(0x200), uint32_t(toJoiner->GetStatistics().GetSmoothedRtt() * 1000.0f));
    EXPECT_NEAR(double(host.mm.GetPlayerPing(0x200)), 300.0, 2.0);
    EXPECT_EQ(host.mm.GetPlayerPing(0x100), 0u) << "the host's own player";
    EXPECT_EQ(host.mm.GetPlayerPing(0x999), 0u) << "an unknown player";

    // Mutes reach the voice chat for known players only.
    host.mm.SetPlayerMuted(true, 0x200);
    // An id that is not on the roster must not reach the voice chat, so the list below has two
    // entries for three calls.
    host.mm.SetPlayerMuted(true, 0x999);
    host.mm.SetPlayerMuted(false, 0x200);
    EXPECT_EQ(voice.mutes, (std::vector<std::pair<bool, uint64_t>>{{true, 0x200}, {false, 0x200}}));

    // The send budget for a tenth of a second: 2969 bytes of upload, 716 of them reserved.
    struct Case {
        uint32_t voice;
        int32_t budget;
    } cases[] = {{0, 2969}, {1, 2968}, {500, 2469}, {715, 2254}, {716, 2253}, {5000, 2253}};
    // Waiting voice is taken off the 2969 bytes, but never more than the reserve of 716. So 500
    // bytes leave 2469, 716 leave 2253, and 5000 still leave 2253.
    for (const Case& c : cases) {
        voice.pending = c.voice;
        EXPECT_EQ(host.mm.GetSendBudget(0.1f), c.budget) << c.voice << " bytes of voice";
        EXPECT_EQ(host.mm.GetSendAllowance(0.1f), c.budget) << "the race's allowance is the budget";
    }

    host.mm.LeaveSession();
    // Checked before another frame runs: the players are reset within LeaveSession itself, while
    // the end of the voice session may take until idle.
    EXPECT_EQ(voice.resets, 1);
    ASSERT_TRUE(Frames({&host, &joiner}, [&] { return host.mm.GetState() == kStateIdle; }));
    EXPECT_GE(voice.ended, 1);
    host.mm.SetVoice(nullptr);
    EXPECT_TRUE(host.mm.GetVoiceFlagA());
    // The recorder still reports 5000 pending bytes at this point, so the full budget shows that
    // it is no longer asked.
    EXPECT_EQ(host.mm.GetSendBudget(0.1f), 2969) << "the built-in link carries no voice";
}

TEST(MatchMaker, SetMatchKeyStoresSixSixSixForZeroAndClearMatchKeyClears)
{
    MatchTest::Machine m(0x100);
    m.mm.SetMatchKey(0);
    // A key set as 0 is stored as the replacement, so a stored 0 is left to mean a cleared key, as
    // ClearMatchKey shows below.
    EXPECT_EQ(m.mm.GetMatchKey(), NetMatchMakerBase::kNullKeyReplacement);
    m.mm.SetMatchKey(5);
    EXPECT_EQ(m.mm.GetMatchKey(), 5u);
    m.mm.ClearMatchKey();
    EXPECT_EQ(m.mm.GetMatchKey(), 0u);
    m.mm.SetMatchKeyText(u"Forest");
    EXPECT_EQ(m.mm.GetMatchKey(), MakeMatchKey(u"Forest"));
}

TEST(MatchMaker, AFiftyFirstBanDropsTheSmallestId)
{
    MatchTest::Machine host(0x100);
    CGS_NetSessionCreateFormat format = MatchTest::Format(64);
    host.mm.CreateSession(&format);
    ASSERT_TRUE(MatchTest::Frames({&host}, [&] { return host.mm.GetState() == kStateInLobby; }));
    // Fifty-one members kicked with reason 2, each listed for the moment of its kick.
    for (uint64_t id = 1; id <= 51; ++id) {
        // The members are made by hand from pool records, with no machine behind them. They have
        // to be in the connected list for KickPlayer to find them.
        CGS_NetClient* c = host.mm.GetClientList().TakeFromPool();
        ASSERT_NE(c, nullptr);
        c->SetLocalPlayer("member", 0, 1000 + id);
        c->SetClientId(1000 + id);
        ASSERT_TRUE(host.mm.GetClientList().InsertConnected(c));
        host.mm.KickPlayer(1000 + id, 2);
        bool connected = false;
        // Taken off the list before going back to the pool, so the list never holds a free record.
        // Returning it each round means the loop needs one pooled record at a time, not fifty-one.
        // The connected result is required by the call but not used.
        host.mm.GetClientList().Remove(c, connected);
        host.mm.GetClientList().Release(c);
    }
    EXPECT_EQ(host.mm.GetBannedCount(), NetMatchMakerBase::kMaxBannedIds);
    // Ids 1001 to 1051 are banned in rising order. The last one finds the list full and pushes out
    // 1001, the smallest, while 1002 and the newcomer 1051 stay.
    EXPECT_FALSE(host.mm.IsBanned(1001));
    EXPECT_TRUE(host.mm.IsBanned(1002));
    EXPECT_TRUE(host.mm.IsBanned(1051));
}

TEST(MatchMaker, AJoinByReferenceFailsAtOnceWithThirteen)
{
    MatchTest::Machine m(0x100);
    m.mm.JoinSessionByReference(SessionReference{1, 2, 3});
    // No frame has run yet: the failure is reported from within the call itself.
    EXPECT_EQ(m.listener.failures, (std::vector<std::pair<int32_t, int32_t>>{{kFailJoin, 13}}));
    EXPECT_EQ(m.mm.GetState(), kStateFailed);
    m.mm.Update(0.02f);
    EXPECT_EQ(m.mm.GetState(), kStateIdle);
    // The step from failed to idle must not report the failure again.
    EXPECT_EQ(m.listener.failures.size(), 1u);
}

TEST(MatchMaker, ACreateStartedDuringALeaveWaitsForIt)
{
    MatchTest::Machine host(0x100);
    CGS_NetSessionCreateFormat format = MatchTest::Format(4);
    host.mm.CreateSession(&format);
    ASSERT_TRUE(MatchTest::Frames({&host}, [&] { return host.mm.GetState() == kStateInLobby; }));
    host.mm.LeaveSession();
    // Makes sure that the leave is still under way; otherwise the second create would have nothing
    // to wait for.
    ASSERT_EQ(host.mm.GetState(), kStateLeaving);
    // Cleared so that the list compared below begins with the second create and holds nothing of
    // the first one.
    host.listener.states.clear();
    host.mm.CreateSession(&format);
    ASSERT_TRUE(MatchTest::Frames({&host}, [&] { return host.mm.GetState() == kStateInLobby; }));
    // The leave ended inside the create's wait; the create then ran from its beginning.
    EXPECT_EQ(host.listener.states, (std::vector<int32_t>{kStateCreating, kStateCreating, kStateInLobby}));
    EXPECT_EQ(host.mm.GetPlayerCount(), 1);
    EXPECT_EQ(host.listener.states.back(), kStateInLobby);
    EXPECT_TRUE(host.listener.failures.empty());
}

} // namespace match_maker_test

namespace match_maker_test {

// Success and timeout fall into the same step here, and success has to win.
TEST(MatchMaker, ReportingThatStartsInTheFrameTheWaitRunsOutCompletesTheCreate)
{
    MatchTest::Machine host(0x100);
    CGS_NetSessionCreateFormat format = MatchTest::Format(4);
    host.mm.CreateSession(&format);
    host.mm.Update(0.02f); // hosting started, reporting asked for (and started by this frame's step)
    ASSERT_EQ(host.mm.GetState(), kStateCreating);
    // This has to hold before the timer is expired. Without reporting already started, running out
    // of time would be a genuine failure of the create.
    ASSERT_TRUE(host.mm.GetSession()->IsReporting());
    host.mm.GetCreateTask().ExpireTimer();
    host.mm.Update(0.02f);
    EXPECT_EQ(host.mm.GetState(), kStateInLobby);
    EXPECT_TRUE(host.listener.failures.empty());
}

// Hands the quick join its hosts directly instead of searching for them, so each test decides
// which hosts are tried and in what order.
class QuickJoinOnLoopback : public MatchOnLoopback {
protected:
    // The callers release their unique_ptrs into this list and then pass it to TakeHosts, so the
    // tests keep no owner of the list or its hosts. The order of the arguments is the order of
    // trying.
    CNetHostListBase* Hosts(std::initializer_list<ListedNetHost*> hosts)
    {
        auto* list = new CNetHostListBase();
        for (ListedNetHost* h : hosts) list->Append(h);
        return list;
    }
    std::unique_ptr<ListedNetHost> Unreachable()
    {
        OnlineKit::ListedServer s; // no address: only the kit's NAT negotiation could reach it
        return std::make_unique<ListedNetHost>(std::make_unique<ListedServerRecord>(s, std::map<std::string, int32_t>{}));
    }
};

TEST_F(QuickJoinOnLoopback, TwoFullHostsAreSkippedQuietlyAndTheThirdIsJoined)
{
    Machine full1(0x100), full2(0x200), open(0x300), joiner(0x400);
    // A limit of one place is used up by the host itself, so such a match is full from the start.
    Create(full1, 1);
    Create(full2, 1);
    Create(open, 4);
    CGS_NetSessionQueryFormat query;
    joiner.mm.QuickJoin(&query, nullptr);
    ASSERT_EQ(joiner.mm.GetState(), kStateQuickJoining);
    // QuickJoin has to come first: it puts the match maker into the state in which the task can
    // take a list of hosts.
    joiner.mm.GetQuickJoinTask().TakeHosts(
        Hosts({full1.Listing().release(), full2.Listing().release(), open.Listing().release()}));
    ASSERT_TRUE(Frames({&full1, &full2, &open, &joiner}, [&] {
        return joiner.mm.GetState() == kStateInLobby || !joiner.listener.failures.empty();
    }));
    EXPECT_TRUE(joiner.listener.failures.empty());
    EXPECT_EQ(joiner.mm.GetHostPlayer()->GetId(), 0x300u);
    // The two refusals on the way appear neither as failures nor as states; the listener sees a
    // single quick join that ends in the lobby.
    EXPECT_EQ(joiner.listener.states, (std::vector<int32_t>{kStateQuickJoining, kStateInLobby}));
    EXPECT_EQ(full1.mm.GetPlayerCount(), 1);
    EXPECT_EQ(full2.mm.GetPlayerCount(), 1);
}

TEST_F(QuickJoinOnLoopback, ANatFailureEndsTheQuickJoinWithItsSubcode)
{
    Machine open(0x300), joiner(0x400);
    Create(open, 4);
    CGS_NetSessionQueryFormat query;
    joiner.mm.QuickJoin(&query, nullptr);
    // The unreachable host is placed first, so the open one behind it would be joined if the quick
    // join went on.
    joiner.mm.GetQuickJoinTask().TakeHosts(Hosts({Unreachable().release(), open.Listing().release()}));
    ASSERT_TRUE(Frames({&open, &joiner}, [&] { return !joiner.listener.failures.empty(); }));
    // The failure keeps the kind of a plain join, kFailJoin with 11, unlike the kFailQuickJoin
    // given when the list runs out.
    EXPECT_EQ(joiner.listener.failures, (std::vector<std::pair<int32_t, int32_t>>{{kFailJoin, 11}}));
    ASSERT_TRUE(Frames({&open, &joiner}, [&] { return joiner.mm.GetState() == kStateIdle; }));
    EXPECT_EQ(open.mm.GetPlayerCount(), 1) << "the next host was not tried";
}

TEST_F(QuickJoinOnLoopback, NoHostAcceptingEndsWithOne)
{
    Machine full(0x100), joiner(0x400);
    Create(full, 1);
    CGS_NetSessionQueryFormat query;
    joiner.mm.QuickJoin(&query, nullptr);
    joiner.mm.GetQuickJoinTask().TakeHosts(Hosts({full.Listing().release()}));
    ASSERT_TRUE(Frames({&full, &joiner}, [&] { return !joiner.listener.failures.empty(); }));
    // The full host's own refusal, subcode 6, is not passed on. Once the list is used up, one
    // failure stands for the whole quick join.
    EXPECT_EQ(joiner.listener.failures, (std::vector<std::pair<int32_t, int32_t>>{{kFailQuickJoin, 1}}));
}

} // namespace match_maker_test
