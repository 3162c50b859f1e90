// The teams' and tyres' graphic descriptions: each reader takes the entities of its own kind
// with their names and values, and a file that cannot be read changes nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "cmake/TestTempFolder.h"
#include "libs/db/QelTeamXmlParser.h"
#include "libs/db/QelTyreXmlParser.h"
#include "libs/db/tests/DbTestSupport.h"

namespace {

using ZUN::CObjectId;

// The stream is a temporary that closes at the end of its statement, so the text is fully written
// before the path is returned and a reader opens the file.
std::string WriteDescription(const std::string& name, const std::string& text)
{
    const std::string path = QelTest::TempFolder() + name;
    std::ofstream(path) << text;
    return path;
}

// One file with both kinds, a default-asset node neither reader knows, and a driver.
const char* const kMixed = "<D><DefaultAssets><A category=\"DEFAULT\" id=\"Nobody\"/></DefaultAssets><Entities>"
                           "<Team key=\"TEAM_RED\" id=\"RedTeam\"><Colour>red</Colour></Team>"
                           "<Tyre key=\"T_B\" id=\"BrandB\"><Brand>B</Brand></Tyre>"
                           "<Tyre key=\"T_C\" id=\"BrandC\"/>"
                           "<Pilot key=\"DRV\" id=\"Crew\"/></Entities></D>";

} // namespace

TEST(TeamTyreDescriptions, EachReaderTakesTheEntitiesOfItsOwnKind)
{
    dbtest::ParseXmlText parse;
    const std::string path = WriteDescription("TeamsAndTyres.xml", kMixed);
    // Both readers load the same file, each into its own list. One load must neither fail nor
    // count entities because of the other kind.
    QelTeamXmlParser teams;
    QelTyreXmlParser tyres;
    std::string why;
    ASSERT_TRUE(teams.Load(path.c_str(), &why)) << why;
    ASSERT_TRUE(tyres.Load(path.c_str(), &why)) << why;
    // Of the four entities one is a team and two are tyres; the driver lands in neither list. T_C
    // has no children and is counted all the same.
    EXPECT_EQ(teams.GetCount(), 1u);
    EXPECT_EQ(tyres.GetCount(), 2u);
    const GfxEntityList::Entity* red = teams.Find(CObjectId("TEAM_RED"));
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->name, "RedTeam");
    // A child element becomes a property: its element name is the id to look it up by, and its
    // text is the value. A name that was not given yields null, hence the check before the
    // dereference.
    ASSERT_NE(red->FindProperty(CObjectId("Colour")), nullptr);
    EXPECT_EQ(*red->FindProperty(CObjectId("Colour")), "red");
    const GfxEntityList::Entity* brand = tyres.Find(CObjectId("T_B"));
    ASSERT_NE(brand, nullptr);
    EXPECT_EQ(brand->name, "BrandB");
    EXPECT_EQ(*brand->FindProperty(CObjectId("Brand")), "B");
    EXPECT_EQ(tyres.Find(CObjectId("TEAM_RED")), nullptr);
    EXPECT_EQ(teams.Find(CObjectId("DRV")), nullptr) << "a driver is no team";
    // A category without a known default answers with an empty name.
    EXPECT_EQ(teams.GetDefaultName(CObjectId("DEFAULT")), "") << "the default-asset node is the drivers' and cars'";
}

TEST(TeamTyreDescriptions, AFileThatCannotBeReadChangesNothing)
{
    dbtest::ParseXmlText parse;
    QelTyreXmlParser tyres;
    std::string why;
    // The good load sets the state to be kept: two tyres, T_B and T_C.
    ASSERT_TRUE(tyres.Load(WriteDescription("Tyres-good.xml", kMixed).c_str(), &why)) << why;
    // The three ways to fail are a file that does not exist, XML cut off inside a tag, and
    // well-formed XML with two entity lists. The last one names a complete tyre in its second
    // list, which must not slip in before the file is refused.
    const std::string cases[] = {QelTest::TempFolder() + "NoSuchTyres.xml",
                                 WriteDescription("Tyres-broken.xml", "<D><Entities><Tyre key=\"T_X\""),
                                 WriteDescription("Tyres-twice.xml",
                                                  "<D><Entities/><Entities><Tyre key=\"T_X\"/></Entities></D>")};
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        // Cleared in each round, so that a message left by the case before cannot pass for this
        // one.
        why.clear();
        EXPECT_FALSE(tyres.Load(path.c_str(), &why));
        EXPECT_FALSE(why.empty());
        // The count shows that neither good tyre was lost, and the search for T_X that nothing was
        // taken from a refused file.
        EXPECT_EQ(tyres.GetCount(), 2u);
        EXPECT_EQ(tyres.Find(CObjectId("T_X")), nullptr);
    }
}
