// The order the end-race and results pages take the race's cars in when the mode keeps no
// results of its own yet: a car that crossed the line is out of the timing too, so a
// head-to-head stage's winner stands first by his time, not by the distance his lane ran.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/flow/race/RaceMacroController.h"
#include "game/gamedata/results/AbsVehicleResults.h"

namespace {

struct Car {
    const char* name;
    bool finish;
    bool wreck;
    float time;
    float distance;
};

CAbsVehicleResults ResultsOf(const Car& car)
{
    CAbsVehicleResults r;
    r.bFinish = car.finish;
    // Crossing the line takes a car out of the timing: the race sets both together.
    r.bOut = car.finish;
    r.bWreck = car.wreck;
    r.fRaceTime = car.time;
    r.fDistanceRun = car.distance;
    return r;
}

TEST(StageFinishOrder, FinishersByTimeThenWrecksThenTheRestByTheDistanceTheyRan)
{
    const struct Case {
        const char* what;
        std::vector<Car> entered;
        std::vector<const char*> order;
    } cases[] = {
        {"the player wins the duel on the longer lane",
         {{"PLAYER", true, false, 8.32f, 197.5f}, {"OPPONENT", true, false, 9.26f, 153.7f}},
         {"PLAYER", "OPPONENT"}},
        {"the opponent wins the duel on the shorter lane",
         {{"PLAYER", true, false, 9.26f, 197.5f}, {"OPPONENT", true, false, 8.32f, 153.7f}},
         {"OPPONENT", "PLAYER"}},
        {"a car still on the stage stands behind every finisher, however far it ran",
         {{"RUNNING", false, false, 9.0f, 400.0f}, {"SLOW", true, false, 30.0f, 197.5f},
          {"FAST", true, false, 20.0f, 197.5f}},
         {"FAST", "SLOW", "RUNNING"}},
        {"a wreck between the finishers and those still out, who go by distance",
         {{"SHORT", false, false, 5.0f, 50.0f}, {"WRECK", true, true, 4.0f, 90.0f},
          {"LONG", false, false, 5.0f, 120.0f}, {"CLEAN", true, false, 40.0f, 197.5f}},
         {"CLEAN", "WRECK", "LONG", "SHORT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Car> cars = c.entered;
        std::stable_sort(cars.begin(), cars.end(), [](const Car& a, const Car& b) {
            return RaceMacroController::FinishesBefore(ResultsOf(a), ResultsOf(b));
        });
        ASSERT_EQ(cars.size(), c.order.size());
        for (size_t i = 0; i < cars.size(); ++i) EXPECT_STREQ(cars[i].name, c.order[i]) << "place " << i + 1;
    }
}

} // namespace
