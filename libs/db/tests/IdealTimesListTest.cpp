// Reference stage times: at most five packages, unloading keeps the others in order, and
// a time of an unknown sector changes nothing.
#include "libs/db/IdealTimesList.h"
#include "libs/db/PilotSkills.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbTestSupport.h"

namespace {

// Small time files are loaded into a DB::IdealTimesList, one package per file, and stages and
// packages are then looked up; a last test checks how the pilot skills classes are registered.
// Only the stage key varies between the files, so finding a stage tells whose records are present.
// Every file also carries an empty category and a stage with an empty key. Tests that load hold a
// ParseXmlText for their whole length.
std::string TimesFile(const std::string& name, const std::string& stage)
{
    return dbtest::WriteText(name, "<Times><Stage key=\"" + stage + "\"><C category=\"QEL\"><T sector=\"0\">61.5</T>"
                                   "<T sector=\"4\">300</T><T sector=\"5\">999</T><T sector=\"-1\">999</T><T>999</T>"
                                   "</C><C/></Stage><Stage key=\"\"/></Times>");
}

} // namespace

TEST(IdealTimesList, ReadsSplitsAndTotalsAndIgnoresUnknownSectors)
{
    dbtest::ParseXmlText parse;
    DB::IdealTimesList list;
    ZUN::TString error;
    ASSERT_TRUE(list.LoadPackage(TimesFile("Times.xml", "STAGE_1").c_str(), DB::DefaultContentId, &error)) << error;
    const DB::IdealStageTimes* stage = list.FindStage(ZUN::CObjectId("STAGE_1"));
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->m_aCategories.Count(), 2u);
    const DB::IdealCategoryTimes& qel = stage->m_aCategories[0];
    EXPECT_TRUE(qel.m_oCategory.EqualsName("QEL"));
    // Sectors 0 and 4 are the ends of the valid range. The 999 entries, for sectors 5, -1 and none
    // given, must reach no slot, so sectors 1 to 3 stay 0.
    const float expected[DB::kIdealTimeCount] = {61.5f, 0.0f, 0.0f, 0.0f, 300.0f};
    for (size_t i = 0; i < DB::kIdealTimeCount; ++i) EXPECT_FLOAT_EQ(qel.m_afTimes[i], expected[i]) << i;
    EXPECT_TRUE(stage->m_aCategories[1].m_oCategory.IsEqual(DB::GetSharedEmptyId())) << "no category: the empty id";
    EXPECT_NE(list.FindStage(DB::GetSharedEmptyId()), nullptr) << "an empty key is the empty id";
    EXPECT_EQ(list.FindStage(ZUN::CObjectId("STAGE_9")), nullptr);
}

TEST(IdealTimesList, FivePackagesAtMostAndUnloadingKeepsTheOrder)
{
    dbtest::ParseXmlText parse;
    DB::IdealTimesList list;
    const char* packs[] = {"P0", "P1", "P2", "P3", "P4"};
    // Package id, file name and stage key share one string, so the same name checks both
    // FindPackage and FindStage.
    for (const char* pack : packs)
        ASSERT_TRUE(list.LoadPackage(TimesFile(std::string(pack) + ".xml", pack).c_str(), ZUN::CObjectId(pack), nullptr));
    std::string sixth = TimesFile("P5.xml", "P5");
    ZUN::TString error;
    // With five packages loaded the sixth is refused with an error text, and the search for it
    // shows that nothing was half added.
    EXPECT_FALSE(list.LoadPackage(sixth.c_str(), ZUN::CObjectId("P5"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(list.FindPackage(ZUN::CObjectId("P5")), -1);

    list.UnloadPackage(ZUN::CObjectId("P0"));
    EXPECT_EQ(list.GetPackageCount(), 4u);
    // Removing index 0 moves the others down one place: P1 from 1 to 0, P2 from 2 to 1. An index
    // kept from before an unload is therefore stale.
    EXPECT_EQ(list.FindPackage(ZUN::CObjectId("P1")), 0);
    EXPECT_EQ(list.FindPackage(ZUN::CObjectId("P2")), 1);
    EXPECT_EQ(list.FindStage(ZUN::CObjectId("P0")), nullptr);
    ASSERT_NE(list.FindStage(ZUN::CObjectId("P2")), nullptr) << "the moved packages keep their records";

    ASSERT_TRUE(list.LoadPackage(sixth.c_str(), ZUN::CObjectId("P5"), nullptr)) << "room again after an unload";
    // A new package goes to the end: four remain, so it gets index 4.
    EXPECT_EQ(list.FindPackage(ZUN::CObjectId("P5")), 4);
    // Unloading an id that is not loaded changes nothing.
    list.UnloadPackage(ZUN::CObjectId("NEVER"));
    EXPECT_EQ(list.GetPackageCount(), 5u);
}

TEST(PilotSkills, RegisterForDataBindingAndAreNeverSaved)
{
    struct Expect {
        ZUN::Metadata::Class* cls;
        std::vector<const char*> members;
    };
    const Expect expects[] = {
        {DB::FavouriteTrack::GetMetaClass(), {"TrackPartialId", "Skill", "Reliability", "AbilityBonus"}},
        {DB::PilotSkills::GetMetaClass(),
         {"PilotId", "DefaultSkill", "DefaultAbilityBonus", "NOfFavouriteTracks", "FavouriteTrack"}},
        {DB::PilotSkillsList::GetMetaClass(), {"NOfPilots", "PilotSkillsList"}},
    };
    for (const Expect& e : expects) {
        // Must stop on a mismatch, since the loop reads properties by index. The names are
        // compared in registration order, so reordering the members fails too.
        ASSERT_EQ(e.cls->GetPropertyCount(), e.members.size());
        for (size_t i = 0; i < e.members.size(); ++i) {
            EXPECT_STREQ(e.cls->GetPropertyAt(i)->szName, e.members[i]);
            EXPECT_FALSE(e.cls->GetPropertyAt(i)->bSaved) << e.members[i];
        }
    }
    // An array registers as one property with a cardinality, which is why PilotSkillsList counts
    // two members above while one of them has 500 elements.
    EXPECT_EQ(DB::PilotSkillsList::GetMetaClass()->FindProperty("PilotSkillsList")->iCardinality, 500);
    EXPECT_EQ(DB::PilotSkills::GetMetaClass()->FindProperty("FavouriteTrack")->iCardinality, 20);
}
