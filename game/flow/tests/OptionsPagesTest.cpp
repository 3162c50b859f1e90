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
#include "game/menu/controllers/AudioOptionsController.h"
#include "game/menu/controllers/GameOptionsController.h"
#include "game/menu/controllers/GammaCorrectionController.h"
#include "game/menu/controllers/VideoOptionsController.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/db/Database.h"
#include "libs/db/GameStyle.h"
#include "libs/db/Queries.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

using Calls = std::vector<std::string>;

// The race options of the main menu, each write told in order.
class RecordingRaceOptions : public DefaultRaceOptionsModule {
public:
    using DefaultRaceOptionsModule::DefaultRaceOptionsModule;
    void ApplyToRace() override { Log("ApplyToRace"); }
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
    Calls calls;

private:
    void Log(const char* what) { calls.emplace_back(what); }
};

struct LabelTarget : IFSMTransitionHandler {
    int32_t FireLabel(const char* label) override
    {
        labels.emplace_back(label);
        return 1;
    }
    void ExitDialogState(const char*) override {}
    std::vector<std::string> labels;
};

class OptionsPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = ZUN::GetInstallRoot();
        ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
        // The sample's sources are XML text.
        const uint32_t xml = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(xml | CXR_AbsXmlMng::kOptionParseXml);
        DB::Database* db = DB::LoadGameDatabase(QEL_SAMPLE_FILES "/Data/DB/", QEL_SAMPLE_FILES "/");
        GetXmlManager()->SetOptions(xml);
        ASSERT_NE(db, nullptr);
        ASSERT_GE(DB::GetGameStyleCount(false), 2u) << "the sample's stock styles";
        ASSERT_GE(DB::GetDamageMultiplierCount(), 3u);
        m_styles = std::make_unique<GameData::DynamicGameStyleAddon>(1);
        m_styleModule = std::make_unique<DefaultDynamicGameStyleModule>(m_styles.get());
        m_options = std::make_unique<DefaultOptionsModule>(&m_optionsRecord);
        m_raceOptions = std::make_unique<RecordingRaceOptions>(&m_raceRecord, &m_cameras);
    }
    void TearDown() override
    {
        m_styleModule.reset();
        m_styles.reset();
        DB::DestroyDatabase();
        ZUN::SetInstallRoot(m_root.c_str());
    }
    // The main menu's modules under the pages' owner.
    void RegisterModules()
    {
        owner.RegisterModule(m_options.get());
        owner.RegisterModule(m_raceOptions.get());
        owner.RegisterModule(m_styleModule.get());
    }
    const DB::IGameStyle* Style(size_t i) const { return DB::GetGameStyle(i); }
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
    ZUN::CXR_MetadataRegistryContext context;
    LabelTarget flow;
};

} // namespace

TEST_F(OptionsPages, TheButtonListHoldsEightEntriesTheLastTwoHiddenAndDisabled)
{
    OptionsController hub(nullptr, &context, &flow, &owner);
    FrontEnd::RegistryPathReader read(&context);
    ASSERT_EQ(read.CountRegistryPathResults("Controller.ButtonStateList/Buttons"), 8u);
    const auto& buttons = hub.GetButtonStates().Buttons;
    for (size_t i = 0; i < buttons.Count(); ++i) {
        EXPECT_EQ(buttons[i].Visible, i < 6) << i;
        EXPECT_EQ(buttons[i].Enabled, i < 6) << i;
    }
    // The hub's menu bar opens the chosen page; its back leaves.
    hub.HandleEvent("MenuBarItemSelected", ZUN::GVariant::FromText("GAME_OPTIONS"));
    hub.HandleEvent("BACK", ZUN::GVariant());
    hub.HandleEvent("SOMETHING_ELSE", ZUN::GVariant::FromText("GAMMA"));
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"GAME_OPTIONS", "BACK"}));
}

TEST_F(OptionsPages, ConfirmWritesTheRaceOptionsInTheirOrderThenAppliesThem)
{
    RegisterModules();
    GameOptionsController page(nullptr, &context, &flow, &owner);
    page.HandleEvent("OPPONENTS_LEVEL_CHANGED", ZUN::GVariant::FromInt(4));
    EXPECT_TRUE(m_raceOptions->calls.empty()) << "a change stays on the page until confirmed";
    page.HandleEvent("CONFIRM", ZUN::GVariant());
    EXPECT_EQ(m_raceOptions->calls, (Calls{"DrivingStyle", "BrakeAssistance", "BrakeHelp", "ESC", "Transmission", "Damage",
                                           "Opponents", "Rewind", "LookToApex", "ApplyToRace"}));
    EXPECT_EQ(m_raceOptions->GetOpponentsLevel(), 4);
    EXPECT_TRUE(m_raceOptions->GetDrivingStyle().IsEqual(Custom()->GetId()));
    EXPECT_TRUE(m_raceRecord.IsChanged()) << "the changed options are saved when the options are left";

    // Without race options the page keeps its starting record and writes nothing.
    m_raceOptions->calls.clear();
    GameOptionsController alone(nullptr, &context, &flow, nullptr);
    EXPECT_TRUE(alone.GetGame().DrivingStyle.IsEqual(DataView::GameOptions().DrivingStyle));
    EXPECT_EQ(alone.GetGame().OpponentsLevel, 0);
    alone.HandleEvent("OPPONENTS_LEVEL_CHANGED", ZUN::GVariant::FromInt(2));
    alone.HandleEvent("CONFIRM", ZUN::GVariant());
    EXPECT_TRUE(m_raceOptions->calls.empty());
    EXPECT_EQ(m_raceOptions->GetOpponentsLevel(), 4);
}

TEST_F(OptionsPages, ASingleChangeMakesTheCustomStyleOfTheWholeRecord)
{
    RegisterModules();
    struct Case {
        const char* event;
        ZUN::GVariant value;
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
        Custom()->SetEmpty(true);
        GameOptionsController page(nullptr, &context, &flow, &owner);
        // From the expert's preset, whose aids are all off.
        page.HandleEvent("DRIVING_STYLE_CHANGED", [&] {
            ZUN::GVariant v;
            v.SetObjectId(Style(1)->GetId().Get64());
            return v;
        }());
        ASSERT_TRUE(page.GetGame().DrivingStyle.IsEqual(Style(1)->GetId()));
        page.HandleEvent(c.event, c.value);
        const DataView::GameOptions& game = page.GetGame();
        EXPECT_TRUE(c.changed(game));
        EXPECT_TRUE(game.DrivingStyle.IsEqual(Custom()->GetId())) << "the record names the custom style";
        EXPECT_FALSE(Custom()->IsEmpty());
        EXPECT_EQ(Custom()->GetBrakeAssistance(), game.BrakingAssistance);
        EXPECT_EQ(Custom()->IsBrakeHelp(), game.BreakingHelp);
        EXPECT_EQ(Custom()->IsESC(), game.ESC);
        EXPECT_EQ(Custom()->IsAutomaticTransmission(), game.AutomaticTransmission);
        EXPECT_TRUE(Custom()->GetDamageMultiplier().IsEqual(DB::GetGameConfigItem(size_t(game.DamageMultiplier))));
        EXPECT_EQ(Custom()->GetOpponentsLevel(), game.OpponentsLevel);
        EXPECT_EQ(Custom()->GetRewindEffect(), game.RewindEffect);
        EXPECT_EQ(Custom()->IsLookToApex(), game.LookToApex);
        EXPECT_TRUE(m_raceOptions->calls.empty()) << "nothing reaches the race options before CONFIRM";
    }
}

TEST_F(OptionsPages, ADatabaseStyleReplacesEveryAidAndAnUnknownOneShowsTheLastStyle)
{
    RegisterModules();
    GameOptionsController page(nullptr, &context, &flow, &owner);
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
        EXPECT_EQ(game.DamageMultiplier, int32_t(DB::GetDamageMultiplierIndex(style->GetDamageMultiplier())));
        EXPECT_EQ(game.RewindEffect, style->GetRewindEffect());
        EXPECT_EQ(game.LookToApex, style->IsLookToApex());
    }
    const DataView::GameOptions before = page.GetGame();
    ZUN::GVariant unknown;
    unknown.SetObjectId(ZUN::CObjectId("NO_SUCH_STYLE").Get64());
    page.HandleEvent("DRIVING_STYLE_CHANGED", unknown);
    const size_t last = DB::GetGameStyleCount(false) - 1;
    EXPECT_TRUE(page.GetGame().DrivingStyle.IsEqual(Style(last)->GetId()));
    EXPECT_EQ(page.GetGame().BreakingHelp, before.BreakingHelp) << "no preset for an unknown style";
    EXPECT_EQ(page.GetGame().OpponentsLevel, before.OpponentsLevel);
}

TEST_F(OptionsPages, AudioChangesAreHeardAndBackRestoresAllFiveStoredValues)
{
    RegisterModules();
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
    EXPECT_EQ(m_options->GetMenuSfx(), 9);
    EXPECT_EQ(m_options->GetRaceSfx(), 9);
    EXPECT_EQ(m_options->GetMusic(), 9);
    EXPECT_EQ(m_options->GetCoDriverVol(), 9);
    EXPECT_EQ(m_options->GetCoDriverTiming(), 9);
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
    EXPECT_EQ(m_optionsRecord.GetMusic(), 6);
}

TEST_F(OptionsPages, GammaStepsApplyAtOnceClampAndComeBackUnlessConfirmed)
{
    RegisterModules();
    struct Case {
        float entry;
        const char* event;
        int steps;
        float gamma, percentage;
    };
    const Case cases[] = {
        {0.98f, "GAMMA_+", 1, 1.0f, 1.0f},
        {0.98f, "GAMMA_+", 2, 1.0f, 1.0f},
        {0.0f, "GAMMA_-", 20, -1.0f, 0.0f},
        {0.0f, "GAMMA_+", 2, 0.1f, 0.55f},
        {3.0f, "GAMMA_-", 1, 0.95f, 0.975f}, // a stored gamma out of range starts clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " x" + std::to_string(c.steps) + " from " + std::to_string(c.entry));
        m_options->SetGammaCorrection(c.entry);
        {
            GammaCorrectionController page(nullptr, &context, &flow, &owner);
            for (int i = 0; i < c.steps; ++i) page.HandleEvent(c.event, ZUN::GVariant());
            EXPECT_NEAR(page.GetGamma(), c.gamma, 1e-5f);
            EXPECT_NEAR(page.GetPercentage(), c.percentage, 1e-5f);
            EXPECT_NEAR(m_options->GetGammaCorrection(), c.gamma, 1e-5f) << "each step is applied at once";
            FrontEnd::RegistryPathReader read(&context);
            EXPECT_NEAR(read.ResolveRegistryPathFloat("Controller/CurrentGammaPercentage"), c.percentage, 1e-5f);
        }
        EXPECT_FLOAT_EQ(m_options->GetGammaCorrection(), c.entry) << "unconfirmed, the entry gamma comes back";
    }
    // Confirmed by the page or by the nav bar's message, the gamma stays, also on the way back.
    for (bool byNavBar : {false, true}) {
        m_options->SetGammaCorrection(0.0f);
        {
            GammaCorrectionController page(nullptr, &context, &flow, &owner);
            page.HandleEvent("GAMMA_-", ZUN::GVariant());
            if (byNavBar) {
                LayerMessage message;
                message.message = ZUN::CObjectId("CONFIRM");
                page.OnLayerMessage(message);
            } else {
                page.HandleEvent("CONFIRM", ZUN::GVariant());
            }
            page.HandleEvent("BACK", ZUN::GVariant());
            EXPECT_TRUE(page.IsConfirmed());
        }
        EXPECT_NEAR(m_options->GetGammaCorrection(), -0.05f, 1e-5f) << (byNavBar ? "nav bar" : "page");
    }
}

TEST_F(OptionsPages, TheDisplayPageWritesOnlyOnConfirmAndStoresTheOppositeKilometreFlag)
{
    RegisterModules();
    m_options->SetKMSpeedUnitActive(true);
    m_options->SetDirectionalAssistance(0);
    m_optionsRecord.ClearChanged();
    VideoOptionsController page(nullptr, &context, &flow, &owner);
    EXPECT_FALSE(page.GetVideo().SpeedUnit) << "kilometres: not miles";
    page.HandleEvent("SPEED_UNIT_CHANGED", ZUN::GVariant::FromBool(true));
    page.HandleEvent("DIRECTIONAL_ASSIST_CHANGED", ZUN::GVariant::FromInt(1));
    page.HandleEvent("STAGE_TIME_CHANGED", ZUN::GVariant::FromBool(!m_options->GetStageTime()));
    EXPECT_TRUE(m_options->GetKMSpeedUnitActive()) << "nothing written before CONFIRM";
    EXPECT_FALSE(m_optionsRecord.IsChanged());
    page.HandleEvent("CONFIRM", ZUN::GVariant());
    EXPECT_FALSE(m_options->GetKMSpeedUnitActive());
    EXPECT_EQ(m_options->GetDirectionalAssistance(), 1);
    EXPECT_EQ(m_options->GetStageTime(), page.GetVideo().StageTime);
    EXPECT_TRUE(m_optionsRecord.IsChanged()) << "the changed options are saved when the options are left";
}
