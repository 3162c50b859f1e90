// The player's own driver, team, game style and photo presets: their start values, the
// display names built from typed names, their holders and how the database's look-ups
// list them with the stock records.
#include "game/gamedata/playermade/DynamicGameStyleAddon.h"
#include "game/gamedata/playermade/DynamicPhotoAfxPresetAddon.h"
#include "game/gamedata/playermade/DynamicPilotAddon.h"
#include "game/gamedata/playermade/DynamicTeamAddon.h"

#include <gtest/gtest.h>

#include "GameDataTestSupport.h"
#include "libs/db/Queries.h"

namespace {

// Returns a string by value, so the tests compare characters with the literals, and the result
// stays valid when the entry was a temporary.
std::u16string Literal(const TextLib::TextEntry& entry) { return entry.GetLiteralText(); }

} // namespace

// No database is set up here, so these start values come from the driver object itself. The short
// name is the first letter, a full stop, a space and the surname: "Player" and "One" give "P.
// One".
TEST(DynamicPilot, ANewDriverIsPlayerOneWithPlayerTwoBesideHim)
{
    GameData::DynamicPilot pilot;
    EXPECT_EQ(Literal(pilot.GetCompleteName()), u"Player One");
    EXPECT_EQ(Literal(pilot.GetShortName()), u"P. One");
    EXPECT_EQ(Literal(pilot.GetCodriverCompleteName()), u"Player Two");
    EXPECT_EQ(Literal(pilot.GetCodriverShortName()), u"P. Two");
    EXPECT_EQ(GameData::DynamicPilot::FieldText(pilot.m_szNumberPlate), u"TEMPPLATE");
    EXPECT_TRUE(pilot.GetNation().EqualsName("italy"));
    EXPECT_TRUE(pilot.GetCodriverNation().EqualsName("france"));
    EXPECT_EQ(pilot.GetNumber(), 0);
    EXPECT_TRUE(pilot.IsMan());
    EXPECT_TRUE(pilot.IsCodriverMan());
}

TEST(DynamicPilot, DisplayNamesNeedBothPartsAndUseTheFirstInitial)
{
    GameData::DynamicPilot pilot;
    // The setter rebuilds both display names at once. With one part missing they become empty,
    // while the stored first name remains and can be used again later.
    pilot.SetSurname(u"");
    EXPECT_EQ(Literal(pilot.GetCompleteName()), u"") << "no half name";
    EXPECT_EQ(Literal(pilot.GetShortName()), u"");
    EXPECT_EQ(GameData::DynamicPilot::FieldText(pilot.m_szName), u"Player") << "the first name stays stored";
    // The surname is still empty at this point, so the display names return only with the next
    // call. A one-letter first name gives "K Ravenholt" and "K. Ravenholt", which differ only in
    // the full stop.
    pilot.SetName(u"K");
    pilot.SetSurname(u"Ravenholt");
    EXPECT_EQ(Literal(pilot.GetCompleteName()), u"K Ravenholt");
    EXPECT_EQ(Literal(pilot.GetShortName()), u"K. Ravenholt");
    // Driver and co-driver have separate name fields and display names, so emptying one leaves the
    // other's texts as they were.
    pilot.SetCodriverName(u"");
    EXPECT_EQ(Literal(pilot.GetCodriverShortName()), u"");
    EXPECT_EQ(Literal(pilot.GetShortName()), u"K. Ravenholt") << "the driver's names are not touched";
}

TEST(DynamicPilot, NamesKeepTenCharactersAndAFullFieldReadsWithoutTerminator)
{
    GameData::DynamicPilot pilot;
    pilot.SetName(u"Alessandro");
    pilot.SetSurname(u"Brunellaxyz");
    EXPECT_EQ(GameData::DynamicPilot::FieldText(pilot.m_szName), u"Alessandro") << "exactly 10 kept";
    EXPECT_EQ(GameData::DynamicPilot::FieldText(pilot.m_szSurname), u"Brunellaxy") << "the 11th dropped";
    // Index 9 is the last character of the field. When it is used there is no terminator, so the
    // field has to be read through FieldText, which stops at the field's end, and not as a plain C
    // string.
    EXPECT_NE(pilot.m_szSurname[9], u'\0');
    // The ten-character limit applies to each stored part and not to the joined text, which has 21
    // characters here.
    EXPECT_EQ(Literal(pilot.GetCompleteName()), u"Alessandro Brunellaxy");
    // The plate follows the same rule as the names: of these 12 characters the first ten are kept
    // and the final "99" is lost.
    pilot.SetNumberPlate(u"AB-123-CD-99");
    EXPECT_EQ(GameData::DynamicPilot::FieldText(pilot.m_szNumberPlate), u"AB-123-CD-");
}

TEST(DynamicPilot, LoadedNamesRebuildTheUnsavedDisplayNames)
{
    auto* cls = GameData::DynamicPilot::GetMetaClass();
    GameData::DynamicPilot pilot;
    // Writing through the property goes straight to the stored field and bypasses SetName, so no
    // display name is rebuilt. This is the path by which loaded values arrive.
    ASSERT_TRUE(cls->FindProperty("Name")->SetFromText(&pilot, 0, "Petter"));
    ASSERT_TRUE(cls->FindProperty("Surname")->SetFromText(&pilot, 0, "Selvang"));
    ASSERT_TRUE(cls->FindProperty("IsMan")->SetFromText(&pilot, 0, "false"));
    EXPECT_FALSE(pilot.IsMan()) << "\"IsMan\" reaches the flag inside the driver's data";
    EXPECT_EQ(Literal(pilot.GetCompleteName()), u"Player One") << "until refreshed";
    // Must be called once the stored names have been written. Until then the object shows its
    // previous display names. The co-driver's text is the same afterwards because his stored names
    // were not changed.
    pilot.RefreshTexts();
    EXPECT_EQ(Literal(pilot.GetCompleteName()), u"Petter Selvang");
    EXPECT_EQ(Literal(pilot.GetShortName()), u"P. Selvang");
    EXPECT_EQ(Literal(pilot.GetCodriverCompleteName()), u"Player Two");

    auto* menu = GameData::PilotData::MenuInformation::GetMetaClass();
    // The two display names are derived from the stored parts, so they are left out of the save.
    // Trivia cannot be rebuilt that way and is kept.
    EXPECT_FALSE(menu->FindProperty("ShortName")->bSaved);
    EXPECT_FALSE(menu->FindProperty("CompleteName")->bSaved);
    EXPECT_TRUE(menu->FindProperty("Trivia")->bSaved);
    ASSERT_EQ(cls->GetPropertyCount(), 8);
    // The positions of the members are pinned along with their names, here the first and the
    // fourth of eight.
    EXPECT_STREQ(cls->GetPropertyAt(0)->szName, "PilotInfo");
    EXPECT_STREQ(cls->GetPropertyAt(3)->szName, "IsMan");
}

TEST(DynamicPilot, EveryCarPictureIsTheIcon)
{
    GameData::DynamicPilot pilot;
    pilot.m_PilotInfo.m_MenuInformation.m_szCarIcon = "car.dds";
    // Addresses are compared, not texts: the getters return a reference to the same string, so
    // setting the icon changes the left and right pictures too.
    EXPECT_EQ(&pilot.GetCarBigLeft(), &pilot.GetCarIcon());
    EXPECT_EQ(&pilot.GetCarBigRight(), &pilot.GetCarIcon());
    EXPECT_EQ(pilot.GetCarBigLeft(), "car.dds");
}

TEST(DynamicTeam, ANewTeamIsCustomTeamWithoutLiveriesOrLogo)
{
    GameData::DynamicTeam team;
    EXPECT_EQ(Literal(team.GetText()), u"Custom Team");
    EXPECT_EQ(team.GetLiveryCount(), 0u);
    // An index past the end gives a null pointer, and on a new team that already applies to index
    // 0.
    EXPECT_EQ(team.GetLivery(0), nullptr);
    EXPECT_EQ(team.GetLogo(), ZUN::CObjectId()) << "no career team logo yet";
    // The stored team name holds 16 characters, so "A very long team name" is cut after "team".
    team.SetName(u"A very long team name");
    EXPECT_EQ(Literal(team.GetText()), u"A very long team") << "16 characters";
    // Clearing the texts removes only the display entry. RefreshText builds it again from the
    // stored name, so the result is the shortened form and not the text first typed in.
    team.m_TeamInfo.m_MenuData.m_Texts.Clear();
    team.RefreshText();
    EXPECT_EQ(Literal(team.GetText()), u"A very long team");
}

TEST(PlayerMadeHolders, TheDatabaseFindsThePlayersDriverAndTeam)
{
    gamedatatest::XmlFiles files;
    gamedatatest::TestDatabase db;
    db.Read(db.Get().m_PilotList, "<Pilot Key=\"PILOT_A\"/><Pilot Key=\"PILOT_B\"/>");
    GameData::DynamicPilotAddon pilots;
    // Resizing creates the slot, and its id is set afterwards by hand. The look-ups below compare
    // against that id.
    ASSERT_TRUE(pilots.m_aDynamicsPilot.Resize(1));
    pilots.m_aDynamicsPilot[0].SetId(ZUN::CObjectId("CUSTOM_DRIVER"));
    GameData::DynamicTeamAddon teams;
    ASSERT_TRUE(teams.m_aDynamicsTeam.Resize(1));
    teams.m_aDynamicsTeam[0].m_TeamInfo.m_oHash = ZUN::CObjectId("CUSTOM_TEAM");
    // The database is handed pointers to local holders and returns pointers into them. They must
    // be cleared before the holders go out of scope.
    DB::SetCustomPilots(&pilots);
    DB::SetCustomTeams(&teams);
    EXPECT_EQ(DB::FindPilot(ZUN::CObjectId("CUSTOM_DRIVER")), &pilots.m_aDynamicsPilot[0]);
    // The player's drivers continue the numbering of the stock ones: PILOT_A is 0, PILOT_B is 1,
    // so the first custom driver is 2.
    EXPECT_EQ(DB::GetPilot(2), &pilots.m_aDynamicsPilot[0]) << "after the database's drivers";
    EXPECT_EQ(DB::FindTeam(ZUN::CObjectId("CUSTOM_TEAM")), &teams.m_aDynamicsTeam[0]);
    DB::ClearCustomPilots();
    DB::ClearCustomTeams();
    // The holder still exists here with its driver inside. The look-up fails because it is no
    // longer registered.
    EXPECT_EQ(DB::FindPilot(ZUN::CObjectId("CUSTOM_DRIVER")), nullptr);
}

TEST(DynamicGameStyle, TheSlotStartsEmptyWithTheConfiguredDefaultsAndTheSlotId)
{
    gamedatatest::TestDatabase db;
    DB::GameConfig& config = db.Get().m_GameConfig;
    // The configuration has to be filled in before a style is built, because the constructor takes
    // its id, name and preview from it.
    config.m_oDefaultGameStyleKey = ZUN::CObjectId("STYLE_CUSTOM");
    config.m_DefaultGameStyleName.SetFromName("DB_STYLE_CUSTOM", 0);
    config.m_szDefaultGameStylePreview = "Menu\\StyleCustom";

    GameData::DynamicGameStyle style;
    EXPECT_TRUE(style.GetId().EqualsName("STYLE_CUSTOM"));
    GameData::DynamicGameStyleAddon addon(GameData::DynamicGameStyleAddon::kPlayerSlots);
    ASSERT_EQ(addon.Count(true), 1u);
    const GameData::DynamicGameStyle* slot = addon.GetAt(0);
    // The slot receives its own id in place of the configured one, while the name and preview
    // below keep the configured defaults.
    EXPECT_TRUE(slot->GetId().EqualsName("CUSTOM_GAME_STYLE_00"));
    EXPECT_TRUE(slot->IsEmpty());
    EXPECT_TRUE(slot->GetName().HasId(ZUN::CObjectId("DB_STYLE_CUSTOM")));
    EXPECT_EQ(slot->GetPreview(), "Menu\\StyleCustom");
    // Indexes and ids that do not exist are answered, not rejected: an empty id here, -1 from
    // IndexOf and null from GetAt.
    EXPECT_EQ(GameData::DynamicGameStyleAddon::GetSlotId(1), ZUN::CObjectId()) << "only slot 0 exists";
    EXPECT_EQ(addon.Find(GameData::DynamicGameStyleAddon::GetSlotId(0)), slot);
    EXPECT_EQ(addon.IndexOf(GameData::DynamicGameStyleAddon::GetSlotId(0)), 0);
    EXPECT_EQ(addon.IndexOf(ZUN::CObjectId("NONE")), -1);
    EXPECT_EQ(addon.GetAt(1), nullptr);
}

TEST(DynamicGameStyle, StylesAreCountedWithOrWithoutTheEmptySlot)
{
    gamedatatest::XmlFiles files;
    gamedatatest::TestDatabase db;
    db.Read(db.Get().m_GameStyleList, "<GameStyle Key=\"STYLE_A\"/><GameStyle Key=\"STYLE_B\"/>");
    GameData::DynamicGameStyleAddon addon(1);
    // The two stock styles occupy indexes 0 and 1. Index 2 exists only while a holder is
    // registered.
    EXPECT_EQ(DB::GetGameStyle(2), nullptr) << "not registered";
    DB::SetCustomGameStyles(&addon);
    EXPECT_EQ(DB::GetGameStyleCount(true), 3u);
    EXPECT_EQ(DB::GetGameStyleCount(false), 2u);
    // The index counts the empty slot too, so the style is reachable before the player has filled
    // it. Photo presets differ: there an index reaches filled slots only.
    EXPECT_EQ(DB::GetGameStyle(2), addon.GetAt(0));
    // Filling the slot changes only the count without empty slots, from 2 to 3. The slot's index
    // and id stay the same.
    addon.GetAt(0)->SetEmpty(false);
    EXPECT_EQ(DB::GetGameStyleCount(false), 3u);
    EXPECT_EQ(DB::FindGameStyle(addon.GetAt(0)->GetId()), addon.GetAt(0));
    EXPECT_TRUE(DB::FindGameStyle(ZUN::CObjectId("STYLE_B"))->GetId().EqualsName("STYLE_B"));
    // Clearing drops the player's styles from both counting and searching, and it has to happen
    // before the addon is destroyed.
    DB::ClearCustomGameStyles();
    EXPECT_EQ(DB::GetGameStyleCount(true), 2u);
    EXPECT_EQ(DB::FindGameStyle(GameData::DynamicGameStyleAddon::GetSlotId(0)), nullptr);
}

TEST(DynamicGameStyle, StoringTheOptionsPageSettingsLeavesTractionHelpAlone)
{
    GameData::DynamicGameStyleAddon addon(1);
    GameData::DynamicGameStyle& style = *addon.GetAt(0);
    // Traction help is switched on directly, ahead of the setters. If one of them reset it, the
    // check after them would find it off.
    style.m_bTractionHelp = true;
    // Marking the slot as filled is a separate step. The check after the setters confirms that
    // none of them turns it back to empty.
    style.SetEmpty(false);
    style.SetBrakeAssistance(3);
    style.SetBrakeHelp(true);
    style.SetESC(true);
    style.SetAutomaticTransmission(true);
    style.SetDamageMultiplier(ZUN::CObjectId("DAMAGE_LOW"));
    style.SetOpponentsLevel(2);
    style.SetRewindEffect(4);
    style.SetLookToApex(true);
    EXPECT_FALSE(style.IsEmpty());
    EXPECT_EQ(style.GetBrakeAssistance(), 3);
    EXPECT_TRUE(style.IsBrakeHelp() && style.IsESC() && style.IsAutomaticTransmission() && style.IsLookToApex());
    EXPECT_TRUE(style.GetDamageMultiplier().EqualsName("DAMAGE_LOW"));
    EXPECT_EQ(style.GetOpponentsLevel(), 2);
    EXPECT_EQ(style.GetRewindEffect(), 4);
    EXPECT_TRUE(style.IsTractionHelp());
    auto* cls = GameData::DynamicGameStyle::GetMetaClass();
    // The property count and three positions are pinned, so a member inserted or moved within the
    // style shows up here.
    ASSERT_EQ(cls->GetPropertyCount(), 16);
    EXPECT_STREQ(cls->GetPropertyAt(0)->szName, "IsEmpty");
    EXPECT_STREQ(cls->GetPropertyAt(12)->szName, "CameraIndex");
    EXPECT_STREQ(cls->GetPropertyAt(15)->szName, "LookToApex");
}

namespace {

// Configures two default slots, one fewer than the three the tests create, so that the slot
// without a default is covered as well.
class PhotoPresetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Bound by reference, since a copy would leave the configuration empty. The addons take
        // their ids and names from it when they are built, which is after SetUp.
        auto& defaults = db.Get().m_GameConfig.m_aCustomPhotoAfxPresets;
        defaults.Resize(2);
        defaults[0].key = ZUN::CObjectId("PHOTO_CUSTOM_1");
        defaults[0].name.SetFromName("DB_PHOTO_CUSTOM", 0);
        defaults[1].key = ZUN::CObjectId("PHOTO_CUSTOM_2");
        // Both defaults use the same text name and differ only in the row, 0 or 1, which is why
        // the test checks GetRow().
        defaults[1].name.SetFromName("DB_PHOTO_CUSTOM", 1);
        db.Read(db.Get().m_PhotoAfxPresetList, "<PhotoAfxPreset Key=\"PHOTO_A\"/>");
    }

    gamedatatest::XmlFiles files;
    gamedatatest::TestDatabase db;
};

} // namespace

TEST_F(PhotoPresetTest, SlotsBeyondTheDefaultsKeepTheEmptyIdAndName)
{
    GameData::DynamicPhotoAfxPresetAddon addon(GameData::DynamicPhotoAfxPresetAddon::kPlayerSlots);
    ASSERT_EQ(addon.Count(true), 3u);
    EXPECT_TRUE(addon.GetAt(1)->GetId().EqualsName("PHOTO_CUSTOM_2"));
    EXPECT_EQ(addon.GetAt(1)->GetName().GetRow(), 1);
    // Slot 2 has no configured default and still exists. Its id and name stay empty, so it can be
    // told apart by its index but not by an id.
    EXPECT_EQ(addon.GetAt(2)->GetId(), ZUN::CObjectId());
    EXPECT_TRUE(addon.GetAt(2)->GetName().Equals(TextLib::TextEntry()));
    const GameData::DynamicPhotoAfxPreset* fresh = addon.GetAt(0);
    EXPECT_TRUE(fresh->IsEmpty());
    const int32_t values[] = {fresh->GetContrast(),     fresh->GetSaturation(),   fresh->GetColorSetting(),
                              fresh->GetVignetting(),   fresh->GetGamma(),        fresh->GetMotionBlur(),
                              fresh->GetExposition(),   fresh->GetCustomValue1(), fresh->GetCustomValue2(),
                              fresh->GetCustomValue3(), fresh->GetCustomValue4(), fresh->GetCustomValue5()};
    // A fresh slot holds zero for all twelve picture settings, including the slots that have a
    // configured id and name.
    for (int32_t v : values) EXPECT_EQ(v, 0);
}

TEST_F(PhotoPresetTest, FilledSlotsAreReachedByRank)
{
    GameData::DynamicPhotoAfxPresetAddon addon(3);
    DB::SetCustomPhotoAfxPresets(&addon);
    // The first flag includes empty slots, the second the player's slots as a whole. With one
    // stock preset and three empty slots this gives 1 + 0 = 1, then 1 + 3 = 4, and 1 when the
    // player's slots are left out.
    EXPECT_EQ(DB::GetPhotoAfxPresetCount(false, true), 1u) << "empty slots are not counted";
    EXPECT_EQ(DB::GetPhotoAfxPresetCount(true, true), 4u);
    EXPECT_EQ(DB::GetPhotoAfxPresetCount(true, false), 1u);

    auto* cls = GameData::DynamicPhotoAfxPreset::GetMetaClass();
    // Slots 0 and 2 are filled and slot 1 stays empty. Because of the gap, index and rank differ:
    // slot 2 is the second filled slot and has rank 1.
    ASSERT_TRUE(cls->FindProperty("IsEmpty")->SetFromText(addon.GetAt(0), 0, "false"));
    ASSERT_TRUE(cls->FindProperty("Contrast")->SetFromText(addon.GetAt(2), 0, "40"));
    addon.GetAt(2)->m_bEmpty = false;
    // Ranks start at 0, so rank 1 skips the empty slot and gives slot 2. With the flag set, empty
    // slots count as well and rank 1 is simply slot 1.
    EXPECT_EQ(addon.GetNonEmpty(1, false), addon.GetAt(2));
    EXPECT_EQ(addon.GetNonEmpty(2, false), nullptr);
    EXPECT_EQ(addon.GetNonEmpty(1, true), addon.GetAt(1));
    EXPECT_EQ(addon.NonEmptyRank(0), 0);
    // Slot 1 is empty and still gets a rank. The results match the number of filled slots up to
    // the index, less one: 1 - 1 = 0 here and 2 - 1 = 1 for slot 2. A rank of 0 or more therefore
    // does not prove that the slot is filled.
    EXPECT_EQ(addon.NonEmptyRank(1), 0);
    EXPECT_EQ(addon.NonEmptyRank(2), 1);
    EXPECT_EQ(addon.NonEmptyRank(3), -1);
    EXPECT_EQ(DB::GetPlayerPhotoAfxPresetRank(2), 1);
    // Index 2 less the one stock preset is rank 1, which is slot 2. Index 3 would be rank 2, and
    // with two filled slots that gives null.
    EXPECT_EQ(DB::GetPhotoAfxPreset(2), addon.GetAt(2)) << "the database's one, then the player's by rank";
    EXPECT_EQ(DB::GetPhotoAfxPreset(2)->GetContrast(), 40);
    EXPECT_EQ(DB::GetPhotoAfxPreset(3), nullptr);
    // Searching by id also finds an empty slot, unlike access by index.
    EXPECT_EQ(DB::FindPhotoAfxPreset(ZUN::CObjectId("PHOTO_CUSTOM_2")), addon.GetAt(1));
    DB::ClearCustomPhotoAfxPresets();
    // Without a registered holder there is no rank to report, so the answer is -1, the same as for
    // an index past the slots.
    EXPECT_EQ(DB::GetPlayerPhotoAfxPresetRank(2), -1);
    EXPECT_EQ(DB::GetPhotoAfxPresetCount(true, true), 1u);

    // A holder built without a slot count has no slots, so even index 0 is out of range.
    GameData::DynamicPhotoAfxPresetAddon none;
    EXPECT_EQ(none.NonEmptyRank(0), -1);
}
