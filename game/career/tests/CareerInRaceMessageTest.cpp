// The career's message over a running race: held while it is shown, and a race the player
// had paused before stays paused after it.
#include <gtest/gtest.h>

#include "game/career/CareerInRaceMessage.h"
#include "libs/gamelib/AbsRace.h"

namespace {

struct StandingRace : CAbsRace {
    void StepVehicle(int) override {}
};

TEST(CareerInRaceMessage, HoldsTheRaceWhileShownAndLeavesARacePausedBeforeItPaused)
{
    struct Case {
        const char* what;
        bool pausedBefore;
        bool pausedAfter;
    };
    const Case cases[] = {
        {"a running race runs again", false, false},
        {"a paused race stays paused", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandingRace race;
        if (c.pausedBefore) race.SetPaused(true, 0);
        CurrentRace = &race;
        CareerInRaceMessage message(nullptr, "CareerInRaceMessage", nullptr);
        message.Enter();
        EXPECT_TRUE(race.IsPaused());
        message.Exit();
        EXPECT_EQ(race.IsPaused(), c.pausedAfter);
        CurrentRace = nullptr;
    }
}

TEST(CareerInRaceMessage, WithoutARaceNothingIsHeld)
{
    CurrentRace = nullptr;
    CareerInRaceMessage message(nullptr, "CareerInRaceMessage", nullptr);
    message.Enter();
    message.Exit();
    EXPECT_EQ(CurrentRace.Get(), nullptr);
}

} // namespace
