// The two configuration files: decorated names, item descriptions with aliases, group
// descriptions without debugging entries, and refused files that say why.
#include <gtest/gtest.h>

#include "game3d/graphic_component/gclib/BehaviourConfigHandle.h"
#include "game3d/graphic_component/gclib/GraphicConfigHandle.h"
#include "GclibTestSupport.h"

using GCLib::BehaviourConfigHandle;
using GCLib::GraphicConfigHandle;

namespace {

// A null decoration argument leaves the file's own decoration in force, so a decorated name is the
// bare name, "@" and "Car": "CHASSIS" becomes "CHASSIS@Car". The XmlText must live until Load has
// run, because its constructor switches the XML manager to parsing text and its destructor puts
// the old options back.
TEST(GraphicConfiguration, ObjectsAreDecoratedWithTheVehiclesDecoration)
{
    gctest::XmlText text;
    GraphicConfigHandle handle;
    ASSERT_TRUE(handle.Load((gctest::kData + "/Car.xml").c_str(), nullptr)) << handle.GetError();
    EXPECT_EQ(handle.GetClassId(), 0xAEDF2B08u);
    EXPECT_STREQ(handle.GetComponentName(), "TestCar");
    EXPECT_STREQ(handle.GetDecoration(), "Car");
    // Fatal, unlike the checks around it, because the entries at indices 0 and 1 are read below.
    ASSERT_EQ(handle.GetObjectInfoCount(), 3u);
    EXPECT_EQ(handle.GetConfig()->m_uiNumLod, 3);

    GraphicConfigHandle::ResolvedObject chassis;
    ASSERT_TRUE(handle.GetObjectInfo(0, &chassis));
    EXPECT_EQ(chassis.objectName, "CHASSIS@Car");
    // Only the object name takes the decoration. The logical name stays "Body", and it is the name
    // that items and lookups in a component use.
    EXPECT_EQ(chassis.logicalName, "Body");
    ASSERT_EQ(chassis.textureSets.size(), 3u);
    EXPECT_EQ(chassis.textureSets[0].materialName, "Paint@Car");
    EXPECT_EQ(chassis.textureSets[0].textureName, "Livery@Car");
    EXPECT_EQ(chassis.textureSets[0].slotId, 0x264084FEu);
    // This entry is for all the object's materials instead of one named material, so only the flag
    // and the slot are checked.
    EXPECT_TRUE(chassis.textureSets[1].allMaterials);
    EXPECT_EQ(chassis.textureSets[1].slotId, 0x2FF03B2Bu);
    // Its own flags off: bare names although the object is decorated.
    EXPECT_EQ(chassis.textureSets[2].materialName, "Glass");
    EXPECT_EQ(chassis.textureSets[2].textureName, "Tint");

    // The object's flag off keeps its material and texture names bare whatever theirs say.
    GraphicConfigHandle::ResolvedObject wheel;
    ASSERT_TRUE(handle.GetObjectInfo(1, &wheel));
    EXPECT_EQ(wheel.objectName, "WHEEL_FL");
    EXPECT_EQ(wheel.logicalName, "WHEEL_FL");
    EXPECT_EQ(wheel.textureSets[0].materialName, "Rubber");
    EXPECT_EQ(wheel.textureSets[0].textureName, "Tyre");
    EXPECT_EQ(wheel.textureSets[0].slotId, 0x221B895Du);

    GraphicConfigHandle::ResolvedObject found;
    EXPECT_TRUE(handle.FindObjectInfo(ZUN::CObjectId("CHASSIS@Car"), &found));
    EXPECT_EQ(found.logicalName, "Body");
    // The marker shows whether a failed lookup writes to its output: the resolved object must come
    // back as it went in.
    found.logicalName = "untouched";
    // The search goes by the decorated name, so the bare "CHASSIS" finds nothing while the file's
    // decoration is on.
    EXPECT_FALSE(handle.FindObjectInfo(ZUN::CObjectId("CHASSIS"), &found));
    EXPECT_EQ(found.logicalName, "untouched");
}

// Each row gives a decoration argument and the three names that object 0 must then resolve to. An
// argument that isn't null wins over the file's "Car", so "Rally" gives "CHASSIS@Rally", while the
// special text "\NO_DECORATION" removes the "@" as well.
TEST(GraphicConfiguration, DecorationArgumentReplacesTheFilesAndNoDecorationSwitchesItOff)
{
    gctest::XmlText text;
    struct Case {
        const char* decoration;
        const char* object;
        const char* material;
        const char* texture;
    };
    const Case cases[] = {
        {"Rally", "CHASSIS@Rally", "Paint@Rally", "Livery@Rally"},
        {"\\NO_DECORATION", "CHASSIS", "Paint", "Livery"},
        {"", "CHASSIS@", "Paint@", "Livery@"},
    };
    for (const Case& c : cases) {
        // A new handle for each row keeps the result of one Load from reaching the next.
        GraphicConfigHandle handle;
        ASSERT_TRUE(handle.Load((gctest::kData + "/Car.xml").c_str(), c.decoration));
        GraphicConfigHandle::ResolvedObject chassis;
        ASSERT_TRUE(handle.GetObjectInfo(0, &chassis));
        EXPECT_EQ(chassis.objectName, c.object) << c.decoration;
        EXPECT_EQ(chassis.textureSets[0].materialName, c.material) << c.decoration;
        EXPECT_EQ(chassis.textureSets[0].textureName, c.texture) << c.decoration;
    }
}

// The expected name has 8 characters for "CHASSIS@" and 100 for the decoration, 108 in all. A
// fixed-size buffer that cut the name short would fail the comparison.
TEST(GraphicConfiguration, LongDecoratedNamesAreKeptWhole)
{
    gctest::XmlText text;
    GraphicConfigHandle handle;
    const std::string decoration(100, 'D');
    ASSERT_TRUE(handle.Load((gctest::kData + "/Car.xml").c_str(), decoration.c_str()));
    GraphicConfigHandle::ResolvedObject chassis;
    ASSERT_TRUE(handle.GetObjectInfo(0, &chassis));
    EXPECT_EQ(chassis.objectName, "CHASSIS@" + decoration);
}

TEST(GraphicConfiguration, AFileThatCannotBeReadSaysWhich)
{
    gctest::XmlText text;
    GraphicConfigHandle handle;
    const std::string missing = gctest::kData + "/NoSuchFile.xml";
    EXPECT_FALSE(handle.Load(missing.c_str(), nullptr));
    // Only the file name is searched for, so the rest of the message can be reworded without
    // touching this test.
    EXPECT_NE(handle.GetError().find("NoSuchFile.xml"), std::string::npos) << handle.GetError();
    BehaviourConfigHandle behaviours;
    EXPECT_FALSE(behaviours.Load(missing.c_str()));
    EXPECT_NE(behaviours.GetError().find("NoSuchFile.xml"), std::string::npos);
}

// An item's tags stay one comma-separated string here; splitting them is left to the component.
// Each object is a pair of the logical name and its aliases after formatting, the aliases again
// joined by commas.
TEST(BehaviourConfiguration, ItemDescriptionsTakeAliasedObjectsThroughTheirFormats)
{
    gctest::XmlText text;
    BehaviourConfigHandle handle;
    ASSERT_TRUE(handle.Load((gctest::kData + "/CarBehaviours.xml").c_str())) << handle.GetError();
    ASSERT_EQ(handle.GetItemCount(), 3u);
    BehaviourConfigHandle::ItemDescription item;
    ASSERT_TRUE(handle.GetItemDescription(0, &item));
    EXPECT_EQ(item.name, "Body");
    EXPECT_EQ(item.tag, "BODY,PAINT");
    EXPECT_EQ(item.className, "");
    // The same ItemDescription is filled a second time. The exact comparison below therefore also
    // requires the call to replace the earlier object list, not add to it.
    ASSERT_TRUE(handle.GetItemDescription(2, &item));
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Wheels through the formats, Body unchanged, the unknown alias adds nothing.
    EXPECT_EQ(item.objects, (Pairs{{"WHEEL_FL", "WHEEL_FL,FRONT_ALIAS"}, {"Nowhere", "X_ALIAS"}, {"Body", "CHASSIS"}}));
}

// A group description is a filtered view of the file: entries that can't be used are dropped, and
// the indices below count only those that remain.
TEST(BehaviourConfiguration, GroupDescriptionsSkipDebuggingAndUnknownEntries)
{
    gctest::XmlText text;
    BehaviourConfigHandle handle;
    ASSERT_TRUE(handle.Load((gctest::kData + "/CarBehaviours.xml").c_str()));
    ASSERT_EQ(handle.GetGroupCount(), 2u);
    BehaviourConfigHandle::GroupDescription group;
    ASSERT_TRUE(handle.GetGroupDescription(0, &group));
    EXPECT_EQ(group.name, "Main");
    EXPECT_EQ(group.priority, 10u);
    ASSERT_EQ(group.behaviours.size(), 3u); // Show, Flat, Unregistered
    EXPECT_EQ(group.behaviours[0].name, "Show");
    EXPECT_EQ(group.behaviours[0].classId, 0x081E2209u);
    EXPECT_EQ(group.behaviours[0].priority, 5u);
    ASSERT_EQ(group.behaviours[0].items.size(), 1u); // the unknown item is skipped
    EXPECT_EQ(group.behaviours[0].items[0].name, "Wheels");
    // The class id is passed on as the file gives it, with no check that such a class exists. The
    // component drops this behaviour later, when it can't create it.
    EXPECT_EQ(group.behaviours[2].classId, 0x12345678u);
    // Fatal on null, since the result of the same lookup is dereferenced two lines below.
    ASSERT_NE(handle.FindBehaviour("Show"), nullptr);
    // Behaviour names are matched with their case.
    EXPECT_EQ(handle.FindBehaviour("show"), nullptr);
    // Dependencies stay the raw comma-separated text at this level, and no name in it is resolved.
    EXPECT_EQ(handle.FindBehaviour("Show")->m_szDependencies, "Flat,Nobody");
}

// A format is taken if it has at most one "%s" and no other percent sign. "FIXED" passes and
// ignores the name. "100%%" is refused although printf would accept it, and "%s%" is refused for
// its trailing percent.
TEST(BehaviourConfiguration, AliasFormatsTakeOnePlainSubstitution)
{
    struct Case {
        const char* format;
        bool taken;
        const char* result;
    };
    const Case cases[] = {
        {"%s", true, "WHEEL"},       {"LEFT_%s", true, "LEFT_WHEEL"}, {"FIXED", true, "FIXED"},
        {"%s_%s", false, ""},        {"%d", false, ""},               {"%", false, ""},
        {"100%%", false, ""},        {"%n", false, ""},               {"%s%", false, ""},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(BehaviourConfigHandle::FormatAlias(c.format, "WHEEL", &out), c.taken) << c.format;
        // The result is compared only for accepted formats; what a refused one leaves in the
        // string is not part of the contract tested here.
        if (c.taken) EXPECT_EQ(out, c.result) << c.format;
    }
}

// One bad alias format refuses the whole file, not just that alias.
TEST(BehaviourConfiguration, AFileWithAPrintfFormatIsRefusedNamingTheAlias)
{
    gctest::XmlText text;
    BehaviourConfigHandle handle;
    EXPECT_FALSE(handle.Load((gctest::kData + "/BadAlias.xml").c_str()));
    EXPECT_NE(handle.GetError().find("m_szObjLogicalNameFormat"), std::string::npos) << handle.GetError();
    // The quotes are part of the searched text, so the message must quote the alias name and not
    // merely contain the word.
    EXPECT_NE(handle.GetError().find("\"Copy\""), std::string::npos) << handle.GetError();
    // After a refusal there is no configuration to read, not even a partial one.
    EXPECT_EQ(handle.GetConfig(), nullptr);
}

} // namespace
