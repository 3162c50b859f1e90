// One online participant's state: its hold marks, its count-down, whether it counts as
// active; and a race result put back to its start values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/gamelib/NetRaceMng.h"
#include "libs/gamelib/NetRaceResults.h"
#include "libs/network/base/BitStream.h"

namespace {

// Compares results by what `Write` sends. A field that is not sent would not show here and needs a
// check of its own.
std::string Written(const SNetRaceResult& r)
{
    NET::BitStream s;
    r.Write(s);
    return std::string(reinterpret_cast<const char*>(s.GetData()), s.GetByteLength());
}

} // namespace

// `ClearHeld` comes 10 frames after `SetHeld` and starts the wait afresh: the mark lasts 19 more
// frames and goes on the 20th. Counted from the first change, it would go after only 10.
TEST(ParticipantState, TwoHeldChangesKeepTheHoldMarkUntil20FramesAfterTheSecond)
{
    NetRaceMng::ParticipantState p;
    p.flags = NetRaceMng::ParticipantState::kPresent | NetRaceMng::ParticipantState::kHoldExtra;
    p.SetHeld();
    EXPECT_FALSE(p.IsActive());
    for (int frame = 0; frame < 10; ++frame) p.UpdateTimers(0.04f);
    p.ClearHeld();
    // Active again at once, although the hold mark is still running: the mark alone does not make
    // a participant inactive.
    EXPECT_TRUE(p.IsActive());
    for (int frame = 0; frame < 19; ++frame) {
        p.UpdateTimers(0.04f);
        ASSERT_TRUE(p.flags & NetRaceMng::ParticipantState::kHoldRunning) << frame;
    }
    p.UpdateTimers(0.04f);
    EXPECT_FALSE(p.flags & NetRaceMng::ParticipantState::kHoldRunning);
    EXPECT_FALSE(p.flags & NetRaceMng::ParticipantState::kHoldExtra);
    // The end of the wait clears the two hold marks and leaves the other flags alone.
    EXPECT_TRUE(p.flags & NetRaceMng::ParticipantState::kPresent);
}

TEST(ParticipantState, ActiveOnlyWhenPresentAndNeitherHeldNorSetInactive)
{
    using P = NetRaceMng::ParticipantState;
    // Presence is required, and either `kHeld` or `kInactive` overrules it; `kHoldRunning` and
    // `kReady` have no say.
    const std::pair<uint32_t, bool> cases[] = {
        {0, false}, {P::kPresent, true}, {P::kPresent | P::kHeld, false},
        {P::kPresent | P::kInactive, false}, {P::kPresent | P::kHoldRunning | P::kReady, true},
    };
    for (const auto& [flags, active] : cases) {
        P p;
        p.flags = flags;
        EXPECT_EQ(p.IsActive(), active) << flags;
    }
}

TEST(ParticipantState, TheCountDownRunsDownToNothing)
{
    NetRaceMng::ParticipantState p;
    int data = 7;
    p.data = &data;
    EXPECT_EQ(p.GetData(), &data);
    p.countdown = 0.1f;
    p.UpdateTimers(0.04f);
    EXPECT_NEAR(p.countdown, 0.06f, 1e-6f);
    // A count-down already at zero stays there instead of going to -0.04.
    p.countdown = 0.0f;
    p.UpdateTimers(0.04f);
    EXPECT_EQ(p.countdown, 0.0f);
}

TEST(NetRaceResult, ResetGivesTheBytesOfAFreshResultAndKeepsTheKeysLastWord)
{
    SNetRaceResult r;
    r.key = {0x1122334455667788ull, 0xA0B0C0D0u, 0xCAFEF00Du};
    r.raceTime = 99.0f;
    r.lap = 4;
    r.finished = true;
    r.lapTimes[15] = 3.0f;
    r.distanceFromEnd = 1.0f;
    r.Reset();
    SNetRaceResult fresh;
    // Set by hand because `Reset` keeps this word, while a fresh result would not have it.
    fresh.key.extra = 0xCAFEF00Du;
    EXPECT_EQ(Written(r), Written(fresh));
    EXPECT_EQ(r.distanceFromEnd, SNetRaceResult::kFarFromEnd);
    EXPECT_EQ(r.key.id, 0u);
    EXPECT_EQ(r.key.extra, 0xCAFEF00Du);
    // The lap and the position travel as their low byte: 300 arrives as 44.
    r.lap = 300;
    // 257 is 256 + 1, so the low byte that arrives is 1.
    r.position = 257;
    NET::BitStream s;
    r.Write(s);
    NET::BitStream in(s.GetData(), s.GetByteLength());
    SNetRaceResult back;
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(back.lap, 44);
    EXPECT_EQ(back.position, 1);
}
