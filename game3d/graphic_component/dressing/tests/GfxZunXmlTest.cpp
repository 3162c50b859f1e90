// The dressing file reader: node and entity kinds by element name, the first entity of a
// key kept, "[id]" in entity texts, values and groups of the generic entity, the value
// readers, and files refused as a whole.
#include "game3d/graphic_component/dressing/GenericGfxZun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DressingTestFiles.h"
#include "libs/xmllib/XmlMng.h"

namespace {

using DressingTest::XmlFiles;
using Entity = GenericGfxZun::GenericEntity;

// A top-level node that reads each kind of value once.
class AssetsNode : public GfxZunXml::Node {
public:
    // The readers are tried in turn and the chain stops at the first that takes the child. A false
    // result means that none did, which for an entity leads to its being dropped.
    bool ParseChild(CXR_XmlElement* c) override
    {
        return ReadText(m_texture, c, "Texture") || ReadFloat(m_scale, c, "Scale") || ReadUInt(m_count, c, "Count") ||
               ReadBool(m_visible, c, "Visible") || ReadVector2(m_uv, c, "Uv") || ReadVector3(m_offset, c, "Offset");
    }

    ZUN::TString m_texture;
    float m_scale = 1.0f;
    // The starting values here and below are ones the test texts do not contain, so an untouched
    // member can be recognised. The 9 of m_visible is neither of the 0 and 1 that reading a flag
    // stores.
    uint32_t m_count = 7;
    uint8_t m_visible = 9;
    float m_uv[2] = {-1.0f, -1.0f};
    float m_offset[3] = {-1.0f, -1.0f, -1.0f};
};

// An entity that reads its "Suit" through ReadText, so that "[id]" is replaced.
class SuitEntity : public GfxZunXml::EntityNode {
public:
    // Any child other than Suit gives false, which the test of dropped entities relies on.
    bool ParseChild(CXR_XmlElement* c) override { return ReadText(m_suit, c, "Suit"); }
    ZUN::TString m_suit;
};

// The kinds are registered on construction, so they are known before the first Load; an element
// whose name has no kind produces no object.
class TestReader : public GenericGfxZun {
public:
    TestReader()
    {
        // The cast makes the base pointer the lambda's return type; without it the lambda would
        // return an AssetsNode pointer.
        RegisterNodeKind(ZUN::CObjectId("DefaultAssets"), [] { return static_cast<Node*>(new AssetsNode); });
        // Pilot takes whatever children it is given, as values or groups, while Crew below accepts
        // a Suit only.
        RegisterEntityKind(ZUN::CObjectId("Pilot"), [] { return static_cast<EntityNode*>(new Entity); });
        RegisterEntityKind(ZUN::CObjectId("Crew"), [] { return static_cast<EntityNode*>(new SuitEntity); });
    }
};

// The guard and its file-system setup end on return, so the tests look only at what the reader
// itself keeps. Error checks rely on the file name used here.
bool LoadText(GfxZunXml& reader, const std::string& text, ZUN::TString* error = nullptr)
{
    XmlFiles disk;
    const std::string path = XmlFiles::Write("Dressing.xml", text);
    return reader.Load(path.c_str(), error);
}

const Entity* FindPilot(const GfxZunXml& reader, const char* key)
{
    // The cast is unchecked, so the key must belong to a Pilot element; a Crew entity is of
    // another type. A null result stays null.
    return static_cast<const Entity*>(reader.FindEntity(ZUN::CObjectId(key)));
}

} // namespace

TEST(GfxZunXml, RegistrationRefusesEntitiesAndNamesTakenAlready)
{
    TestReader reader;
    auto make = [] { return static_cast<GfxZunXml::Node*>(new AssetsNode); };
    // The name is refused although no kind was registered under it: the reader keeps it for the
    // list of entities.
    EXPECT_FALSE(reader.RegisterNodeKind(ZUN::CObjectId("Entities"), make));
    // Taken by the constructor of TestReader. The refusal means that a later registration cannot
    // replace an earlier one.
    EXPECT_FALSE(reader.RegisterNodeKind(ZUN::CObjectId("DefaultAssets"), make));
    EXPECT_TRUE(reader.RegisterNodeKind(ZUN::CObjectId("Decals"), make));
    EXPECT_FALSE(reader.RegisterEntityKind(ZUN::CObjectId("Pilot"), [] {
        return static_cast<GfxZunXml::EntityNode*>(new Entity);
    }));
}

TEST(GfxZunXml, EntitiesAreFoundByKeyAndTheFirstOfAKeyStays)
{
    TestReader reader;
    ASSERT_TRUE(LoadText(reader, "<Dressing><Entities>"
                                 "<Pilot key='Driver1' id='D1'><Helmet>Red</Helmet></Pilot>"
                                 "<Pilot key='Driver1'><Helmet>Blue</Helmet></Pilot>"
                                 "<Pilot id='NoKey'><Helmet>Green</Helmet></Pilot>"
                                 "<Unknown key='Driver2'/><Pilot key=''/>"
                                 "</Entities></Dressing>"));
    EXPECT_TRUE(reader.IsLoaded());
    // Five elements leave two entities: the first Driver1 and the one under the empty id. The
    // second Driver1 repeats a key, and Unknown has no registered kind.
    EXPECT_EQ(reader.GetEntityCount(), 2u);
    const Entity* pilot = FindPilot(reader, "Driver1");
    ASSERT_NE(pilot, nullptr);
    EXPECT_EQ(pilot->GetIdText(), "D1");
    ZUN::TString helmet;
    pilot->GetValue(helmet, ZUN::CObjectId("Helmet"));
    EXPECT_EQ(helmet, "Red");
    // The string still holds "Red" from the look-up before, so this shows that an absent value
    // clears the output instead of leaving it alone.
    pilot->GetValue(helmet, ZUN::CObjectId("Gloves"));
    EXPECT_EQ(helmet, "") << "an absent value reads empty";
    EXPECT_EQ(reader.FindEntity(ZUN::CObjectId("Driver2")), nullptr) << "no kind for its element";
    ASSERT_NE(reader.FindEntity(ZUN::CObjectId()), nullptr) << "an empty key is the empty id";
}

// Replacement covers each occurrence in a text, not just the first: with the id ABC, both tags of
// the Crew's Suit are filled in.
TEST(GfxZunXml, EntityTextsTakeTheIdTextForEveryIdTag)
{
    TestReader reader;
    ASSERT_TRUE(LoadText(reader, "<D><Entities><Crew key='C' id='ABC'><Suit>[id]\\suit_[id].dds</Suit></Crew>"
                                 "<Crew key='N'><Suit>x[id]y</Suit></Crew></Entities></D>"));
    const auto* crew = static_cast<const SuitEntity*>(reader.FindEntity(ZUN::CObjectId("C")));
    ASSERT_NE(crew, nullptr);
    EXPECT_EQ(crew->m_suit, "ABC\\suit_ABC.dds");
    const auto* noId = static_cast<const SuitEntity*>(reader.FindEntity(ZUN::CObjectId("N")));
    ASSERT_NE(noId, nullptr);
    EXPECT_EQ(noId->m_suit, "xy") << "without an id attribute the id text is empty";
}

// The Suit is read before the unknown Boots, yet the whole entity goes and not just the child. The
// load itself still succeeds.
TEST(GfxZunXml, AnEntityWhoseChildIsNotReadIsDropped)
{
    TestReader reader;
    ASSERT_TRUE(LoadText(reader, "<D><Entities><Crew key='C'><Suit>a</Suit><Boots>b</Boots></Crew></Entities></D>"));
    EXPECT_EQ(reader.FindEntity(ZUN::CObjectId("C")), nullptr);
}

// A child holding a single text becomes a value, one holding elements becomes a group, and groups
// nest. Values of one name follow the opposite rule to entity keys: the last wins.
TEST(GfxZunXml, GenericEntityChildrenBecomeValuesOrGroups)
{
    TestReader reader;
    ASSERT_TRUE(LoadText(reader, "<D><Entities><Pilot key='P'>"
                                 "<Name>First</Name><Name>Second</Name>"
                                 "<Helmet><Texture>h.dds</Texture><Visor><Tint>dark</Tint></Visor><Empty/></Helmet>"
                                 "<Badge><Line>a<!--note-->b</Line></Badge>"
                                 "</Pilot></Entities></D>"));
    const Entity* pilot = FindPilot(reader, "P");
    ASSERT_NE(pilot, nullptr);
    ZUN::TString name;
    pilot->GetValue(name, ZUN::CObjectId("Name"));
    EXPECT_EQ(name, "Second") << "a later value of a name replaces the earlier one";

    // Helmet and Badge, in the order of the file; the two Name children are values and take no
    // place here.
    ASSERT_EQ(pilot->GetGroups().size(), 2u);
    const GenericGfxZun::PropertyGroup& helmet = pilot->GetGroups()[0];
    EXPECT_EQ(helmet.m_id, ZUN::CObjectId("Helmet"));
    EXPECT_EQ(helmet.m_values.at(ZUN::CObjectId("Texture")), "h.dds");
    ASSERT_EQ(helmet.m_groups.size(), 1u) << "the childless <Empty/> is ignored";
    EXPECT_EQ(helmet.m_groups[0].m_id, ZUN::CObjectId("Visor"));
    EXPECT_EQ(helmet.m_groups[0].m_values.at(ZUN::CObjectId("Tint")), "dark");

    const GenericGfxZun::PropertyGroup& badge = pilot->GetGroups()[1];
    EXPECT_TRUE(badge.m_values.empty()) << "two texts and a comment make a group, not a value";
    ASSERT_EQ(badge.m_groups.size(), 1u);
    // Line holds three child nodes, the text a, the comment and the text b, so it is listed under
    // Badge as a group of its own.
    EXPECT_EQ(badge.m_groups[0].m_id, ZUN::CObjectId("Line"));
}

TEST(GfxZunXml, NodeReadersMatchNamesIgnoringCaseAndKeepWhatDoesNotRead)
{
    TestReader reader;
    ASSERT_TRUE(LoadText(reader, "<D><DefaultAssets><TEXTURE>t.dds</TEXTURE><Scale>2.5</Scale><Count>12</Count>"
                                 "<Visible>True</Visible><Uv>0.5,0.25</Uv><Offset>1,2</Offset></DefaultAssets>"
                                 "<DefaultAssets><Scale>big</Scale><Count>-3</Count><Visible>yes</Visible>"
                                 "<Uv>nan,4</Uv></DefaultAssets></D>"));
    std::vector<GfxZunXml::Node*> nodes;
    reader.CollectNodes(ZUN::CObjectId("DefaultAssets"), nodes);
    // Elements of the same name are not merged. Each gets its own node, so the second starts from
    // the member defaults and not from what the first one read.
    ASSERT_EQ(nodes.size(), 2u);
    // The cast holds because the DefaultAssets kind creates AssetsNode objects only.
    const auto& first = *static_cast<AssetsNode*>(nodes[0]);
    EXPECT_EQ(first.m_texture, "t.dds");
    EXPECT_FLOAT_EQ(first.m_scale, 2.5f);
    EXPECT_EQ(first.m_count, 12u);
    EXPECT_EQ(first.m_visible, 1);
    EXPECT_FLOAT_EQ(first.m_uv[1], 0.25f);
    EXPECT_FLOAT_EQ(first.m_offset[0], 1.0f);
    EXPECT_FLOAT_EQ(first.m_offset[1], 2.0f);
    EXPECT_FLOAT_EQ(first.m_offset[2], -1.0f) << "\"1,2\" leaves the third float";

    const auto& second = *static_cast<AssetsNode*>(nodes[1]);
    EXPECT_FLOAT_EQ(second.m_scale, 1.0f);
    EXPECT_EQ(second.m_count, 7u) << "a negative count is not a count";
    // Flags differ from numbers: "yes" is not kept out but stores 0 over the starting 9.
    EXPECT_EQ(second.m_visible, 0);
    // Components are judged one by one, so "nan,4" leaves the first at -1 and still writes the
    // second.
    EXPECT_FLOAT_EQ(second.m_uv[0], -1.0f) << "not finite: kept";
    EXPECT_FLOAT_EQ(second.m_uv[1], 4.0f);
}

// The second element is empty and in lower case, and still counts as a repeat. The entities of the
// first are discarded with it, so Pilot A is gone, while the DefaultAssets node stays to be
// collected.
TEST(GfxZunXml, ASecondEntitiesElementRejectsTheFileButKeepsTheNodesRead)
{
    TestReader reader;
    ZUN::TString error;
    EXPECT_FALSE(LoadText(reader, "<D><DefaultAssets><Scale>3</Scale></DefaultAssets>"
                                  "<Entities><Pilot key='A'/></Entities><entities/></D>", &error));
    EXPECT_NE(error.find("Entities"), std::string::npos) << error;
    EXPECT_FALSE(reader.IsLoaded());
    EXPECT_EQ(reader.GetEntityCount(), 0u);
    std::vector<GfxZunXml::Node*> nodes;
    reader.CollectNodes(ZUN::CObjectId("DefaultAssets"), nodes);
    EXPECT_EQ(nodes.size(), 1u);
}

TEST(GfxZunXml, ALoadReplacesTheLastAndAnUnreadableFileLeavesItUnloaded)
{
    TestReader reader;
    ASSERT_TRUE(LoadText(reader, "<D><Entities><Pilot key='A'/></Entities></D>"));
    ASSERT_TRUE(LoadText(reader, "<D><Entities><Pilot key='B'/></Entities></D>"));
    // Loads do not add up: the second file has no A, so A must be gone and not linger beside B.
    EXPECT_EQ(reader.FindEntity(ZUN::CObjectId("A")), nullptr);
    EXPECT_NE(reader.FindEntity(ZUN::CObjectId("B")), nullptr);

    ZUN::TString error;
    EXPECT_FALSE(LoadText(reader, "<D><Entities><Pilot key='C'>", &error));
    EXPECT_NE(error.find("Dressing.xml"), std::string::npos) << error;
    EXPECT_FALSE(reader.IsLoaded());
    // Clear may also be called on a reader whose last load failed, and leaves it without entities.
    reader.Clear();
    EXPECT_EQ(reader.GetEntityCount(), 0u);
}
