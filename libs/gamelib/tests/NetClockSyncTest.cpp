// The client's race clock against the host's: the offset estimate from the host's step
// numbers (20 bits, wrapping without a jump), the pull of at most one 1/60 s step every
// third of a second beyond two steps of difference, and the race's frame time on a client
// and on the host.
#include <gtest/gtest.h>

#include <string>

#include "OnlineRaceSupport.h"
#include "libs/gamelib/NetClockSync.h"
#include "libs/gamelib/NetPhantomPacket.h"

namespace OnlineTest {
namespace {

TEST(NetClockSync, EachHostStepMovesTheEstimateHalfWayToItsSample)
{
    const struct {
        uint32_t host, local;
        float halfRoundTripMs;
        float sample; // seconds
        const char* what;
    } cases[] = {
        {1010, 1000, 0.0f, 10.0f / 60.0f, "ten steps ahead"},
        {1000, 1010, 0.0f, -10.0f / 60.0f, "ten steps behind"},
        {1000, 1000, 50.0f, 3.0f / 60.0f, "the half round trip as steps"},
        {0, 1048576, 0.0f, 0.0f, "step 2^20 arrives as 0: no jump"},
        {5, 0xFFFFE, 0.0f, 7.0f / 60.0f, "across the wrap of the 20-bit count"},
        {0xFFFFE, 5, 0.0f, -7.0f / 60.0f, "back across the wrap"},
        {1000, 1000, -40.0f, 0.0f, "a negative round trip counts as none"},
    };
    for (const auto& c : cases) {
        NetClockSync clock;
        clock.OnHostTime(c.host, c.local, c.halfRoundTripMs);
        EXPECT_NEAR(clock.offset, 0.5f * c.sample, 1e-5f) << c.what;
        clock.OnHostTime(c.host, c.local, c.halfRoundTripMs);
        EXPECT_NEAR(clock.offset, 0.75f * c.sample, 1e-5f) << c.what;
        EXPECT_EQ(clock.lastHostStep, c.host & NetClockSync::kStepMask) << c.what;
    }
    // What the wire carries of step 1,048,576 in its 20 bits.
    NET::BitStream s;
    s.WriteUInt32Bits(1048576u & NetClockSync::kStepMask, 20);
    NET::BitStream in(s.GetData(), s.GetByteLength());
    EXPECT_EQ(in.ReadUInt32Bits(20), 0u);
}

TEST(NetClockSync, TheFrameTimeIsPulledOneStepAtMostEveryThirdOfASecond)
{
    const float step = 1.0f / 60.0f;
    const struct {
        float offset;
        float dt; // returned for a 0.02 s frame
        const char* what;
    } cases[] = {
        {1.0f / 30.0f, 0.02f, "exactly two steps: left"},
        {1.0f / 30.0f + 0.001f, 0.02f + step, "a little more: one step sooner"},
        {-(1.0f / 30.0f + 0.001f), 0.02f - step, "behind: one step later"},
        {0.0f, 0.02f, "in step"},
    };
    for (const auto& c : cases) {
        NetClockSync clock;
        clock.cooldown = 0.0f;
        clock.offset = c.offset;
        EXPECT_FLOAT_EQ(clock.AdjustStep(0.02f), c.dt) << c.what;
    }
    NetClockSync clock;
    clock.offset = 0.2f;
    EXPECT_FLOAT_EQ(clock.AdjustStep(0.5f), 0.5f) << "the first second waits";
    EXPECT_FLOAT_EQ(clock.AdjustStep(0.5f), 0.5f + step);
    EXPECT_NEAR(clock.offset, 0.2f - step, 1e-6f);
    EXPECT_NEAR(clock.cooldown, 0.3333f, 1e-6f);
    int corrected = 0;
    for (int frame = 0; frame < 20; ++frame) corrected += clock.AdjustStep(0.02f) != 0.02f;
    EXPECT_EQ(corrected, 1) << "20 frames of 0.02 s: the next pull after a third of a second";
    EXPECT_GE(clock.cooldown, 0.0f) << "the cooldown never stays below 0";
}

// Message 141 from `from` with send step `step` and no entries.
std::string Steps(uint32_t step)
{
    NET::BitStream s;
    s.WriteByte(Synchronizer::kMessageId);
    s.WriteUInt32Bits(step & 0xFFFFF, 20);
    return std::string(reinterpret_cast<const char*>(s.GetData()), s.GetByteLength());
}

TEST(NetClockSync, AClientFollowsTheHostsStepsAndTheHostKeepsItsTime)
{
    OnlineRig client(3, 1, 0);
    client.race.Notify(RaceEvent_StateChanged, 3);
    const uint32_t local = client.Manager().GetRaceTick();
    client.ReceiveBytes(2, Steps(local + 600));
    EXPECT_EQ(client.Manager().GetClockSync().offset, 0.0f) << "only the host's steps count";
    client.ReceiveBytes(0, Steps(local + 600));
    EXPECT_NEAR(client.Manager().GetClockSync().offset, 5.0f, 1e-3f) << "half of ten seconds";
    EXPECT_FLOAT_EQ(client.Manager().AdjustTimeStep(1.0f), 1.0f + 1.0f / 60.0f);

    OnlineRig host(2, 0, 0);
    host.race.Notify(RaceEvent_StateChanged, 3);
    host.Manager().GetClockSync().offset = 5.0f;
    EXPECT_FLOAT_EQ(host.Manager().AdjustTimeStep(1.5f), 1.5f) << "the host's clock is the reference";
}

} // namespace
} // namespace OnlineTest
