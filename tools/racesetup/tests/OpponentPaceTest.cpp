// The head-to-head opponent of a super special stage drives at the pace its configuration
// gives: the sample's car and its super special stage round the loop, the race built through
// the construction's steps on the sample installation, the opponent's computer driver taking
// the throttle ramp of its participant's AI speed parameter in the bends.
#include <gtest/gtest.h>

#include <string>

#include "libs/gamelib/AIComponent.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/VehicleCfg.h"
#include "platform/engine/FilePaths.h"
#include "tools/racesetup/FieldRace.h"
#include "tools/racesetup/InstalledRace.h"

namespace OpponentPaceTest {

// The sample's super special stage: two laps round the loop stage, as the tracks list gives it.
constexpr char kTrack[] = "TRACK_TEST_SSS";
constexpr char kStage[] = "LoopStage";
constexpr char kCar[] = "TestCar";
constexpr int kLaps = 2;
constexpr float kGiveUpAfter = 300.0f;

struct Raced {
    float opponent = -1.0f;        // the opponent's finish, race seconds (-1: none)
    float ownRamp = -1.0f;         // the ramp its computer driver takes in the bends
    float playerRamp = -1.0f;      // the player's car's, driven by its computer driver
};

class OpponentPace : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string why;
        s_ready = ZUN::SetInstallRoot(QEL_SAMPLE_ROOT) && InstalledRace::LoadRaceData(why) &&
                  InstalledRace::AddStage({ZUN::CObjectId(kTrack), kStage,
                                           std::string("Data\\Tracks\\") + kStage + "\\" + kStage + ".scn",
                                           "Data\\Tracks\\TestStage"});
        s_why = why;
    }

    // The player's car beside one computer driver, whose configuration carries `parameter`
    // (kNoAISpeedParameter: none), raced to the opponent's finish.
    Raced Race(float parameter)
    {
        Raced raced;
        InstalledRace installed;
        CAbsRaceSettings settings;
        FieldRace::FillSettings(settings, 1, kCar);
        settings.Track = ZUN::CObjectId(kTrack);
        settings.NumLaps = kLaps;
        settings.Partecipant[1]->m_fAISpeedParameter = parameter;
        std::string why;
        EXPECT_TRUE(installed.SetUpInput("", why)) << why;
        if (!installed.Build(settings, why)) {
            ADD_FAILURE() << why;
            return raced;
        }
        FieldRace field(*installed.Race(), 2, false);
        const CXR_BaseVehicleManager* cars = installed.Race()->GetVehicleManager();
        const auto* player = dynamic_cast<const CXR_AIComponent*>(cars->GetVehicle(0)->GetAIComponent());
        const auto* opponent = dynamic_cast<const CXR_AIComponent*>(cars->GetVehicle(1)->GetAIComponent());
        if (!player || !opponent) {
            ADD_FAILURE() << "a car has no computer driver";
            return raced;
        }
        raced.playerRamp = player->OwnThrottleFraction;
        raced.ownRamp = opponent->OwnThrottleFraction;
        while (installed.Time() < kGiveUpAfter && field.FinishTime(1) < 0.0f) installed.Step();
        raced.opponent = field.FinishTime(1);
        return raced;
    }

    static inline bool s_ready = false;
    static inline std::string s_why;
};

// The simulated field's settings, from the hardest (0.1: full throttle to 90 % of the bend's
// speed) to the easiest (0.9: lifting from 10 % of it): each wider ramp is a slower opponent,
// by more than half a second over the two laps, and the player's car keeps its own ramp.
TEST_F(OpponentPace, AWiderThrottleRampOfTheOpponentsConfigurationMakesItsComputerDriverSlower)
{
    ASSERT_TRUE(s_ready) << "the sample installation's race data: " << s_why;
    const float parameters[] = {0.1f, 0.5f, 0.9f};
    Raced raced[3];
    for (int i = 0; i < 3; ++i) {
        raced[i] = Race(parameters[i]);
        EXPECT_FLOAT_EQ(raced[i].ownRamp, parameters[i]) << "parameter " << parameters[i];
        ASSERT_GT(raced[i].opponent, 0.0f) << "parameter " << parameters[i] << ": the opponent did not finish";
        EXPECT_FLOAT_EQ(raced[i].playerRamp, raced[0].playerRamp) << "parameter " << parameters[i];
        std::printf("parameter %.1f: the opponent's two laps in %.2f s\n", double(parameters[i]), double(raced[i].opponent));
    }
    for (int i = 1; i < 3; ++i)
        EXPECT_GT(raced[i].opponent, raced[i - 1].opponent + 0.5f)
            << "parameter " << parameters[i] << " against " << parameters[i - 1];
}

// Without a parameter of its configuration (a stage, a rally, the races of other modes), or
// with one out of 0 to 1, the computer driver keeps its driver's own tuning.
TEST_F(OpponentPace, WithoutAUsableParameterTheComputerDriverKeepsItsDriversOwnRamp)
{
    ASSERT_TRUE(s_ready) << "the sample installation's race data: " << s_why;
    const Raced own = Race(CVehicleCfg::kNoAISpeedParameter);
    ASSERT_GT(own.opponent, 0.0f);
    // The installation's first driver ("AI_Driver_1") is tuned to 0.08.
    EXPECT_FLOAT_EQ(own.ownRamp, 0.08f);
    for (float wrong : {1.5f, -0.5f}) {
        const Raced raced = Race(wrong);
        EXPECT_FLOAT_EQ(raced.ownRamp, own.ownRamp) << "parameter " << wrong;
        EXPECT_FLOAT_EQ(raced.opponent, own.opponent) << "parameter " << wrong;
    }
}

} // namespace OpponentPaceTest
