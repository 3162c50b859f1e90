// The race's dirt rules as "Data/DirtProperties.xml" gives them: dirt types in m/s, the ford,
// the influence lists, the fixed wheel slots, the faults that end the reading, and the tie of
// the collision materials to the dirt types.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "cmake/TestTempFolder.h"
#include "game/components/DirtProperties.h"
#include "game/components/DirtPropertiesLoader.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/xmllib/XmlMng.h"

namespace {

// The text as a file the game reads (its binary image); the path to give the loader.
std::string DirtFile(const std::string& name, const std::string& text)
{
    // Three names grow from this base: the "_src.xml" text, the ".bml" image and the ".xml" path
    // handed back. The test's own name in the middle keeps one case from overwriting another's
    // files.
    const std::string base = QelTest::TempFolder() + "dirt_" + name;
    std::ofstream(base + "_src.xml") << text;
    std::string error;
    // The stream above is a temporary, so it is flushed and closed at the end of its statement,
    // before the text is read here.
    EXPECT_TRUE(GetXmlManager()->WriteImage((base + "_src.xml").c_str(), (base + ".bml").c_str(), false, &error))
        << error;
    // Nothing is written under this name: a load that succeeds has found the image that differs
    // from it only in its extension.
    return base + ".xml";
}

std::string Wrap(const std::string& body) { return "<DirtProperties>" + body + "</DirtProperties>"; }

// Written without a root so that a test can put its own around it. The file's speeds are in km/h,
// and the Influences list carries an element that is no Part, which has to be passed over without
// an error.
const char* const kGood = R"(<DirtType id="Fine" minSpeed="36" maxSpeed="72" timeToMaxDirt="30"/>
<DirtType id="Coarse" minSpeed="0" maxSpeed="36" timeToMaxDirt="60"/>
<Ford maxSpeed="36" timeToMaxClean="2" distanceToCleanWheelThread="5"/>
<Influences><Part name="RimFrontLeft" influences="0.5, 2, -1"/><Skipped/><Part name="" influences="1"/></Influences>)";

// Shared by the tests that tie no materials, so it has to stay empty.
CollisionLib::MaterialsCatalog g_noMaterials;

} // namespace

TEST(DirtProperties, SpeedsAreStoredInMetresPerSecondAndInfluencesHeldToOne)
{
    DirtProperties p;
    // Load answers with the error text; an empty one means the whole file was read.
    EXPECT_EQ(p.Load(DirtFile("good", Wrap(kGood)).c_str(), g_noMaterials, nullptr), "");
    ASSERT_EQ(p.GetDirtTypes().Count(), 2u);
    const DirtType* fine = p.FindDirtType(ZUN::CObjectId("Fine"));
    ASSERT_NE(fine, nullptr);
    // 36 km/h / 3.6 = 10 m/s, and 72 gives 20; the times beside them are taken as written.
    EXPECT_FLOAT_EQ(fine->minSpeed, 10.0f);
    EXPECT_FLOAT_EQ(fine->maxSpeed, 20.0f);
    EXPECT_FLOAT_EQ(fine->timeToMaxDirt, 30.0f);
    // Channels count up in file order and the bit is 1 << channel: "Fine" is 0, so "Coarse" is
    // channel 1 with bit 2.
    EXPECT_EQ(fine->channel, 0u);
    EXPECT_EQ(p.FindDirtType(ZUN::CObjectId("Coarse"))->bit, 2u);
    EXPECT_FLOAT_EQ(p.GetFord().maxSpeed, 10.0f);
    EXPECT_FLOAT_EQ(p.GetFord().timeToMaxClean, 2.0f);
    EXPECT_FLOAT_EQ(p.GetFord().distanceToCleanWheelThread, 5.0f);
    // "0.5, 2, -1" becomes 0.5, 1, 0: each weight is clamped to 0..1 while its place in the list
    // is kept.
    const auto& weights = p.FindSectorWeights(ZUN::CObjectId("RimFrontLeft"));
    ASSERT_EQ(weights.Count(), 3u);
    EXPECT_FLOAT_EQ(weights[0], 0.5f);
    EXPECT_FLOAT_EQ(weights[1], 1.0f);
    EXPECT_FLOAT_EQ(weights[2], 0.0f);
    // The empty name is a part id of its own; an unlisted part has no weights.
    EXPECT_EQ(p.FindSectorWeights(ZUN::CObjectId("")).Count(), 1u);
    EXPECT_EQ(p.FindSectorWeights(ZUN::CObjectId("RimRearRight")).Count(), 0u);
}

TEST(DirtProperties, TheEightWheelSlotsHaveFixedIndices)
{
    DirtProperties p;
    // A null path is an error, yet the wheel slots below must exist all the same, since they don't
    // come from the file.
    EXPECT_NE(p.Load(nullptr, g_noMaterials, nullptr), "");
    const char* names[] = {"WheelThreadFrontLeft", "WheelThreadRearLeft", "WheelThreadFrontRight", "WheelThreadRearRight",
                           "RimFrontLeft",         "RimRearLeft",         "RimFrontRight",         "RimRearRight"};
    for (uint32_t i = 0; i < 8; ++i) {
        const DirtyPartSlot* slot = p.FindPart(ZUN::CObjectId(names[i]));
        ASSERT_NE(slot, nullptr) << names[i];
        EXPECT_EQ(slot->index, i);
        // The shift is done in 64 bits because a slot index can reach 63.
        EXPECT_EQ(slot->bit, uint64_t(1) << i);
    }
    // A name already taken gives null and uses up no slot, which the count in the next loop relies
    // on.
    EXPECT_EQ(p.AddPartSlot(ZUN::CObjectId("RimFrontLeft")), nullptr);
    // 8 fixed slots and 56 more make 64, one for each bit of the mask.
    for (int i = 8; i < 64; ++i) ASSERT_NE(p.AddPartSlot(ZUN::CObjectId(("Extra" + std::to_string(i)).c_str())), nullptr);
    EXPECT_EQ(p.AddPartSlot(ZUN::CObjectId("OneTooMany")), nullptr);
}

TEST(DirtProperties, AFaultEndsTheReadingAndKeepsWhatWasRead)
{
    // One type more than the 64 that are accepted.
    std::string sixtyFive;
    for (int i = 0; i < 65; ++i)
        sixtyFive += "<DirtType id=\"T" + std::to_string(i) + R"(" minSpeed="0" maxSpeed="1" timeToMaxDirt="1"/>)";
    struct Case {
        const char* name;
        std::string body;
        size_t types;
        size_t influences;
    };
    // Most bodies go on with sound elements after the bad one, so the counts show that reading
    // stopped there. A type with a missing or unreadable speed is itself still counted:
    // "no_number" holds nothing but "A" and expects 1. A repeated id adds no second entry.
    const Case cases[] = {
        {"second_ford", std::string(kGood) + R"(<Ford maxSpeed="1" timeToMaxClean="1" distanceToCleanWheelThread="1"/>
            <DirtType id="Late" minSpeed="0" maxSpeed="1" timeToMaxDirt="1"/>)", 2, 2},
        {"repeated_id", R"(<DirtType id="A" minSpeed="0" maxSpeed="1" timeToMaxDirt="1"/>
            <DirtType id="A" minSpeed="0" maxSpeed="1" timeToMaxDirt="1"/><Influences><Part name="x" influences="1"/></Influences>)", 1, 0},
        {"sixty_fifth", sixtyFive, 64, 0},
        {"missing_speed", R"(<DirtType id="A" maxSpeed="1" timeToMaxDirt="1"/><DirtType id="B" minSpeed="0" maxSpeed="1" timeToMaxDirt="1"/>)", 1, 0},
        {"speeds_out_of_order", R"(<DirtType id="A" minSpeed="2" maxSpeed="1" timeToMaxDirt="1"/><DirtType id="B" minSpeed="0" maxSpeed="1" timeToMaxDirt="1"/>)", 1, 0},
        {"no_number", R"(<DirtType id="A" minSpeed="fast" maxSpeed="1" timeToMaxDirt="1"/>)", 1, 0},
        {"unknown_element", R"(<DirtType id="A" minSpeed="0" maxSpeed="1" timeToMaxDirt="1"/><Mud/><DirtType id="B" minSpeed="0" maxSpeed="1" timeToMaxDirt="1"/>)", 1, 0},
        {"part_without_name", R"(<Influences><Part name="a" influences="1"/><Part influences="1"/><Part name="c" influences="1"/></Influences>)", 0, 1},
    };
    for (const Case& c : cases) {
        DirtProperties p;
        const std::string error = p.Load(DirtFile(c.name, Wrap(c.body)).c_str(), g_noMaterials, nullptr);
        EXPECT_NE(error, "") << c.name;
        EXPECT_EQ(p.GetDirtTypes().Count(), c.types) << c.name;
        EXPECT_EQ(p.GetPartInfluences().Count(), c.influences) << c.name;
        // The wheel slots are there whatever the file held, even where no dirt type was read.
        EXPECT_EQ(p.GetPartSlots().Count(), 8u) << c.name;
    }
}

TEST(DirtProperties, ARootOtherThanDirtPropertiesReadsNothing)
{
    DirtProperties p;
    // The same sound body as in the first test, so the root's name alone is what gets it refused.
    EXPECT_NE(p.Load(DirtFile("root", std::string("<Dirt>") + kGood + "</Dirt>").c_str(), g_noMaterials, nullptr), "");
    EXPECT_EQ(p.GetDirtTypes().Count(), 0u);
    DirtProperties empty;
    // The right root with nothing in it is an error too, not an empty set of rules.
    EXPECT_NE(empty.Load(DirtFile("empty", "<DirtProperties/>").c_str(), g_noMaterials, nullptr), "");
}

TEST(DirtProperties, InfluenceTextsAreReadWholeHoweverLong)
{
    std::string text;
    // 199 times "0.5" and one "0.25" with their separators make 999 characters. The differing last
    // value shows that the end of the text was reached and not merely that 200 entries came out.
    for (int i = 0; i < 200; ++i) text += (i ? ", " : "") + std::string(i == 199 ? "0.25" : "0.5");
    ASSERT_GT(text.size(), 255u);
    ZUN::CGrowableArray<float> list;
    DirtPropertiesLoader::ReadInfluences(text, &list);
    ASSERT_EQ(list.Count(), 200u);
    EXPECT_FLOAT_EQ(list[199], 0.25f);
    ZUN::CGrowableArray<float> none;
    // Blank text gives no entries, rather than a single weight of 0.
    DirtPropertiesLoader::ReadInfluences("  ", &none);
    EXPECT_EQ(none.Count(), 0u);
}

TEST(DirtProperties, MaterialsJoinTheDirtTypeTheirTerrainNames)
{
    CollisionLib::MaterialsCatalog catalog;
    for (const char* name : {"GRAVEL", "MUD", "TARMAC", "SAND"}) ASSERT_NE(catalog.AddMaterial(ZUN::CObjectId(name)), nullptr);
    // Copies of the entries, kept for their bits, which the masks are compared with after the
    // load.
    const CollisionLib::MaterialEntry gravel = *catalog.FindMaterial(ZUN::CObjectId("GRAVEL"));
    const CollisionLib::MaterialEntry mud = *catalog.FindMaterial(ZUN::CObjectId("MUD"));
    Physics::WorldData world;
    // The terrains must name their dirt types before Load, which builds the masks from them.
    world.TerrainForMaterial(gravel).DirtType.Assign("Coarse");
    world.TerrainForMaterial(mud).DirtType.Assign("Coarse");
    world.TerrainForMaterial(*catalog.FindMaterial(ZUN::CObjectId("SAND"))).DirtType.Assign("Unknown");
    DirtProperties p;
    // SAND names a type the file doesn't list; that is no error, and its bit lands in no mask.
    EXPECT_EQ(p.Load(DirtFile("tie", Wrap(kGood)).c_str(), catalog, &world), "");
    // Two materials naming one type are joined by OR; a type no terrain names keeps a mask of 0.
    EXPECT_EQ(p.FindDirtType(ZUN::CObjectId("Coarse"))->materialGroupMask, gravel.bit | mud.bit);
    EXPECT_EQ(p.FindDirtType(ZUN::CObjectId("Fine"))->materialGroupMask, 0u);
}
