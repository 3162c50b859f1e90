// The online start handshake: two machines (each with its own dispatcher and session, their
// messages carried across) pass both readiness passes and reach the start at one network
// time; the start delay, the rounding of the start times, the host's patience and what a
// machine refuses.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game3d/graphic_component/netsync/MatchMakerSyncClock.h"
#include "game3d/graphic_component/netsync/SynchronizationHelper.h"
#include "libs/gamelib/tests/OnlineRaceSupport.h"
#include "libs/network/base/BitStream.h"

namespace {

using OnlineTest::OnlineRig;

// A clock that stands still until a test writes `now`, so expected start times are exact whatever
// number of frames is run. Restarts and kicks are only recorded, for the tests to read afterwards.
struct TestClock : SynchronizationHelper::Clock {
    uint32_t now = 100000;
    bool measured = false;
    int restarts = 0;
    std::vector<uint64_t> kicked;
    std::map<uint64_t, uint32_t> pings;
    uint32_t GetNetworkTime() override { return now; }
    bool IsNetTimeMeasured() override { return measured; }
    void RestartNetTimeSync() override { ++restarts; }
    void KickPlayer(uint64_t id, int32_t) override { kicked.push_back(id); }
    // Looked up with `count` first, because `[]` alone would insert an entry; a player without a
    // set ping reads as 0.
    uint32_t GetPlayerPing(uint64_t id) override { return pings.count(id) ? pings[id] : 0; }
};

// Records the manager's events.
struct Events : IObject {
    void OnNotify(IObject*, int32_t event, uintptr_t argument) override { seen.emplace_back(event, argument); }
    int Count(int32_t event) const
    {
        int n = 0;
        for (const auto& e : seen) n += e.first == event;
        return n;
    }
    std::vector<std::pair<int32_t, uintptr_t>> seen;
};

// One side of the handshake. The order of the members matters: `sync` is bound from `rig` during
// construction, so `rig` must be declared, and thereby built, before it.
struct Machine {
    OnlineRig rig;
    TestClock clock;
    // The handshake the started race's manager made; the test's clock takes the match
    // maker's place.
    SynchronizationHelper& sync = *dynamic_cast<SynchronizationHelper*>(rig.Manager().GetStartHandshake());
    Events events;
    // Index of the first sent message that CarryTo has not looked at yet. It also moves past
    // messages addressed to others, so no message is handed over twice.
    size_t carried = 0;

    Machine(int local, int host) : rig(2, local, host)
    {
        // Both participants are marked present before the handshake gets its manager. The observer
        // is added before Init too, so that no event of the handshake is missed.
        for (int i = 0; i < 2; ++i)
            if (auto* p = rig.Manager().GetParticipant(i)) p->flags |= NetRaceParticipant::kPresent;
        rig.Manager().AddObserver(&events);
        sync.Init(&rig.Manager(), &clock);
    }
    // The messages this machine sent since the last call, as the other machine receives them.
    void CarryTo(Machine& other)
    {
        for (; carried < rig.session.sent.size(); ++carried)
            if (rig.session.sent[carried].to == OnlineTest::PlayerId(other.rig.local))
                other.rig.ReceiveBytes(rig.local, rig.session.sent[carried].bytes);
    }
    std::vector<uint8_t> SentIds() const
    {
        std::vector<uint8_t> ids;
        for (const auto& s : rig.session.sent) ids.push_back(s.Id());
        return ids;
    }
};

// A whole announcement as it travels: the id byte, then the body that StartInfo writes. The start
// it names is host time plus delay, so (100000, 2000) means 102000; the closing 3 is what
// GetRaceValue returns later.
std::string StartInfoBytes(int32_t hostTime, int32_t delay)
{
    NET::BitStream s;
    s.WriteByte(SynchronizationHelper::kMsgStartInfo);
    SynchronizationHelper::StartInfo info{hostTime, delay, 1, 2, 3};
    info.Write(s);
    return std::string(reinterpret_cast<const char*>(s.GetData()), s.GetByteLength());
}

} // namespace

// The cases fit 8 ms of delay for 1 ms of ping, held between 2 s and 5 s: 375 gives 3 s, 0 is
// raised to 2 s and 5000 is cut to 5 s.
TEST(SynchronizationHelper, StartDelayFollowsTheLargestPing)
{
    const std::pair<uint32_t, float> cases[] = {{0, 2.0f},   {250, 2.0f}, {375, 3.0f},
                                                {500, 4.0f}, {625, 5.0f}, {5000, 5.0f}};
    for (const auto& [ping, delay] : cases) EXPECT_FLOAT_EQ(SynchronizationHelper::StartDelayFromPing(ping), delay) << ping;
}

TEST(SynchronizationHelper, StartTimesGrowByTheirRemainder)
{
    // The remainder itself is added, so a result need not be a multiple of 80: 1030 leaves 70 and
    // becomes 1100, while 1000 leaves 40 and becomes 1040. A time without remainder stays as it
    // is.
    const std::pair<uint32_t, uint32_t> cases[] = {{1030, 1100}, {1000, 1040}, {1040, 1040}, {0, 0}};
    for (const auto& [t, rounded] : cases) EXPECT_EQ(SynchronizationHelper::RoundUp(t, 80), rounded) << t;
    const float steps[] = {1.2f, 1.0f, 2.0f};
    uint32_t phaseEnd = 0, countdownEnd = 0;
    // Step 1 is the skipped one. The other two, 1.2 s and 2.0 s, count as 4 s together, so
    // fractions go up to whole seconds: 1000 + 4000 = 5000, which leaves 40 by 80 and ends as
    // 5040.
    SynchronizationHelper::ComputeStartTimes(1000, steps, 3, 1, 80, phaseEnd, countdownEnd);
    EXPECT_EQ(phaseEnd, SynchronizationHelper::RoundUp(3000, 80));
    EXPECT_EQ(countdownEnd, SynchronizationHelper::RoundUp(5000, 80));
    // Nothing but the skipped step: the count-down ends at the start.
    SynchronizationHelper::ComputeStartTimes(1040, steps + 1, 1, 0, 80, phaseEnd, countdownEnd);
    EXPECT_EQ(countdownEnd, 1040u);
}

TEST(SynchronizationHelper, TwoMachinesPassTheHandshakeAndStartAtOneNetworkTime)
{
    Machine host(0, 0);
    Machine client(1, 0);
    client.clock.pings.clear();
    host.clock.pings[OnlineTest::PlayerId(1)] = 500; // a 4 s start delay
    host.sync.Reset(1);
    client.sync.Reset(1);
    // Reset alone is not enough to enter the first pass: the states checked below are those after
    // one Update on both sides.
    host.sync.Update(0.04f);
    client.sync.Update(0.04f);
    EXPECT_EQ(host.sync.GetState(), SynchronizationHelper::kHostFirstPass);
    EXPECT_EQ(client.sync.GetState(), SynchronizationHelper::kClientAnnounce);
    EXPECT_EQ(host.events.Count(SynchronizationHelper::kEventBegun), 1);

    // The client announces every 2 s; the host waits for it.
    for (int frame = 0; frame < 60; ++frame) {
        // Sixty frames of 0.04 s make 2.4 s, longer than the 2 s between announcements, so at
        // least one falls inside the loop. The client's messages are carried before the host's,
        // and the host's answer may follow a frame later.
        host.sync.Update(0.04f);
        client.sync.Update(0.04f);
        client.CarryTo(host);
        host.CarryTo(client);
        if (client.sync.GetState() == SynchronizationHelper::kSecondPass) break;
    }
    ASSERT_EQ(host.sync.GetState(), SynchronizationHelper::kSecondPass);
    ASSERT_EQ(client.sync.GetState(), SynchronizationHelper::kSecondPass);
    // Entering the second pass makes the client measure its network time anew, once. `measured` is
    // still false here, which holds it in this pass.
    EXPECT_EQ(client.clock.restarts, 1);
    EXPECT_EQ(host.events.Count(SynchronizationHelper::kEventReady), 1);
    EXPECT_EQ(host.SentIds(), (std::vector<uint8_t>{128, 135}));

    // Second pass: the client answers once its network time is measured.
    client.clock.measured = true;
    for (int frame = 0; frame < 60 && client.sync.GetState() != SynchronizationHelper::kWaitStart; ++frame) {
        host.sync.Update(0.04f);
        client.sync.Update(0.04f);
        client.CarryTo(host);
        host.CarryTo(client);
    }
    ASSERT_EQ(host.sync.GetState(), SynchronizationHelper::kWaitStart);
    ASSERT_EQ(client.sync.GetState(), SynchronizationHelper::kWaitStart);
    // The clocks still read 100000, since frames advance the handshake's timers and not the
    // network time. The 500 ms ping adds 4 s, hence 104000; the client has taken the same value
    // from the announcement.
    EXPECT_EQ(host.sync.GetStartTime(), 104000u);
    EXPECT_EQ(client.sync.GetStartTime(), host.sync.GetStartTime());
    EXPECT_EQ(client.sync.GetCountdownEndTime(), host.sync.GetCountdownEndTime());

    // Both report the start when their network time reaches it, not before.
    for (uint32_t t : {103999u, 104000u}) {
        host.clock.now = client.clock.now = t;
        host.sync.Update(0.04f);
        client.sync.Update(0.04f);
        // The counts run over the whole test, so 1 at the second reading means the event came at
        // that very millisecond and had not come at 103999.
        const int expected = t >= 104000u ? 1 : 0;
        EXPECT_EQ(host.events.Count(SynchronizationHelper::kEventStart), expected);
        EXPECT_EQ(client.events.Count(SynchronizationHelper::kEventStart), expected);
    }
    EXPECT_EQ(host.sync.GetState(), SynchronizationHelper::kIdle);
    EXPECT_EQ(client.sync.GetState(), SynchronizationHelper::kIdle);
}

// There is no second machine here: the client's readiness is fed in by hand, and its silence in
// the second pass is what runs the host's timer down.
TEST(SynchronizationHelper, TheHostKicksTheUnreadyOnlyBelowMinus15Seconds)
{
    Machine host(0, 0);
    host.sync.Reset(1);
    host.sync.Update(0.04f);
    host.rig.Receive(1, SynchronizationHelper::kMsgReady);
    host.sync.Update(0.04f); // all ready: second pass, the client's mark cleared
    ASSERT_EQ(host.sync.GetState(), SynchronizationHelper::kSecondPass);
    // The second pass starts its timer at 1 s: 1 - 399 * 0.04 = -14.96, just short of the limit.
    for (int frame = 0; frame < 399; ++frame) host.sync.Update(0.04f); // timer near -14.96
    EXPECT_EQ(host.sync.GetState(), SynchronizationHelper::kSecondPass);
    EXPECT_TRUE(host.clock.kicked.empty());
    host.sync.Update(0.04f);
    // One more frame lands on -15.00, where float rounding could decide either way, so two are run
    // before the result is checked.
    host.sync.Update(0.04f); // near -15.04
    EXPECT_EQ(host.sync.GetState(), SynchronizationHelper::kWaitStart);
    // Kicking the silent client does not end the start: the host goes on to wait for it and still
    // sends the announcement as its last message.
    EXPECT_EQ(host.clock.kicked, std::vector<uint64_t>{OnlineTest::PlayerId(1)});
    EXPECT_EQ(host.SentIds().back(), SynchronizationHelper::kMsgStartInfo);
}

// GetRefusedCount runs up through the test, so each check also shows that nothing else was refused
// in between.
TEST(SynchronizationHelper, OnlyTheHostsAnnouncementsCountAndShortOnesAreDropped)
{
    Machine client(1, 0);
    client.sync.Reset(1);
    client.sync.Update(0.04f);
    // An all-ready message from a stranger changes nothing.
    client.rig.Receive(5, SynchronizationHelper::kMsgAllReady);
    EXPECT_EQ(client.sync.GetState(), SynchronizationHelper::kClientAnnounce);
    EXPECT_EQ(client.sync.GetRefusedCount(), 1u);
    client.rig.Receive(0, SynchronizationHelper::kMsgAllReady);
    ASSERT_EQ(client.sync.GetState(), SynchronizationHelper::kSecondPass);
    // A start announcement four bytes short.
    std::string bytes = StartInfoBytes(100000, 2000);
    client.rig.ReceiveBytes(0, bytes.substr(0, bytes.size() - 4));
    EXPECT_EQ(client.sync.GetRefusedCount(), 2u);
    EXPECT_EQ(client.sync.GetState(), SynchronizationHelper::kSecondPass);
    // The same from the other client.
    client.rig.ReceiveBytes(1, bytes);
    EXPECT_EQ(client.sync.GetRefusedCount(), 3u);
    // From the host, already past: late, and the client stays where it is.
    client.rig.ReceiveBytes(0, StartInfoBytes(90000, 2000));
    // 90000 + 2000 = 92000 lies behind the client's clock at 100000. Being late does not lock the
    // client: the valid announcement that follows is still accepted.
    EXPECT_TRUE(client.sync.IsLateStart());
    EXPECT_EQ(client.sync.GetState(), SynchronizationHelper::kSecondPass);
    client.rig.ReceiveBytes(0, bytes);
    EXPECT_EQ(client.sync.GetState(), SynchronizationHelper::kWaitStart);
    EXPECT_EQ(client.sync.GetStartTime(), 102000u);
    EXPECT_EQ(client.sync.GetRaceValue(), 3);
}

// Fixes the wire format both machines must share: five 32-bit fields, lowest byte first, without
// the message id. 2000 is 0x07D0 and so travels as D0 07 00 00, and -1 as four FF bytes.
TEST(SynchronizationHelper, TheStartAnnouncementPinsItsBytes)
{
    NET::BitStream s;
    SynchronizationHelper::StartInfo{0x01020304, 2000, -1, 0, 7}.Write(s);
    // Asserted rather than expected, because the loop below reads 20 bytes from the buffer.
    ASSERT_EQ(s.GetByteLength(), 20u);
    const uint8_t* b = s.GetData();
    const uint8_t expected[20] = {0x04, 0x03, 0x02, 0x01, 0xD0, 0x07, 0, 0, 0xFF, 0xFF,
                                  0xFF, 0xFF, 0,    0,    0,    0,    7, 0, 0,    0};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(b[i], expected[i]) << i;
}

TEST(MatchMakerSyncClock, WithoutAMatchMakerTheClockStandsStill)
{
    MatchMakerSyncClock clock(nullptr);
    EXPECT_EQ(clock.GetNetworkTime(), 0u);
    EXPECT_FALSE(clock.IsNetTimeMeasured());
    // These two calls give nothing to compare; they pass by returning although there is no match
    // maker behind the clock.
    clock.RestartNetTimeSync();
    clock.KickPlayer(1, 0);
    EXPECT_EQ(clock.GetPlayerPing(1), 0u);
}
