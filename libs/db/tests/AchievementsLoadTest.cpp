// The database's achievements: read with the other lists, reached through
// DB::GetAchievements, and what the file could not give kept among the load failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "libs/db/Database.h"
#include "libs/db/tests/DbTestSupport.h"

namespace {

std::string FolderWith(const std::string& sub, const std::string& achievements)
{
    std::string folder = QelTest::TempFolder() + sub + "/";
    std::filesystem::create_directories(folder);
    // WriteText takes a path relative to the temporary folder, while the caller gets the full
    // folder back, ending in a slash. Both lead to the same directory.
    dbtest::WriteText(sub + "/DB_Achievements.xml", achievements);
    return folder;
}

// The failures reported for the achievements file.
std::vector<std::string> AchievementFailures(const DB::Database& db)
{
    std::vector<std::string> found;
    // Filters by file name so that a failure on some other file cannot change the counts the tests
    // compare.
    for (const DB::LoadFailure& f : db.GetLoadFailures())
        if (f.file.find("DB_Achievements.xml") != std::string::npos) found.push_back(f.reason);
    return found;
}

} // namespace

TEST(AchievementsLoad, TheDatabaseReadsItsAchievementsAndReportsWhatItCouldNotTake)
{
    dbtest::ParseXmlText parse;
    std::string tree = "<OrCondition/>";
    // With 66 wrappers the OrCondition sits at level 67, past the bound of 64.
    for (int i = 0; i < 66; ++i) tree = "<AndCondition>" + tree + "</AndCondition>";
    std::string folder = FolderWith("good", "<Achievements><Achievement Name=\"A\" Context=\"E\">"
                                            "<X360_Achievement_ID>4</X360_Achievement_ID></Achievement>"
                                            "<Achievement Name=\"DEEP\">" + tree + "</Achievement></Achievements>");
    // Holds only while no database exists, so every test here has to end with DestroyDatabase.
    EXPECT_EQ(DB::GetAchievements(), nullptr) << "no database yet";
    DB::Database* db = DB::CreateDatabase(folder.c_str());
    ASSERT_NE(db, nullptr);
    db->LoadAchievements();
    ASSERT_EQ(DB::GetAchievements(), &db->m_Achievements);
    // The achievement with the cut tree still counts as loaded: 2 entries and one failure.
    EXPECT_EQ(DB::GetAchievements()->GetCount(), 2u);
    std::vector<std::string> failures = AchievementFailures(*db);
    ASSERT_EQ(failures.size(), 1u) << "the cut tree, and nothing else";
    EXPECT_NE(failures[0].find("64"), std::string::npos) << failures[0];
    DB::DestroyDatabase();
}

TEST(AchievementsLoad, AnUnreadableFileIsReportedByName)
{
    dbtest::ParseXmlText parse;
    // Neither element is closed, so the text is not well-formed XML.
    std::string folder = FolderWith("broken", "<Achievements><Achievement Name=\"A\">");
    DB::Database* db = DB::CreateDatabase(folder.c_str());
    ASSERT_NE(db, nullptr);
    db->LoadAchievements();
    // Nothing is kept from the part before the break, although an achievement had been opened
    // there.
    EXPECT_EQ(db->m_Achievements.GetCount(), 0u);
    EXPECT_EQ(AchievementFailures(*db).size(), 1u);
    DB::DestroyDatabase();
}
