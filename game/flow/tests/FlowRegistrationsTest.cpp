// What the game-flow files register before the program's entry: the achievement records'
// classes with their members in record order, the name ids and the start-up values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/modes/CareerAchievementData.h"
#include "game/flow/modules/GameFlowGlobals.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataClass.h"
#include "platform/engine/Hash.h"

namespace {

// Nothing here registers the classes, so they must already be there when the test starts. The name
// lists are compared as whole vectors: a missing, extra or swapped member fails alike.
TEST(FlowRegistrations, AchievementRecordsListTheirMembersInRecordOrder)
{
    struct Case {
        const char* cls;
        std::vector<std::string> members;
    };
    // The career championship record has just the first two of the four members of
    // Champ_AchievementData, so the two rows must not be made equal.
    const Case cases[] = {
        {"Champ_AchievementData_CompletedRally", {"RallyID"}},
        {"Champ_AchievementData_CompletedRallies", {"m_CompletedRallies"}},
        {"Champ_AchievementData",
         {"m_CompletedRalliesByPlayer", "m_aWonPowerStagesByPlayer", "m_bIsOfficialCalendar", "m_uiLeadingPlayerCount"}},
        {"Rally_AchievementData",
         {"m_aSelectedPilot", "m_aSelectedVehicle", "m_aWonSpecialStages", "m_auPlayerPosition",
          "m_uiNotRetiredPlayerCount"}},
        {"Career_Champ_AchievementData_CompletedRally", {"RallyID"}},
        {"Career_Champ_AchievementData_CompletedRallies", {"m_CompletedRallies"}},
        {"Career_Champ_AchievementData", {"m_CompletedRalliesByPlayer", "m_aWonPowerStagesByPlayer"}},
        {"Stage_AchievementData_BeatDriver", {"DriverID"}},
        {"Stage_AchievementData_BeatDrivers", {"m_aBeatDrivers"}},
        {"Stage_AchievementData", {"m_aBeatDriversByPlayer", "m_auPlayerPosition"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        const ZUN::Metadata::Class* cls = ZUN::Metadata::FindClass(c.cls);
        // The assertion is fatal because the pointer is dereferenced next. A missing class
        // therefore also ends the test for the rows after it.
        ASSERT_NE(cls, nullptr) << "registered before the program starts";
        std::vector<std::string> members;
        for (int i = 0; i < cls->GetPropertyCount(); ++i) members.emplace_back(cls->GetPropertyAt(i)->szName);
        EXPECT_EQ(members, c.members);
    }
}

// Takes pointers to the ids rather than copies, so the values compared are those the ids hold when
// the loop runs.
TEST(FlowRegistrations, NameIdsAreTheHashesOfTheirNames)
{
    struct Case {
        const ZUN::CObjectId* id;
        const char* name;
    };
    // Each string is the constant's name without its leading k. The text itself goes into the
    // hash, so changing a string changes the id.
    const Case cases[] = {
        {&GameFlowIds::kProfileChange, "ProfileChange"}, {&GameFlowIds::kToRace, "ToRace"},
        {&GameFlowIds::kFromRace, "FromRace"},           {&GameFlowIds::kTrack, "Track"},
        {&GameFlowIds::kVehicle, "Vehicle"},             {&GameFlowIds::kDriver, "Driver"},
        {&GameFlowIds::kMenu2d, "Menu2d"},               {&GameFlowIds::kGame2d, "Game2d"},
        {&GameFlowIds::kQuickLoading, "QuickLoading"},   {&GameFlowIds::kLoadingTutorial, "LoadingTutorial"},
        {&GameFlowIds::kLoadingDefault, "LoadingDefault"}, {&GameFlowIds::kLoadingRandom, "LoadingRandom"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.id->Get64(), ZUN::Hash64(c.name)) << c.name;
}

TEST(FlowRegistrations, TheProgramKeepsOneRaceSettingsRecordAndTheRaceLoadingText)
{
    // Comparing addresses shows that both calls give the same object, so what one caller writes
    // into the settings the next one reads.
    EXPECT_EQ(&GetProgramRaceSettings(), &GetProgramRaceSettings());
    EXPECT_EQ(GetRaceLoadingText(), "RaceLoading");
}

} // namespace
