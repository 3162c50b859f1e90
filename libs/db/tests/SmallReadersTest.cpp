// The database's small tables and orders: the online players' colours, the official rosters,
// drivers by skill, id orders bound to the database, and the debug cheats read from their
// action map.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "libs/db/CheatManager.h"
#include "libs/db/Comparators.h"
#include "libs/db/Database.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/PlayerColors.h"
#include "libs/db/Roster.h"
#include "libs/db/tests/DbTestSupport.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/InputManager.h"

namespace {

using ZUN::CObjectId;

// The path is built from QEL_TEST_DATA, and weakly_canonical folds the "../" steps away even where
// the path does not exist. The closing slash matters because callers append names such as
// "Data/OnlinePlayersColors.xml" straight to the result.
std::string SampleFiles()
{
    return std::filesystem::weakly_canonical(std::filesystem::path(QEL_TEST_DATA) / "../../../../sample/installation/files")
               .string() +
           "/";
}

TEST(PlayerColorTable, TheShippedColoursAreThreeAndAChannelKeepsItsLowEightBits)
{
    dbtest::ParseXmlText parse;
    DB::OnlineConfig config;
    ZUN::TString error;
    ASSERT_TRUE(config.LoadPlayerColors((SampleFiles() + "Data/OnlinePlayersColors.xml").c_str(), &error)) << error;
    ASSERT_EQ(config.m_PlayerColors.GetCount(), 3u);
    // Read before the second load below, which replaces these colours.
    EXPECT_EQ(config.m_PlayerColors.GetAt(1).b, 230);

    // "Color" and "color" are both taken, while "Other" is passed over although it has a channel,
    // so three children give two colours.
    const std::string path = dbtest::WriteText(
        "colors.xml", "<Colors><Color A=\"255\" R=\"16\" G=\"32\" B=\"48\"/><color R=\"300\"/><Other A=\"1\"/></Colors>");
    ASSERT_TRUE(config.LoadPlayerColors(path.c_str(), &error)) << error;
    ASSERT_EQ(config.m_PlayerColors.GetCount(), 2u) << "the reload replaced the shipped colours";
    const DB::ArgbColor& first = config.m_PlayerColors.GetAt(0);
    EXPECT_EQ(std::vector<int>({first.a, first.r, first.g, first.b}), std::vector<int>({255, 16, 32, 48}));
    // 300 is 256 + 44, so a channel of eight bits keeps 44. Alpha is no exception to the rule for
    // missing channels: it becomes 0, not 255.
    const DB::ArgbColor& second = config.m_PlayerColors.GetAt(1);
    EXPECT_EQ(std::vector<int>({second.a, second.r, second.g, second.b}), std::vector<int>({0, 44, 0, 0}))
        << "300 keeps 44; missing channels are 0";
    // A car takes the colour with its bytes reversed; an index outside the table gives white.
    EXPECT_EQ(config.GetPlayerColour(0), (std::array<uint8_t, 4>{48, 32, 16, 255}));
    // Stored as a, r, g, b the colour is {0, 44, 0, 0}; handed out as b, g, r, a the 44 moves to
    // the third byte.
    EXPECT_EQ(config.GetPlayerColour(1), (std::array<uint8_t, 4>{0, 0, 44, 0}));
    // With two colours loaded, 2 is the first index past the end; -1 shows that a negative index
    // is caught as well.
    for (int32_t outside : {-1, 2, 1000})
        EXPECT_EQ(config.GetPlayerColour(outside), (std::array<uint8_t, 4>{255, 255, 255, 255})) << outside;

    // Emptied first, so that text found afterwards must come from the load that fails.
    error.clear();
    EXPECT_FALSE(config.LoadPlayerColors((QelTest::TempFolder() + "NoColors.xml").c_str(), &error));
    EXPECT_FALSE(error.empty()) << "the missing file is reported";
    // A failed load leaves the table empty instead of keeping the two colours read before it, so
    // from then on index 0 is outside the table too.
    EXPECT_EQ(config.m_PlayerColors.GetCount(), 0u);
}

TEST(OfficialRosters, RosterElementsInAnyLetterCaseCountAndOthersDoNot)
{
    dbtest::ParseXmlText parse;
    const std::string path = dbtest::WriteText(
        "official.xml", "<OfficialRosters><Roster key=\"R1\" category=\"QEL\"/><roster key=\"R2\"/>"
                        "<Other key=\"R3\" category=\"SQEL\"/></OfficialRosters>");
    DB::OfficialRosters rosters;
    ZUN::TString error;
    ASSERT_TRUE(rosters.Load(path.c_str(), &error)) << error;
    // The lower-case "roster" counts. "Other" is skipped for its element name, although it carries
    // both a key and a category.
    ASSERT_EQ(rosters.GetCount(), 2u);
    EXPECT_EQ(rosters.GetAt(0).m_oRoster, CObjectId("R1"));
    EXPECT_EQ(rosters.GetAt(1).m_oRoster, CObjectId("R2"));
    EXPECT_TRUE(rosters.GetAt(1).m_oCategory.IsEmpty()) << "no category attribute: the empty id";
    // As with the colours, a failed load empties the list, so the entries have to be checked
    // before this call.
    EXPECT_FALSE(rosters.Load((QelTest::TempFolder() + "NoRosters.xml").c_str(), &error));
    EXPECT_EQ(rosters.GetCount(), 0u);
}

TEST(DriverOrder, DriversSortByDefaultSkillAndThoseWithoutSkillsComeLast)
{
    dbtest::ParseXmlText parse;
    const std::string skills = dbtest::WriteText(
        "skills.xml", "<PilotsSkills><Pilot key=\"HALF\"><Skill>0.5</Skill></Pilot>"
                      "<Pilot key=\"MOST\"><Skill>0.9</Skill></Pilot></PilotsSkills>");
    // CompareDriversBySkill is given two ids and nothing else; the skills it ranks by are those
    // loaded into the database created here. The database therefore has to exist before the sort
    // and stay until the last comparison.
    DB::Database* db = DB::CreateDatabase(QelTest::TempFolder().c_str());
    ASSERT_NE(db, nullptr);
    ZUN::TString error;
    ASSERT_TRUE(db->m_PilotSkillsList.Load(skills.c_str(), &error)) << error;
    // The list starts in neither rising nor falling order. 0.9 goes before 0.5, and NONE, which
    // has no entry in the skills file, goes last.
    std::vector<CObjectId> drivers = {CObjectId("HALF"), CObjectId("NONE"), CObjectId("MOST")};
    std::sort(drivers.begin(), drivers.end(), DB::CompareDriversBySkill);
    EXPECT_EQ(drivers, (std::vector<CObjectId>{CObjectId("MOST"), CObjectId("HALF"), CObjectId("NONE")}));
    // Two drivers without skills are equal, so neither comes before the other. std::sort needs
    // this: an order that answered true both ways round would make the sort undefined.
    EXPECT_FALSE(DB::CompareDriversBySkill(CObjectId("NONE"), CObjectId("OTHER_NONE")));

    DB::IdPredicate unbound;
    EXPECT_TRUE(unbound(CObjectId("A"), CObjectId("B"))) << "no predicate: every pair is in order";
    // The bound predicate joins the database object to one of its member functions, and
    // IdPredicate is given its address. A call through byOrder must then answer as a direct call
    // on db does.
    DB::IdPredicate::Predicate bound(db, &DB::Database::CompareDataContentOrder);
    DB::IdPredicate byOrder(&bound);
    EXPECT_EQ(byOrder(CObjectId("A"), CObjectId("B")), db->CompareDataContentOrder(CObjectId("A"), CObjectId("B")));
    // An id never comes before itself, as a strict order demands.
    EXPECT_FALSE(byOrder(CObjectId("A"), CObjectId("A")));
    // Comes last because both db and the predicate bound to it are used up to here.
    DB::DestroyDatabase();
}

TEST(CheatManager, CheatsFollowTheirKeysOnlyBetweenEnableAndDisable)
{
    // The install root is set before the first frame, since the cheats' action map is looked for
    // under it. The root outlives this test, which is why the last line sets it to another value.
    ASSERT_TRUE(ZUN::SetInstallRoot(SampleFiles().c_str()));
    ZUN::CInputManager input;
    input.SetKeyboardConnected(true);
    CheatManager cheats;
    // The callbacks write here by reference, so the log shows which cheat was switched, which way,
    // and in what order.
    std::vector<std::string> heard;
    cheats.Register(CheatAction(1, "UNLOCK_CHALLENGE_CHEAT", [&](int32_t n) { heard.push_back("on " + std::to_string(n)); },
                                [&](int32_t n) { heard.push_back("off " + std::to_string(n)); }, 0));
    // This cheat has no "off" callback, so letting go of its key adds nothing to the log.
    cheats.Register(CheatAction(2, "CHEAT_ONLINE_WIN_LOTS_OF_RACES", [&](int32_t n) { heard.push_back("on " + std::to_string(n)); },
                                nullptr, 0));
    // The input is updated before the cheats look at it; a key changed with SetKey takes effect in
    // the next frame.
    const auto frame = [&] {
        input.Update();
        cheats.Update(input);
    };

    input.SetKey("5", true);
    frame();
    EXPECT_TRUE(cheats.GetLoadError().empty()) << cheats.GetLoadError();
    EXPECT_FALSE(cheats.AreCheatsOn());
    EXPECT_TRUE(heard.empty()) << "no cheat before the cheats are on";

    // Key 5 is still held from the frame before. Once 8 turns the cheats on, cheat 1 starts in
    // that same frame without a new press of 5.
    input.SetKey("8", true);
    frame();
    input.SetKey("8", false);
    EXPECT_TRUE(cheats.AreCheatsOn());
    EXPECT_EQ(heard, (std::vector<std::string>{"on 1"}));
    // One key is released and another pressed within a single frame: the log must show cheat 1
    // ending before cheat 2 begins.
    input.SetKey("5", false);
    input.SetKey("6", true);
    frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"on 1", "off 1", "on 2"}));
    EXPECT_TRUE(cheats.IsActive(2));
    // The map can be found by name here because earlier frames have loaded it.
    const int map = input.FindActionMap(CheatManager::kActionMapName, 0);
    EXPECT_TRUE(cheats.IsCheatActionActive(input, map, 2));
    EXPECT_FALSE(cheats.IsCheatActionActive(input, map, 7)) << "a number never registered";

    // Key 9 turns the cheats off, and 6 is released in the same frame. The later press of 5 must
    // then leave the log at its three entries.
    input.SetKey("9", true);
    input.SetKey("6", false);
    frame();
    EXPECT_FALSE(cheats.AreCheatsOn());
    input.SetKey("9", false);
    input.SetKey("5", true);
    frame();
    EXPECT_EQ(heard.size(), 3u) << "off again: keys do nothing";
    ZUN::SetInstallRoot("/");
}

} // namespace
