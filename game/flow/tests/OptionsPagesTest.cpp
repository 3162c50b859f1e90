// The options pages' rules on the main menu's own modules and the sample's game styles:
// the game page writes the race options only on "CONFIRM", in the race options' order, and
// a single change makes the custom style; the audio page previews and "BACK" restores all
// five stored values; the gamma page applies each step and restores the entry gamma unless
// confirmed; the display page writes nothing before "CONFIRM" and stores the speed unit as
// the opposite kilometre flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/flow/machine/MacroController.h"
#include "game/flow/modules/CamSettingsModule.h"
#include "game/flow/modules/DefaultDynamicGameStyleModule.h"
#include "game/flow/modules/DefaultOptionsModule.h"
#include "game/flow/modules/DefaultRaceOptionsModule.h"
#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/playermade/DynamicGameStyle.h"
#include "game/gamedata/playermade/DynamicGameStyleAddon.h"
#include "game/input/InputConfigurationManager.h"
#include "game/input/InputDeviceSwitcher.h"
#include "game/menu/controllers/AudioOptionsController.h"
#include "game/menu/controllers/GameOptionsController.h"
#include "game/menu/controllers/GammaCorrectionController.h"
#include "game/menu/controllers/VideoOptionsController.h"
#include "game/menu/controllers/WheelOptionsController.h"
#include "game/menu/controllers/NavBarController.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/widget/ButtonListModel.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/ToolkitClassDescriptors.h"
#include "libs/db/Database.h"
#include "libs/db/GameStyle.h"
#include "libs/db/Queries.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"

namespace {

using Calls = std::vector<std::string>;

// The race options of the main menu, each write told in order.
class RecordingRaceOptions : public DefaultRaceOptionsModule {
public:
    using DefaultRaceOptionsModule::DefaultRaceOptionsModule;
    // Only logged, with no call to the base: the test needs to know that it came, and came last.
    // The setters below do forward, so the getters give back what a page wrote.
    void ApplyToRace() override { Log("ApplyToRace"); }
    // The comma puts the name in the log before the base runs, so the list shows the order in
    // which the page called.
    void SetDrivingStyle(const ZUN::CObjectId& s) override { Log("DrivingStyle"), DefaultRaceOptionsModule::SetDrivingStyle(s); }
    void SetDamageMultiplier(const ZUN::CObjectId& id) override { Log("Damage"), DefaultRaceOptionsModule::SetDamageMultiplier(id); }
    void SetBrakeAssistance(int32_t v) override { Log("BrakeAssistance"), DefaultRaceOptionsModule::SetBrakeAssistance(v); }
    void SetBrakeHelp(bool v) override { Log("BrakeHelp"), DefaultRaceOptionsModule::SetBrakeHelp(v); }
    void SetTractionHelp(bool v) override { Log("TractionHelp"), DefaultRaceOptionsModule::SetTractionHelp(v); }
    void SetESC(bool v) override { Log("ESC"), DefaultRaceOptionsModule::SetESC(v); }
    void SetAutomaticTransmission(bool v) override { Log("Transmission"), DefaultRaceOptionsModule::SetAutomaticTransmission(v); }
    void SetRewindEffect(int32_t v) override { Log("Rewind"), DefaultRaceOptionsModule::SetRewindEffect(v); }
    void SetLookToApex(bool v) override { Log("LookToApex"), DefaultRaceOptionsModule::SetLookToApex(v); }
    void SetOpponentsLevel(int32_t v) override { Log("Opponents"), DefaultRaceOptionsModule::SetOpponentsLevel(v); }
    // One list for the whole test: it goes on growing over several pages until the test clears it.
    Calls calls;

private:
    void Log(const char* what) { calls.emplace_back(what); }
};

// Takes the place of the menu's flow: the labels a page fires are kept in order, and a test
// compares the whole list, so an extra label fails as surely as a missing one.
struct LabelTarget : IFSMTransitionHandler {
    int32_t FireLabel(const char* label) override
    {
        labels.emplace_back(label);
        return 1;
    }
    void ExitDialogState(const char*) override {}
    std::vector<std::string> labels;
};

// The pages are locals of the test bodies, so they are gone before TearDown frees the style
// modules and the database. The two records are declared ahead of the modules that hold their
// addresses and are therefore destroyed after them.
class OptionsPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept before the root is changed, since TearDown puts it back. GoogleTest runs TearDown
        // even when an ASSERT ends SetUp early, so the value must be there by then.
        m_root = ZUN::GetInstallRoot();
        ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
        // The sample's sources are XML text.
        const uint32_t xml = GetXmlManager()->GetOptions();
        // The parse flag is added to the options already set and is needed only while the database
        // loads.
        GetXmlManager()->SetOptions(xml | CXR_AbsXmlMng::kOptionParseXml);
        DB::Database* db = DB::LoadGameDatabase(QEL_SAMPLE_FILES "/Data/DB/", QEL_SAMPLE_FILES "/");
        // Put back before the load is checked: a failed ASSERT leaves SetUp, and the flag would
        // otherwise stay on for the tests that follow.
        GetXmlManager()->SetOptions(xml);
        ASSERT_NE(db, nullptr);
        // The tests reach for styles 0 and 1 by index.
        ASSERT_GE(DB::GetGameStyleCount(false), 2u) << "the sample's stock styles";
        // Index 2 is the highest damage multiplier a test picks, so three entries are needed.
        ASSERT_GE(DB::GetDamageMultiplierCount(), 3u);
        m_styles = std::make_unique<GameData::DynamicGameStyleAddon>(1);
        // The module gets a plain pointer to the styles, so they must outlive it.
        m_styleModule = std::make_unique<DefaultDynamicGameStyleModule>(m_styles.get());
        // Made over the fixture's own record: a test can set values through the module and look at
        // the record behind it, or the other way round.
        m_options = std::make_unique<DefaultOptionsModule>(&m_optionsRecord);
        m_raceOptions = std::make_unique<RecordingRaceOptions>(&m_raceRecord, &m_cameras);
    }
    void TearDown() override
    {
        // The module goes before the styles it points to, and both go while the database is still
        // loaded.
        m_styleModule.reset();
        m_styles.reset();
        DB::DestroyDatabase();
        ZUN::SetInstallRoot(m_root.c_str());
    }
    // The main menu's modules under the pages' owner.
    void RegisterModules()
    {
        // Plain pointers: the fixture keeps the ownership. SetUp leaves the registering to the
        // tests, since some of them want a page that finds no modules.
        owner.RegisterModule(m_options.get());
        owner.RegisterModule(m_raceOptions.get());
        owner.RegisterModule(m_styleModule.get());
    }
    // The index is passed on unchecked; SetUp has made sure of 0 and 1. The count that goes with
    // it is the one asked for with false.
    const DB::IGameStyle* Style(size_t i) const { return DB::GetGameStyle(i); }
    // The one custom style the tests use, entry 0 of the styles handed to the style module.
    GameData::DynamicGameStyle* Custom() { return m_styles->GetAt(0); }

    std::string m_root;
    CamSettingsModule m_cameras;
    GameData::Options m_optionsRecord;
    GameData::RaceOptions m_raceRecord;
    std::unique_ptr<GameData::DynamicGameStyleAddon> m_styles;
    std::unique_ptr<DefaultDynamicGameStyleModule> m_styleModule;
    std::unique_ptr<DefaultOptionsModule> m_options;
    std::unique_ptr<RecordingRaceOptions> m_raceOptions;
    CMacroController owner;
    // Shared by the pages and the path readers: a page publishes its data here, and a test reads
    // it by path as a view would.
    ZUN::CXR_MetadataRegistryContext context;
    LabelTarget flow;
};

} // namespace

// The hub needs no modules here, so none are registered; its button list and its labels stand on
// their own.
TEST_F(OptionsPages, TheButtonListHoldsEightEntriesTheLastTwoHiddenAndDisabled)
{
    OptionsController hub(nullptr, &context, &flow, &owner);
    FrontEnd::RegistryPathReader read(&context);
    // Counted through the registry path, so the test also shows that the list is published under
    // that name and not just held by the controller.
    ASSERT_EQ(read.CountRegistryPathResults("Controller.ButtonStateList/Buttons"), 8u);
    const auto& buttons = hub.GetButtonStates().Buttons;
    for (size_t i = 0; i < buttons.Count(); ++i) {
        EXPECT_EQ(buttons[i].Visible, i < 6) << i;
        EXPECT_EQ(buttons[i].Enabled, i < 6) << i;
    }
    // The hub's menu bar opens the chosen page; its back leaves.
    hub.HandleEvent("MenuBarItemSelected", ZUN::GVariant::FromText("GAME_OPTIONS"));
    hub.HandleEvent("BACK", ZUN::GVariant());
    // The value is a page's label on purpose: the event's name decides, so an unknown event must
    // fire nothing whatever it carries.
    hub.HandleEvent("SOMETHING_ELSE", ZUN::GVariant::FromText("GAMMA"));
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"GAME_OPTIONS", "BACK"}));
}

// Checks both what is written and when: the recorder stays empty until the confirm, then holds the
// full sequence.
TEST_F(OptionsPages, ConfirmWritesTheRaceOptionsInTheirOrderThenAppliesThem)
{
    RegisterModules();
    GameOptionsController page(nullptr, &context, &flow, &owner);
    // This one change also turns the page's record into the custom style, which is why the driving
    // style written below is the custom one.
    page.HandleEvent("OPPONENTS_LEVEL_CHANGED", ZUN::GVariant::FromInt(4));
    EXPECT_TRUE(m_raceOptions->calls.empty()) << "a change stays on the page until confirmed";
    page.HandleEvent("CONFIRM", ZUN::GVariant());
    // The whole list is compared, so a write too many fails as well. Traction help has a logging
    // setter but no place in the list: the confirm does not write it.
    EXPECT_EQ(m_raceOptions->calls, (Calls{"DrivingStyle", "BrakeAssistance", "BrakeHelp", "ESC", "Transmission", "Damage",
                                           "Opponents", "Rewind", "LookToApex", "ApplyToRace"}));
    // Readable here because the recording setter forwards to the real module after logging.
    EXPECT_EQ(m_raceOptions->GetOpponentsLevel(), 4);
    EXPECT_TRUE(m_raceOptions->GetDrivingStyle().IsEqual(Custom()->GetId()));
    EXPECT_TRUE(m_raceRecord.IsChanged()) << "the changed options are saved when the options are left";

    // Without race options the page keeps its starting record and writes nothing.
    m_raceOptions->calls.clear();
    GameOptionsController alone(nullptr, &context, &flow, nullptr);
    // With no owner there are no options to read, so the page must equal a record fresh from its
    // default constructor.
    EXPECT_TRUE(alone.GetGame().DrivingStyle.IsEqual(DataView::GameOptions().DrivingStyle));
    EXPECT_EQ(alone.GetGame().OpponentsLevel, 0);
    alone.HandleEvent("OPPONENTS_LEVEL_CHANGED", ZUN::GVariant::FromInt(2));
    alone.HandleEvent("CONFIRM", ZUN::GVariant());
    EXPECT_TRUE(m_raceOptions->calls.empty());
    // Still the 4 from the first page: the 2 chosen on the page without an owner went nowhere.
    EXPECT_EQ(m_raceOptions->GetOpponentsLevel(), 4);
}

// Each row starts from the same preset, sends one event, and then compares the custom style with
// the page's record field by field. That catches a style which takes over only the changed value.
TEST_F(OptionsPages, ASingleChangeMakesTheCustomStyleOfTheWholeRecord)
{
    RegisterModules();
    struct Case {
        const char* event;
        ZUN::GVariant value;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        bool (*changed)(const DataView::GameOptions&);
    };
    const Case cases[] = {
        {"BRAKING_ASSISTANCE_CHANGED", ZUN::GVariant::FromInt(7), [](const auto& g) { return g.BrakingAssistance == 7; }},
        {"BRAKING_HELP_CHANGED", ZUN::GVariant::FromBool(true), [](const auto& g) { return g.BreakingHelp; }},
        {"STABILITY_CHANGED", ZUN::GVariant::FromBool(true), [](const auto& g) { return g.ESC; }},
        {"AUTOMATIC_TRANSMISSION_CHANGED", ZUN::GVariant::FromBool(true), [](const auto& g) { return g.AutomaticTransmission; }},
        {"PHYSICAL_DAMAGE_CHANGED", ZUN::GVariant::FromInt(2), [](const auto& g) { return g.DamageMultiplier == 2; }},
        {"OPPONENTS_LEVEL_CHANGED", ZUN::GVariant::FromInt(5), [](const auto& g) { return g.OpponentsLevel == 5; }},
        {"REWIND_EFFECT_CHANGED", ZUN::GVariant::FromInt(3), [](const auto& g) { return g.RewindEffect == 3; }},
        {"LOOK_TO_APEX_CHANGED", ZUN::GVariant::FromBool(true), [](const auto& g) { return g.LookToApex; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Emptied for each row, so that finding it filled below is the work of this row's event
        // and not left over from the row before.
        Custom()->SetEmpty(true);
        GameOptionsController page(nullptr, &context, &flow, &owner);
        // From the expert's preset, whose aids are all off.
        page.HandleEvent("DRIVING_STYLE_CHANGED", [&] {
            // The style's id travels as a 64-bit object id and is set on an existing variant,
            // hence the small lambda around it.
            ZUN::GVariant v;
            v.SetObjectId(Style(1)->GetId().Get64());
            return v;
        }());
        // Without this starting point the checks below would say little, so the row stops here if
        // the preset was not taken.
        ASSERT_TRUE(page.GetGame().DrivingStyle.IsEqual(Style(1)->GetId()));
        page.HandleEvent(c.event, c.value);
        const DataView::GameOptions& game = page.GetGame();
        EXPECT_TRUE(c.changed(game));
        EXPECT_TRUE(game.DrivingStyle.IsEqual(Custom()->GetId())) << "the record names the custom style";
        EXPECT_FALSE(Custom()->IsEmpty());
        // For the braking assistance row this is 7, while the checks that follow compare values
        // the row did not touch, which came from the preset.
        EXPECT_EQ(Custom()->GetBrakeAssistance(), game.BrakingAssistance);
        EXPECT_EQ(Custom()->IsBrakeHelp(), game.BreakingHelp);
        EXPECT_EQ(Custom()->IsESC(), game.ESC);
        EXPECT_EQ(Custom()->IsAutomaticTransmission(), game.AutomaticTransmission);
        // The page holds an index and the style holds an id. In the damage row the index 2 must
        // come out as the id of config item 2.
        EXPECT_TRUE(Custom()->GetDamageMultiplier().IsEqual(DB::GetGameConfigItem(size_t(game.DamageMultiplier))));
        EXPECT_EQ(Custom()->GetOpponentsLevel(), game.OpponentsLevel);
        EXPECT_EQ(Custom()->GetRewindEffect(), game.RewindEffect);
        EXPECT_EQ(Custom()->IsLookToApex(), game.LookToApex);
        // The recorder is shared by the rows, so one early write would show in every row after it
        // as well.
        EXPECT_TRUE(m_raceOptions->calls.empty()) << "nothing reaches the race options before CONFIRM";
    }
}

TEST_F(OptionsPages, ADatabaseStyleReplacesEveryAidAndAnUnknownOneShowsTheLastStyle)
{
    RegisterModules();
    GameOptionsController page(nullptr, &context, &flow, &owner);
    // Style 0 comes twice: the second visit shows that the values of style 1 are replaced again,
    // and not merely that a new page happens to look like style 0.
    for (size_t i : {size_t(0), size_t(1), size_t(0)}) {
        const DB::IGameStyle* style = Style(i);
        ZUN::GVariant v;
        v.SetObjectId(style->GetId().Get64());
        page.HandleEvent("DRIVING_STYLE_CHANGED", v);
        const DataView::GameOptions& game = page.GetGame();
        SCOPED_TRACE(i);
        EXPECT_TRUE(game.DrivingStyle.IsEqual(style->GetId()));
        EXPECT_EQ(game.BrakingAssistance, style->GetBrakeAssistance());
        EXPECT_EQ(game.BreakingHelp, style->IsBrakeHelp());
        EXPECT_EQ(game.TractionHelp, style->IsTractionHelp()) << "traction help follows the preset too";
        EXPECT_EQ(game.ESC, style->IsESC());
        EXPECT_EQ(game.AutomaticTransmission, style->IsAutomaticTransmission());
        EXPECT_EQ(game.OpponentsLevel, style->GetOpponentsLevel());
        // The way back from id to index: the style names its multiplier by id, the page shows its
        // position in the database's list.
        EXPECT_EQ(game.DamageMultiplier, int32_t(DB::GetDamageMultiplierIndex(style->GetDamageMultiplier())));
        EXPECT_EQ(game.RewindEffect, style->GetRewindEffect());
        EXPECT_EQ(game.LookToApex, style->IsLookToApex());
    }
    // A copy, not a reference, because the next event changes the page's record.
    const DataView::GameOptions before = page.GetGame();
    ZUN::GVariant unknown;
    unknown.SetObjectId(ZUN::CObjectId("NO_SUCH_STYLE").Get64());
    page.HandleEvent("DRIVING_STYLE_CHANGED", unknown);
    // The loop ended on style 0, so the aids are still those of style 0 while the name shown
    // becomes that of the last stock style. Only the id moves for an id the database lacks.
    const size_t last = DB::GetGameStyleCount(false) - 1;
    EXPECT_TRUE(page.GetGame().DrivingStyle.IsEqual(Style(last)->GetId()));
    EXPECT_EQ(page.GetGame().BreakingHelp, before.BreakingHelp) << "no preset for an unknown style";
    EXPECT_EQ(page.GetGame().OpponentsLevel, before.OpponentsLevel);
}

// Follows the five values from the stored ones through the preview and back, then shows on the
// same page that a confirm keeps what was changed.
TEST_F(OptionsPages, AudioChangesAreHeardAndBackRestoresAllFiveStoredValues)
{
    RegisterModules();
    // Stored before the page is made, since it takes the values to restore when it opens. None of
    // them is 9, the value sent below, so both the change and the return can be seen.
    m_optionsRecord.SetMenuSfx(1);
    m_optionsRecord.SetRaceSfx(2);
    m_optionsRecord.SetMusic(3);
    m_optionsRecord.SetCoDriverVol(4);
    m_optionsRecord.SetCoDriverTiming(1);
    AudioOptionsController page(nullptr, &context, &flow, &owner);
    FrontEnd::RegistryPathReader read(&context);
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/Audio/MusicVolume"), 3) << "the stored values on entry";
    const char* events[] = {"MENU_SFX_VOLUME_CHANGED", "RACE_SFX_VOLUME_CHANGED", "MUSIC_VOLUME_CHANGED",
                            "COPILOT_VOLUME_CHANGED", "TIMING_COPILOT_CHANGED"};
    for (const char* event : events) page.HandleEvent(event, ZUN::GVariant::FromInt(9));
    // Read from the options module, not from the page: the preview works by writing through, which
    // is why leaving has to write the old values back.
    EXPECT_EQ(m_options->GetMenuSfx(), 9);
    EXPECT_EQ(m_options->GetRaceSfx(), 9);
    EXPECT_EQ(m_options->GetMusic(), 9);
    EXPECT_EQ(m_options->GetCoDriverVol(), 9);
    EXPECT_EQ(m_options->GetCoDriverTiming(), 9);
    // The page's own record moves along with the module, so what is shown and what is heard agree.
    EXPECT_EQ(page.GetAudio().CodriverTiming, 9);
    page.HandleEvent("BACK", ZUN::GVariant());
    EXPECT_EQ(m_options->GetMenuSfx(), 1);
    EXPECT_EQ(m_options->GetRaceSfx(), 2);
    EXPECT_EQ(m_options->GetMusic(), 3);
    EXPECT_EQ(m_options->GetCoDriverVol(), 4);
    EXPECT_EQ(m_options->GetCoDriverTiming(), 1) << "the co-driver's timing comes back too";
    EXPECT_EQ(flow.labels, std::vector<std::string>{"BACK"});

    // Confirmed, the new values are the stored ones.
    page.HandleEvent("MUSIC_VOLUME_CHANGED", ZUN::GVariant::FromInt(6));
    page.HandleEvent("CONFIRM", ZUN::GVariant());
    // Read from the record under the module: the 6 has reached what is stored.
    EXPECT_EQ(m_optionsRecord.GetMusic(), 6);
}

// A step is 0.05 and the range runs from -1 to 1. From 0.98 one step up would give 1.03 and is
// held at 1; a second step changes nothing.
TEST_F(OptionsPages, GammaStepsApplyAtOnceClampAndComeBackUnlessConfirmed)
{
    RegisterModules();
    struct Case {
        float entry;
        const char* event;
        int steps;
        // The percentage is the place within the range, (gamma + 1) / 2: a gamma of 0.1 gives
        // 0.55, and -1 gives 0.
        float gamma, percentage;
    };
    const Case cases[] = {
        {0.98f, "GAMMA_+", 1, 1.0f, 1.0f},
        {0.98f, "GAMMA_+", 2, 1.0f, 1.0f},
        {0.0f, "GAMMA_-", 20, -1.0f, 0.0f},
        {0.0f, "GAMMA_+", 2, 0.1f, 0.55f},
        {3.0f, "GAMMA_-", 1, 0.95f, 0.975f}, // a gamma out of range is held clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " x" + std::to_string(c.steps) + " from " + std::to_string(c.entry));
        // Set before the page opens, because the page remembers this value as the one to return
        // to.
        m_options->SetGammaCorrection(c.entry);
        {
            // The inner scope matters: an unconfirmed page gives the entry gamma back when it is
            // destroyed, so the check for that has to stand after the closing brace.
            GammaCorrectionController page(nullptr, &context, &flow, &owner);
            for (int i = 0; i < c.steps; ++i) page.HandleEvent(c.event, ZUN::GVariant());
            // Compared with a tolerance, as twenty steps of 0.05 in float do not add up to exactly
            // 1.
            EXPECT_NEAR(page.GetGamma(), c.gamma, 1e-5f);
            EXPECT_NEAR(page.GetPercentage(), c.percentage, 1e-5f);
            EXPECT_NEAR(m_options->GetGammaCorrection(), c.gamma, 1e-5f) << "each step is applied at once";
            FrontEnd::RegistryPathReader read(&context);
            EXPECT_NEAR(read.ResolveRegistryPathFloat("Controller/CurrentGammaPercentage"), c.percentage, 1e-5f);
        }
        // For the entry of 3 the value to come back is the clamped one, since that is what the
        // options held when the page opened.
        EXPECT_FLOAT_EQ(m_options->GetGammaCorrection(), GameData::Options::GammaInRange(c.entry))
            << "unconfirmed, the entry gamma comes back";
    }
    // Confirmed by the page or by the nav bar's message, the gamma stays, also on the way back.
    for (bool byNavBar : {false, true}) {
        m_options->SetGammaCorrection(0.0f);
        {
            GammaCorrectionController page(nullptr, &context, &flow, &owner);
            page.HandleEvent("GAMMA_-", ZUN::GVariant());
            if (byNavBar) {
                LayerMessage message;
                // The message carries the hashed id of the same word the page's event uses as
                // text.
                message.message = ZUN::CObjectId("CONFIRM");
                page.OnLayerMessage(message);
            } else {
                page.HandleEvent("CONFIRM", ZUN::GVariant());
            }
            page.HandleEvent("BACK", ZUN::GVariant());
            EXPECT_TRUE(page.IsConfirmed());
        }
        // One step down from 0, read after the page is gone.
        EXPECT_NEAR(m_options->GetGammaCorrection(), -0.05f, 1e-5f) << (byNavBar ? "nav bar" : "page");
    }
}

// The page shows miles as true while the options store kilometres as true, so the flag is turned
// over on the way in and again on the way out.
TEST_F(OptionsPages, TheDisplayPageWritesOnlyOnConfirmAndStoresTheOppositeKilometreFlag)
{
    RegisterModules();
    m_options->SetKMSpeedUnitActive(true);
    m_options->SetDirectionalAssistance(0);
    // Cleared after the setup's own writes and before the page is made, so that the changed flag
    // speaks for the page alone.
    m_optionsRecord.ClearChanged();
    VideoOptionsController page(nullptr, &context, &flow, &owner);
    EXPECT_FALSE(page.GetVideo().SpeedUnit) << "kilometres: not miles";
    page.HandleEvent("SPEED_UNIT_CHANGED", ZUN::GVariant::FromBool(true));
    page.HandleEvent("DIRECTIONAL_ASSIST_CHANGED", ZUN::GVariant::FromInt(1));
    // The opposite of the stored value, so this is a real change whatever the default may be.
    page.HandleEvent("STAGE_TIME_CHANGED", ZUN::GVariant::FromBool(!m_options->GetStageTime()));
    EXPECT_TRUE(m_options->GetKMSpeedUnitActive()) << "nothing written before CONFIRM";
    EXPECT_FALSE(m_optionsRecord.IsChanged());
    page.HandleEvent("CONFIRM", ZUN::GVariant());
    // Miles chosen on the page (true) become kilometres off (false) in the options.
    EXPECT_FALSE(m_options->GetKMSpeedUnitActive());
    EXPECT_EQ(m_options->GetDirectionalAssistance(), 1);
    EXPECT_EQ(m_options->GetStageTime(), page.GetVideo().StageTime);
    EXPECT_TRUE(m_optionsRecord.IsChanged()) << "the changed options are saved when the options are left";
}

namespace {

// Returns a copy, because the page rebuilds its points on later events and the tests compare a
// curve from before with one from after.
std::vector<float> CurveOf(const WheelOptionsController& page)
{
    const DataView::WheelOptionsInputInfo& info = page.GetInputInfo();
    return std::vector<float>(info.CurvePoints.begin(), info.CurvePoints.end());
}

} // namespace

// Steering runs from full left to full right, so its centre, point 127 of 0 to 254, stands at 127
// / 254 = 0.5. A pedal runs only from released to pressed, and point 127 is already its end.
TEST_F(OptionsPages, TheWheelCurveHas255PointsAcrossTheSteeringAnd128AlongAPedal)
{
    RegisterModules();
    // The wheel values are numbered from 1. With all of them at 0 the ends and the middle of the
    // curve fall on plain numbers.
    for (int32_t v = 1; v <= DefaultOptionsModule::kWheelValues; ++v) m_options->SetWheelValue(v, 0);
    WheelOptionsController page(nullptr, &context, &flow, &owner);
    const struct {
        int32_t component;
        int32_t points;
        // For a pedal the middle and the last are the same point, which is why both are 1.
        float first, middle, last; // at 0, at 127 and at the end
    } cases[] = {
        {0, 255, 0.0f, 0.5f, 1.0f},   {1, 255, 0.0f, 0.5f, 1.0f}, {2, 128, 0.0f, 1.0f, 1.0f},
        {3, 128, 0.0f, 1.0f, 1.0f},   {4, 128, 0.0f, 1.0f, 1.0f}, {5, 128, 0.0f, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        page.HandleEvent("CURRENT_COMPONENT_CHANGED", ZUN::GVariant::FromInt(c.component));
        const std::vector<float> curve = CurveOf(page);
        ASSERT_EQ(page.GetInputInfo().NumCurvePoints, c.points);
        // Stops the row before point 127 is read, should the curve be shorter than expected.
        ASSERT_EQ(curve.size(), size_t(c.points));
        EXPECT_NEAR(curve.front(), c.first, 1e-6f);
        EXPECT_NEAR(curve[127], c.middle, 1e-6f);
        EXPECT_NEAR(curve.back(), c.last, 1e-6f);
        // The curve may stay level but must not fall: more travel cannot give less effect.
        for (size_t i = 1; i < curve.size(); ++i) EXPECT_GE(curve[i], curve[i - 1]) << i;
    }
    // The last row left setting 5 in focus, the highest there is; asking for 6 must not move
    // beyond it.
    page.HandleEvent("CURRENT_COMPONENT_CHANGED", ZUN::GVariant::FromInt(6));
    EXPECT_EQ(page.GetCurrentComponent(), 5) << "no seventh setting";
}

TEST_F(OptionsPages, TheWheelCurveIsTheFiltersForTheFocusedSetting)
{
    RegisterModules();
    for (int32_t v = 1; v <= DefaultOptionsModule::kWheelValues; ++v) m_options->SetWheelValue(v, 0);
    WheelOptionsController page(nullptr, &context, &flow, &owner);
    // Only the focused setting's curve is built, so the brake has to be in focus before its points
    // are taken.
    page.HandleEvent("CURRENT_COMPONENT_CHANGED", ZUN::GVariant::FromInt(WheelOptionsController::kBrakeDeadzone));
    const std::vector<float> before = CurveOf(page);
    EXPECT_GT(before[20], 0.0f) << "no dead zone: a light press brakes";
    // Each event moves its own setting; the brake's dead zone bends the brake's curve.
    const struct {
        const char* event;
        // A pointer to the record's getter, so a row names both the event and the setting it has
        // to reach.
        int32_t (GameData::Options::*stored)() const;
    } rows[] = {
        {"ACC_DEADZONE_CHANGED", &GameData::Options::GetAccDeadzone},
        {"ACC_SENSITIVITY_CHANGED", &GameData::Options::GetAccSensitivity},
        {"BRAKE_SENSITIVITY_CHANGED", &GameData::Options::GetBrakeSensitivity},
        {"STEERING_LINEARITY_CHANGED", &GameData::Options::GetSteeringLinearity},
        {"STEERING_DEADZONE_CHANGED", &GameData::Options::GetSteeringDeadzone},
        {"BRAKE_DEADZONE_CHANGED", &GameData::Options::GetBrakeDeadzone},
    };
    // Goes up by 2 with each row, giving 2, 4, 6 and so on to 12. As the values differ, an event
    // that lands on another row's setting does not pass for the right one.
    int32_t value = 2;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.event);
        page.HandleEvent(row.event, ZUN::GVariant::FromInt(value));
        EXPECT_EQ((m_optionsRecord.*row.stored)(), value);
        value += 2;
    }
    // The brake's row comes last in the table and has left 12 here; 40 widens the zone so that
    // point 20 lies well inside it.
    page.HandleEvent("BRAKE_DEADZONE_CHANGED", ZUN::GVariant::FromInt(40));
    EXPECT_EQ(page.GetInputInfo().WheelOptions.BrakeDeadzone, 40);
    const std::vector<float> after = CurveOf(page);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[20], 0.0f) << "inside the dead zone";
    EXPECT_EQ(after.back(), 1.0f);
    // The loop has also left the brake's sensitivity at 6, so this compares the untouched curve
    // with one taken after both brake changes. No point may lie higher than before.
    for (size_t i = 0; i < after.size(); ++i) EXPECT_LE(after[i], before[i]) << i;
}

// The page writes changes straight to the options, so cancelling means writing old values back.
// Which old values depends on the last save, and the three parts of this test move that point:
// after a save, in a newly opened page, and after a reset.
TEST_F(OptionsPages, AWheelChangeThenCancelAsksAndAfterSaveLeaves)
{
    RegisterModules();
    WheelOptionsController page(nullptr, &context, &flow, &owner);
    // Kept from before the change, to show at the end of this part that 30 was a new value.
    const int32_t entry = m_options->GetWheelValue3();
    page.HandleEvent("BRAKE_DEADZONE_CHANGED", ZUN::GVariant::FromInt(30));
    EXPECT_TRUE(page.GetInputInfo().IsDirty);
    EXPECT_EQ(m_optionsRecord.GetBrakeDeadzone(), 30) << "a change reaches the options at once";
    // With unsaved changes the cancel fires the label of the question and does not leave.
    page.HandleEvent("DO_CANCEL_MODIFICATIONS", ZUN::GVariant());
    page.HandleEvent("SAVE_CHANGES", ZUN::GVariant());
    EXPECT_FALSE(page.GetInputInfo().IsDirty);
    // The same event after the save: nothing is left to lose, so it leaves at once.
    page.HandleEvent("DO_CANCEL_MODIFICATIONS", ZUN::GVariant());
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"LOSE_CHANGES_DLG", "BACK"}));
    EXPECT_NE(entry, 30);

    // Dropped: back to what was saved.
    flow.labels.clear();
    page.HandleEvent("STEERING_LINEARITY_CHANGED", ZUN::GVariant::FromInt(80));
    page.HandleEvent("BRAKE_DEADZONE_CHANGED", ZUN::GVariant::FromInt(44));
    page.HandleEvent("DLG_LOSE_YES", ZUN::GVariant());
    // It is the saved 30 that returns, not the value the page first opened with: SAVE_CHANGES
    // moved the point to go back to.
    EXPECT_EQ(m_optionsRecord.GetBrakeDeadzone(), 30);
    EXPECT_NE(m_optionsRecord.GetSteeringLinearity(), 80);
    // Agreeing to lose the changes both restores the values and leaves, with no second event
    // needed.
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"BACK"}));

    // Opened afresh, a cancel comes back to what the page opened with.
    WheelOptionsController again(nullptr, &context, &flow, &owner);
    again.HandleEvent("ACC_DEADZONE_CHANGED", ZUN::GVariant::FromInt(12));
    again.HandleEvent("DLG_LOSE_YES", ZUN::GVariant());
    // The new page opened with the saved 30 and keeps it; only the accelerator's 12 is undone.
    EXPECT_EQ(m_optionsRecord.GetBrakeDeadzone(), 30);
    EXPECT_NE(m_optionsRecord.GetAccDeadzone(), 12);

    // Reset: the database's defaults, shown, nothing to lose.
    again.HandleEvent("BRAKE_DEADZONE_CHANGED", ZUN::GVariant::FromInt(10));
    again.HandleEvent("DLG_RESET_YES", ZUN::GVariant());
    EXPECT_FALSE(again.GetInputInfo().IsDirty);
    EXPECT_FALSE(again.GetInputInfo().IsResetting);
    EXPECT_EQ(again.GetInputInfo().WheelOptions.BrakeDeadzone, m_optionsRecord.GetBrakeDeadzone());
    // The 10 just set is replaced by the database's default in the record, not only on the page.
    // This is why the page then counts as unchanged.
    EXPECT_EQ(m_optionsRecord.GetBrakeDeadzone(), DB::GetOptionDefaults()->m_Wheel.BrakeDeadzone);
}

TEST_F(OptionsPages, WithoutOptionsTheWheelPageShowsZerosAndWritesNothing)
{
    // A value other than 0, stored where the page cannot find it: it must neither show on the page
    // nor be overwritten.
    m_options->SetWheelValue(1, 70);
    WheelOptionsController page(nullptr, &context, &flow, nullptr);
    const DataView::WheelOptions& shown = page.GetInputInfo().WheelOptions;
    for (int32_t v : {shown.AccDeadzone, shown.AccSensitivity, shown.BrakeDeadzone, shown.BrakeSensitivity,
                      shown.SteeringLinearity, shown.SteeringDeadzone})
        EXPECT_EQ(v, 0);
    // A change, a reset and a dropped change are the three ways this page writes to the options,
    // and each must get by without them.
    page.HandleEvent("ACC_DEADZONE_CHANGED", ZUN::GVariant::FromInt(20));
    page.HandleEvent("DLG_RESET_YES", ZUN::GVariant());
    page.HandleEvent("DLG_LOSE_YES", ZUN::GVariant());
    EXPECT_EQ(m_optionsRecord.GetAccDeadzone(), 70);
    EXPECT_EQ(page.GetInputInfo().NumCurvePoints, 255) << "the straight curve of the steering";
    // Of the three events only the last leaves the page, and it does so even with nothing to
    // restore.
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"BACK"}));
}

// Buttons report 0 to 127. Steering is drawn from 0 (full left) over 0.5 (centred) to 1 (full
// right), a pedal from 0 to 1.
TEST_F(OptionsPages, TheWheelsLiveInputFollowsTheFocusedSettingAndAFullLockShowsFull)
{
    RegisterModules();
    // With the settings at 0 no dead zone swallows the input, so the expected numbers follow from
    // the pinned values.
    for (int32_t v = 1; v <= DefaultOptionsModule::kWheelValues; ++v) m_options->SetWheelValue(v, 0);
    ZUN::CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps("map GameActionMap pad 0\nMODE0_ACCELERATE axis RT\nMODE0_FRONTBRAKE axis LT\n"
                                     "MODE0_LEFT axis LX -\nMODE0_RIGHT axis LX +\n"));
    const int map = input.FindActionMap("GameActionMap", 0);
    // An ASSERT inside a lambda returns from the lambda only: a failed pin is reported, but the
    // row goes on.
    auto pin = [&](const char* action, int value) { ASSERT_TRUE(input.SetActionValue(map, ZUN::Hash64(action), value)); };
    WheelOptionsController page(nullptr, &context, &flow, &owner);
    // A reference, so the later reads see what each update wrote. It holds as long as the page
    // does.
    const DataView::WheelOptionsInputInfo& info = page.GetInputInfo();
    const struct {
        int32_t component;
        int accelerate, brake, left, right;
        // Only the inputs of the focused setting are filled. In the fourth row the brake and the
        // right lock are at 127 as well, yet both are expected as 0 because the accelerator is in
        // focus.
        float position, accel, brakeIn, steerLeft, steerRight;
    } cases[] = {
        {0, 0, 0, 0, 126, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f},         // one short of full right shows full
        {1, 0, 0, 127, 0, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f},         // full left
        {0, 0, 0, 0, 0, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f},           // centred
        {2, 127, 127, 0, 127, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f},     // the accelerator's page reads only it
        {4, 127, 127, 127, 0, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f},     // the brake's only the brake
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        page.HandleEvent("CURRENT_COMPONENT_CHANGED", ZUN::GVariant::FromInt(c.component));
        pin("MODE0_ACCELERATE", c.accelerate);
        pin("MODE0_FRONTBRAKE", c.brake);
        pin("MODE0_LEFT", c.left);
        pin("MODE0_RIGHT", c.right);
        // The pinned values reach the page with this event, so it has to come after the focus and
        // the pins.
        page.HandleEvent("UPDATE_WHEEL_INPUT", ZUN::GVariant());
        EXPECT_NEAR(info.CurrentCurvePosition, c.position, 1e-6f);
        EXPECT_NEAR(info.AccelInput, c.accel, 1e-6f);
        EXPECT_NEAR(info.BrakeInput, c.brakeIn, 1e-6f);
        EXPECT_NEAR(info.SteeringLeftInput, c.steerLeft, 1e-6f);
        EXPECT_NEAR(info.SteeringRightInput, c.steerRight, 1e-6f);
        EXPECT_FALSE(info.RefreshCurveDot) << "set only while the page reads it";
        EXPECT_FALSE(info.RefreshCurve);
    }
}

TEST_F(OptionsPages, TheDrivingWheelsPresentationGivesTheIconsAndThePedalsTheirsWhenMapped)
{
    RegisterModules();
    // One instance for the whole process: emptied here so that only the sample's presentations
    // count, and again at the end so that none stay behind.
    InputConfigurationManager& configurations = *InputConfigurationManager::GetInstance();
    configurations.Clear();
    const uint32_t xml = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(xml | CXR_AbsXmlMng::kOptionParseXml);
    const bool read = configurations.LoadPresentations("Data/InputIconConfiguration.xml");
    GetXmlManager()->SetOptions(xml);
    // The result was kept so that the XML options could be put back first; a failed ASSERT here
    // then leaves nothing changed.
    ASSERT_TRUE(read);
    const struct {
        const char* wheelName; // the driving pad's wheel, "" for a pad
        // The pedals' icons come as a pair: in the third row the accelerator is mapped and the
        // brake is not, and neither icon is expected.
        const char* maps;
        const char* library, *accel, *brake;
    } cases[] = {
        // Named as a presentation with an icon library (the sample's wheel has none of its own).
        {"DefaultPad", "map GameActionMap pad 0\nMODE0_ACCELERATE axis RT +\nMODE0_FRONTBRAKE axis LT +\n",
         "gfx\\menu\\icons\\PadIcons.lib", "icon_wheel_accelerate", "icon_wheel_brake"},
        {"Wheel", "map GameActionMap pad 0\nMODE0_ACCELERATE axis RT +\nMODE0_FRONTBRAKE axis LT +\n", "", "icon_wheel_accelerate",
         "icon_wheel_brake"},
        {"Wheel", "map GameActionMap pad 0\nMODE0_ACCELERATE axis RT +\n", "", "", ""}, // no brake mapped
        {"Unknown", "map GameActionMap pad 0\nMODE0_ACCELERATE axis RT +\nMODE0_FRONTBRAKE axis LT +\n", "", "", ""},
        {"", "map GameActionMap pad 0\nMODE0_ACCELERATE axis RT +\nMODE0_FRONTBRAKE axis LT +\n", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.wheelName) + " " + c.maps);
        ZUN::CInputManager input;
        ASSERT_TRUE(input.LoadActionMaps(c.maps));
        input.SetPadConnected(0, true);
        // An empty name also turns the wheel flag off, which makes the last row an ordinary pad.
        input.SetPadWheel(0, *c.wheelName != 0, c.wheelName);
        // Makes pad 0 the driving device; the page looks up the presentation of that device's
        // wheel as it opens, so this must be set before the page is made.
        CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice = 0;
        WheelOptionsController page(nullptr, &context, &flow, &owner);
        const DataView::WheelOptionsInputInfo& info = page.GetInputInfo();
        // A text comparison that tells null from empty: names without an icon must be empty
        // strings. The second row has pedal icons but no library, so the two are found
        // independently.
        EXPECT_STREQ(info.IconLibrary, c.library);
        EXPECT_STREQ(info.AccelIcon, c.accel);
        EXPECT_STREQ(info.BrakeIcon, c.brake);
        EXPECT_STREQ(info.ControllerIconName, "");
    }
    configurations.Clear();
}

namespace {
// The nav bar's data view, as the page factory hands it to the pages.
class NavBarSource : public Widgets::Descriptors::IDataViewSource {
public:
    // Null until a test sets it; the source then answers null, as it does for any other class of
    // data view.
    Widgets::DataView::IModel* navBar = nullptr;
    Widgets::DataView::IModel* GetDataView(const ZUN::CObjectId& classId) override
    {
        return classId.IsEqual(Widgets::kNavBarDataViewTypeDescriptor.GetId()) ? navBar : nullptr;
    }
};
} // namespace

TEST_F(OptionsPages, TheWheelPageOffersItsResetWhileAWheelDrives)
{
    RegisterModules();
    Widgets::DataView::NavBarDataView bar;
    NavBarSource source;
    source.navBar = &bar;
    // The factory is shared by the process and gets the address of a local, so the source is taken
    // out again at the end of the test.
    Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(&source);
    const struct {
        bool wheel;
        // Having a wheel is not enough: in the third row the pad is a wheel but the keyboard
        // drives, and the reset is not offered.
        int driving; // the device that drives (4 the keyboard)
        bool offered;
    } cases[] = {{true, 0, true}, {false, 0, false}, {true, 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.wheel) + " " + std::to_string(c.driving));
        // Filled anew for each row, which hides the reset again after the first row has shown it.
        ASSERT_TRUE(FrontEnd::FillButtonList(bar.Buttons, ZUN::CObjectId("NavBarMain")));
        ZUN::CInputManager input;
        ASSERT_TRUE(input.LoadActionMaps("map GameActionMap pad 0\nMODE0_ACCELERATE axis RT +\n"));
        input.SetPadConnected(0, true);
        // The name stays the same in the row without a wheel, so the flag alone makes the
        // difference there.
        input.SetPadWheel(0, c.wheel, "Wheel");
        CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice = c.driving;
        WheelOptionsController page(nullptr, &context, &flow, &owner);
        // Looked up after the list has been filled, and again in each row, as the pointer leads
        // into that list.
        const Widgets::DataView::Button* reset = bar.Buttons.FindButton(WheelOptionsController::kResetButton);
        ASSERT_NE(reset, nullptr);
        EXPECT_FALSE(reset->Visible.Get()) << "the list's own, until the page shows";
        // Making the page is not enough: the button is set when the view reports that it is on
        // screen.
        page.HandleEvent("VIEW_DISPLAYED", ZUN::GVariant());
        EXPECT_EQ(reset->Visible.Get(), c.offered);
    }
    // The switcher outlives the test and the last row left it on the keyboard.
    CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice = 0;
    Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(nullptr);
}
