// The academies' objective tests read with the database: one academy per "Academy" child,
// found by its challenge category, its tests found by challenge; a test naming no challenge
// refused with its reason, a missing file reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/gamedata/config/ChallengeTestTable.h"
#include "game/gamedata/tests/AcademyTestSupport.h"
#include "libs/db/ChallengeRecords.h"
#include "libs/db/Queries.h"

namespace {

using academytest::AcademyDatabase;
using ZUN::CObjectId;

// The trailing slash matters, because callers append file and folder names directly.
std::string Folder() { return QelTest::TempFolder() + "academy_db/"; }

// Writes the file straight into the test folder, where the tests below load it by name. The stream
// is a temporary, so it is closed and flushed at the end of the statement, before a load can open
// the file.
void WriteTests(const std::string& body)
{
    std::ofstream(Folder() + "DB_ChallengesTests.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                         "<ChallengesTests>"
                                                      << body << "</ChallengesTests>";
}

// The Item element carries the challenge id that the test is later found by; Name is only the
// test's own name.
std::string ObjectiveTest(const char* name, const char* item)
{
    return std::string("<ObjectiveTest Name=\"") + name + "\"><Item>" + item + "</Item></ObjectiveTest>";
}

// The database reads the file from its data root ("Data\DB\..."): the test folder stands for it.
class ChallengeTests : public AcademyDatabase {
protected:
    // LoadChallengeTests takes no path and reads from the data root, so a test must put its file
    // there first. The parse option is added for this one call and the earlier options are put
    // back, since other loads go through the same manager.
    void LoadTests()
    {
        const uint32_t options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
        db->LoadChallengeTests();
        GetXmlManager()->SetOptions(options);
    }
    // Answers a number and not just yes or no, so a failure reported twice is noticed.
    size_t FailuresNaming(const char* text) const
    {
        size_t n = 0;
        for (const DB::LoadFailure& f : db->GetLoadFailures())
            if (f.reason.find(text) != ZUN::TString::npos) ++n;
        return n;
    }
};

TEST_F(ChallengeTests, EachAcademyIsFoundByItsCategoryAndItsTestsByTheirChallenge)
{
    // The fixture's database is replaced by one whose data root lies in the test folder. The
    // member db must take the new pointer, since LoadTests works through it.
    DB::DestroyDatabase();
    db = DB::CreateDatabase(Folder().c_str(), (Folder() + "root/").c_str());
    ASSERT_NE(db, nullptr);
    ASSERT_NE(GameData::GetChallengeTestTable(), nullptr) << "the game data gives every database its table";
    // An output stream does not create missing folders. Without this the file below would not be
    // written and the load would find nothing.
    std::filesystem::create_directories(Folder() + "root/Data/DB");
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
    // Challenges and categories go in before the tests: a test's Item is checked against the
    // challenge list, and the look-ups below go from challenge to category to academy.
    ASSERT_TRUE(db->LoadList(db->m_ChallengeList, "DB_Challenges.xml"));
    ASSERT_TRUE(db->LoadList(db->m_ChallengeCategoryList, "DB_ChallengeCategories.xml"));
    GetXmlManager()->SetOptions(options);
    std::ofstream(Folder() + "root/Data/DB/DB_ChallengesTests.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ChallengesTests>"
           "<Academy key=\"FIRST\">" +
               ObjectiveTest("T0", "CH0") + ObjectiveTest("T1", "CH1") +
               "</Academy>"
               "<!-- a comment between academies -->"
               "<academy key=\"SECOND\">" +
               ObjectiveTest("T2", "CH2") +
               "</academy>"
               "<Academy key=\"THIRD\">" +
               ObjectiveTest("T3", "CH3") + "</Academy></ChallengesTests>";
    LoadTests();
    EXPECT_EQ(db->GetLoadFailures().Count(), 0u);
    const GameData::ChallengeTestTable* table = GameData::GetChallengeTestTable();
    // The file has three academies, but the one written in lower case is passed over, as is the
    // comment. Neither counts as a load failure.
    ASSERT_EQ(table->GetCount(), 2u) << "only children named exactly \"Academy\"";

    const struct {
        const char* challenge;
        const char* academy; // null: no academy
        bool tested;
    } cases[] = {{"CH0", "FIRST", true}, {"CH1", "FIRST", true}, {"CH2", nullptr, false},
                 {"CH3", "THIRD", true}, {"CH4", "THIRD", false}};
    // CH2 belongs to a category whose academy was passed over, so it ends without an academy. CH4
    // reaches the academy THIRD but has no test there, which must give null and not the test of
    // CH3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.challenge);
        const DB::ChallengeCategory* category = DB::FindChallengeCategoryOfChallenge(CObjectId(c.challenge));
        ASSERT_NE(category, nullptr);
        const GameData::AcademyRecord* academy = DB::FindChallengeTestOfCategory(*category);
        if (!c.academy) {
            EXPECT_EQ(academy, nullptr);
            // Without an academy there is nothing to ask for a test, so the row ends here.
            continue;
        }
        ASSERT_NE(academy, nullptr);
        // The pointers are compared: the way by category and the way by key must reach the same
        // record.
        EXPECT_EQ(academy, DB::FindAcademy(CObjectId(c.academy)));
        const DB::ChallengeTest* test = academy->FindTestForChallenge(CObjectId(c.challenge));
        EXPECT_EQ(test != nullptr, c.tested);
        if (test) EXPECT_EQ(test->GetItem(), CObjectId(c.challenge));
    }
}

TEST_F(ChallengeTests, ATestNamingNoChallengeIsRefusedWithItsReasonAndTheOthersStay)
{
    // The bad test stands between two good ones, to show that refusing it neither stops the load
    // nor drops what was read before it.
    WriteTests("<Academy key=\"FIRST\">" + ObjectiveTest("T0", "CH0") + ObjectiveTest("TX", "CHALLENGE_NOWHERE") +
               ObjectiveTest("T1", "CH1") + "</Academy>");
    // The table's own Load is called here, so the file comes from the test folder and not from the
    // data root. The load as a whole still succeeds although one test in it is refused.
    ASSERT_TRUE(db->LoadTable("DB_ChallengesTests.xml", [&](const char* path, ZUN::TString* reason) {
        const uint32_t options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
        const bool loaded = db->m_pChallengeTests->Load(path, db->m_ChallengeList, reason);
        GetXmlManager()->SetOptions(options);
        return loaded;
    }));
    EXPECT_EQ(FailuresNaming("CHALLENGE_NOWHERE"), 1u);
    EXPECT_EQ(FailuresNaming("names no challenge"), 1u);
    const GameData::AcademyRecord* academy = DB::FindAcademy(CObjectId("FIRST"));
    ASSERT_NE(academy, nullptr);
    // The refused test leaves no gap: CH1 was third in the file and is now at index 1.
    ASSERT_EQ(academy->m_aTests.Count(), 2u);
    EXPECT_EQ(academy->m_aTests[0]->GetItem(), CObjectId("CH0"));
    EXPECT_EQ(academy->m_aTests[1]->GetItem(), CObjectId("CH1"));
    // Without the refusal the test would unlock the first challenge in its place.
    EXPECT_EQ(academy->FindTestForChallenge(CObjectId("CHALLENGE_NOWHERE")), nullptr);
}

TEST_F(ChallengeTests, AFileThatCannotBeReadIsReportedAndTheAcademiesStay)
{
    WriteTests("<Academy key=\"FIRST\">" + ObjectiveTest("T0", "CH0") + "</Academy>");
    // One loader for both files, so the good and the missing one differ in nothing but the name.
    auto load = [&](const char* file) {
        return db->LoadTable(file, [&](const char* path, ZUN::TString* reason) {
            const uint32_t options = GetXmlManager()->GetOptions();
            GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
            const bool loaded = db->m_pChallengeTests->Load(path, db->m_ChallengeList, reason);
            GetXmlManager()->SetOptions(options);
            return loaded;
        });
    };
    ASSERT_TRUE(load("DB_ChallengesTests.xml"));
    // Failures are compared with the number before the call. The new one then stands at index
    // before, whatever the good load left in the list.
    const size_t before = db->GetLoadFailures().Count();
    EXPECT_FALSE(load("DB_NoSuchTests.xml"));
    ASSERT_EQ(db->GetLoadFailures().Count(), before + 1);
    EXPECT_FALSE(db->GetLoadFailures()[before].reason.empty()) << "the reason goes with the file";
    // A load that fails must not clear the table first, or the career would lose academies it
    // already had.
    EXPECT_NE(DB::FindAcademy(CObjectId("FIRST")), nullptr);
}

} // namespace
