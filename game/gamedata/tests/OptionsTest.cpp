// The player's options: defaults taken from the database's option record, the changed
// mark, the wheel's axis parameters, what applying sends out, and the HUD switches.
#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/OptionsOutput.h"
#include "game/gamedata/config/OverprintConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "libs/db/OptionDefaults.h"
#include "GameDataTestSupport.h"

namespace {

// Follows the player's options from the defaults in XML, through the setters that clamp them and
// mark changes, to the places that use them: the wheel's curves, the output for volumes and gamma,
// and the HUD. This helper turns XML text into the defaults record that SetFromDefaults copies
// into an Options object. The output is a single shared pointer, so a test installs its recorder,
// applies the options and sets the pointer back to null before the recorder goes out of scope.
// Settings that the XML leaves out keep the built-in values.
DB::OptionDefaults ReadDefaults(const std::string& xml)
{
    DB::OptionDefaults defaults;
    dbtest::XmlText doc("Options.xml", xml);
    EXPECT_NE(doc.Root(), nullptr) << xml;
    defaults.Read(doc.Root());
    return defaults;
}

// The volumes and wheel values all differ within their group, so two swapped keys would show.
// RallyInfo, Gauge and Semaphore are the opposite of the built-in options, the gamma lies outside
// its range, and a second GameStyle stands outside Defaults to catch a search that goes too wide.
const char kFullDefaults[] =
    "<Options><Defaults>"
    "<Video><RallyInfo>false</RallyInfo><DirectionalAssistance>1</DirectionalAssistance><StageTime>true</StageTime>"
    "<SplitTimesBar>true</SplitTimesBar><OpponentsGaps>true</OpponentsGaps><DamagesIndicator>true</DamagesIndicator>"
    "<Gauge>true</Gauge><SpeedUnitKMH>true</SpeedUnitKMH><TrackMapAlpha>80</TrackMapAlpha><Semaphore>false</Semaphore>"
    "<YourGap>false</YourGap><RewindEffectBar>false</RewindEffectBar><GammaCorrection>1.25</GammaCorrection></Video>"
    "<Audio><MenuSfxVolume>1</MenuSfxVolume><RaceSfxVolume>2</RaceSfxVolume><MusicVolume>3</MusicVolume>"
    "<CodriverVolume>4</CodriverVolume><CodriverTiming>IN GREAT ADVANCE</CodriverTiming></Audio>"
    "<GameStyle>STYLE_A</GameStyle>"
    "<Wheel><AccelDeadzone>11</AccelDeadzone><AccelLinearity>12</AccelLinearity><BrakeDeadzone>13</BrakeDeadzone>"
    "<BrakeLinearity>14</BrakeLinearity><SteeringDeadzone>15</SteeringDeadzone>"
    "<SteeringLinearity>16</SteeringLinearity></Wheel>"
    "</Defaults><BrakeAssistanceProperties><MinValue>1</MinValue><MaxValue>10</MaxValue><StepValue>2</StepValue>"
    "</BrakeAssistanceProperties><GameStyle>OUTSIDE</GameStyle></Options>";

// Keeps volume calls and the settings call in one list, so their order can be compared. The
// settings call is entered as channel -1, which no volume uses here. The gamma goes to its own
// field, so the list stays empty when the gamma alone is sent.
class RecordingOutput : public GameData::OptionsOutput {
public:
    void SetVolume(int32_t channel, int32_t volume) override { calls.push_back({channel, volume}); }
    void ApplyGameSettings() override { calls.push_back({-1, 0}); }
    void SetGammaCorrection(float value) override { gamma = value; }

    std::vector<std::pair<int32_t, int32_t>> calls;
    float gamma = -1.0f;
};

} // namespace

TEST(Options, DefaultsMapTheFilesKeysOntoTheOptions)
{
    gamedatatest::XmlFiles files;
    DB::OptionDefaults defaults = ReadDefaults(kFullDefaults);
    EXPECT_TRUE(defaults.m_oGameStyle.EqualsName("STYLE_A")) << "only the one under Defaults";
    EXPECT_EQ(defaults.m_BrakeAssistance.MinValue, 1);
    EXPECT_EQ(defaults.m_BrakeAssistance.MaxValue, 10);
    EXPECT_EQ(defaults.m_BrakeAssistance.StepValue, 2);

    GameData::Options options;
    // Set before the defaults are applied: the record has no key for this option, so the value
    // must survive.
    options.SetOpponentsPhantoms(false);
    options.SetFromDefaults(defaults);
    EXPECT_EQ(options.GetMenuSfx(), 1);
    EXPECT_EQ(options.GetRaceSfx(), 2);
    EXPECT_EQ(options.GetMusic(), 3);
    EXPECT_EQ(options.GetCoDriverVol(), 4);
    // The file names the timing in words; "IN GREAT ADVANCE" becomes the number 4.
    EXPECT_EQ(options.GetCoDriverTiming(), 4);
    EXPECT_EQ(options.GetHUDAlpha(), 80);
    EXPECT_FALSE(options.GetRallyInfo());
    EXPECT_EQ(options.GetDirectionalAssistance(), 1);
    EXPECT_TRUE(options.GetStageTime());
    EXPECT_TRUE(options.GetSplitTimeBar());
    EXPECT_TRUE(options.GetOpponentGaps());
    EXPECT_TRUE(options.GetDamageIndicator());
    EXPECT_TRUE(options.GetGauge());
    EXPECT_TRUE(options.GetKMSpeedUnitActive());
    EXPECT_FALSE(options.GetSemaphore());
    EXPECT_FALSE(options.GetYourGap());
    EXPECT_FALSE(options.GetRewindEffectBar());
    EXPECT_FLOAT_EQ(options.GetGammaCorrectionValue(), 1.0f) << "1.25 taken within the gamma page's -1 to 1";
    EXPECT_FALSE(options.GetOpponentsPhantoms()) << "the ghosts keep their setting";
    EXPECT_EQ(options.GetAccDeadzone(), 11);
    // The file calls this value linearity for the accelerator and the brake, the options call it
    // sensitivity; for the steering both say linearity.
    EXPECT_EQ(options.GetAccSensitivity(), 12);
    EXPECT_EQ(options.GetBrakeDeadzone(), 13);
    EXPECT_EQ(options.GetBrakeSensitivity(), 14);
    EXPECT_EQ(options.GetSteeringDeadzone(), 15);
    EXPECT_EQ(options.GetSteeringLinearity(), 16);
}

// The defaults record has built-in values of its own that must agree with those of Options. A
// changed built-in value therefore has to be changed in both places.
TEST(Options, AMissingOrPartialDefaultsFileKeepsTheBuiltInOptions)
{
    gamedatatest::XmlFiles files;
    GameData::Options builtIn;
    GameData::Options fromNothing;
    fromNothing.SetFromDefaults(DB::OptionDefaults());
    // Works as a comparison of all values the record sets, since setting an equal value leaves the
    // mark alone.
    EXPECT_FALSE(fromNothing.IsChanged()) << "the record starts from the options' own values";

    DB::OptionDefaults partial = ReadDefaults("<Options><Defaults><Audio><MusicVolume>9</MusicVolume></Audio>"
                                              "</Defaults></Options>");
    GameData::Options options;
    options.SetFromDefaults(partial);
    EXPECT_EQ(options.GetMusic(), 9);
    EXPECT_EQ(options.GetMenuSfx(), builtIn.GetMenuSfx());
    EXPECT_EQ(options.GetCoDriverTiming(), builtIn.GetCoDriverTiming());
    EXPECT_EQ(options.GetHUDAlpha(), 100);
    EXPECT_TRUE(options.GetRallyInfo());
    EXPECT_EQ(options.GetSteeringLinearity(), 50);
    // What has no built-in value stays empty: the game style is the empty id and the brake
    // assistance limits are 0.
    EXPECT_EQ(partial.m_oGameStyle, ZUN::CObjectId());
    EXPECT_EQ(partial.m_BrakeAssistance.MaxValue, 0);
}

TEST(Options, TheGammaStaysWithinWhatTheGammaPageShows)
{
    const struct {
        float set, kept;
    } cases[] = {{1.2f, 1.0f}, {-3.0f, -1.0f}, {0.5f, 0.5f}, {-1.0f, -1.0f}, {1.0f, 1.0f}, {std::nanf(""), 0.0f}};
    for (const auto& c : cases) {
        GameData::Options options;
        options.SetGammaCorrectionValue(c.set);
        EXPECT_FLOAT_EQ(options.GetGammaCorrectionValue(), c.kept) << c.set;
        RecordingOutput output;
        GameData::OptionsOutput::Set(&output);
        options.ApplyGamma();
        // Withdrawn in each round, because the recorder is a local of the loop body and the shared
        // pointer would outlive it.
        GameData::OptionsOutput::Set(nullptr);
        EXPECT_FLOAT_EQ(output.gamma, c.kept) << c.set;
        EXPECT_TRUE(output.calls.empty()) << "the gamma alone";
    }
}

// Any text outside the five names, the empty one included, falls back to 2. That is also the
// number of NORMAL, so the result does not tell a misspelt name from a real NORMAL.
TEST(Options, CoDriverTimingNames)
{
    const struct {
        const char* name;
        int32_t timing;
    } cases[] = {{"VERY DELAYED", 0}, {"DELAYED", 1}, {"NORMAL", 2}, {"IN ADVANCE", 3}, {"IN GREAT ADVANCE", 4},
                 {"SOMETIMES", 2},    {"", 2},        {"normal", 2}};
    for (const auto& c : cases) EXPECT_EQ(GameData::AudioOptions::TimingOfName(c.name), c.timing) << c.name;
}

TEST(Options, TheChangedMarkFollowsRealChangesOnly)
{
    GameData::Options options;
    EXPECT_FALSE(options.IsChanged());
    // Setters compare before they mark. The gamma starts at 0 and the rally info at true, so the
    // three calls here change nothing.
    options.SetMusic(options.GetMusic());
    options.SetGammaCorrectionValue(0.0f);
    options.SetRallyInfo(true);
    EXPECT_FALSE(options.IsChanged()) << "same values";
    options.SetMusic(8);
    EXPECT_TRUE(options.IsChanged());
    options.ClearChanged();
    // From 0 to 0.5 both values would be 0 as integers, so an integer comparison would miss this
    // change.
    options.SetGammaCorrectionValue(0.5f);
    EXPECT_TRUE(options.IsChanged()) << "gamma compares as a float";
    options.ClearChanged();
    // An empty implementation, needed only to have an object whose address can be set.
    struct Held : SaveSystem::Serializable {
        void Serialize(SaveSystem::SerializeContext*) override {}
    } held;
    options.SetControllerConfig(&held);
    EXPECT_FALSE(options.IsChanged()) << "the controller link is no option";
    options.SetSteeringDeadzone(70);
    EXPECT_TRUE(options.IsChanged());
}

// The options hold percentages and the axis settings hold shares from 0 to 1: 50 becomes 0.5, and
// 150 is cut to 1.0. A negative value ends at the top of the range, not at 0, so -5 gives 1.0.
TEST(Options, WheelValuesApplyAsClampedShares)
{
    GameData::Options options;
    options.SetAccDeadzone(150);
    options.SetAccSensitivity(50);
    options.SetBrakeDeadzone(0);
    options.SetBrakeSensitivity(-5);
    options.SetSteeringLinearity(25);
    options.SetSteeringDeadzone(100);
    const GameData::WheelAxisSettings& axis = options.GetWheelAxisSettings();
    EXPECT_FLOAT_EQ(axis.m_fAccelDeadzone, 1.0f);
    EXPECT_FLOAT_EQ(axis.m_fAccelSensitivity, 0.5f);
    EXPECT_FLOAT_EQ(axis.m_fBrakeDeadzone, 0.0f);
    EXPECT_FLOAT_EQ(axis.m_fBrakeSensitivity, 1.0f) << "a negative value counts as a large one";
    EXPECT_FLOAT_EQ(axis.m_fSteeringLinearity, 0.25f);
    EXPECT_FLOAT_EQ(axis.m_fSteeringDeadzone, 1.0f);
}

TEST(Options, TheWheelStartsStraightAndItsCurvesFollowTheAppliedValues)
{
    GameData::Options options;
    GameData::WheelAxisSettings& axis = options.GetWheelAxisSettings();
    // The stored steering linearity starts at 50, yet the axis starts at 1.0: the axis does not
    // take its start from the stored percentage.
    EXPECT_FLOAT_EQ(axis.m_fSteeringLinearity, 1.0f);
    EXPECT_FLOAT_EQ(axis.m_fAccelDeadzone, 0.0f);
    EXPECT_FLOAT_EQ(axis.m_fResponse, 1.0f);
    EXPECT_FLOAT_EQ(axis.m_Ranges.Steer.minLinearity, 0.1f) << "no ranges file: the default ranges";
    // The tenth power, not a tenth: 0.3 to the power of 10 is about 0.0000059. The tolerance below
    // has to be far smaller than that, or a result of 0 would pass.
    const float tenth = std::pow(0.3f, 10.0f);
    for (auto curve : {GameData::WheelAxisSettings::kAccelerator, GameData::WheelAxisSettings::kBrake,
                       GameData::WheelAxisSettings::kSteering})
        EXPECT_NEAR(axis.GetCurve(curve).Evaluate(0.3f), tenth, 1e-9f) << "full sensitivity bends to the largest exponent";

    options.SetAccSensitivity(50);
    options.SetAccDeadzone(20);
    ZUN::InputFilteringFunction& accel = axis.GetCurve(GameData::WheelAxisSettings::kAccelerator);
    EXPECT_FLOAT_EQ(accel.Evaluate(0.1f), 0.0f) << "inside the dead zone";
    // The input past the dead zone is stretched back to the full range: (0.6 - 0.2) / (1 - 0.2) =
    // 0.5. At half sensitivity the exponent is 1, so that share comes out unchanged.
    EXPECT_NEAR(accel.Evaluate(0.6f), 0.5f, 1e-5f) << "half sensitivity is straight past the dead zone";

    // Copying must not leave the new object pointing at the old one's curves. After the original's
    // dead zone goes to 0, shared curves would give 0.1 for the input 0.1, while the copy must
    // still give 0.
    GameData::Options copy = options;
    options.SetAccDeadzone(0);
    EXPECT_FLOAT_EQ(copy.GetWheelAxisSettings().GetCurve(GameData::WheelAxisSettings::kAccelerator).Evaluate(0.1f),
                    0.0f)
        << "a copy keeps curves of its own";
}

TEST(Options, TheWheelRangesComeFromTheirFile)
{
    gamedatatest::XmlFiles files;
    // Brake is left out on purpose, to see that its default range stays while the other two are
    // replaced.
    std::string path = dbtest::WriteText("SteeringWheelAxisConfiguration.xml",
                                         "<SteeringWheelAxisConfiguration>"
                                         "<Accelerator maxDeadZone=\"0.5\" minLinearity=\"0.2\" maxLinearity=\"5\"/>"
                                         "<Steer maxDeadZone=\"0.3\" minLinearity=\"0.5\" maxLinearity=\"2\"/>"
                                         "</SteeringWheelAxisConfiguration>");
    GameData::WheelAxisSettings axis;
    ASSERT_TRUE(axis.LoadRanges(path.c_str()));
    EXPECT_FLOAT_EQ(axis.m_Ranges.Accelerator.maxDeadZone, 0.5f);
    EXPECT_FLOAT_EQ(axis.m_Ranges.Steer.maxLinearity, 2.0f);
    EXPECT_FLOAT_EQ(axis.m_Ranges.Brake.maxLinearity, 10.0f) << "a range the file leaves out keeps its default";
    // On the axis itself the setters take shares, not percentages, and the curves are built by a
    // separate call once both values are set. The full share 1.0 of the allowed 0.3 gives a dead
    // zone of 0.3, and linearity 0 gives the smallest exponent, 0.5.
    axis.SetSteeringDeadzone(1.0f);
    axis.SetSteeringLinearity(0.0f);
    axis.BuildCurves();
    ZUN::InputFilteringFunction& steer = axis.GetCurve(GameData::WheelAxisSettings::kSteering);
    EXPECT_FLOAT_EQ(steer.m_fLow, 0.3f);
    // The input lies a quarter of the way past the dead zone, (0.475 - 0.3) / 0.7 = 0.25, and 0.25
    // to the power of 0.5 is 0.5.
    EXPECT_NEAR(steer.Evaluate(0.3f + 0.7f * 0.25f), 0.5f, 1e-5f) << "exponent 0.5 at the smallest linearity";
    EXPECT_FALSE(axis.LoadRanges((path + ".missing").c_str()));
    // A load that fails keeps the ranges loaded before; it does not go back to the defaults.
    EXPECT_FLOAT_EQ(axis.m_Ranges.Steer.maxDeadZone, 0.3f);
}

// Channels 0 to 3 are music, race effects, menu effects and co-driver. Each volume has its own
// value, so a swapped channel would show, and the game settings are applied once, after all four
// volumes.
TEST(Options, ApplyingSendsVolumesByChannelThenGamma)
{
    GameData::Options options;
    options.SetMusic(1);
    options.SetRaceSfx(2);
    options.SetMenuSfx(3);
    options.SetCoDriverVol(4);
    options.SetGammaCorrectionValue(0.75f);
    // No output is installed yet, so this call has nowhere to send to and must simply return.
    options.ApplyAudioAndGamma();

    RecordingOutput out;
    GameData::OptionsOutput::Set(&out);
    options.ApplyAudioAndGamma();
    GameData::OptionsOutput::Set(nullptr);
    std::vector<std::pair<int32_t, int32_t>> expected = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {-1, 0}};
    EXPECT_EQ(out.calls, expected);
    EXPECT_FLOAT_EQ(out.gamma, 0.75f);
}

TEST(Options, AllHudElementsSwitchTogetherButNotTheUnitRewindOrGamma)
{
    GameData::VideoOptions video;
    video.m_bKMSpeedUnitActive = true;
    // Neither this nor the speed unit is an on/off element, so both get a value beforehand that
    // the switch must leave alone.
    video.m_iHUDAlpha = 40;
    video.SetAllHudElements(false);
    EXPECT_FALSE(video.m_bRallyInfo);
    EXPECT_FALSE(video.m_bStageTime);
    EXPECT_FALSE(video.m_bSplitTimeBar);
    EXPECT_FALSE(video.m_bOpponentGaps);
    EXPECT_FALSE(video.m_bDamageIndicator);
    EXPECT_FALSE(video.m_bGauge);
    EXPECT_FALSE(video.m_bOpponentsPhantoms);
    EXPECT_FALSE(video.m_bSemaphore);
    EXPECT_FALSE(video.m_bYourGap);
    // This option counts the other way round: 2 means no assistance shown and 0 is the setting
    // used when everything is switched on.
    EXPECT_EQ(video.m_iDirectionalAssistance, 2);
    EXPECT_TRUE(video.m_bRewindEffectBar);
    EXPECT_TRUE(video.m_bKMSpeedUnitActive);
    EXPECT_EQ(video.m_iHUDAlpha, 40);
    // Switching back on does not restore what the player had: every element is set to on and the
    // assistance to 0, whatever it was before.
    video.SetAllHudElements(true);
    EXPECT_TRUE(video.m_bGauge);
    EXPECT_EQ(video.m_iDirectionalAssistance, 0);
}

// The properties are saved in the order they are registered, so a new or moved one changes the
// layout of the save. The first four are fixed here and more may follow, while the wheel must have
// exactly six.
TEST(Options, ReflectedInSaveOrderWithCamerasUnselected)
{
    GameData::Options options;
    // 0xFFFF marks a player slot with no camera chosen, which keeps 0 free as an ordinary value.
    for (int32_t i = 0; i < GameData::Options::kPlayerSlots; ++i) EXPECT_EQ(options.GetSelectedCamera(i), 0xFFFF);
    auto* cls = GameData::Options::GetMetaClass();
    ASSERT_GE(cls->GetPropertyCount(), 4);
    EXPECT_STREQ(cls->GetPropertyAt(0)->szName, "VideoOptions");
    EXPECT_STREQ(cls->GetPropertyAt(1)->szName, "AudioOptions");
    EXPECT_STREQ(cls->GetPropertyAt(2)->szName, "WheelOptions");
    EXPECT_STREQ(cls->GetPropertyAt(3)->szName, "SelectedCameras");
    auto* wheel = GameData::WheelOptions::GetMetaClass();
    ASSERT_EQ(wheel->GetPropertyCount(), 6) << "all six wheel values are saved";
    EXPECT_STREQ(wheel->GetPropertyAt(4)->szName, "SteeringLinearity");
    EXPECT_STREQ(wheel->GetPropertyAt(5)->szName, "SteeringDeadzone");
}

// An element needs two yeses: the player's option and the race's own HUD settings. Either one
// alone can hide it.
TEST(OverprintConfig, AnElementShowsOnlyWhenThePlayerAndTheRaceWantIt)
{
    GameData::Options options;
    GameData::OverprintConfig hud;
    EXPECT_EQ(hud.m_iLapCount, 5);
    EXPECT_FLOAT_EQ(hud.m_fMapScaleX, 1.0f);
    EXPECT_TRUE(hud.m_HudSettings.m_bGauge);
    EXPECT_FALSE(hud.m_HudSettings.m_bKMSpeedUnitActive);
    // Handed the address of the options and of the video part inside them. The options are
    // declared first and therefore outlive the HUD configuration.
    hud.SetOptions(&options, &options.m_VideoOptions);

    EXPECT_TRUE(hud.ShowRallyInfo());
    EXPECT_FALSE(hud.ShowGauge()) << "the player's gauge is off by default";
    options.SetGauge(true);
    // The change shows without a second SetOptions, so the answer is worked out from the current
    // options on each call and not stored.
    EXPECT_TRUE(hud.ShowGauge());
    hud.m_HudSettings.m_bGauge = false;
    EXPECT_FALSE(hud.ShowGauge());
    EXPECT_TRUE(hud.ShowSemaphore());
    EXPECT_TRUE(hud.HideDirectionalAssistance());
    options.SetDirectionalAssistance(1);
    EXPECT_FALSE(hud.HideDirectionalAssistance());
    EXPECT_TRUE(hud.ShowDirectionalAssistanceLevel1());
    // Both sides are now 1 and level 1 is still not shown. The race's value is a restriction of
    // its own, not something the player's level has to equal.
    hud.m_HudSettings.m_iDirectionalAssistance = 1;
    EXPECT_FALSE(hud.ShowDirectionalAssistanceLevel1());
}
