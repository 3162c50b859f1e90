// Shared by the tests of the academy's challenge states: a database of five challenges in
// three categories, with their first states, and achievements that count the academy's
// events.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "cmake/TestTempFolder.h"
#include "game/gamedata/config/UnlockableObject.h"
#include "libs/db/Database.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/db/tests/EventCounterAchievement.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/genericlib/Memory.h"

namespace academytest {

using dbtest::EventCounter;

// Five challenges in three categories (2, 1 and 2 challenges).
class AcademyDatabase : public ::testing::Test {
protected:
    // Writes the challenges and categories as XML files into a temporary folder, creates a
    // database on that folder and loads both lists from it. A failed assertion ends the set-up,
    // and GoogleTest then skips the test body but still runs TearDown.
    void SetUp() override
    {
        const std::string folder = QelTest::TempFolder() + "academy_db/";
        std::filesystem::create_directories(folder);
        std::string challenges = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Challenges>";
        // The third and fifth states differ only in case, so the tests meet both spellings of the
        // same word.
        const char* initial[] = {"Unlocked", "Locked", "Bought", "Completed", "bought"};
        // Every number follows the index: CH3 starts as Completed, with 13 to beat and a record of
        // 63.
        for (int i = 0; i < 5; ++i)
            challenges += "<Challenge Key=\"CH" + std::to_string(i) + "\"><InitialStatus>" + initial[i] +
                          "</InitialStatus><TimeToBeat>" + std::to_string(10 + i) + "</TimeToBeat><Record>" +
                          std::to_string(60 + i) + "</Record></Challenge>";
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before LoadList opens it.
        std::ofstream(folder + "DB_Challenges.xml") << challenges << "</Challenges>";
        std::ofstream(folder + "DB_ChallengeCategories.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ChallengeCategories>"
               "<ChallengeCategory Key=\"FIRST\"><Challenge>CH0</Challenge><Challenge>CH1</Challenge></ChallengeCategory>"
               "<ChallengeCategory Key=\"SECOND\"><Challenge>CH2</Challenge></ChallengeCategory>"
               "<ChallengeCategory Key=\"THIRD\"><Challenge>CH3</Challenge><Challenge>CH4</Challenge></ChallengeCategory>"
               "</ChallengeCategories>";
        // XML parsing is switched on just for the two loads; the options saved here are put back
        // after them.
        const uint32_t options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
        db = DB::CreateDatabase(folder.c_str());
        ASSERT_NE(db, nullptr);
        ASSERT_TRUE(db->LoadList(db->m_ChallengeList, "DB_Challenges.xml"));
        ASSERT_TRUE(db->LoadList(db->m_ChallengeCategoryList, "DB_ChallengeCategories.xml"));
        GetXmlManager()->SetOptions(options);
        // Each counter keeps a pointer into the map. A std::map never moves its elements, so
        // adding the later events leaves the earlier pointers valid.
        for (const char* event : {"CHALLENGE", "ALL_CHALLENGES_COMPLETED", "ALL_CHALLENGES_STORMED"})
            db->m_Achievements.Add(MemNew<EventCounter>(event, &heard[event]));
    }
    // The current challenge table is global, so it is cleared here lest a table set by one test be
    // met by the next.
    void TearDown() override
    {
        GameData::SetCurrentChallengeTable(nullptr);
        DB::DestroyDatabase();
    }
    DB::Database* db = nullptr;
    // GoogleTest builds a new fixture for each test, so the counts start at 0. As a member the map
    // outlives the database, which TearDown destroys.
    std::map<std::string, int> heard;
};

} // namespace academytest
