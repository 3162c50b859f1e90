// The flat dressing lists: entries read by key and id with "[id]" filled in, every entry
// sharing the list's first common definition, later files appending, and the track lists
// filling their packages (a track that leads outside the installation left out).
#include <gtest/gtest.h>

#include <string>

#include "game3d/graphic_component/dressing/LiveryDefinitions.h"
#include "game3d/graphic_component/dressing/NationalityFlagDefinitions.h"
#include "game3d/graphic_component/dressing/SponsorDefinitions.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "game3d/graphic_component/dressing/tests/DressingTestFiles.h"

using DressingTest::XmlFiles;

// One table takes two files and then a missing one, so the counts build up: two liveries, then
// three, then still three after the failure.
TEST(DressingLists, LiveriesShareTheFirstCommonDefinitionAndASecondFileAppends)
{
    XmlFiles files;
    // `[id]` stands twice in the texture name to show that every occurrence is filled in. The
    // <Unknown> child and the livery without a key must not make the load fail.
    const std::string first = XmlFiles::Write(
        "Liveries1.xml",
        "<Liveries><CommonDefinitions key=\"c1\"><xml_path>Data\\Liveries\\</xml_path>"
        "<LIVERY_CHASSIS_XML_PREFIX>chassis_</LIVERY_CHASSIS_XML_PREFIX></CommonDefinitions>"
        "<CommonDefinitions key=\"c2\"><xml_path>Other\\</xml_path></CommonDefinitions>"
        "<Livery key=\"Red\" id=\"red01\"><QELTextureFileName>[id]_body_[id].dds</QELTextureFileName>"
        "<Unknown>x</Unknown></Livery><Livery id=\"nokey\"/></Liveries>");
    // The element is written "livery" here, so its name has to match without regard to letter
    // case. The file brings no common definition, which leaves the first file's in force.
    const std::string second = XmlFiles::Write(
        "Liveries2.xml", "<Liveries><livery key=\"Blue\" id=\"blue\"><QELTextureFileName>b.dds</QELTextureFileName>"
                         "</livery></Liveries>");
    LiveryDefinitions liveries;
    ASSERT_TRUE(liveries.Load(first.c_str()));
    ASSERT_EQ(liveries.GetCount(), 2u);
    ASSERT_EQ(liveries.GetCommonCount(), 2u);
    ASSERT_NE(liveries.GetCommonDefinition(), nullptr);
    EXPECT_EQ(liveries.GetCommonDefinition()->m_szXmlPath, "Data\\Liveries\\") << "the first of two";
    EXPECT_EQ(liveries.GetCommonDefinition()->m_szChassisXmlPrefix, "chassis_") << "names ignore letter case";
    const CLiveryGfxZun* red = liveries.FindById(ZUN::CObjectId("Red").Get64());
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->m_szId, "red01");
    EXPECT_EQ(red->m_szTextureFileName, "red01_body_red01.dds");
    EXPECT_NE(liveries.FindById(ZUN::CObjectId().Get64()), nullptr) << "no key: the null id";

    ASSERT_TRUE(liveries.Load(second.c_str()));
    ASSERT_EQ(liveries.GetCount(), 3u);
    const CLiveryGfxZun* blue = liveries.FindById(ZUN::CObjectId("Blue").Get64());
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->m_szTextureFileName, "b.dds");
    EXPECT_EQ(liveries.GetCommonDefinition()->m_szXmlPath, "Data\\Liveries\\");

    std::string error;
    // The first read already fails, so Load returns before it reaches the table, and the three
    // liveries stay.
    EXPECT_FALSE(liveries.Load((QelTest::TempFolder() + "Missing.xml").c_str(), &error));
    EXPECT_NE(error.find("Missing.xml"), std::string::npos);
    EXPECT_EQ(liveries.GetCount(), 3u);
}

TEST(DressingLists, FlagsAndSponsorsReadTheirChildren)
{
    XmlFiles files;
    // The three flags cover a number that reads, a negative one and none at all.
    const std::string flagsFile = XmlFiles::Write(
        "Flags.xml", "<Flags><CommonDefinitions><Texture_path>Data\\Flags\\</Texture_path></CommonDefinitions>"
                     "<NationalityFlag key=\"FR\" id=\"fr\"><NationalityFlagId>33</NationalityFlagId>"
                     "<TextureName>flag_[id]</TextureName></NationalityFlag>"
                     "<NationalityFlag key=\"XX\"><NationalityFlagId>-4</NationalityFlagId></NationalityFlag>"
                     "<NationalityFlag key=\"YY\"/></Flags>");
    NationalityFlagDefinitions flags;
    ASSERT_TRUE(flags.Load(flagsFile.c_str()));
    ASSERT_EQ(flags.GetCount(), 3u);
    const CNationalityFlagGfxZun* fr = flags.FindById(ZUN::CObjectId("FR").Get64());
    ASSERT_NE(fr, nullptr);
    EXPECT_EQ(fr->m_uiFlagId, 33u);
    EXPECT_EQ(fr->m_szTextureName, "flag_fr");
    // The text "-4" must leave the member's default alone; wrapping it to 32 bits would give
    // 4294967292 instead.
    EXPECT_EQ(flags.FindById(ZUN::CObjectId("XX").Get64())->m_uiFlagId, 0xFFFFFFFFu) << "not an unsigned number";
    EXPECT_EQ(flags.FindById(ZUN::CObjectId("YY").Get64())->m_uiFlagId, 0xFFFFFFFFu);
    EXPECT_EQ(flags.GetCommonDefinition()->m_szTexturePath, "Data\\Flags\\");

    // A sponsor has no fields beyond the basic ones, so the <Anything> child must be passed over
    // without costing the entry.
    const std::string sponsorsFile = XmlFiles::Write(
        "Sponsors.xml", "<Sponsors><CommonDefinitions><sponsor_path>Data\\Sponsors\\</sponsor_path>"
                        "<sponsor_prefix>sp_</sponsor_prefix></CommonDefinitions>"
                        "<Sponsor key=\"Oil\" id=\"oil\"><Anything>1</Anything></Sponsor></Sponsors>");
    SponsorDefinitions sponsors;
    ASSERT_TRUE(sponsors.Load(sponsorsFile.c_str()));
    ASSERT_NE(sponsors.FindById(ZUN::CObjectId("Oil").Get64()), nullptr);
    EXPECT_EQ(sponsors.GetCommonDefinition()->m_szPrefix, "sp_");
}

TEST(DressingLists, TrackPackagesReadTheirTracks)
{
    XmlFiles files;
    // Forest fills every field and Flat gives no path at all. Escape climbs out through its scene
    // file and Rooted starts its base path at the root, so each of the two checked paths is
    // refused once.
    const std::string file = XmlFiles::Write(
        "Tracks.xml",
        "<Tracks><CommonDefinitions/><Track key=\"Forest\" id=\"forest\">"
        "<SceneFile>Data\\Tracks\\[id]\\[id].scn</SceneFile><BasePath>Data\\Tracks\\[id]\\</BasePath>"
        "<TerrainType>GRAV</TerrainType><Reflection>true</Reflection><DirtSet>mud</DirtSet>"
        "<ParticlesDirectory>p</ParticlesDirectory></Track>"
        "<Track key=\"Flat\" id=\"flat\"><TerrainType></TerrainType></Track>"
        "<Track key=\"Escape\" id=\"esc\"><SceneFile>..\\..\\etc\\passwd</SceneFile></Track>"
        "<Track key=\"Rooted\" id=\"rooted\"><BasePath>/etc/</BasePath></Track></Tracks>");
    CTrackGfxZunMng tracks;
    std::string error;
    // The load answers true although two tracks are refused: only a file that does not load gives
    // false.
    ASSERT_TRUE(tracks.LoadPackage(file.c_str(), ZUN::CObjectId("DEFAULT_CONTENT"), &error));
    ASSERT_EQ(tracks.GetTrackCount(), 2u) << "the tracks that lead outside are left out";
    // Escape is refused first, but its message is replaced by the one for Rooted.
    EXPECT_NE(error.find("rooted"), std::string::npos) << error;
    // An index equal to the count is the first one past the end.
    EXPECT_EQ(tracks.GetTrackAt(tracks.GetTrackCount()), nullptr);
    EXPECT_EQ(tracks.FindTrackGfx(ZUN::CObjectId("Escape")), nullptr);
    EXPECT_NE(tracks.GetCommonDefinition(), nullptr);

    const CTrackGfxZun* forest = tracks.FindTrackGfx(ZUN::CObjectId("Forest"));
    ASSERT_NE(forest, nullptr);
    // The key is "Forest" and the id "forest": the lower-case folder shows that the id text is
    // filled in, not the key.
    EXPECT_EQ(forest->m_szSceneFile, "Data\\Tracks\\forest\\forest.scn");
    EXPECT_EQ(forest->m_szBasePath, "Data\\Tracks\\forest\\");
    EXPECT_EQ(forest->m_terrainTypeId, ZUN::CObjectId("GRAV"));
    EXPECT_TRUE(forest->m_bReflection);
    EXPECT_EQ(forest->m_szDirtSet, "mud");
    // Flat is kept although it names neither a scene file nor a base path, so empty paths pass the
    // installation check.
    const CTrackGfxZun* flat = tracks.FindTrackGfx(ZUN::CObjectId("Flat"));
    ASSERT_NE(flat, nullptr);
    EXPECT_TRUE(flat->m_terrainTypeId.IsEmpty()) << "an empty terrain type gives the null id";
    EXPECT_FALSE(flat->m_bReflection);

    // Deletes the tracks that `forest` and `flat` point to; neither may be used after this line.
    tracks.UnloadPackage(ZUN::CObjectId("DEFAULT_CONTENT"));
    EXPECT_EQ(tracks.GetTrackCount(), 0u);
}

namespace {

// One table of each kind goes through the same look-ups and the same limit; `element`
// is the name its files give a definition.
template <typename Table, typename Entry>
void CheckLookUpsAndLimit(const char* element)
{
    // The same lines run for three tables, so a failure message has to carry the element name to
    // tell which one broke.
    SCOPED_TRACE(element);
    // A local table instead of GetInstance(), so that filling it to the limit does not spill into
    // other tests of the process.
    Table table;
    EXPECT_EQ(table.FindById(ZUN::CObjectId("Any").Get64()), nullptr) << "an empty table gives null";
    Entry first;
    first.m_id = ZUN::CObjectId("Twice");
    first.m_szId = "first";
    // The copy keeps the id and only the id text changes, which is what tells the two apart in the
    // look-up below.
    Entry second = first;
    second.m_szId = "second";
    Entry other;
    other.m_id = ZUN::CObjectId("Other");
    // Goes in ahead of the pair, so the definitions of "Twice" lie at places 1 and 2 and the
    // look-up cannot pass by just giving the table's first entry.
    ASSERT_TRUE(table.Add(other));
    ASSERT_TRUE(table.Add(first));
    ASSERT_TRUE(table.Add(second));
    const Entry* found = table.FindById(ZUN::CObjectId("Twice").Get64());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->m_szId, "first") << "two definitions of one id: the first in table order";
    EXPECT_EQ(table.FindById(ZUN::CObjectId("Missing").Get64()), nullptr);

    // Filled up to the last place the 16-bit index reaches.
    while (table.GetCount() < Table::kMaxCount) ASSERT_TRUE(table.Add(other));
    // The loop stops at whatever kMaxCount says, so the number itself is checked here too.
    ASSERT_EQ(table.GetCount(), 65535u);
    // Repeated ids were accepted all through the filling, so this refusal can only come from the
    // full table.
    EXPECT_FALSE(table.Add(second)) << "a 65,536th definition is refused";
    EXPECT_EQ(table.GetCount(), 65535u);

    // A file whose definitions do not fit adds nothing, and says why.
    const std::string name = std::string("Full") + element + ".xml";
    // A single definition is enough, as no place is left. The common definition beside it shows
    // whether a refused file leaves anything behind.
    const std::string path = DressingTest::XmlFiles::Write(
        name, std::string("<List><CommonDefinitions key=\"c\"/><") + element + " key=\"Late\"/></List>");
    // Taken before the load, because common definitions are counted apart from the entries and
    // have to stay unchanged as well.
    const size_t commons = table.GetCommonCount();
    std::string error;
    EXPECT_FALSE(table.Load(path.c_str(), &error));
    // The reason must name both the file and the limit.
    EXPECT_NE(error.find(name), std::string::npos) << error;
    EXPECT_NE(error.find("65535"), std::string::npos) << error;
    EXPECT_EQ(table.GetCount(), 65535u);
    EXPECT_EQ(table.GetCommonCount(), commons);
    EXPECT_EQ(table.FindById(ZUN::CObjectId("Late").Get64()), nullptr);
}

} // namespace

// Each table has a Load of its own with its own element name, so the check runs for all three and
// not just for the code they share.
TEST(DressingLists, LookUpsGiveTheFirstOfAnIdAndATableRefusesA65536thDefinition)
{
    DressingTest::XmlFiles files;
    CheckLookUpsAndLimit<LiveryDefinitions, CLiveryGfxZun>("Livery");
    CheckLookUpsAndLimit<SponsorDefinitions, CSponsorGfxZun>("Sponsor");
    CheckLookUpsAndLimit<NationalityFlagDefinitions, CNationalityFlagGfxZun>("NationalityFlag");
}
