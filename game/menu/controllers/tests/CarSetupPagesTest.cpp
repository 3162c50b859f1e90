// The car set-up pages: the preset records and the preset list, the editing page's rows,
// edit box, leaving, saving under a name and its ten minutes, the preset page's apply and
// delete, and the preset list page's focus.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/flow/machine/MacroController.h"
#include "game/flow/modules/DefaultGlobalDynamicPresetModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/gamedata/playermade/DynamicPresetAddon.h"
#include "game/menu/controllers/CarSettingsAdvancedController.h"
#include "game/menu/controllers/CarSettingsController.h"
#include "game/menu/controllers/CarSettingsPresetController.h"
#include "game/menu/controllers/PresetListController.h"
#include "game/menu/controllers/SetupRecordFill.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/db/Database.h"
#include "libs/db/IdealSettings.h"
#include "libs/db/Queries.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionaryBuilder.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/widget/DynamicMenuBarPlayerImageDataView.h"
#include "libs/widget/NamedParameters.h"
#include "libs/widget/PageFactory.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace car_setup_pages_test {

// Two stock presets and a stage whose ideal set-up is the second; three player slots, the
// first and the third holding a preset.
class CarSetupPagesTest : public ::testing::Test {
protected:
    // The order matters here. The files are written before the lists load, and the stock preset is
    // looked up only after that, since the look-up's result is dereferenced at once. A fatal
    // assertion ends this method and skips the test body, but TearDown still runs, which is why
    // the old install root is remembered before it is replaced.
    void SetUp() override
    {
        // The counter gives every test run in this process a folder of its own, carsetup-1/,
        // carsetup-2/ and so on, so the files of one test are not read by the next.
        static int s_run = 0;
        m_root = ZUN::GetInstallRoot();
        const std::string install = QelTest::TempFolder() + "carsetup-" + std::to_string(++s_run) + "/";
        m_folder = install + "Data/DB/";
        std::filesystem::create_directories(m_folder);
        ASSERT_TRUE(ZUN::SetInstallRoot(install.c_str()));
        // The two presets differ in both settings (brakes 4 and 6, springs 2 and 5), so a single
        // value is enough to tell which one a record or the player holds.
        Write("DB_IdealSettings.xml", R"(<IdealSettingsList>
  <IdealSettings Key="SETUP_TARMAC"><Name entry="DB_SETUP_TARMAC" row="0"/>
    <IdealSettingPair Key="BrakeForce"><Value>4</Value></IdealSettingPair>
    <IdealSettingPair Key="SpringStiffness"><Value>2</Value></IdealSettingPair></IdealSettings>
  <IdealSettings Key="SETUP_GRAVEL"><Name entry="DB_SETUP_GRAVEL" row="0"/>
    <IdealSettingPair Key="BrakeForce"><Value>6</Value></IdealSettingPair>
    <IdealSettingPair Key="SpringStiffness"><Value>5</Value></IdealSettingPair></IdealSettings>
</IdealSettingsList>)");
        // The stage names the second preset as its ideal, not the first, so a fall-back to the
        // stage's choice can't be mistaken for one that simply takes the top of the list.
        Write("DB_Tracks.xml", R"(<Tracks><Track key="STAGE_ONE"><IdealPreset>SETUP_GRAVEL</IdealPreset></Track></Tracks>)");
        // Only BrakeForce gets a property entry. No range is given in the text, so the 10 that a
        // test expects in the record comes from the fill and not from the data.
        Write("DB_VehicleProperties.xml", R"(<Properties>
  <Property key="BrakeForce"><Name entry="DB_BRAKES" row="0"/><LeftDescription entry="DB_SOFT" row="0"/></Property>
</Properties>)");
        const uint32_t options = GetXmlManager()->GetOptions();
        // The parse flag is added to the options already set, and the old value goes back after
        // the three lists are loaded, because the XML manager is shared beyond this fixture.
        GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
        DB::Database* db = DB::CreateDatabase(m_folder.c_str());
        ASSERT_NE(db, nullptr);
        EXPECT_TRUE(db->LoadList(db->m_IdealSettingsList, "DB_IdealSettings.xml"));
        EXPECT_TRUE(db->LoadList(db->m_TrackList, "DB_Tracks.xml"));
        EXPECT_TRUE(db->LoadList(db->m_VehiclePropertyList, "DB_VehicleProperties.xml"));
        GetXmlManager()->SetOptions(options);
        // Three slots, numbered 0 to 2. Slot 1 is left as the add-on makes it, and the tests rely
        // on it counting as empty.
        m_addon = std::make_unique<GameData::DynamicPresetAddon>(3);
        Fill(0, u"Mine");
        Fill(2, u"Other");
        // The module is given a plain pointer to the add-on, so the add-on has to outlive it.
        // TearDown drops the module first, and the members are declared in an order that would do
        // the same.
        m_presets = std::make_unique<DefaultGlobalDynamicPresetModule>(m_addon.get());
        choices.SetTrack(ZUN::CObjectId("STAGE_ONE"));
        // The player starts on the tarmac preset while the stage's ideal is gravel, so keeping the
        // current preset and falling back to the ideal one give different results.
        choices.SetPreset(GameData::DynamicPreset(*DB::FindIdealSettings(ZUN::CObjectId("SETUP_TARMAC"))));
        owner.RegisterModule(&choices);
        owner.RegisterModule(m_presets.get());
    }
    void TearDown() override
    {
        m_presets.reset();
        DB::DestroyDatabase();
        ZUN::SetInstallRoot(m_root.c_str());
    }
    void Write(const std::string& name, const std::string& text)
    {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // on disk before a list is loaded from it.
        std::ofstream(m_folder + name, std::ios::binary) << "<?xml version=\"1.0\"?>\n" << text;
    }
    // Gives a slot its fixed id and a name and marks it as used. No settings are passed in, and
    // the slot must exist because the pointer is dereferenced. The deletion test calls it again to
    // refill the slot it emptied.
    void Fill(size_t slot, const char16_t* name)
    {
        GameData::DynamicPreset& preset = *m_addon->GetAt(slot);
        preset.Initialize(GameData::DynamicPresetAddon::GetSlotId(slot), name);
        preset.SetEmpty(false);
    }
    // Folds a record's key and number into one string, so a single comparison checks the order,
    // the choice of presets and the numbering: CUSTOM_PRESET_00 with number 3 becomes "C0#3". An
    // unknown key turns into "?" and stays in the result, where it makes the comparison fail
    // visibly.
    static std::vector<std::string> Keys(const DataView::PresetsList& list)
    {
        std::vector<std::string> keys;
        for (const DataView::Preset& p : list.Preset) {
            std::string key = p.Key.EqualsName("SETUP_TARMAC")         ? "TARMAC"
                              : p.Key.EqualsName("SETUP_GRAVEL")        ? "GRAVEL"
                              : p.Key.EqualsName("CUSTOM_PRESET_00")    ? "C0"
                              : p.Key.EqualsName("CUSTOM_PRESET_01")    ? "C1"
                              : p.Key.EqualsName("CUSTOM_PRESET_02")    ? "C2"
                                                                        : "?";
            keys.push_back(key + "#" + std::to_string(p.Number));
        }
        return keys;
    }
    // Reads the preset the player holds, not the one a page is editing, so a test can see when an
    // edit reaches him. A missing setting gives -1, which no test expects.
    int32_t Value(const char* setting) const
    {
        const DB::IIdealSettingPair* pair = choices.GetPreset().FindSetting(ZUN::CObjectId(setting));
        return pair ? pair->GetValue() : -1;
    }

    std::string m_root;
    std::string m_folder;
    std::unique_ptr<GameData::DynamicPresetAddon> m_addon;
    std::unique_ptr<DefaultGlobalDynamicPresetModule> m_presets;
    DefaultPlayerChoicesModule choices;
    // The pages are handed this controller and find the player's choices and the preset module
    // through what SetUp registered with it.
    CMacroController owner;
    ZUN::CXR_MetadataRegistryContext context;
    // Collects the labels the pages fire. Tests that loop over cases and check labels use a
    // recorder per case instead, so that labels of an earlier case don't add up.
    RecordingFlow flow;
};

// Numbers follow the shown entries, not the slots: with slot 1 hidden, slot 2 becomes number 4
// after two stock presets and slot 0. Listing only the player's presets keeps the empty slot, as
// does listing everything without a module. Without a module, the player's list alone has nothing
// to show.
TEST_F(CarSetupPagesTest, ThePresetListHidesEmptySlotsWhenListingAllAndNumbersTheShownOnes)
{
    const struct {
        bool module;
        bool customOnly;
        std::vector<std::string> expected;
    } cases[] = {
        {true, false, {"TARMAC#1", "GRAVEL#2", "C0#3", "C2#4"}},
        {true, true, {"C0#1", "C1#2", "C2#3"}},
        {false, false, {"TARMAC#1", "GRAVEL#2", "C0#3", "C1#4", "C2#5"}},
        {false, true, {}},
    };
    for (const auto& c : cases) {
        DataView::PresetsList list;
        SetupRecordFill::FillPresetList(list, c.module ? m_presets.get() : nullptr, c.customOnly);
        EXPECT_EQ(Keys(list), c.expected) << "module " << c.module << ", custom only " << c.customOnly;
        // The count is one past the last valid index. The look-up gets the same module and filter
        // as the fill, since an index only means the same preset when both skip the same entries.
        EXPECT_EQ(SetupRecordFill::FindShownPreset(list.Preset.Count(), c.module ? m_presets.get() : nullptr, c.customOnly),
                  nullptr)
            << "nothing past the list";
    }
}

TEST_F(CarSetupPagesTest, APresetRecordCarriesItsSettingsAndWhetherItIsThePlayersOrEmpty)
{
    const struct {
        const char* key;
        bool overwriteable, empty;
    } cases[] = {{"SETUP_GRAVEL", false, false}, {"CUSTOM_PRESET_00", true, false}, {"CUSTOM_PRESET_01", true, true}};
    for (const auto& c : cases) {
        DataView::Preset record;
        // Set beforehand so that the later check proves the fill clears the flag; a record that
        // merely started out false would prove nothing.
        record.New = true;
        SetupRecordFill::FillPresetById(record, ZUN::CObjectId(c.key), m_presets.get());
        EXPECT_TRUE(record.Key.EqualsName(c.key));
        EXPECT_EQ(record.Overwriteable, c.overwriteable) << c.key;
        EXPECT_EQ(record.Empty, c.empty) << c.key;
        EXPECT_FALSE(record.New);
        const uint32_t* brakes = record.Settings.Get(ZUN::CObjectId("BrakeForce"));
        ASSERT_NE(brakes, nullptr) << c.key;
    }
    DataView::Preset gravel;
    // A stock preset needs no module, since it comes from the database. The spring value 5 belongs
    // to gravel alone.
    SetupRecordFill::FillPresetById(gravel, ZUN::CObjectId("SETUP_GRAVEL"), nullptr);
    EXPECT_EQ(*gravel.Settings.Get(ZUN::CObjectId("SpringStiffness")), 5u);
    // A preset the database does not hold leaves the record.
    SetupRecordFill::FillPresetById(gravel, ZUN::CObjectId("NO_SUCH"), nullptr);
    EXPECT_TRUE(gravel.Key.EqualsName("SETUP_GRAVEL"));
}

TEST_F(CarSetupPagesTest, ASelectedPropertyIsShownWithTheRangeTen)
{
    DataView::VehicleProperty record;
    SetupRecordFill::FillVehiclePropertyById(record, ZUN::CObjectId("BrakeForce"));
    EXPECT_TRUE(record.Key.EqualsName("BrakeForce"));
    EXPECT_EQ(record.Range, 10);
    EXPECT_TRUE(record.LeftDescription.HasId(ZUN::CObjectId("DB_SOFT")));
    // A property the database lacks leaves the record as it was built, with range 0, which also
    // shows that the 10 above was written by the fill.
    DataView::VehicleProperty untouched;
    SetupRecordFill::FillVehiclePropertyById(untouched, ZUN::CObjectId("NoSuchProperty"));
    EXPECT_EQ(untouched.Range, 0);
}

TEST_F(CarSetupPagesTest, TheOverviewShowsThePlayersPresetWithEveryViewSwitchOff)
{
    CarSettingsController page(nullptr, &context, &flow, &owner);
    page.OnActivate();
    FrontEnd::RegistryPathReader read(&context);
    // Compares addresses: the path must lead to the page's own record and not to a copy, so
    // whatever reads the path sees later changes to that record.
    EXPECT_EQ(read.ResolveRegistryPathText("Controller/Preset"), &page.GetPresetRecord());
    EXPECT_TRUE(page.GetPresetRecord().Key.EqualsName("SETUP_TARMAC"));
    EXPECT_FALSE(page.GetViewConf().ShowEditSetting || page.GetViewConf().ShowCompareBars ||
                 page.GetViewConf().FocusOnTableButtons || page.GetViewConf().ConfirmedSettingChanges);
    EXPECT_EQ(page.GetPlayerIndex(), CarSettingsPage::kNoPlayer) << "one player: no hot seat";
}

TEST_F(CarSetupPagesTest, EachPressOnARowOrTheBoxTogglesTheEditBoxAndClosingConfirms)
{
    CarSettingsAdvancedController page(nullptr, &context, &flow, &owner);
    page.OnActivate();
    // Without "CarSettingsSlots" the rows take the focus first.
    const struct {
        // The confirmed flag is false after the first press because no box has closed yet. The
        // second press closes the box and sets it, and it stays set when the third press opens the
        // box again.
        bool show, focusRows, confirmed;
    } steps[] = {{true, false, false}, {false, true, true}, {true, false, true}, {false, true, true}};
    EXPECT_TRUE(page.GetViewConf().FocusOnTableButtons);
    for (const auto& s : steps) {
        page.HandleEvent("SLIDER_BTN_PRESSED", ZUN::GVariant());
        EXPECT_EQ(page.GetViewConf().ShowEditSetting, s.show);
        EXPECT_EQ(page.GetViewConf().FocusOnTableButtons, s.focusRows);
        EXPECT_EQ(page.GetViewConf().ConfirmedSettingChanges, s.confirmed);
    }
    // "CANCEL" with the box open closes it and drops the value; the page stays.
    page.HandleEvent("SLIDER_BTN_PRESSED", ZUN::GVariant());
    // The confirmed flag was still true from the last closing press, so its being false afterwards
    // shows that cancelling clears it. No label is fired, so the first cancel only closes the box;
    // leaving takes another with the box closed.
    page.HandleEvent("CANCEL", ZUN::GVariant());
    EXPECT_FALSE(page.GetViewConf().ShowEditSetting);
    EXPECT_FALSE(page.GetViewConf().ConfirmedSettingChanges);
    EXPECT_TRUE(flow.labels.empty());
}

TEST_F(CarSetupPagesTest, AChangedRowMakesTheUnnamedPresetAndLeavingGivesItToThePlayer)
{
    CarSettingsAdvancedController page(nullptr, &context, &flow, &owner);
    page.OnActivate();
    // The change carries the new value itself and not a step: 4 + 3 sends 7, and the record then
    // holds 7.
    page.HandleEvent("UPDATE_SETTING",
                     CarSettingsAdvancedController::SettingChange::Encode(ZUN::CObjectId("BrakeForce"), 4 + 3));
    EXPECT_TRUE(page.GetEditedPreset().GetId().EqualsName("TempPreset"));
    EXPECT_EQ(*page.GetPresetRecord().Settings.Get(ZUN::CObjectId("BrakeForce")), 7u);
    EXPECT_EQ(Value("BrakeForce"), 4) << "the player's preset is his until he leaves";
    EXPECT_TRUE(page.IsRefreshPending());
    // The box is closed, so this cancel leaves the page. That is the moment the edited copy
    // replaces the player's preset: his brakes go from 4 to 7, while the untouched springs keep
    // tarmac's 2.
    page.HandleEvent("CANCEL", ZUN::GVariant());
    EXPECT_EQ(flow.labels, std::vector<std::string>{"SAVE_AND_EXIT"});
    EXPECT_TRUE(choices.GetPreset().GetId().EqualsName("TempPreset"));
    EXPECT_EQ(Value("BrakeForce"), 7);
    EXPECT_EQ(Value("SpringStiffness"), 2);
}

TEST_F(CarSetupPagesTest, LeavingUnchangedKeepsThePlayersPresetAndAMalformedChangeIsRefused)
{
    CarSettingsAdvancedController page(nullptr, &context, &flow, &owner);
    page.OnActivate();
    // An empty text, a name where the id's number belongs, a value that is no number, and one part
    // too many. Had any been accepted, the edited preset would have become "TempPreset" and the id
    // check at the end would fail.
    for (const char* text : {"", "BrakeForce,7", "12,x", "ffffffffffffffff,3,4"})
        page.HandleEvent("UPDATE_SETTING", ZUN::GVariant::FromText(text));
    // A value of the wrong type, an integer in place of the encoded text, has to be refused as
    // well.
    page.HandleEvent("UPDATE_SETTING", ZUN::GVariant::FromInt(3));
    page.HandleEvent("CANCEL", ZUN::GVariant());
    EXPECT_EQ(flow.labels, std::vector<std::string>{"SAVE_AND_EXIT"});
    EXPECT_TRUE(choices.GetPreset().GetId().EqualsName("SETUP_TARMAC"));
}

// The game's text for an unnamed preset.
class PresetTexts {
public:
    PresetTexts()
    {
        TextDictionaryBuilder builder;
        builder.Add("CUSTOM_PRESET", u"My set-up");
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_TRUE(builder.Build(&image, &error)) << error;
        EXPECT_TRUE(m_set.AddDictionaryImage("Presets", image.data(), image.size()));
        // The manager is global, so the previous one is kept before the replacement and put back
        // by the destructor. An object of this class must therefore live as long as a test needs
        // the text.
        m_previous = GetPlixTextsManager();
        SetPlixTextsManager(&m_texts);
    }
    ~PresetTexts() { SetPlixTextsManager(m_previous); }

private:
    TextDictionarySet m_set;
    // Built with a pointer to the set, so the set has to be declared above it: members are
    // constructed in that order and destroyed in reverse.
    PlixTextsManager m_texts{&m_set};
    PlixTextsManager* m_previous = nullptr;
};

TEST_F(CarSetupPagesTest, SavingStoresTheNamedPresetInTheSlotAndTheNextFrameSavesTheGame)
{
    PresetTexts texts;
    // The keyboard's answer names the typed text after the comma in UTF-8 and holds it as
    // its wide value, which is taken as it is.
    const struct {
        // The second case sends no name and gets the dictionary's text. The third sends 37
        // characters and keeps the first 31. In the last the event and the value disagree, and the
        // value wins with its comma intact.
        const char* event;
        std::u16string name;
        ZUN::GVariant value;
    } cases[] = {{"SAVE_CAR_SETTINGS,Gravel", u"Gravel", ZUN::GVariant()},
                 {"SAVE_CAR_SETTINGS,", u"My set-up", ZUN::GVariant()},
                 {"SAVE_CAR_SETTINGS,ANameFarLongerThanThePresetsNameField", u"ANameFarLongerThanThePresetsNam",
                  ZUN::GVariant()},
                 {"SAVE_CAR_SETTINGS,Neige \xc3\xa9t\xc3\xa9", u"Neige \u00e9t\u00e9", ZUN::GVariant()},
                 {"SAVE_CAR_SETTINGS,Ice", u"Ice, dry", ZUN::GVariant::FromWideText(u"Ice, dry")}};
    for (const auto& c : cases) {
        RecordingFlow labels;
        CarSettingsAdvancedController page(nullptr, &context, &labels, &owner);
        page.OnActivate();
        // Springs at 6 match neither stock preset, so finding 6 in the slot shows that the edited
        // settings were stored along with the name.
        page.HandleEvent("UPDATE_SETTING",
                         CarSettingsAdvancedController::SettingChange::Encode(ZUN::CObjectId("SpringStiffness"), 6));
        page.HandleEvent(c.event, c.value);
        const GameData::DynamicPreset* stored = m_addon->Find(ZUN::CObjectId("CUSTOM_PRESET_00"));
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(std::u16string(stored->GetPlayerName()), c.name) << c.event;
        EXPECT_FALSE(stored->IsEmpty());
        EXPECT_EQ(stored->FindSetting(ZUN::CObjectId("SpringStiffness"))->GetValue(), 6);
        EXPECT_TRUE(choices.GetPreset().GetId().EqualsName("CUSTOM_PRESET_00")) << "the player drives it";
        // The event stores the preset but fires nothing; the request to save the game waits for
        // the next Update and is used up there, so the second Update adds no label.
        EXPECT_TRUE(labels.labels.empty());
        page.Update(0.016f);
        EXPECT_EQ(labels.labels, std::vector<std::string>{"SAVE_GAME_STATE"});
        page.Update(0.016f);
        EXPECT_EQ(labels.labels.size(), 1u) << "one save";
    }
}

TEST_F(CarSetupPagesTest, NamingAsksForANameInAFreeSlotAndForOverwritingInATakenOne)
{
    // Without slots the page names nothing.
    CarSettingsAdvancedController plain(nullptr, &context, &flow, &owner);
    plain.OnActivate();
    plain.HandleEvent("CONFIRM", ZUN::GVariant());
    EXPECT_TRUE(flow.labels.empty());
    EXPECT_TRUE(plain.GetSlotId().EqualsName("CUSTOM_PRESET_00"));

    // With slots the first slot (the menu bar's first entry without a bar) holds "Mine";
    // emptied, it has room.
    Widgets::NamedParameters params;
    params.Set("CarSettingsSlots", ZUN::GVariant::FromBool(true));
    const struct {
        bool slotEmpty;
        const char* label;
    } cases[] = {{false, "SLOT_OVERWRITE"}, {true, "INSERT_PRESET_NAME"}};
    for (const auto& c : cases) {
        // Only the empty flag changes between the cases, so that flag and not the slot's name
        // decides which label is fired. It is set before the page is activated.
        m_addon->GetAt(0)->SetEmpty(c.slotEmpty);
        RecordingFlow labels;
        CarSettingsAdvancedController page(nullptr, &context, &labels, &owner);
        // Parameters go in before activation, because the activation already works out the page's
        // state from them.
        page.SetParameters(&params);
        page.OnActivate();
        page.HandleEvent("CONFIRM", ZUN::GVariant());
        EXPECT_EQ(labels.labels, std::vector<std::string>{c.label});
    }
}

TEST_F(CarSetupPagesTest, TheRowsHoldThePadUnlessABarOfSlotsOnThePageTakesIt)
{
    // The pad stays on the rows wherever no slot bar is shown: with slots but no bar it
    // would otherwise stay on the row the page opened with.
    const struct {
        bool slots, slotBar, focusRows;
    } cases[] = {{false, false, true}, {true, false, true}, {false, true, true}, {true, true, false}};
    for (const auto& c : cases) {
        Widgets::NamedParameters params;
        params.Set("CarSettingsSlots", ZUN::GVariant::FromBool(c.slots));
        params.Set(CarSettingsAdvancedController::kSlotBarParameter, ZUN::GVariant::FromBool(c.slotBar));
        CarSettingsAdvancedController page(nullptr, &context, &flow, &owner);
        page.SetParameters(&params);
        page.OnActivate();
        EXPECT_EQ(page.GetViewConf().FocusOnTableButtons, c.focusRows) << c.slots << c.slotBar;
        // The first press opens the box beside the row and takes the pad from the rows.
        page.HandleEvent("SLIDER_BTN_PRESSED", ZUN::GVariant());
        EXPECT_TRUE(page.GetViewConf().ShowEditSetting);
        // A press flips the flag whichever way it stood. In the first three cases it goes from
        // true to false, but in the fourth, where the bar had the pad, it goes from false to true.
        EXPECT_EQ(page.GetViewConf().FocusOnTableButtons, !c.focusRows) << c.slots << c.slotBar;
    }
}

TEST_F(CarSetupPagesTest, TheTenMinutesAreCountedOncePerPage)
{
    CarSettingsAdvancedController page(nullptr, &context, &flow, &owner);
    page.OnActivate();
    // 599 steps of one second leave the timer one second short, and the next step reaches 600. The
    // further 600 seconds in one step show that a spent timer does not start over. Whole seconds
    // add up exactly in a float, so rounding can't shift the limit.
    for (int i = 0; i < 599; ++i) page.Update(1.0f);
    EXPECT_TRUE(page.IsTimerArmed());
    page.Update(1.0f);
    EXPECT_FALSE(page.IsTimerArmed());
    page.Update(600.0f);
    EXPECT_FALSE(page.IsTimerArmed());
}

TEST_F(CarSetupPagesTest, ResetGivesBackThePresetOfTheActivation)
{
    CarSettingsAdvancedController page(nullptr, &context, &flow, &owner);
    page.OnActivate();
    page.HandleEvent("UPDATE_SETTING",
                     CarSettingsAdvancedController::SettingChange::Encode(ZUN::CObjectId("BrakeForce"), 9));
    // Both the id and the settings must come back: the edit had renamed the preset and raised the
    // brakes from 4 to 9.
    page.HandleEvent("RESET", ZUN::GVariant());
    EXPECT_TRUE(page.GetEditedPreset().GetId().EqualsName("SETUP_TARMAC"));
    EXPECT_EQ(*page.GetPresetRecord().Settings.Get(ZUN::CObjectId("BrakeForce")), 4u);
}

TEST_F(CarSetupPagesTest, ThePresetPageAppliesTheListsFirstEntryAndComparesWithTheCurrent)
{
    // Without the menu bar the list's first entry is the chosen one.
    choices.SetPreset(GameData::DynamicPreset(*DB::FindIdealSettings(ZUN::CObjectId("SETUP_GRAVEL"))));
    CarSettingsPresetController page(nullptr, &context, &flow, &owner);
    page.OnActivate();
    EXPECT_TRUE(page.GetViewConf().ShowCompareBars);
    EXPECT_TRUE(page.GetViewConf().FocusOnTableButtons);
    EXPECT_TRUE(page.GetPresetRecord().Key.EqualsName("SETUP_GRAVEL"));
    // The compare record follows the highlighted list entry, and the main record the player's
    // preset. Confirming applies the entry at once and exchanges the two, which is why the test
    // begins with gravel: starting on tarmac, the list's first entry, would show no difference.
    EXPECT_TRUE(page.GetComparePresetRecord().Key.EqualsName("SETUP_TARMAC"));
    page.HandleEvent("CONFIRM", ZUN::GVariant());
    EXPECT_TRUE(choices.GetPreset().GetId().EqualsName("SETUP_TARMAC"));
    EXPECT_TRUE(page.GetPresetRecord().Key.EqualsName("SETUP_TARMAC"));
    EXPECT_TRUE(page.GetComparePresetRecord().Key.EqualsName("SETUP_GRAVEL")) << "the set-up before";
}

TEST_F(CarSetupPagesTest, DeletingThePresetInUseFallsBackToTheStagesIdealSetUp)
{
    const struct {
        bool inUse;
        const char* after;
    } cases[] = {{true, "SETUP_GRAVEL"}, {false, "SETUP_TARMAC"}};
    for (const auto& c : cases) {
        // The round before emptied this slot, so it is filled again for the next one.
        Fill(0, u"Mine");
        // The two branches differ in kind, so the expression yields a temporary copy, and the
        // player is given a preset with the slot's id and not the slot itself.
        choices.SetPreset(c.inUse ? *m_addon->GetAt(0) : GameData::DynamicPreset(*DB::FindIdealSettings(ZUN::CObjectId("SETUP_TARMAC"))));
        RecordingFlow labels;
        CarSettingsPresetController page(nullptr, &context, &labels, &owner);
        page.OnActivate();
        // The player's first slot, third in the list after the two stock presets.
        page.SelectEntry(2);
        // Checked fatally before the deletion, so that the test doesn't go on to delete some other
        // entry. Index 2 is the slot because indexes count from 0, after tarmac at 0 and gravel at
        // 1.
        ASSERT_TRUE(page.GetComparePresetRecord().Key.EqualsName("CUSTOM_PRESET_00"));
        page.HandleEvent("CONFIRM_DELETE", ZUN::GVariant());
        EXPECT_TRUE(m_addon->GetAt(0)->IsEmpty());
        EXPECT_TRUE(choices.GetPreset().GetId().EqualsName(c.after)) << "in use " << c.inUse;
        // The label is there straight after the event, with no Update in between, unlike saving on
        // the editing page.
        EXPECT_EQ(labels.labels, std::vector<std::string>{"SAVE_GAME_STATE"});
    }
}

// The shared player-image menu bar, as the layer manager would keep it.
class PresetBarSource : public Widgets::Descriptors::IDataViewSource {
public:
    // The factory is a singleton, so the source is known to it only during this object's life. The
    // destructor sets null and not an earlier source, so two of these must not overlap.
    PresetBarSource() { Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(this); }
    ~PresetBarSource() override { Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(nullptr); }
    Widgets::DataView::IModel* GetDataView(const ZUN::CObjectId& classId) override
    {
        // Only the one bar is offered; a page asking for another view gets null.
        return classId.IsEqual(Widgets::DataView::DynamicMenuBarPlayerImageDataView::ClassId()) ? &bar : nullptr;
    }
    Widgets::DataView::DynamicMenuBarPlayerImageDataView bar;
};

TEST_F(CarSetupPagesTest, TheListPageFocusesTheCurrentPresetWhenListedElseTheFirstButton)
{
    const struct {
        const char* current;
        bool customOnly;
        size_t buttons;
        // Focus counts from 0: with all presets shown the order is tarmac, gravel, slot 0, slot 2,
        // which puts CUSTOM_PRESET_02 at 3. Among the player's three slots CUSTOM_PRESET_01 is at
        // 1, and gravel, not listed there, falls back to 0.
        int32_t focus;
    } cases[] = {
        {"CUSTOM_PRESET_02", false, 4, 3},
        {"SETUP_GRAVEL", false, 4, 1},
        {"CUSTOM_PRESET_01", false, 4, 0}, // an empty slot is not listed with all presets
        {"CUSTOM_PRESET_01", true, 3, 1},
        {"SETUP_GRAVEL", true, 3, 0},
    };
    Widgets::NamedParameters params;
    for (const auto& c : cases) {
        GameData::DynamicPreset current;
        if (const GameData::DynamicPreset* slot = m_addon->Find(ZUN::CObjectId(c.current)))
            current = *slot;
        else
            current.AssignFrom(*DB::FindIdealSettings(ZUN::CObjectId(c.current)));
        choices.SetPreset(current);
        // Created before the page, so the bar can be found on activation, and anew for each case,
        // so no buttons are left over from the last one.
        PresetBarSource source;
        params.Set("CustomPresetsOnly", ZUN::GVariant::FromBool(c.customOnly));
        PresetListController page(nullptr, &context, &flow, &owner);
        page.SetParameters(&params);
        page.OnActivate();
        EXPECT_EQ(page.IsCustomOnly(), c.customOnly);
        ASSERT_EQ(source.bar.Buttons.GetCount(), c.buttons) << c.current;
        EXPECT_EQ(source.bar.InitialFocus.Get(), c.focus) << c.current << ", custom only " << c.customOnly;
        EXPECT_EQ(source.bar.CurrentFocus.Get(), c.focus);
        // Buttons numbered from 1, the name as the long description.
        const std::u16string last = std::u16string(u"") + char16_t(u'0' + c.buttons);
        // The expected text is built from a single digit, which holds for up to nine buttons; with
        // four buttons the last one reads "4".
        const char16_t* shown = source.bar.Buttons.Row(c.buttons - 1).Text.Get().GetRawText(nullptr);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(std::u16string(shown), last);
    }
    // Without the bar the page fills nothing and nothing fails.
    PresetListController alone(nullptr, &context, &flow, &owner);
    // The last source went out of scope with the loop and took itself out of the factory, so this
    // activation finds no bar.
    alone.OnActivate();
}

} // namespace car_setup_pages_test
