// The career's sponsor experience and new-upgrade tables as a new career builds them from
// the database's career lists (small lists written per test).
#include "game/gamedata/career/CareerTableSetup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "cmake/TestTempFolder.h"
#include "game/gamedata/career/PropertyTableNewUpgrade.h"
#include "game/gamedata/career/TPropertyTableDBExtension.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/Database.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

using ZUN::CObjectId;

namespace tablesetuptest {

// The checks look the column up by this id, and the first test also pins it as the table's single
// column.
const CObjectId kSponsorXp("SponsorXP");


// A test writes its lists first and then calls Load, since the one global database is built from
// whatever the folder holds at that moment. A list that was not written is simply absent, and
// loading goes on without it.
class CareerTableSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Paths given to the database are absolute here, or absolute without the first slash in
        // the sample test. Both name the same place only while the installation root is "/". If it
        // were not, the fatal assertion makes gtest skip the test body.
        ASSERT_EQ(ZUN::GetInstallRoot(), "/") << "the test program makes the whole disk the installation";
        // The XML manager is shared by the whole program, so its options are kept here and put
        // back in TearDown; otherwise later tests would run with the setting made on the next
        // line.
        m_savedOptions = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        // The folder carries the running test's name, so a list written by one test is not picked
        // up by another, such as the test that relies on having no sponsor list.
        m_folder = QelTest::TempFolder() + "career_tables_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::filesystem::create_directories(m_folder + "Career");
    }
    void TearDown() override
    {
        // gtest runs TearDown even after a fatal assertion has ended the test body, so the global
        // database does not survive into the next test.
        DB::DestroyDatabase();
        GetXmlManager()->SetOptions(m_savedOptions);
    }

    // The name must end in a dot and three letters, because the last four characters are cut off
    // to build the name of the .bml beside it.
    void Write(const std::string& name, const std::string& text)
    {
        const std::string path = m_folder + "Career/" + name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load can read it.
        std::ofstream(path, std::ios::binary) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" << text;
        // For "DB_CareerSponsorList.xml" this removes "DB_CareerSponsorList.bml", so a binary form
        // from an earlier run cannot stand in for the text just written. Usually there is none,
        // and the failed removal is ignored.
        std::remove((path.substr(0, path.size() - 4) + ".bml").c_str());
    }

    // Runs the loading steps in order: rosters, career lists, then the career views. The tables
    // under test are built from the global database, so they must wait until this has returned.
    void Load()
    {
        DB::Database* db = DB::CreateDatabase(m_folder.c_str());
        ASSERT_NE(db, nullptr);
        db->LoadRosters();
        db->LoadCareer();
        db->BuildCareerViews();
    }

private:
    uint32_t m_savedOptions = 0;
    std::string m_folder;
};

TEST_F(CareerTableSetup, EachSponsorStartsWithTheExperienceOfItsLevel)
{
    // Child names in any letter case; other children and comments are passed over.
    Write("DB_CareerSponsorLevelList.xml", R"(<L>
        <Level><Level>1</Level><XP>0</XP></Level>
        <Level><!-- the second step --><LEVEL>2</LEVEL><Note>7</Note><xp>1500</xp></Level>
        <Level><level>3</level><Xp>4000</Xp></Level></L>)");
    // The sponsors are listed in the order the rows are expected in. S_FUEL has level 2, which the
    // level list gives 1500, and S_OIL has level 3, which gives 4000.
    Write("DB_CareerSponsorList.xml", R"(<L>
        <CareerSponsor Key="S_FUEL"><InitialLevel>2</InitialLevel></CareerSponsor>
        <CareerSponsor Key="S_TYRES"><InitialLevel>7</InitialLevel></CareerSponsor>
        <CareerSponsor Key="S_OIL"><InitialLevel>3</InitialLevel></CareerSponsor>
        <CareerSponsor Key="S_NEW"/></L>)");
    Load();
    ASSERT_EQ(DB::GetCareerSponsorCount(), 4u);
    GameData::TPropertyTableDBExtension table;
    GameData::BuildSponsorProgressionTable(table);
    EXPECT_EQ(table.GetItemCount(), 4);
    ASSERT_EQ(table.GetColumnCount(), 1);
    EXPECT_TRUE(table.GetColumnId(0) == kSponsorXp);
    // Level 7 is not in the list, and a sponsor without a level starts at level 0, which
    // is not there either.
    const unsigned int expected[] = {1500, 0, 4000, 0};
    for (int32_t i = 0; i < 4; ++i) {
        // No expected value is 99, so a GetValue that answers true without writing anything would
        // show up, above all in the two rows where 0 is expected.
        unsigned int xp = 99;
        ASSERT_TRUE(table.GetValue(kSponsorXp, i, xp)) << i;
        EXPECT_EQ(xp, expected[i]) << i;
    }
}

TEST_F(CareerTableSetup, WithoutSponsorsTheTableHasItsColumnAndNoRows)
{
    // No list is written, so this also covers loading a career folder that is empty.
    Load();
    GameData::TPropertyTableDBExtension table;
    GameData::BuildSponsorProgressionTable(table);
    EXPECT_EQ(table.GetItemCount(), 0);
    // The column has to exist even without rows, so that a lookup by id still finds it. This check
    // is fatal because the next line goes through the pointer.
    ASSERT_NE(table.FindColumn(kSponsorXp), nullptr);
    EXPECT_EQ(table.FindColumn(kSponsorXp)->GetRowCount(), 0);
}

TEST_F(CareerTableSetup, TheNewUpgradeTableReservesTheMostLevelsAnyCategoryGivesAnUpgrade)
{
    Write("DB_CareerVehicleList.xml", R"(<L><CareerVehicle Key="CV_1"/><CareerVehicle Key="CV_2"/>
        <CareerVehicle Key="CV_3"/><CareerVehicle Key="CV_4"/></L>)");
    Write("DB_CareerUpgradeList.xml", R"(<L><CareerUpgrade Key="U_ENGINE"/><CareerUpgrade Key="U_BRAKES"/>
        <CareerUpgrade Key="U_TURBO"/></L>)");
    // Category B gives the turbo its first set for it, up to level 5 in any order; the
    // second, longer set of the same upgrade is not the one the category gives.
    Write("DB_CareerCategoryUpgradeList.xml", R"(<L>
        <CareerCategoryUpgrade><Category>CAT_A</Category><Upgrade>L_A_ENGINE</Upgrade><Upgrade>L_A_BRAKES</Upgrade></CareerCategoryUpgrade>
        <CareerCategoryUpgrade><Category>CAT_B</Category><Upgrade>L_MISSING</Upgrade><Upgrade>L_B_TURBO</Upgrade>
            <Upgrade>L_B_TURBO_LONG</Upgrade></CareerCategoryUpgrade></L>)");
    // What counts is the highest level number, not how many levels a set lists: L_B_TURBO has
    // three entries but reaches level 5. L_A_ENGINE reaches 3 and L_A_BRAKES 1, the 9 of
    // L_B_TURBO_LONG is left out, and L_MISSING names no set, so the result is 5.
    Write("DB_CareerUpgradeLevelList.xml", R"(<L>
        <UpgradeLevels Key="L_A_ENGINE"><Upgrade>U_ENGINE</Upgrade><Level Level="1"/><Level Level="2"/><Level Level="3"/></UpgradeLevels>
        <UpgradeLevels Key="L_A_BRAKES"><Upgrade>U_BRAKES</Upgrade><Level Level="1"/></UpgradeLevels>
        <UpgradeLevels Key="L_B_TURBO"><Upgrade>U_TURBO</Upgrade><Level Level="2"/><Level Level="5"/><Level Level="1"/></UpgradeLevels>
        <UpgradeLevels Key="L_B_TURBO_LONG"><Upgrade>U_TURBO</Upgrade><Level Level="9"/></UpgradeLevels></L>)");
    Load();
    ASSERT_EQ(DB::GetCareerVehicleCount(), 4u);
    ASSERT_EQ(DB::GetCareerUpgradeCount(), 3u);
    EXPECT_EQ(GameData::GetLargestUpgradeLevelCount(), 5);
    GameData::PropertyTableNewUpgrade table;
    GameData::BuildNewUpgradeTable(table);
    EXPECT_EQ(table.GetMaxLevelCount(), 5);
    ASSERT_EQ(table.GetUpgradeCount(), 3);
    EXPECT_TRUE(table.GetUpgradeId(0) == CObjectId("U_ENGINE"));
    EXPECT_TRUE(table.GetUpgradeId(1) == CObjectId("U_BRAKES"));
    EXPECT_TRUE(table.GetUpgradeId(2) == CObjectId("U_TURBO"));
    // 4 cars × 3 upgrades × 5 levels = 60 flags.
    EXPECT_EQ(table.GetFlagMap().GetByteSize(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(table.GetFlagMap().Data()[i], 0) << i;
    // Car, upgrade and level indices start at 0, so this is the last car, upgrade and level. It
    // lands on the last flag, for example 3 × 15 + 2 × 5 + 4 = 59. The corner would be bit 59 in
    // any gapless order of the three, so this checks the range and not which index runs fastest.
    table.Set(3, CObjectId("U_TURBO"), 4, true);
    EXPECT_TRUE(table.GetFlagMap().GetBit(59));
}

TEST_F(CareerTableSetup, WithoutCategoryUpgradesNoLevelIsReserved)
{
    Write("DB_CareerVehicleList.xml", R"(<L><CareerVehicle Key="CV_1"/></L>)");
    Write("DB_CareerUpgradeList.xml", R"(<L><CareerUpgrade Key="U_ENGINE"/></L>)");
    Load();
    GameData::PropertyTableNewUpgrade table;
    GameData::BuildNewUpgradeTable(table);
    EXPECT_EQ(table.GetMaxLevelCount(), 0);
    // 1 car × 1 upgrade × 0 levels leaves no flags, yet the upgrade itself is still listed.
    EXPECT_EQ(table.GetFlagMap().GetByteSize(), 0u);
    EXPECT_TRUE(table.GetUpgradeId(0) == CObjectId("U_ENGINE"));
    // Level index 0 is already past the end when no level is reserved. The write must be dropped,
    // and the read after it answers false.
    table.Set(0, CObjectId("U_ENGINE"), 0, true);
    EXPECT_FALSE(table.Get(0, CObjectId("U_ENGINE"), 0));
}

// This test has no fixture, so it saves the XML options, restores them and destroys the database
// itself.
TEST(CareerTableSetupSample, TheSampleCareerGivesEachSponsorItsStartingExperienceAndThreeUpgradeLevels)
{
    // weakly_canonical resolves the ".." steps and leaves no slash at the end, so one is added for
    // the paths that are appended to it.
    const std::string root =
        std::filesystem::weakly_canonical(std::filesystem::path(QEL_TEST_DATA) / "../../../../sample/installation/files")
            .string() +
        "/";
    const std::string dataRoot = root.substr(1);
    const uint32_t savedOptions = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    DB::Database* db = DB::LoadGameDatabase((root + "Data/DB/").c_str(), dataRoot.c_str());
    // The options go back before the assertion, because a failed ASSERT returns from the test at
    // once and would leave them changed.
    GetXmlManager()->SetOptions(savedOptions);
    ASSERT_NE(db, nullptr);
    // The sample's sponsors start at levels 1, 2, 1, 1 and 1: 0, 1000, 0, 0 and 0 experience.
    GameData::TPropertyTableDBExtension sponsors;
    GameData::BuildSponsorProgressionTable(sponsors);
    ASSERT_EQ(sponsors.GetItemCount(), 5);
    unsigned int xp = 99;
    ASSERT_TRUE(sponsors.GetValue(kSponsorXp, 0, xp));
    EXPECT_EQ(xp, 0u);
    ASSERT_TRUE(sponsors.GetValue(kSponsorXp, 1, xp));
    EXPECT_EQ(xp, 1000u);
    // Set again because 0 is expected next. Row 1 needed no reset: it expects 1000, which differs
    // from the 0 read before it.
    xp = 99;
    ASSERT_TRUE(sponsors.GetValue(kSponsorXp, 2, xp));
    EXPECT_EQ(xp, 0u);
    for (int32_t last : {3, 4}) {
        xp = 99;
        ASSERT_TRUE(sponsors.GetValue(kSponsorXp, last, xp));
        EXPECT_EQ(xp, 0u) << last;
    }
    // Three cars, the engine, the brakes and the suspensions, the engine's three levels in
    // category "QEL": 27 flags in 4 bytes.
    GameData::PropertyTableNewUpgrade upgrades;
    GameData::BuildNewUpgradeTable(upgrades);
    EXPECT_EQ(upgrades.GetUpgradeCount(), 3);
    EXPECT_EQ(upgrades.GetMaxLevelCount(), 3);
    // 3 × 3 × 3 = 27 bits, which is more than 3 bytes can hold.
    EXPECT_EQ(upgrades.GetFlagMap().GetByteSize(), 4u);
    EXPECT_EQ(upgrades.IndexOfUpgrade(CObjectId("UPGRADE_BRAKES")), 1);
    EXPECT_EQ(upgrades.IndexOfUpgrade(CObjectId("Suspensions")), 2);
    DB::DestroyDatabase();
}

} // namespace tablesetuptest
