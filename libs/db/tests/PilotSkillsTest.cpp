// Driver skills: drivers and favourite tracks in document order, the stage a favourite
// track stands for, and a file listing more than the list holds.
#include "libs/db/PilotSkills.h"

#include <gtest/gtest.h>

#include <string>

#include "DbTestSupport.h"
#include "cmake/TestTempFolder.h"

namespace {

// Builds one driver whose skill equals its index. For example, index 0 with two tracks gives
// PILOT_0 with skill 0 and the favourites TRACK_0 at 100 and TRACK_1 at 101.
std::string Driver(int index, int tracks)
{
    std::string text = "<Pilot key=\"PILOT_" + std::to_string(index) + "\"><Skill>" + std::to_string(index) + "</Skill>";
    for (int t = 0; t < tracks; ++t)
        text += "<FavouriteTrack key=\"TRACK_" + std::to_string(t) + "\"><Skill>" + std::to_string(100 + t) +
                "</Skill></FavouriteTrack>";
    return text + "</Pilot>";
}

} // namespace

TEST(PilotSkillsList, ReadsDefaultsAndFavouriteTracksByStageDirection)
{
    dbtest::ParseXmlText parse;
    std::string path = dbtest::WriteText(
        "Skills.xml",
        "<PilotsSkills><Pilot key=\"PILOT_A\"><skill>3</skill><Reliability>90</Reliability><AbilityBonus>0.5"
        "</AbilityBonus><Skill>4</Skill><Other>7</Other>"
        "<FavouriteTrack key=\"GRAVEL\"><Skill>9</Skill><Reliability>99</Reliability></FavouriteTrack>"
        "<FavouriteTrack key=\"GRAVEL\"><Skill>1</Skill></FavouriteTrack></Pilot>"
        "<Pilot/><Pilot key=\"PILOT_ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789\"/></PilotsSkills>");
    DB::PilotSkillsList list;
    ZUN::TString error;
    ASSERT_TRUE(list.Load(path.c_str(), &error)) << error;
    // The two odd drivers count as well: the one without a key and the one whose key is too long.
    ASSERT_EQ(list.NOfPilots, 3);

    const DB::PilotSkills* a = list.Find(ZUN::CObjectId("PILOT_A"));
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->DefaultSkill, 4.0f) << "a later element overwrites, names in any case";
    EXPECT_FLOAT_EQ(a->m_fDefaultReliability, 90.0f);
    EXPECT_FLOAT_EQ(a->DefaultAbilityBonus, 0.5f);
    // Both GRAVEL entries are stored although they share a key. Repeats are settled at look-up,
    // where the earlier entry wins, while a repeated default value is settled by the later
    // element.
    ASSERT_EQ(a->NOfFavouriteTracks, 2);

    struct Case {
        const char* stage;
        float skill, reliability, bonus;
    };
    // A favourite track's key stands for its stages with two different letters of A, B and C
    // behind it, which makes six names. The bare key and the ending AD match no favourite and get
    // the driver's defaults of 4, 90 and 0.5.
    const Case cases[] = {
        {"GRAVEL_AB", 9, 99, 0}, {"GRAVEL_AC", 9, 99, 0}, {"GRAVEL_BA", 9, 99, 0}, {"GRAVEL_BC", 9, 99, 0},
        {"GRAVEL_CA", 9, 99, 0}, {"GRAVEL_CB", 9, 99, 0}, {"GRAVEL", 4, 90, 0.5f}, {"GRAVEL_AD", 4, 90, 0.5f},
    };
    for (const Case& c : cases) {
        ZUN::CObjectId stage(c.stage);
        EXPECT_FLOAT_EQ(a->GetSkill(stage), c.skill) << c.stage << ": the first matching entry wins";
        EXPECT_FLOAT_EQ(a->GetReliability(stage), c.reliability) << c.stage;
        // The fallback works on the whole entry, not value by value: the matching favourite gives
        // no bonus, so the answer is 0 and not the driver's 0.5.
        EXPECT_FLOAT_EQ(a->GetAbilityBonus(stage), c.bonus) << c.stage << ": values not given are 0";
    }

    EXPECT_NE(list.Find(ZUN::CObjectId()), nullptr) << "no key: the empty id";
    // The name looked up is exactly 31 characters long, the six of "PILOT_" and the 25 letters
    // from A to Y. The file's key continues with Z and more, which is cut off.
    EXPECT_NE(list.Find(ZUN::CObjectId("PILOT_ABCDEFGHIJKLMNOPQRSTUVWXY")), nullptr) << "keys are cut at 31 characters";
    EXPECT_EQ(list.Find(ZUN::CObjectId("PILOT_B")), nullptr);
}

TEST(PilotSkillsList, EntriesPastTheRoomAreLeftOutAndReported)
{
    dbtest::ParseXmlText parse;
    // Driver 0 carries two tracks more than fit, and the loop below starts at 1 because this
    // driver is already in the text.
    std::string text = "<PilotsSkills>" + Driver(0, DB::PilotSkills::kMaxFavouriteTracks + 2);
    for (int i = 1; i < DB::PilotSkillsList::kMaxPilots + 3; ++i) text += Driver(i, 0);
    std::string path = dbtest::WriteText("ManySkills.xml", text + "</PilotsSkills>");

    DB::PilotSkillsList list;
    ZUN::TString error;
    EXPECT_FALSE(list.Load(path.c_str(), &error));
    // The five are the sum of both overflows: two favourite tracks of driver 0, and three drivers,
    // since indexes 0 to kMaxPilots + 2 make kMaxPilots + 3 of them.
    EXPECT_NE(error.find("ManySkills.xml: 5 drivers or favourite tracks"), std::string::npos) << error;
    EXPECT_EQ(list.NOfPilots, DB::PilotSkillsList::kMaxPilots) << "what fits is kept";
    EXPECT_EQ(list.m_apPilotSkills[0]->NOfFavouriteTracks, DB::PilotSkills::kMaxFavouriteTracks);
    // The drivers kept are the first ones in the file. PILOT_499 takes the last of the 500 places
    // and PILOT_500 is the first left out.
    EXPECT_NE(list.Find(ZUN::CObjectId("PILOT_499")), nullptr);
    EXPECT_EQ(list.Find(ZUN::CObjectId("PILOT_500")), nullptr);

    // A fresh list, so the count of 0 below cannot be confused with what the overfull file left
    // behind.
    DB::PilotSkillsList missing;
    EXPECT_FALSE(missing.Load((QelTest::TempFolder() + "NoSuchSkills.xml").c_str(), &error));
    EXPECT_FALSE(error.empty()) << "a file that cannot be read says why";
    EXPECT_EQ(missing.NOfPilots, 0);
}
