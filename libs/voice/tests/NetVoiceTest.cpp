// The voice chat of a match between two machines: batching and push-to-talk, the mute
// handshake, headset announcements, the backlog of voice the speaker could not take yet,
// and the control messages it refuses.
#include "libs/voice/GS_NetVoice.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/base/BitStream.h"
#include "libs/network/match/GS_NetClient.h"
#include "libs/network/match/GS_NetPlayer.h"

using NET::CGS_NetVoice;
using NET::CNetVoiceBase;

namespace net_voice_test {

// A voice chat over a scripted device pair: a microphone that yields the packets given and
// a speaker that takes at most `speakerRoom` bytes a call and records them. What it sends
// goes straight to the other machine.
struct ScriptedVoice : CGS_NetVoice {
    bool HasOutgoingVoice(NET::LocalVoicePlayer&) override { return !captured.empty(); }
    bool HasVoiceDevice(NET::LocalVoicePlayer&) override { return microphone; }
    void CollectOutgoingVoice(NET::LocalVoicePlayer& r) override
    {
        // Only whole packets are appended, behind what the record already holds. The rest stay
        // queued for a later call, and setting the length back is left to the voice chat.
        while (!captured.empty() && r.m_uiLength + captured.front().size() <= NET::LocalVoicePlayer::kBufferBytes) {
            std::copy(captured.front().begin(), captured.front().end(), r.m_aBuffer + r.m_uiLength);
            r.m_uiLength += uint32_t(captured.front().size());
            captured.pop_front();
        }
    }
    uint32_t PlayIncomingVoice(const uint8_t* data, uint32_t length, NET::RemoteVoicePlayer&) override
    {
        // A return value below the length tells the caller that the remaining bytes were not
        // taken, which is how the tests build up a backlog.
        const uint32_t n = std::min(length, speakerRoom);
        played.insert(played.end(), data, data + n);
        return n;
    }
    bool CanPlay() override { return true; }
    bool InitDevices() override { return true; }
    void ShutdownDevices() override {}
    void StartDevices() override {}
    void StopDevices() override {}
    void SendVoiceTo(uint64_t, const NET::BitStream& stream) override
    {
        // Counted even with no other machine linked. Delivery is a direct call, so the receiver
        // has handled the voice before the sender's Update returns.
        ++voiceSends;
        if (other) other->OnVoiceData(localId, stream.GetData(), stream.GetByteLength());
    }
    void SendControlToAll(NET::BitStream& stream) override { Control(stream); }
    void SendControlTo(NET::CGS_NetPlayer*, NET::BitStream& stream) override { Control(stream); }
    void Control(NET::BitStream& stream)
    {
        // Recorded before delivery: an answer from the other side arrives inside the call below
        // and may cause another send, and the list still has to be in sending order.
        controls.emplace_back(stream.GetData(), stream.GetData() + stream.GetByteLength());
        if (other && otherSideClient) other->OnControlMessage(stream.GetData(), stream.GetByteLength(), otherSideClient);
    }

    std::deque<std::vector<uint8_t>> captured;
    std::vector<uint8_t> played;
    std::vector<std::vector<uint8_t>> controls;
    uint32_t speakerRoom = 100000;
    bool microphone = false;
    int voiceSends = 0;
    ScriptedVoice* other = nullptr;
    // This machine's client as the other machine knows it.
    NET::CGS_NetClient* otherSideClient = nullptr;
    uint64_t localId = 0;
};

NET::CGS_NetClient& MakeClient(std::deque<NET::CGS_NetClient>& store, uint64_t id, bool local)
{
    // A deque keeps references to its elements valid when it grows at the end. Callers hold on to
    // the returned clients while they make more, which a vector would not allow.
    store.emplace_back();
    NET::CGS_NetClient& c = store.back();
    // The player in slot 0 and the client get the same id, so a test can use 0xA or 0xB for either
    // of them. Remote clients are filled in the same way.
    c.SetLocalPlayer("player" + std::to_string(id), 0, id);
    c.SetClientId(id);
    c.SetLocal(local);
    c.GetPlayer(0)->SetValid(true);
    return c;
}

// Two machines in a running match, each knowing the other's client.
struct VoicePair {
    VoicePair()
    {
        // Four objects for two clients: each machine has its own copy of the other's client, so
        // state reaches the other side only through messages.
        NET::CGS_NetClient& aLocal = MakeClient(clients, 0xA, true);
        NET::CGS_NetClient& bLocal = MakeClient(clients, 0xB, true);
        NET::CGS_NetClient& bOnA = MakeClient(clients, 0xB, false);
        NET::CGS_NetClient& aOnB = MakeClient(clients, 0xA, false);
        a.localId = 0xA;
        b.localId = 0xB;
        // Linked before any client is added, because adding a remote client already sends control
        // messages.
        a.other = &b;
        b.other = &a;
        a.otherSideClient = &aOnB;
        b.otherSideClient = &bOnA;
        for (ScriptedVoice* v : {&a, &b}) {
            v->Init(nullptr, nullptr, nullptr, nullptr);
            v->SetEnabled(true);
            v->StartSession();
        }
        // Both local clients are set before either side meets the other. A then adds B first,
        // while B does not know A yet, and that order decides which messages end up in joinA and
        // joinB.
        a.SetLocalClient(&aLocal);
        b.SetLocalClient(&bLocal);
        a.AddRemoteClient(&bOnA);
        b.AddRemoteClient(&aOnB);
        // Set aside and cleared, so that a test counts only the messages it caused itself.
        joinA = a.controls;
        joinB = b.controls;
        a.controls.clear();
        b.controls.clear();
    }
    void Step(uint64_t ms = 10)
    {
        // The clock moves first and A updates before B, so voice that A sends in a step has
        // reached B before B's own update. The frame time stays 0.01 whatever ms is, so the long
        // waits in the tests come from the clock alone.
        clock.AdvanceMs(ms);
        a.Update(0.01f);
        b.Update(0.01f);
    }
    static std::vector<uint8_t> Packet(uint8_t value, uint8_t size)
    {
        // A length byte, a stamp whose low byte is the value, then the voice: size + 3 bytes in
        // all.
        std::vector<uint8_t> p = {size, value, 0};
        p.insert(p.end(), size, value);
        return p;
    }
    ScopedManualClock clock;
    // Declared before the two voices and so destroyed after them, since the voices are given
    // pointers to these clients.
    std::deque<NET::CGS_NetClient> clients;
    ScriptedVoice a, b;
    // The control messages each sent while the two met.
    std::vector<std::vector<uint8_t>> joinA, joinB;
};

} // namespace net_voice_test
using namespace net_voice_test;

TEST(NetVoice, VoiceIsBatchedAndGoesAfterTwoHundredMilliseconds)
{
    VoicePair pair;
    // Each packet is 3 + 20 = 23 bytes, 46 together. The first voice bytes are therefore at 3 and
    // at 23 + 3 = 26, the places looked at below.
    pair.a.captured = {VoicePair::Packet(1, 20), VoicePair::Packet(2, 20)};
    pair.Step(10);
    EXPECT_EQ(pair.a.voiceSends, 0) << "46 bytes wait for more";
    EXPECT_TRUE(pair.a.GetLocalRecord().m_pPlayer->IsTalking());
    pair.Step(250);
    EXPECT_EQ(pair.a.voiceSends, 1);
    ASSERT_EQ(pair.b.played.size(), 46u);
    EXPECT_EQ(pair.b.played[3], 1);
    EXPECT_EQ(pair.b.played[26], 2);
    EXPECT_TRUE(pair.b.IsRemoteTalking(0xA));
    pair.Step(500);
    EXPECT_FALSE(pair.b.IsRemoteTalking(0xA)) << "0.4 s after the last voice";

    // More than 358 bytes go at once.
    for (int i = 0; i < 3; ++i) pair.a.captured.push_back(VoicePair::Packet(uint8_t(3 + i), 125));
    // 3 * 128 = 384 bytes are over the limit, so they leave after 10 ms, without the 200 ms wait.
    pair.Step(10);
    EXPECT_EQ(pair.a.voiceSends, 2);
}

TEST(NetVoice, PushToTalkReleasedDropsTheCapturedVoice)
{
    VoicePair pair;
    pair.a.SetPushToTalk(true);
    // 3 * 123 = 369 bytes are over the 358 that go at once, and 300 ms is over the batching time.
    // Only the released key can hold this voice back.
    pair.a.captured = {VoicePair::Packet(1, 120), VoicePair::Packet(2, 120), VoicePair::Packet(3, 120)};
    pair.Step(300);
    EXPECT_EQ(pair.a.voiceSends, 0);
    EXPECT_EQ(pair.a.GetLocalRecord().m_uiLength, 0u) << "dropped, not kept for later";
    EXPECT_FALSE(pair.a.GetLocalRecord().m_pPlayer->IsTalking());
    EXPECT_FALSE(pair.a.IsLocalTalking(0));

    pair.a.SetTalkKeyPressed(true);
    pair.a.captured = {VoicePair::Packet(4, 120), VoicePair::Packet(5, 120), VoicePair::Packet(6, 120)};
    // The same amount of voice with the key held goes in a single short step.
    pair.Step(10);
    EXPECT_EQ(pair.a.voiceSends, 1);
    EXPECT_EQ(pair.b.played.size(), 3u * 123u);
}

TEST(NetVoice, AMuteIsAnsweredOnceAndNeitherSideHearsTheOther)
{
    VoicePair pair;
    // A met B before B knew A, so only B's state reached A: A answered it once (heard 1),
    // and B did not answer that.
    ASSERT_EQ(pair.joinB.size(), 1u);
    // The layout these tests rely on: the message type in byte 0, the player's id from byte 8 with
    // the low byte first, the mute state in byte 16 and the heard flag in byte 17.
    ASSERT_EQ(pair.joinB[0].size(), 24u);
    EXPECT_EQ(pair.joinB[0][0], 18);
    EXPECT_EQ(std::vector<uint8_t>(pair.joinB[0].begin() + 8, pair.joinB[0].begin() + 16),
              (std::vector<uint8_t>{0xA, 0, 0, 0, 0, 0, 0, 0}))
        << "about the receiver's player";
    EXPECT_EQ(pair.joinB[0][17], 0) << "nothing heard from A yet";
    ASSERT_EQ(pair.joinA.size(), 2u) << "A's unheard state on meeting, then the one answer";
    EXPECT_EQ(pair.joinA[1][16], 0);
    EXPECT_EQ(pair.joinA[1][17], 1);
    // This flag ends the handshake: a side that has heard from the other does not answer again, so
    // two machines cannot keep answering each other.
    EXPECT_TRUE(pair.b.FindRemotePlayer(0xA)->m_bHeard);

    // A mutes B: told once, and B, which has heard from A, does not answer.
    pair.a.SetPlayerMuted(true, uint64_t(0xB));
    ASSERT_EQ(pair.a.controls.size(), 1u);
    EXPECT_EQ(pair.a.controls[0][16], 1) << "muting";
    EXPECT_EQ(pair.a.controls[0][17], 1);
    EXPECT_TRUE(pair.b.controls.empty());
    EXPECT_TRUE(pair.b.FindRemotePlayer(0xA)->m_pPlayer->MutesLocal());
    EXPECT_TRUE(pair.a.FindRemotePlayer(0xB)->m_pPlayer->IsMutedByLocal());

    // Enough bytes and enough time for both sides to send, so the zero counts below come from the
    // mute alone.
    pair.b.captured = {VoicePair::Packet(1, 120), VoicePair::Packet(2, 120), VoicePair::Packet(3, 120)};
    pair.a.captured = {VoicePair::Packet(1, 120), VoicePair::Packet(2, 120), VoicePair::Packet(3, 120)};
    pair.Step(300);
    EXPECT_EQ(pair.b.voiceSends, 0) << "B sends nothing to a player who muted it";
    EXPECT_EQ(pair.a.voiceSends, 0) << "A sends nothing to the player it muted";

    // Voice that arrives from a muted player all the same is dropped before playback.
    const std::vector<uint8_t> voice = VoicePair::Packet(9, 4);
    // Handed in directly, because B itself no longer sends to A.
    pair.a.OnVoiceData(0xB, voice.data(), uint32_t(voice.size()));
    EXPECT_TRUE(pair.a.played.empty());
}

TEST(NetVoice, TheHundredAndFirstMutedPlayerPushesOutTheOldest)
{
    VoicePair pair;
    std::deque<NET::CGS_NetClient> more;
    for (uint64_t id = 0x100; id < 0x100 + 101; ++id) {
        // The player has to be added before the mute, since muting an id that nobody has changes
        // nothing, as the 0x999 case below shows.
        pair.a.AddRemoteClient(&MakeClient(more, id, false));
        pair.a.SetPlayerMuted(true, id);
    }
    // A reference, not a copy, so the later checks see the list as it is then. Of the ids 0x100 to
    // 0x164 only the first, 0x100, is gone.
    const std::vector<uint64_t>& muted = pair.a.GetMutedIds();
    ASSERT_EQ(muted.size(), 100u);
    EXPECT_EQ(muted.front(), 0x101u);
    EXPECT_EQ(muted.back(), 0x164u);
    pair.a.SetPlayerMuted(true, uint64_t(0x999));
    EXPECT_EQ(muted.size(), 100u) << "nobody of that id";

    // A muted player who comes back is muted again at once.
    pair.a.SetPlayerMuted(true, uint64_t(0xB));
    // A different object from the one A met at the start but with the same id, so the removal
    // below has to match by id and not by address.
    NET::CGS_NetClient& again = MakeClient(more, 0xB, false);
    pair.a.RemoveRemoteClient(&again);
    EXPECT_EQ(pair.a.FindRemotePlayer(0xB), nullptr);
    pair.a.AddRemoteClient(&again);
    ASSERT_NE(pair.a.FindRemotePlayer(0xB), nullptr);
    // The mute comes from the list of ids, which outlives the player's record.
    EXPECT_EQ(pair.a.FindRemotePlayer(0xB)->m_aMuted[0], 1);
    pair.a.SetPlayerMuted(false, uint64_t(0xB));
    // Counted rather than looked up once: a second entry left behind by the player's return would
    // show here.
    EXPECT_EQ(std::count(muted.begin(), muted.end(), 0xBu), 0);
}

TEST(NetVoice, VoiceThePlaybackCannotTakeYetPlaysLaterInOrder)
{
    VoicePair pair;
    // 30 bytes at 10 a call: 10 play on arrival and 10 in each of the two steps.
    pair.b.speakerRoom = 10;
    std::vector<uint8_t> voice;
    // Rising values, so that the comparison below also fails on bytes that are swapped or
    // repeated. They form no valid packets, which is fine because the scripted speaker does not
    // parse them.
    for (uint8_t i = 0; i < 30; ++i) voice.push_back(i);
    pair.b.OnVoiceData(0xA, voice.data(), uint32_t(voice.size()));
    EXPECT_EQ(pair.b.played.size(), 10u);
    EXPECT_EQ(pair.b.FindRemoteClient(0xA)->m_uiBacklogLength, 20u);
    pair.Step();
    pair.Step();
    EXPECT_EQ(pair.b.played, voice);
    EXPECT_EQ(pair.b.FindRemoteClient(0xA)->m_uiBacklogLength, 0u);

    // What would overflow the backlog empties it first: old voice gives way to new.
    pair.b.speakerRoom = 0;
    // With no room nothing plays, so all 1500 bytes wait. Another 1000 do not fit behind them, and
    // the length ends at 1000, not 2500.
    std::vector<uint8_t> big(1500, 7), newer(1000, 8);
    pair.b.OnVoiceData(0xA, big.data(), uint32_t(big.size()));
    pair.b.OnVoiceData(0xA, newer.data(), uint32_t(newer.size()));
    EXPECT_EQ(pair.b.FindRemoteClient(0xA)->m_uiBacklogLength, 1000u);
}

TEST(NetVoice, AHeadsetIsAnnouncedOnceWhenPluggedAndOnceWhenRemoved)
{
    VoicePair pair;
    pair.a.microphone = true;
    // Three steps in each state but one message for each change: a headset is announced when its
    // state changes, not on every update.
    for (int i = 0; i < 3; ++i) pair.Step();
    pair.a.microphone = false;
    for (int i = 0; i < 3; ++i) pair.Step();
    ASSERT_EQ(pair.a.controls.size(), 2u);
    EXPECT_EQ(pair.a.controls[0][0], 16);
    // Byte 16 holds the headset state: 3 when it is plugged in, 2 when it is removed.
    EXPECT_EQ(pair.a.controls[0][16], 3);
    EXPECT_EQ(pair.a.controls[1][16], 2);
    EXPECT_FALSE(pair.b.FindRemotePlayer(0xA)->m_pPlayer->HasHeadset());
    pair.a.microphone = true;
    pair.Step();
    EXPECT_TRUE(pair.b.FindRemotePlayer(0xA)->m_pPlayer->HasHeadset());
}

TEST(NetVoice, ControlMessagesOfTheWrongSizeFromStrangersOrAboutOthersAreIgnored)
{
    VoicePair pair;
    std::deque<NET::CGS_NetClient> more;
    NET::CGS_NetClient& stranger = MakeClient(more, 0x55, false);
    NET::CGS_NetClient& third = MakeClient(more, 0xC, false);
    // B knows this client, unlike the stranger, so its message can be refused only because the
    // player it is about belongs to someone else.
    pair.b.AddRemoteClient(&third);
    // Meeting a client sends a message, and the last check of this test needs an empty list.
    pair.b.controls.clear();
    // A valid headset message about player 0xA, with type 16 and state 3. Each case spoils one
    // thing: the size or the sender.
    uint8_t headset[24] = {16};
    headset[8] = 0xA;
    headset[16] = 3;
    const struct {
        const char* what;
        uint32_t size;
        uint64_t about;
        NET::CGS_NetClient* from;
    } cases[] = {
        {"23 bytes", 23, 0xA, pair.a.otherSideClient},
        {"25 bytes", 25, 0xA, pair.a.otherSideClient},
        {"a stranger", 24, 0xA, &stranger},
        {"about another client's player", 24, 0xA, &third},
    };
    // Larger than the longest case, so that the 25 byte message lies within the array.
    uint8_t buffer[32] = {};
    for (const auto& c : cases) {
        std::copy(headset, headset + 24, buffer);
        pair.b.OnControlMessage(buffer, c.size, c.from);
        EXPECT_FALSE(pair.b.FindRemotePlayer(0xA)->m_pPlayer->HasHeadset()) << c.what;
    }
    // The counter-check: the same bytes with the right size and sender are accepted, so the
    // refusals above were not caused by the contents.
    pair.b.OnControlMessage(buffer, 24, pair.a.otherSideClient);
    EXPECT_TRUE(pair.b.FindRemotePlayer(0xA)->m_pPlayer->HasHeadset()) << "the player's own client";

    // A mute state about a player who is not ours is ignored too.
    uint8_t mute[24] = {18};
    // 0xC is a remote player to B, whose own player is 0xB. Sender and size are right, so only
    // this id makes the message invalid, and it gets no answer either.
    mute[8] = 0xC;
    mute[16] = 1;
    pair.b.OnControlMessage(mute, 24, pair.a.otherSideClient);
    EXPECT_FALSE(pair.b.FindRemotePlayer(0xA)->m_pPlayer->MutesLocal());
    EXPECT_TRUE(pair.b.controls.empty());
}
