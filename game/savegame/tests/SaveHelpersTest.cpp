// The save helpers around an operation: the texts bound to the package's name and
// description, the local date in the name text, and the ghost helper's choice of ghost,
// instance name and slot from the stage's rally.
#include "game/savegame/PhantomSaveHelper.h"
#include "game/savegame/CountPhantomSaves.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "libs/db/Database.h"
#include "libs/db/tests/DbTestSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/savesystem/BehaviourFlow.h"
#include "libs/savesystem/MetadataTargetBinder.h"
#include "libs/savesystem/SaveHeaders.h"
#include "libs/savesystem/SaveSystemCore.h"
#include "libs/savesystem/SaveSystemLayer.h"
#include "libs/savesystem/TextTargetBinder.h"
#include "libs/savesystem/tests/SaveFolder.h"
#include "libs/xmllib/XmlMng.h"

using namespace SaveGame;

namespace SaveHelpersTest {

const char* kCore = R"(<SaveCore><PackageDescriptors>
  <PackageDescriptor><PackageId>Phantom</PackageId><Name>Phantom</Name>
    <HasUserDefinedName>yes</HasUserDefinedName><HasUserDefinedDescription>yes</HasUserDefinedDescription>
    <IsMultiInstance>yes</IsMultiInstance><MaxMultiInstancePackages>40</MaxMultiInstancePackages>
    <SaveFiles><SaveFile><Id>Body</Id><FileName>Body</FileName><Type>body</Type><Contains>serializable</Contains></SaveFile></SaveFiles>
  </PackageDescriptor>
  <PackageDescriptor><PackageId>SlotGhosts</PackageId><Name>Ghosts</Name>
    <IsMultiSlot>yes</IsMultiSlot><NumSlots>14</NumSlots>
    <SaveFiles><SaveFile><Id>Body</Id><FileName>Body</FileName><Type>body</Type><Contains>serializable</Contains></SaveFile></SaveFiles>
  </PackageDescriptor>
  <PackageDescriptor><PackageId>RallyGhosts</PackageId><Name>RGhosts</Name>
    <IsMultiInstance>yes</IsMultiInstance><MaxMultiInstancePackages>8</MaxMultiInstancePackages>
    <IsMultiSlot>yes</IsMultiSlot><NumSlots>14</NumSlots>
    <SaveFiles><SaveFile><Id>Body</Id><FileName>Body</FileName><Type>body</Type><Contains>serializable</Contains></SaveFile></SaveFiles>
  </PackageDescriptor>
</PackageDescriptors></SaveCore>)";

// A ghost helper over the multi-slot test package.
class SlotPhantomHelper : public PhantomSaveHelper {
public:
    const ZUN::CObjectId* GetPackageId() const override { return &kSlots; }
    static constexpr ZUN::CObjectId kSlots{"SlotGhosts"};
};

// A mode helper as the modes build theirs: its package and nothing else.
class TestModeHelper : public BaseCommonSaveHelper {
public:
    const ZUN::CObjectId* GetPackageId() const override { return &PhantomSaveHelper::kPackageId; }
    TextLib::TextEntry& Name() { return m_nameText; }
};

struct HelperFixture : ::testing::Test {
    SaveSystem::SaveSystemLayer layer;
    dbtest::ParseXmlText parse;
    std::string folder;
    // Two ghost records standing for the controller's offline and online ghosts.
    CareerSaveHeader offline, online;

    void SetUp() override
    {
        folder = SaveSystemTest::FreshFolder("helpers");
        layer.SetRootFolder(folder.c_str());
        layer.Initialize();
        std::string error;
        ASSERT_TRUE(layer.LoadConfiguration(SaveSystemTest::WriteLayerFiles(folder, kCore).c_str(), &error)) << error;
        ASSERT_TRUE(layer.PreparePackages());
        for (const ZUN::CObjectId& package : {PhantomSaveHelper::kPackageId, SlotPhantomHelper::kSlots})
            ASSERT_TRUE(layer.BindTarget(package, ZUN::CObjectId("Body"), MemNew<SaveSystem::MetadataTargetBinder>()));

        DB::CreateDatabase("");
        Read(DB::g_database->m_RallyList, R"(<Rally Key="RALLY_A"><Name entry="DB_RALLY_A" row="0"/><SaveNamePrefix>RallyA</SaveNamePrefix>
            <Stage>S0</Stage><Stage>S1</Stage><Stage>S2</Stage><Stage>S3</Stage></Rally>
            <Rally Key="RALLY_B"><SaveNamePrefix>Rally B</SaveNamePrefix><Stage>B0</Stage></Rally>)");
        Read(DB::g_database->m_AvailableRallies, "<Rally>RALLY_A</Rally><Rally>RALLY_B</Rally>");
    }
    void TearDown() override { DB::DestroyDatabase(); }

    static void Read(IDataContentList& list, const std::string& xml)
    {
        dbtest::XmlText doc("List.xml", "<Root>" + xml + "</Root>");
        ASSERT_NE(doc.Root(), nullptr);
        list.ReadPackage(doc.Root(), DB::DefaultContentId);
    }
    const void* BoundGhost(const ZUN::CObjectId& package)
    {
        auto* body = static_cast<SaveSystem::MetadataTargetBinder*>(layer.GetBinder(package, ZUN::CObjectId("Body")));
        return body && body->HasObject() ? body->GetObject() : nullptr;
    }
    template <typename Helper>
    void Own(Helper& helper)
    {
        helper.SetLayer(&layer);
        helper.SetGhostSlot(0, &offline);
        helper.SetGhostSlot(1, &online);
    }
};

} // namespace SaveHelpersTest

namespace SaveHelpersTest {

// The key forces the ghost it names; otherwise the mode's default holds. The single-slot
// instance is named after the rally, "on" or "si", and the stage's place.
TEST_F(HelperFixture, TheKeyChoosesTheGhostAndItsName)
{
    const struct {
        const char* key;
        bool defaultOnline;
        const CareerSaveHeader* ghost;
        const char* name;
    } cases[] = {
        {"ForceOnline", false, &online, "RallyAon2"},
        {"ForceOffline", true, &offline, "RallyAsi2"},
        {"", true, &online, "RallyAon2"},
        {"", false, &offline, "RallyAsi2"},
    };
    for (const auto& c : cases) {
        PhantomSaveHelper helper;
        Own(helper);
        helper.SetStageId(ZUN::CObjectId("S2"));
        helper.SetDefaultOnline(c.defaultOnline);
        helper.Prepare(c.key[0] ? ZUN::CObjectId(c.key) : ZUN::CObjectId());
        EXPECT_EQ(BoundGhost(PhantomSaveHelper::kPackageId), c.ghost) << c.key << c.defaultOnline;
        ASSERT_NE(helper.GetInstanceName(), nullptr);
        EXPECT_STREQ(helper.GetInstanceName(), c.name);
        EXPECT_EQ(helper.GetInstanceIndex(), -1) << "a single-slot package has no slot";
        EXPECT_TRUE(helper.GetNameText().HasId(ZUN::CObjectId("SAVE_DATA_SUBTITLE_GHOST")));
        ASSERT_NE(helper.GetNameText().FindParam(u"StageNum"), nullptr);
        EXPECT_EQ(helper.GetNameText().FindParam(u"StageNum")->text, u"3");
        EXPECT_EQ(helper.GetNameText().FindParam(u"OnlineOffline")->id,
                  ZUN::CObjectId(c.ghost == &online ? "ONLINE" : "OFFLINE"));
        EXPECT_EQ(helper.GetNameText().FindParam(u"Rally")->id, ZUN::CObjectId("DB_RALLY_A"));
        helper.Release();
        EXPECT_EQ(BoundGhost(PhantomSaveHelper::kPackageId), nullptr) << "no ghost stays bound";
    }
}

// A multi-slot ghost package: the stage's place is the slot, 7 more online; the texts take
// the multi-slot subtitle without the single-slot parameters.
TEST_F(HelperFixture, MultiSlotGhostsUseTheStagesPlace)
{
    for (const bool isOnline : {false, true}) {
        SlotPhantomHelper helper;
        Own(helper);
        helper.SetStageId(ZUN::CObjectId("S3"));
        helper.SetDefaultOnline(isOnline);
        helper.Prepare(ZUN::CObjectId());
        EXPECT_TRUE(helper.IsMultiSlot());
        EXPECT_EQ(helper.GetInstanceIndex(), isOnline ? 10 : 3);
        EXPECT_STREQ(helper.GetInstanceName(), "RallyA");
        EXPECT_TRUE(helper.GetNameText().HasId(ZUN::CObjectId("SAVE_DATA_MULTISLOT_SUBTITLE_GHOST")));
        EXPECT_EQ(helper.GetNameText().FindParam(u"StageNum"), nullptr);
        EXPECT_NE(helper.GetNameText().FindParam(u"Rally"), nullptr);
        helper.Release();
    }
}

// Stored ghosts are counted per stage: by instance name in a package without slots
// ("RallyAon2" for the online ghost of stage 2, never stage 21's "RallyAon21"), by slot in a multi-slot one (slot 9 for
// the online ghost of stage 2).
TEST_F(HelperFixture, StoredGhostsOfAStageAreCountedByNameOrBySlot)
{
    const std::filesystem::path saves = std::filesystem::path(folder) / "Saves";
    std::filesystem::create_directories(saves / "RGhostsRallyA");
    for (const char* file : {"PhantomRallyAon2", "PhantomRallyAsi2", "PhantomRallyAon1", "PhantomRallyAon21",
                             "RGhostsRallyA/4", "RGhostsRallyA/9"})
        std::ofstream(saves / file) << "x";
    ASSERT_EQ(layer.GetCore().GetDevice().RefreshInstanceList(), SaveSystem::kResultSuccess);

    const ZUN::CObjectId rally("RALLY_A");
    const ZUN::CObjectId slots("RallyGhosts");
    const struct {
        int32_t stage;
        bool online;
        int32_t byName;
        int32_t bySlot;
    } cases[] = {
        {2, true, 1, 1}, {2, false, 1, 0}, {1, true, 1, 0}, {1, false, 0, 0},
        {4, false, 0, 1}, {4, true, 0, 0},  {9, false, 0, 1}, {3, true, 0, 0}, {21, true, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountPhantomSaves(rally, c.stage, c.online, &layer), c.byName) << c.stage << c.online;
        EXPECT_EQ(CountPhantomSaves(rally, c.stage, c.online, &layer, slots), c.bySlot) << c.stage << c.online;
    }
    EXPECT_EQ(CountPhantomSaves(ZUN::CObjectId("NO_RALLY"), 2, true, &layer), 0);
    EXPECT_EQ(CountPhantomSaves(rally, -1, true, &layer, slots), 0);
    EXPECT_EQ(CountPhantomSaves(rally, 2, true, &layer, ZUN::CObjectId("NoSuchPackage")), 0);
}

// A stage of no rally: no name, no slot, the texts as they were. A rally whose save name
// cannot name a file gives no ghost instance, and says why.
TEST_F(HelperFixture, StagesWithoutAUsableRallyGiveNoInstance)
{
    PhantomSaveHelper helper;
    Own(helper);
    helper.SetStageId(ZUN::CObjectId("NOWHERE"));
    helper.Prepare(PhantomSaveHelper::kForceOnline);
    EXPECT_EQ(helper.GetInstanceName(), nullptr);
    EXPECT_EQ(helper.GetInstanceIndex(), -1);
    EXPECT_TRUE(helper.GetNameText().GetId().IsEmpty());
    helper.Release();

    helper.SetStageId(ZUN::CObjectId("B0"));
    helper.Prepare(ZUN::CObjectId());
    EXPECT_EQ(helper.GetInstanceName(), nullptr);
    EXPECT_NE(helper.GetRefusal().find("Rally B"), std::string::npos) << helper.GetRefusal();
    helper.Release();
}

// The name text gets the local date: the minute as two digits, the rest as numbers; the
// texts are bound to the package's name and description only during the operation.
TEST_F(HelperFixture, DateParamsAndTheTextsBoundForOneOperation)
{
    TestModeHelper helper;
    helper.SetLayer(&layer);
    DateTime now;
    now.day = 5;
    now.month = 3;
    now.year = 2026;
    now.hour = 9;
    now.minute = 5;
    helper.SetDateParams(now);
    EXPECT_EQ(helper.GetNameText().FindParam(u"Min")->text, u"05");
    EXPECT_EQ(helper.GetNameText().FindParam(u"Hour")->text, u"9");
    EXPECT_EQ(helper.GetNameText().FindParam(u"Day")->text, u"5");
    EXPECT_EQ(helper.GetNameText().FindParam(u"Month")->text, u"3");
    EXPECT_EQ(helper.GetNameText().FindParam(u"Year")->text, u"2026");

    helper.Prepare(ZUN::CObjectId());
    EXPECT_NE(layer.GetBinder(PhantomSaveHelper::kPackageId, ZUN::CObjectId("CustomName")), nullptr);
    EXPECT_NE(layer.GetBinder(PhantomSaveHelper::kPackageId, ZUN::CObjectId("CustomDescription")), nullptr);
    EXPECT_EQ(helper.GetInstanceName(), nullptr);
    EXPECT_EQ(helper.GetInstanceIndex(), -1);
    helper.Release();
    EXPECT_EQ(layer.GetBinder(PhantomSaveHelper::kPackageId, ZUN::CObjectId("CustomName")), nullptr);
    EXPECT_EQ(layer.GetBinder(PhantomSaveHelper::kPackageId, ZUN::CObjectId("CustomDescription")), nullptr);
}

} // namespace SaveHelpersTest
