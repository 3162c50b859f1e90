// The player's choices for the next event: their start values, how a roster and a
// challenge fill the player slots, and the data-content packages the choices draw on.
#include "game/gamedata/config/PlayerChoice.h"

#include <gtest/gtest.h>

#include "GameDataTestSupport.h"
#include "libs/db/Queries.h"

namespace {

// Some of the fixture's records are read under this package and the rest without naming one. The
// two groups let a test see which package each key of a choice leads to, and whether a package
// reached twice is listed once.
const ZUN::CObjectId kPack("PACK_NORTH");

class PlayerChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DB::Database& d = db.Get();
        // This is the only settings preset in the database, so it is the one a new choice puts
        // into its slots. It has to be loaded before a test constructs its PlayerChoice, and SetUp
        // guarantees that order.
        db.Read(d.m_IdealSettingsList, "<IdealSettings Key=\"SETUP_A\"><IdealSettingPair Key=\"Springs\">"
                                       "<Value>4</Value></IdealSettingPair></IdealSettings>");
        db.Read(d.m_RosterMng, "<Roster Key=\"ROSTER\"><Item Driver=\"D1\" Vehicle=\"CAR\"/>"
                               "<Item Driver=\"D2\" Vehicle=\"CAR\"/></Roster>");
        // The same roster key is read a second time, now under the pack. D1 still counts as the
        // roster's first driver afterwards, which the replacement test relies on.
        db.Read(d.m_RosterMng, "<Roster Key=\"ROSTER\"><Item Driver=\"D3\" Vehicle=\"CAR\"/></Roster>", kPack);
        db.Read(d.m_VehicleList, "<Vehicle key=\"CAR\"><Category>CAT</Category></Vehicle>");
        db.Read(d.m_CategoryList, "<Category Key=\"CAT\"/>");
        // The team carries the same key as the category but comes from the pack, so the single
        // value "CAT" names a record in each of the two groups.
        db.Read(d.m_TeamList, "<Team Key=\"CAT\"/>", kPack);
        db.Read(d.m_ChallengeList, "<Challenge Key=\"CH\"><Track>T1</Track><Driver>D2</Driver>"
                                   "<Roster>ROSTER</Roster></Challenge>");
        db.Read(d.m_TrackList, "<Track key=\"T1\"/>");
        db.Read(d.m_RallyList, "<Rally Key=\"R1\"/>", kPack);
        db.Read(d.m_ChampionshipList, "<Championship Key=\"C1\"/>");
    }

    // Members are built in declaration order and destroyed in reverse, so this one exists before
    // db and outlives it.
    gamedatatest::XmlFiles files;
    gamedatatest::TestDatabase db;
};

} // namespace

TEST_F(PlayerChoiceTest, ANewChoiceHasOnePlayerSixStagesAndTheFirstPresetInEverySlot)
{
    GameData::PlayerChoice choice;
    EXPECT_EQ(choice.GetNumPlayers(), 1);
    EXPECT_EQ(choice.GetMaxNumStages(), 6);
    EXPECT_EQ(choice.GetMaxNumParticipants(), 0);
    // The loop runs to kPlayerSlots and not to GetNumPlayers(), because slots beyond the single
    // active player must hold defined start values too.
    for (int32_t i = 0; i < GameData::PlayerChoice::kPlayerSlots; ++i) {
        EXPECT_EQ(*choice.GetPilotKey(i), ZUN::CObjectId());
        EXPECT_EQ(*choice.GetOpponent(i), ZUN::CObjectId());
        EXPECT_TRUE(choice.GetPreset(i)->GetId().EqualsName("SETUP_A")) << i;
        // The 4 is the value of the "Springs" pair in the fixture, so a slot carries the preset's
        // settings and not just its key.
        EXPECT_EQ(choice.GetPreset(i)->GetSetting(0)->GetValue(), 4);
    }
    EXPECT_EQ(choice.m_oTrackKey, ZUN::CObjectId());
    EXPECT_EQ(choice.m_oChallengeKey, ZUN::CObjectId());
}

TEST_F(PlayerChoiceTest, ARosterReplacesOnlyTheHumanDriversItLacks)
{
    GameData::PlayerChoice choice;
    // The player count must be set before SetRoster, because it limits the slots that are checked.
    // With the initial count of 1, slot 1 would keep "STRANGER".
    choice.SetNumPlayers(2);
    choice.SetPilotKey(ZUN::CObjectId("D2"), 0, 0);
    choice.SetPilotKey(ZUN::CObjectId("STRANGER"), 0, 1);
    choice.SetPilotKey(ZUN::CObjectId("STRANGER"), 0, 2);
    // Slot 0 holds D2, which the roster has, and stays. Slot 1 holds an unknown driver and gets
    // D1. Slot 2 holds the same unknown driver but lies past the two players, so it is left as it
    // is.
    choice.SetRoster(ZUN::CObjectId("ROSTER"));
    EXPECT_TRUE(choice.m_oCurrentRosterKey.EqualsName("ROSTER"));
    EXPECT_TRUE(choice.GetPilotKey(0)->EqualsName("D2")) << "a driver of the roster stays";
    EXPECT_TRUE(choice.GetPilotKey(1)->EqualsName("D1")) << "the roster's first driver";
    EXPECT_TRUE(choice.GetPilotKey(2)->EqualsName("STRANGER")) << "slots past the players are not examined";
}

TEST_F(PlayerChoiceTest, AChallengeSetsStageDriverRosterAndCategory)
{
    GameData::PlayerChoice choice;
    choice.SetChallenge(ZUN::CObjectId("CH"));
    EXPECT_TRUE(choice.m_oTrackKey.EqualsName("T1"));
    // The challenge's own driver wins over the roster's first one: D2 is on the roster, so filling
    // in the roster does not swap it for D1.
    EXPECT_TRUE(choice.GetPilotKey(0)->EqualsName("D2"));
    EXPECT_TRUE(choice.m_oCurrentRosterKey.EqualsName("ROSTER"));
    // The challenge record names no category. In this data it is reached through the roster:
    // ROSTER lists vehicle CAR, and CAR belongs to CAT.
    EXPECT_TRUE(choice.m_oTeamCategoryKey.EqualsName("CAT"));
    EXPECT_TRUE(choice.m_oChallengeKey.EqualsName("CH"));

    GameData::PlayerChoice other;
    // "KEEP" matches no track record. It is stored all the same, which makes it a marker that
    // shows whether the failed SetChallenge wrote to the track key.
    other.SetTrackKey(ZUN::CObjectId("KEEP"));
    other.SetChallenge(ZUN::CObjectId("NO_SUCH_CHALLENGE"));
    EXPECT_TRUE(other.m_oTrackKey.EqualsName("KEEP"));
    EXPECT_EQ(other.m_oChallengeKey, ZUN::CObjectId()) << "an unknown challenge changes nothing";
    EXPECT_EQ(other.m_oCurrentRosterKey, ZUN::CObjectId());
}

TEST_F(PlayerChoiceTest, PackagesAreListedOnceAndNeverEmpty)
{
    GameData::PlayerChoice choice;
    choice.m_oChampionshipKey = ZUN::CObjectId("C1");
    choice.m_oRallyKey = ZUN::CObjectId("R1");
    choice.SetTrackKey(ZUN::CObjectId("T1"));
    choice.SetTeamCategoryKey(ZUN::CObjectId("CAT"));
    choice.SetRoster(ZUN::CObjectId("ROSTER"));
    ZUN::CGrowableArray<ZUN::CObjectId> packages;
    // The list starts with one entry because CollectDataContents adds to what the caller passes
    // in. An id already present is not added again, so the default package stays at index 0 and
    // the pack lands at index 1.
    packages.PushBack(DB::DefaultContentId);
    choice.CollectDataContents(packages);
    ASSERT_EQ(packages.Count(), 2u) << "the base package once, the pack once";
    EXPECT_EQ(packages[0], DB::DefaultContentId);
    EXPECT_EQ(packages[1], kPack);

    GameData::PlayerChoice unknown;
    // The other keys of this choice are still empty, so no lookup succeeds and the list must stay
    // as it was passed in.
    unknown.m_oRallyKey = ZUN::CObjectId("NO_RALLY");
    ZUN::CGrowableArray<ZUN::CObjectId> none;
    unknown.CollectDataContents(none);
    EXPECT_EQ(none.Count(), 0u) << "records not found add no package, not even the empty one";
}

TEST_F(PlayerChoiceTest, SlotSettersStoreAndHandBackTheirSlot)
{
    GameData::PlayerChoice choice;
    // Both sides are pointers to slot 3, so the comparison holds whichever of the two calls runs
    // first.
    EXPECT_EQ(choice.SetOpponent(3, ZUN::CObjectId("OPP")), choice.GetOpponent(3));
    EXPECT_TRUE(choice.GetOpponent(3)->EqualsName("OPP"));
    GameData::DynamicPreset preset;
    preset.Initialize(ZUN::CObjectId("MINE"), u"Mine");
    preset.SetEmpty(false);
    GameData::DynamicPreset* stored = choice.SetPreset(preset, 2);
    // The returned pointer is the choice's own slot, not the local preset. The contents are
    // therefore compared separately, with Equals.
    EXPECT_EQ(stored, choice.GetPreset(2));
    EXPECT_TRUE(stored->Equals(preset));
    choice.SetExtraKey(ZUN::CObjectId("EXTRA"));
    EXPECT_TRUE(choice.GetExtraKey()->EqualsName("EXTRA"));
    choice.SetSuperSpecialSide(1);
    EXPECT_EQ(choice.GetSuperSpecialSide(), 1);
}

TEST(PlayerChoiceReflection, MembersAreSavedUnderTheirNamesInOrder)
{
    const char* const names[] = {"ChampionshipKey", "TeamCategoryKey", "CurrentRosterKey", "NumPlayers", "ChallengeKey",
                                 "Presets", "MaxNumStages", "MaxNumParticipants", "Opponent"};
    auto* cls = GameData::PlayerChoice::GetMetaClass();
    ASSERT_EQ(cls->GetPropertyCount(), 12);
    // Positions are checked as well as names: PilotKey at index 3 and Opponent at 11, the last of
    // the 12. The remaining names are looked up without regard to their place.
    EXPECT_STREQ(cls->GetPropertyAt(3)->szName, "PilotKey");
    for (const char* name : names) EXPECT_NE(cls->FindProperty(name), nullptr) << name;
    EXPECT_STREQ(cls->GetPropertyAt(11)->szName, "Opponent");
}
