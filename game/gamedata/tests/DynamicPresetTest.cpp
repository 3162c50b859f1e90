// The player's set-up presets: what their slots start as, the texts they show, copies and
// comparisons, and how the database's preset look-ups merge them with the stock ones.
#include "game/gamedata/playermade/DynamicPresetAddon.h"

#include <gtest/gtest.h>

#include "GameDataTestSupport.h"
#include "libs/db/Queries.h"

namespace {

// The tests rely on these values: 2 and 8 for tarmac, 7 for gravel. Tarmac comes first, so its two
// parameters are the ones new player slots start with. Gravel has a single parameter, which shows
// whether a copy shortens its list.
const char kStockPresets[] =
    "<IdealSettings Key=\"SETUP_TARMAC\"><Name entry=\"SETUP_TARMAC\" row=\"0\"/>"
    "<Description entry=\"SETUP_TARMAC_DESC\" row=\"0\"/>"
    "<IdealSettingPair Key=\"RideHeight\"><Value>2</Value></IdealSettingPair><!-- note -->"
    "<IdealSettingPair Key=\"Springs\"><Value>8</Value></IdealSettingPair></IdealSettings>"
    "<IdealSettings Key=\"SETUP_GRAVEL\"><Name entry=\"SETUP_GRAVEL\" row=\"0\"/>"
    "<IdealSettingPair Key=\"RideHeight\"><Value>7</Value></IdealSettingPair></IdealSettings>";

// EMPTY_SLOT and the description texts are not in here, so the tests check those by id and not by
// the words shown.
const char kTexts[] = "SETUP_TARMAC = Tarmac\nSETUP_GRAVEL = Gravel\nCUSTOM_PRESET = My set-up\n";

class PresetTest : public ::testing::Test {
protected:
    // The stock presets are read before each test body, because the slots take their parameters
    // when the addon is built.
    void SetUp() override { db.Read(db.Get().m_IdealSettingsList, kStockPresets); }

    gamedatatest::XmlFiles files;
    gamedatatest::TestDatabase db;
    gamedatatest::TestTexts texts{kTexts};
};

// True for an entry that points to a text by id and carries no words of its own. This tells a
// localised text from a name the player gave, which is kept as literal text.
bool Shows(const TextLib::TextEntry& entry, const char* name)
{
    return entry.HasId(ZUN::CObjectId(name)) && !entry.HasLiteralText();
}

} // namespace

TEST_F(PresetTest, StockPresetsReadTheirParametersInOrder)
{
    const DB::IIdealSettings* tarmac = DB::GetIdealSettings(0);
    ASSERT_NE(tarmac, nullptr);
    EXPECT_TRUE(tarmac->GetId().EqualsName("SETUP_TARMAC"));
    ASSERT_EQ(tarmac->GetSettingCount(), 2u) << "the comment is skipped";
    EXPECT_EQ(tarmac->GetSetting(1)->GetValue(), 8);
    EXPECT_EQ(tarmac->GetSetting(2), nullptr);
    EXPECT_EQ(tarmac->IndexOfSetting(ZUN::CObjectId("Springs")), 1u);
    EXPECT_EQ(tarmac->IndexOfSetting(ZUN::CObjectId("RideHeight")), 0u);
    // Index 0 stands both for the first parameter and for none, as RideHeight shows above. Code
    // that must tell them apart has to ask FindSetting, which answers null.
    EXPECT_EQ(tarmac->IndexOfSetting(ZUN::CObjectId("Missing")), 0u) << "a missing id answers 0 as well";
    EXPECT_EQ(tarmac->FindSetting(ZUN::CObjectId("Missing")), nullptr);
    EXPECT_EQ(DB::GetIdealSettingsCount(), 2u);
}

TEST_F(PresetTest, TheTenSlotsStartEmptyWithTheFirstStockParameters)
{
    GameData::DynamicPresetAddon addon(GameData::DynamicPresetAddon::kPlayerSlots);
    // True counts the empty slots too; false counts just those the player has filled.
    ASSERT_EQ(addon.Count(true), 10u);
    EXPECT_EQ(addon.Count(false), 0u);
    for (size_t i = 0; i < 10; ++i) {
        char name[32];
        // The number is padded to two digits, so slot 3 is CUSTOM_PRESET_03.
        std::snprintf(name, sizeof name, "CUSTOM_PRESET_%02u", unsigned(i));
        const GameData::DynamicPreset* slot = addon.GetAt(i);
        ASSERT_NE(slot, nullptr);
        EXPECT_TRUE(slot->GetId().EqualsName(name)) << i;
        EXPECT_TRUE(slot->IsEmpty());
        EXPECT_TRUE(Shows(slot->GetName(), "EMPTY_SLOT"));
        EXPECT_TRUE(Shows(slot->GetDescription(), "EMPTY_STRING"));
        ASSERT_EQ(slot->GetSettingCount(), 2u);
        // The 2 is the RideHeight of the first stock preset.
        EXPECT_EQ(slot->GetSetting(0)->GetValue(), 2);
        EXPECT_EQ(std::u16string(slot->GetPlayerName()), u"My set-up") << "named after the localised default";
    }
    EXPECT_EQ(addon.GetAt(10), nullptr);
    EXPECT_EQ(GameData::DynamicPresetAddon::GetSlotId(10), ZUN::CObjectId()) << "slot 10 has the empty id";
    EXPECT_EQ(addon.Find(GameData::DynamicPresetAddon::GetSlotId(3)), addon.GetAt(3));
}

TEST(DynamicPresetAddon, WithoutAStockPresetTheSlotsStayEmptyAndHoldNoParameters)
{
    // This test has a database of its own into which no stock preset is read, so the slots have
    // nothing to copy parameters from but still get their ids.
    gamedatatest::TestDatabase db;
    GameData::DynamicPresetAddon addon(3);
    ASSERT_EQ(addon.Count(true), 3u);
    EXPECT_EQ(addon.GetAt(0)->GetSettingCount(), 0u);
    EXPECT_TRUE(addon.GetAt(0)->IsEmpty());
    EXPECT_TRUE(addon.GetAt(2)->GetId().EqualsName("CUSTOM_PRESET_02"));
}

TEST_F(PresetTest, StoringAValueMarksThePresetCustomisedAndAMissingIdChangesNothing)
{
    GameData::DynamicPresetAddon addon(2);
    GameData::DynamicPreset& slot = *addon.GetAt(1);
    // A copy with its own settings: the change made to the slot further down must not reach it.
    GameData::DynamicPreset before = slot;
    // A refused value must leave the empty flag alone, or a failed change would turn an unused
    // slot into a filled one.
    EXPECT_FALSE(slot.SetSettingValue(ZUN::CObjectId("Missing"), 9));
    EXPECT_TRUE(slot.Equals(before));
    EXPECT_TRUE(slot.IsEmpty());

    // Storing a value also clears the empty flag, and that changes the texts: the name goes from
    // the EMPTY_SLOT entry to the player's name as literal text, and the description follows.
    EXPECT_TRUE(slot.SetSettingValue(ZUN::CObjectId("Springs"), 3));
    EXPECT_EQ(slot.GetSetting(1)->GetValue(), 3);
    EXPECT_FALSE(slot.IsEmpty());
    EXPECT_EQ(slot.GetName().GetLiteralText(), u"My set-up") << "a filled slot shows the player's name";
    EXPECT_TRUE(Shows(slot.GetDescription(), "SCROLL_BAR_CAR_PRESET_CUSTOM_DESC"));
    EXPECT_TRUE(slot.Differs(before));
    EXPECT_EQ(addon.Count(false), 1u);
}

TEST_F(PresetTest, EqualPresetsMatchEveryPartAndDifferOnOneValue)
{
    GameData::DynamicPreset a(*DB::GetIdealSettings(0));
    GameData::DynamicPreset b(*DB::GetIdealSettings(0));
    EXPECT_TRUE(a.Equals(b));
    EXPECT_TRUE(a.Equals(a));
    // One part is changed at a time and put back before the next, so each comparison fails for a
    // single reason. Here RideHeight goes from 2 to 3 and back.
    b.m_Data.m_aSettings[0].m_iValue = 3;
    EXPECT_TRUE(a.Differs(b));
    b.m_Data.m_aSettings[0].m_iValue = 2;
    EXPECT_TRUE(a.Equals(b));
    b.m_Data.m_bEmpty = true;
    EXPECT_FALSE(a.Equals(b)) << "the empty flag counts";
    b.m_Data.m_bEmpty = false;
    b.m_Data.m_oKey = ZUN::CObjectId("OTHER");
    EXPECT_FALSE(a.Equals(b)) << "the id counts";
    GameData::DynamicPreset gravel(*DB::GetIdealSettings(1));
    EXPECT_FALSE(a.Equals(gravel));
}

TEST_F(PresetTest, ACopyOfAStockPresetTakesItsShownNameAndAPresetShowingNoneIsEmpty)
{
    GameData::DynamicPreset copy(*DB::GetIdealSettings(1));
    EXPECT_TRUE(copy.GetId().EqualsName("SETUP_GRAVEL"));
    // The player's name takes the words the stock name shows, not its id, so it stays as it was
    // when the preset was copied.
    EXPECT_EQ(std::u16string(copy.GetPlayerName()), u"Gravel");
    EXPECT_FALSE(copy.IsEmpty());

    // A stock preset whose name text the dictionaries lack shows nothing.
    db.Read(db.Get().m_IdealSettingsList, "<IdealSettings Key=\"NAMELESS\"><Name entry=\"NO_SUCH_TEXT\" row=\"0\"/>"
                                          "</IdealSettings>");
    // Looked up by id, as the read above adds to the list: presets 0 and 1 are still used below.
    GameData::DynamicPreset nameless(*DB::FindIdealSettings(ZUN::CObjectId("NAMELESS")));
    EXPECT_TRUE(nameless.IsEmpty());
    EXPECT_EQ(nameless.GetPlayerName()[0], u'\0');

    // Assigning copies the parameter count down as well.
    copy.AssignFrom(*DB::GetIdealSettings(0));
    EXPECT_EQ(copy.GetSettingCount(), 2u);
    // Replaces the whole parameter list: the two tarmac parameters give way to the single one of
    // gravel, with no leftover at the end.
    copy.CopySettingsFrom(*DB::GetIdealSettings(1));
    EXPECT_EQ(copy.GetSettingCount(), 1u);
    EXPECT_EQ(copy.GetSetting(0)->GetValue(), 7);
}

TEST_F(PresetTest, TheTemporaryPresetAlwaysShowsTheCustomSetUp)
{
    GameData::DynamicPreset temp;
    // It is given a name, yet shows the fixed custom text, unlike a filled slot, which shows the
    // player's name. Switching the empty flag on and off must not change that.
    temp.Initialize(ZUN::CObjectId("TempPreset"), u"Named");
    EXPECT_TRUE(Shows(temp.GetName(), "CAR_PRESET_CUSTOM"));
    temp.SetEmpty(true);
    EXPECT_TRUE(Shows(temp.GetName(), "CAR_PRESET_CUSTOM")) << "even empty";
    temp.SetEmpty(false);
    EXPECT_TRUE(Shows(temp.GetName(), "CAR_PRESET_CUSTOM"));
    EXPECT_TRUE(Shows(temp.GetDescription(), "SCROLL_BAR_CAR_PRESET_CUSTOM_DESC"));
}

TEST_F(PresetTest, ANameIsCutToItsFieldAndAFilledSlotWithoutNameKeepsItsTexts)
{
    GameData::DynamicPreset preset;
    preset.Initialize(ZUN::CObjectId("P"), u"0123456789012345678901234567890123456789");
    // Forty characters go in and 31 stay. The name must still end with a terminator, since
    // building the string reads up to it.
    EXPECT_EQ(std::u16string(preset.GetPlayerName()).size(), 31u);

    GameData::DynamicPreset unnamed;
    unnamed.Initialize(ZUN::CObjectId("Q"), u"");
    // The entry is set before the flag is cleared. With a name, clearing the flag would replace
    // this text by the name; without one there is nothing to show, so it is left alone.
    unnamed.m_Data.m_Name.SetFromName("KEPT", 0);
    unnamed.SetEmpty(false);
    EXPECT_TRUE(unnamed.GetName().HasId(ZUN::CObjectId("KEPT"))) << "no name: the texts stay as they were";
}

TEST_F(PresetTest, ThePlayersPresetsAreSearchedFirstAndListedAfterTheStockOnes)
{
    GameData::DynamicPresetAddon addon(2);
    // Gives the second slot the id of a stock preset, so that a look-up by id has two candidates.
    addon.GetAt(1)->m_Data.m_oKey = ZUN::CObjectId("SETUP_GRAVEL");
    // The database now hands out pointers into this local addon, so it must be cleared again
    // before the addon goes out of scope.
    DB::SetCustomPresets(&addon);
    // Two stock presets and two slots, with the slots counted although they are empty. Indexes 0
    // and 1 are stock, 2 and 3 the player's, and 4 is past the end.
    EXPECT_EQ(DB::GetIdealSettingsCount(), 4u);
    EXPECT_EQ(DB::GetIdealSettings(2), addon.GetAt(0));
    EXPECT_EQ(DB::GetIdealSettings(4), nullptr);
    // The search by id goes the other way round from the listing: the player's presets come first.
    // An index and an id can therefore lead to different presets with the same id.
    EXPECT_EQ(DB::FindIdealSettings(ZUN::CObjectId("SETUP_GRAVEL")), addon.GetAt(1)) << "the player's shadows";
    DB::ClearCustomPresets();
    EXPECT_EQ(DB::GetIdealSettingsCount(), 2u);
    // Once the player's presets are cleared, the same id no longer leads into the addon.
    EXPECT_NE(DB::FindIdealSettings(ZUN::CObjectId("SETUP_GRAVEL")), addon.GetAt(1));
    EXPECT_EQ(DB::GetIdealSettings(2), nullptr);
}

TEST_F(PresetTest, SavedMembersAreTheSettingsIdAndFlagAndTheName)
{
    // The saved form has two levels: the preset saves its data and the name, and the data in turn
    // saves the settings, the id and the flag. Other members of the preset must be rebuilt or kept
    // by other means, as a load does not bring them back.
    auto* cls = GameData::DynamicPreset::GetMetaClass();
    ASSERT_EQ(cls->GetPropertyCount(), 2);
    EXPECT_STREQ(cls->GetPropertyAt(0)->szName, "Data");
    EXPECT_STREQ(cls->GetPropertyAt(1)->szName, "Name");
    auto* data = GameData::DynamicPreset::DynamicPresetData::GetMetaClass();
    ASSERT_EQ(data->GetPropertyCount(), 3);
    EXPECT_STREQ(data->GetPropertyAt(0)->szName, "Settings");
    EXPECT_STREQ(data->GetPropertyAt(1)->szName, "Key");
    EXPECT_STREQ(data->GetPropertyAt(2)->szName, "Empty");
}
