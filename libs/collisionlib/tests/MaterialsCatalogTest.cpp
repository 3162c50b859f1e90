// The collision materials catalogue: masks, the 64-entry limits, and the materials and
// groups documents.
#include <gtest/gtest.h>

#include <string>

#include "libs/collisionlib/MaterialsCatalog.h"

using CollisionLib::MaterialsCatalog;
using CollisionLib::MaterialsXmlElement;

namespace {

// A null id leaves the attribute out altogether, which the missing-id case needs; an empty id
// still adds the attribute.
MaterialsXmlElement Element(const char* name, const char* id = nullptr, std::vector<MaterialsXmlElement> children = {})
{
    MaterialsXmlElement e;
    e.name = name;
    if (id) e.attributes.push_back({"id", id});
    e.children = std::move(children);
    return e;
}

// The ids run from M0 to M(count - 1), all different, so a long list can fail only by its length
// and not by a repeat.
MaterialsXmlElement MaterialsList(int count)
{
    MaterialsXmlElement root = Element("MaterialsList");
    for (int i = 0; i < count; ++i) root.children.push_back(Element("Material", ("M" + std::to_string(i)).c_str()));
    return root;
}

} // namespace

TEST(MaterialsCatalog, MaterialsTakeConsecutiveIndexesAndBits)
{
    MaterialsCatalog c;
    const auto* tarmac = c.AddMaterial(ZUN::CObjectId("TARMAC"));
    const auto* grass = c.AddMaterial(ZUN::CObjectId("GRASS"));
    ASSERT_TRUE(tarmac && grass);
    // The index is the place in the order of adding, and the bit is 1 shifted left by it: index 1
    // gives 2.
    EXPECT_EQ(grass->index, 1);
    EXPECT_EQ(grass->bit, 2u);
    EXPECT_EQ(c.AddMaterial(ZUN::CObjectId("TARMAC")), nullptr);
    // The look-up returns the address of the entry in the catalogue's own list.
    EXPECT_EQ(c.FindMaterial(ZUN::CObjectId("GRASS")), &c.GetMaterials()[1]);
    EXPECT_EQ(c.FindMaterial(ZUN::CObjectId("SNOW")), nullptr);
    CollisionLib::MaterialGroup g;
    EXPECT_TRUE(g.id.IsEmpty());
    // Valid indexes are 0 to 63, so 64 marks a group that has no place in a catalogue yet.
    EXPECT_EQ(g.index, 64);
}

TEST(MaterialsCatalog, SixtyFifthMaterialFailsTheFileAndTheFirst64Stay)
{
    MaterialsCatalog c;
    // ParseMaterials returns true on failure, the opposite of the terrain loaders. The 65th entry
    // makes the call fail, but the 64 read before it are not taken back.
    EXPECT_TRUE(c.ParseMaterials(MaterialsList(65)));
    EXPECT_EQ(c.GetMaterials().Count(), 64u);
    // Index 63 uses the top bit of the 64-bit mask. The 1 must be widened before the shift, since
    // shifting a plain int that far is undefined.
    EXPECT_EQ(c.GetMaterials()[63].bit, uint64_t(1) << 63);
    EXPECT_FALSE(c.GetLastError().empty());
    // Materials are held now: a second file is not read.
    EXPECT_FALSE(c.ParseMaterials(MaterialsList(1)));
    EXPECT_EQ(c.GetMaterials().Count(), 64u);
}

TEST(MaterialsCatalog, MaterialsDocumentRules)
{
    struct Case {
        const char* what;
        MaterialsXmlElement root;
        bool fails;
        // How many materials remain after the call. Reading stops at the first fault and keeps
        // what came before, so a bad second child leaves 1 and a wrong root leaves 0.
        size_t kept;
    };
    const Case cases[] = {
        {"wrong root", Element("Materials", nullptr, {Element("Material", "A")}), true, 0},
        {"wrong child", Element("MaterialsList", nullptr, {Element("Material", "A"), Element("Mat", "B")}), true, 1},
        {"missing id", Element("MaterialsList", nullptr, {Element("Material", "A"), Element("Material")}), true, 1},
        {"repeated id", Element("MaterialsList", nullptr, {Element("Material", "A"), Element("Material", "A")}), true, 1},
        {"two empty ids", Element("MaterialsList", nullptr, {Element("Material", ""), Element("Material", "")}), true, 1},
        {"good", Element("MaterialsList", nullptr, {Element("Material", "A"), Element("Material", "")}), false, 2},
    };
    for (const Case& c : cases) {
        // Needs a new catalogue for each case, because one that already holds materials does not
        // read another document.
        MaterialsCatalog catalog;
        EXPECT_EQ(catalog.ParseMaterials(c.root), c.fails) << c.what;
        EXPECT_EQ(catalog.GetMaterials().Count(), c.kept) << c.what;
    }
    MaterialsCatalog catalog;
    catalog.ParseMaterials(Element("MaterialsList", nullptr, {Element("Material", "")}));
    EXPECT_TRUE(catalog.GetMaterials()[0].id.IsEmpty());
}

TEST(MaterialsCatalog, GroupsCollectMemberBitsAcrossFilesWithoutRepeats)
{
    MaterialsCatalog c;
    // The order fixes the bits used below: TARMAC 1, GRASS 2, GRAVEL 4.
    ASSERT_FALSE(c.ParseMaterials(Element("MaterialsList", nullptr,
                                          {Element("Material", "TARMAC"), Element("Material", "GRASS"),
                                           Element("Material", "GRAVEL")})));
    // TARMAC is named twice in one group on purpose: a repeated member is accepted, and its bit is
    // combined, not added, so the mask stays 1 and does not become 2.
    const MaterialsXmlElement first = Element(
        "MaterialsGroups", nullptr,
        {Element("Group", "HardTerrains", {Element("Material", "TARMAC"), Element("Material", "TARMAC")}),
         Element("Group", "Loose", {Element("Material", "GRASS"), Element("Material", "GRAVEL")})});
    ASSERT_FALSE(c.ParseGroups(first)) << c.GetLastError();
    const auto* hard = c.FindGroup(ZUN::CObjectId("HardTerrains"));
    ASSERT_TRUE(hard);
    EXPECT_EQ(hard->members, 1u); // TARMAC's bit once
    // Groups are numbered apart from materials: this is the first group, so its own bit is also 1,
    // the same value as TARMAC's bit but with another meaning.
    EXPECT_EQ(hard->ownBit, 1u);
    // GRASS 2 and GRAVEL 4 together make 6.
    EXPECT_EQ(c.FindGroup(ZUN::CObjectId("Loose"))->members, 6u);
    EXPECT_TRUE(c.FindGroup(ZUN::CObjectId("Loose"))->Contains(*c.FindMaterial(ZUN::CObjectId("GRAVEL"))));

    // A second file naming a group again fails there; groups before it stay.
    const MaterialsXmlElement second =
        Element("MaterialsGroups", nullptr,
                {Element("Group", "Wheels", {Element("Material", "GRASS")}), Element("Group", "HardTerrains"),
                 Element("Group", "Late")});
    // Unlike materials, groups can be read from several documents into one catalogue, and true
    // again means failure. Wheels is added before the repeated name, while Late comes after it and
    // is never reached.
    EXPECT_TRUE(c.ParseGroups(second));
    EXPECT_EQ(c.GetLastError(), "Group \"HardTerrains\" specified multiple times");
    EXPECT_NE(c.FindGroup(ZUN::CObjectId("Wheels")), nullptr);
    EXPECT_EQ(c.FindGroup(ZUN::CObjectId("Late")), nullptr);

    // A group can only name materials already in the catalogue, so the materials document has to
    // be parsed first.
    EXPECT_TRUE(c.ParseGroups(Element("MaterialsGroups", nullptr,
                                      {Element("Group", "Odd", {Element("Material", "LAVA")})})));
    EXPECT_EQ(c.GetLastError(), "Couldn't find material \"LAVA\"");
    EXPECT_TRUE(c.ParseGroups(Element("Groups")));
}

TEST(MaterialsCatalog, SixtyFifthGroupFails)
{
    MaterialsCatalog c;
    MaterialsXmlElement root = Element("MaterialsGroups");
    // The groups have no members, which is allowed, so only the number of groups can make this
    // fail: G0 to G63 fill the 64 places and G64 is the one named in the error.
    for (int i = 0; i < 65; ++i) root.children.push_back(Element("Group", ("G" + std::to_string(i)).c_str()));
    EXPECT_TRUE(c.ParseGroups(root));
    EXPECT_EQ(c.GetGroups().Count(), 64u);
    EXPECT_EQ(c.GetLastError(), "Couldn't add group \"G64\". Were more than 64 groups specified?");
}

TEST(MaterialsCatalog, GroupLookUpComparesBothHashWordsAndAnEmptyListFindsNothing)
{
    MaterialsCatalog c;
    const ZUN::CObjectId wanted("TerrainMaterials");
    EXPECT_EQ(c.FindGroup(wanted), nullptr);
    // Same low word, another high word: not the group.
    ASSERT_NE(c.AddGroup(ZUN::CObjectId::FromHash(wanted.Get64() ^ (uint64_t(1) << 40))), nullptr);
    EXPECT_EQ(c.FindGroup(wanted), nullptr);
    // The add must succeed as well: the group already held shares only the low word, so it does
    // not count as a repeat. It took index 0, which leaves index 1 for the wanted one.
    ASSERT_NE(c.AddGroup(wanted), nullptr);
    EXPECT_EQ(c.FindGroup(wanted)->index, 1);
}
