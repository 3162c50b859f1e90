// The dependency check over a small made-up checkout: an include the table gives passes, one
// it does not give fails naming the place, a named exception passes until it is gone, tests
// may reach the test helpers, tools may include anything and nothing includes them, and a
// new include circle fails while one inside today's circle does not; one folder's dependencies
// are explained both ways, and the table drawn for the docs keeps the page that draws it in step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cmake/TestTempFolder.h"
#include "tools/depcheck/DependencyCheck.h"

namespace {

// The tests append their own lines to this text, so it has to end with a line break. Only race has
// a comment, which gives the drawing test one area with a description and two without.
const char* const kTable = R"(# a small game
area base: libs/base
area race: libs/race game/race   # two folders, one area
area menu: game/menu
uses race: base
uses menu: base race
common: platform
tests: cmake
top: tools
)";

// Each test gets a real checkout on disk that passes the check as it stands, then adds or replaces
// files to bring about the one thing it is about.
class SmallCheckout : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The running test's name ends the path, so the tests of this fixture do not write into
        // each other's checkout.
        m_root = QelTest::TempFolder() + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        Write("libs/base/Base.h", "#pragma once\n#include \"platform/engine/Engine.h\"\n");
        // The two folders of area race are linked one way only; the circle test later adds the way
        // back.
        Write("libs/race/Race.h", "#include \"libs/base/Base.h\"\n#include \"game/race/Flow.h\"\n");
        Write("game/race/Flow.h", "#include \"libs/base/Base.h\"\n");
        // The second include has blanks round its "#" and names a file beside the includer. It is
        // parsed, but no listed folder holds "Page.h", so it adds nothing to the graph.
        Write("game/menu/Page.cpp", "#include \"game/race/Flow.h\"\n  #  include \"Page.h\"\n");
        // Page.h is never written. The graph takes the folder from the include's text and does not
        // open the included file.
        Write("tools/tool/Tool.cpp", "#include \"game/menu/Page.h\"\n");
        // Allowed only because the path has "/tests/" in it, which makes this a test include;
        // library code may not reach cmake.
        Write("libs/base/tests/BaseTest.cpp", "#include \"cmake/TestTempFolder.h\"\n");
        Write("platform/engine/Engine.h", "#include <vector>\n");
    }
    void Write(const std::string& path, const std::string& text)
    {
        // The parent folders must exist before the stream opens. The temporary stream closes at
        // the end of its statement, so the text is on disk before a scan, and writing to the same
        // path again replaces the file.
        std::filesystem::create_directories(std::filesystem::path(m_root + "/" + path).parent_path());
        std::ofstream(m_root + "/" + path) << text;
    }
    // Builds a new table and graph on each call, so a test can change files or table lines and ask
    // again without anything left from the call before.
    std::vector<std::string> Faults(const std::string& extra = {})
    {
        FolderTable table;
        std::string error;
        EXPECT_TRUE(table.Parse(std::string(kTable) + extra, "Folders.txt", error)) << error;
        IncludeGraph graph;
        EXPECT_TRUE(graph.Scan(m_root, table, error)) << error;
        return DependencyCheck::Faults(table, graph);
    }
    std::string m_root;
};

TEST_F(SmallCheckout, IncludesTheTableGivesPass)
{
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(SmallCheckout, AnIncludeTheTableDoesNotGiveFailsNamingItsPlace)
{
    Write("libs/base/Reach.cpp", "// up\n#include \"game/menu/Page.h\"\n");
    const auto faults = Faults();
    // One include causes both faults: the table does not give it, and it closes a circle through
    // includes that are allowed.
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "libs/base/Reach.cpp:2: libs/base may not include game/menu (area base does not build on area menu); 1 include");
    EXPECT_EQ(faults[1], "a new include circle: game/menu game/race libs/base") << "the menu includes the race, which includes the base";
    // Both lines are needed, since the graph's circles take no notice of exceptions.
    EXPECT_EQ(Faults("known libs/base -> game/menu\ncircle: libs/base game/menu game/race\n"), std::vector<std::string>{})
        << "a named exception passes";
}

TEST_F(SmallCheckout, AnExceptionNoLongerSeenFails)
{
    // No file of the checkout makes this include, so the exception itself is the fault.
    const auto faults = Faults("known game/race -> game/menu\n");
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("known game/race -> game/menu: no longer included"), std::string::npos) << faults[0];
}

TEST_F(SmallCheckout, TestHelpersAndToolsKeepTheirPlaces)
{
    // This file lies outside any tests folder, so its include of cmake is judged as library code
    // and refused.
    Write("libs/race/Helper.cpp", "#include \"cmake/TestTempFolder.h\"\n");
    // Tool.cpp already includes the menu, so this include also makes a circle of two folders, the
    // third fault below.
    Write("game/menu/UsesTool.cpp", "#include \"tools/tool/Tool.h\"\n");
    const auto faults = Faults();
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_EQ(faults[0], "game/menu/UsesTool.cpp:1: game/menu may not include tools (area menu does not build on tools); 1 include");
    EXPECT_EQ(faults[1], "libs/race/Helper.cpp:1: libs/race may not include cmake (area race does not build on cmake); 1 include");
    EXPECT_EQ(faults[2], "a new include circle: game/menu tools");
}

TEST_F(SmallCheckout, ANewIncludeCircleFailsOneInsideTodaysDoesNot)
{
    // game/race and libs/race include each other inside one area: no fault of the table, but
    // a circle all the same.
    Write("game/race/Flow.h", "#include \"libs/race/Race.h\"\n");
    // Flow.h has been replaced, and Race.h includes it from the start, so the two folders now
    // include each other. Naming that circle in the table accepts it.
    EXPECT_EQ(Faults("circle: game/race libs/race\n"), std::vector<std::string>{});
    // The same files without the circle line give the fault, so it was that line which let them
    // pass.
    const auto faults = Faults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "a new include circle: game/race libs/race");
    // Tests do not make circles: a test of the base reaching the menu is no dependency of the base.
    Write("libs/base/tests/MenuTest.cpp", "#include \"game/menu/Page.h\"\n");
    // The exception is still needed: being a test opens only the test helpers, not the areas its
    // folder does not build on. No circle line for base and menu is needed, though menu reaches
    // base through race.
    EXPECT_EQ(Faults("circle: game/race libs/race\nknown libs/base -> game/menu\n"), std::vector<std::string>{});
}

TEST_F(SmallCheckout, AFolderIsExplainedByWhatItMayIncludeWhatItIncludesAndWhoIncludesIt)
{
    // Adds an include that is listed as an exception, so the explanation has both an allowed and
    // an excepted line.
    Write("game/race/Reach.cpp", "#include \"game/menu/Page.h\"\n");
    FolderTable table;
    std::string error;
    ASSERT_TRUE(table.Parse(std::string(kTable) + "known game/race -> game/menu\n", "Folders.txt", error)) << error;
    IncludeGraph graph;
    ASSERT_TRUE(graph.Scan(m_root, table, error)) << error;
    std::vector<std::string> lines;
    // Asks with a file's path, which is answered for the folder that holds it, game/race.
    ASSERT_TRUE(DependencyCheck::Explain(table, graph, "game/race/Flow.h", lines, error)) << error;
    const std::vector<std::string> expected{
        "game/race: area race (two folders, one area): game/race libs/race",
        "builds on: base (libs/base)",
        "any code may include: platform; tests also: cmake",
        "includes game/menu  1  exception  game/race/Reach.cpp:1",
        "includes libs/base  1  allowed  game/race/Flow.h:1",
        "included by game/menu  1  allowed  game/menu/Page.cpp:1",
        "included by libs/race  1  allowed  libs/race/Race.h:2",
    };
    EXPECT_EQ(lines, expected);
    // Empties the lines of the first call, so the refused one starts with none.
    lines.clear();
    EXPECT_FALSE(DependencyCheck::Explain(table, graph, "docs/x.md", lines, error));
    EXPECT_EQ(error, "docs/x.md: no folder of the table holds it");
}

TEST(FolderTableDrawn, ThePageThatDrawsTheTableKeepsInStep)
{
    FolderTable table;
    std::string error;
    ASSERT_TRUE(table.Parse(kTable, "Folders.txt", error)) << error;
    // Areas keep the table's order while folders are sorted, so `game/race` comes before
    // `libs/race` although the table has them the other way round. Area base builds on nothing and
    // has an empty last cell.
    const std::vector<std::string> drawn{
        "| Area | Folders | Builds on |",
        "|---|---|---|",
        "| base | `libs/base` |  |",
        "| race (two folders, one area) | `game/race`, `libs/race` | base |",
        "| menu | `game/menu` | base, race |",
    };
    ASSERT_EQ(DependencyCheck::Drawn(table), drawn);
    std::string page = "# Page\n\ntext\n";
    for (const std::string& row : drawn) page += row + "\n";
    // The blank line ends the drawn table, so the rows of another table further down are not
    // compared.
    page += "\nmore text\n| other | table |\n";
    EXPECT_EQ(DependencyCheck::PageFaults(table, page, "a.md"), std::vector<std::string>{});

    const struct {
        std::string from, to;
        std::string fault;
    } cases[] = {
        {"| menu | `game/menu` | base, race |\n", "| menu | `game/menu` | base |\n",
         "a.md:8: the table has | menu | `game/menu` | base, race |"},
        {"| menu | `game/menu` | base, race |\n", "", "a.md:8: a row is missing: | menu | `game/menu` | base, race |"},
        {"| menu | `game/menu` | base, race |\n", "| menu | `game/menu` | base, race |\n| ghost | | |\n",
         "a.md:9: a row the table does not have: | ghost | | |"},
        {"| Area | Folders | Builds on |", "| Areas | Folders | Builds on |",
         "a.md: no line \"| Area | Folders | Builds on |\" starts the table of areas"},
    };
    for (const auto& c : cases) {
        std::string changed = page;
        // Works on a copy, so the edits do not add up. Each text to replace must be in the page,
        // or replace throws std::out_of_range.
        changed.replace(changed.find(c.from), c.from.size(), c.to);
        // Comparing the whole list also proves that a changed row is told once, not as one missing
        // row and one extra.
        EXPECT_EQ(DependencyCheck::PageFaults(table, changed, "a.md"), std::vector<std::string>{c.fault}) << c.to;
    }
}

TEST(FolderTableText, ALineItDoesNotUnderstandRefusesTheTable)
{
    // One text for each kind of refusal. The unknown area is found only after the last line is
    // read, so that error has no line number; the last case shows that blank lines are counted.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"area base libs/base\n", "Folders.txt:1: \"area NAME: ...\" expected"},
        {"area a: x\narea b: x\n", "Folders.txt:2: x is in two areas"},
        {"area a: x\nuses a: b\n", "Folders.txt: a uses b, which is no area"},
        {"known a b\n", "Folders.txt:1: \"known FROM -> TO\" expected"},
        {"circle: a\n", "Folders.txt:1: a circle of at least two folders expected"},
        {"\n\nallow a\n", "Folders.txt:3: \"allow\" is not a kind of line of the table"},
    };
    for (const auto& c : cases) {
        // A fresh table for each case, as Parse adds to what a table already holds.
        FolderTable table;
        std::string error;
        EXPECT_FALSE(table.Parse(c.text, "Folders.txt", error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(FolderTableText, APathBelongsToTheLongestFolderThatHoldsIt)
{
    FolderTable table;
    std::string error;
    ASSERT_TRUE(table.Parse("area a: game\narea b: game/menu\ncommon: platform\n", "t", error)) << error;
    EXPECT_EQ(table.FolderOf("game/menu/Page.h"), "game/menu");
    // After "game/menu" comes an "s" and not a slash, so only "game" holds this path.
    EXPECT_EQ(table.FolderOf("game/menus/Page.h"), "game");
    EXPECT_EQ(table.FolderOf("platform/gl/Gl.h"), "platform");
    // "game" is only the start of a longer name here, so no listed folder holds the path and the
    // answer is empty.
    EXPECT_EQ(table.FolderOf("gamelib/X.h"), "");
}

} // namespace
