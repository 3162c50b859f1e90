// The car's detachable parts in its graphics: the links read from the attachable parts file
// report every change of the physics parts in order, and the attach-part behaviour keeps a
// part at its anchor, on its flying body, or out of sight.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/vehicle/AttachPartBehaviour.h"
#include "game3d/graphic_component/vehicle/AttachablePartLinks.h"
#include "game3d/graphic_component/vehicle/tests/SurfaceTestSupport.h"
#include "libs/collisionlib/BulletObject.h"
#include "libs/collisionlib/CollisionShape.h"
#include "libs/collisionlib/CollisionShapeProperties.h"
#include "libs/collisionlib/tests/PhysicsTestSupport.h"
#include "libs/physics/DetachablePart.h"
#include "libs/physics/DetachablePartProperties.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

using namespace GCLib;

namespace {

// Every notification as (observer, event, value, anchor name).
struct Event {
    int observer;
    char kind; // 'A' attached, 'F' free
    int value;
    // The link's plain anchor, without the car's suffix.
    uint64_t anchor;
    bool operator==(const Event& o) const
    {
        return observer == o.observer && kind == o.kind && value == o.value && anchor == o.anchor;
    }
};

// Writes its calls into a log that several recorders can share, so a test sees the order between
// observers as well as between events.
class Recorder : public IAttachablePartObserver {
public:
    Recorder(int id, std::vector<Event>* log) : m_id(id), m_log(log) {}
    void OnAttachedChanged(uint8_t attached, const AttachablePartLink& link) override
    {
        m_log->push_back({m_id, 'A', attached, link.anchor.Get64()});
    }
    void OnDetachableFlagChanged(uint8_t free, const AttachablePartLink& link) override
    {
        m_log->push_back({m_id, 'F', free, link.anchor.Get64()});
    }

private:
    int m_id;
    std::vector<Event>* m_log;
};

uint64_t Id(const char* name) { return ZUN::CObjectId(name).Get64(); }

// While one lives, files are named from the disk's root.
struct DiskRoot {
    // Read before the constructor's body changes the root, as member initialisers run first.
    std::string previous = ZUN::GetInstallRoot();
    DiskRoot() { ZUN::SetInstallRoot("/"); }
    ~DiskRoot() { ZUN::SetInstallRoot(previous.empty() ? nullptr : previous.c_str()); }
};

std::string LinksFile(const std::string& name, const std::string& text)
{
    const std::string base = QelTest::TempFolder() + "links_" + name;
    // The temporary stream is closed at the end of this statement, so the text is written out
    // before WriteImage reads it.
    std::ofstream(base + "_src.xml") << text;
    std::string error;
    EXPECT_TRUE(GetXmlManager()->WriteImage((base + "_src.xml").c_str(), (base + ".bml").c_str(), false, &error))
        << error;
    // Nothing is written under this name: the text went to _src.xml and its image to .bml, so
    // loading by this name relies on the image being found beside it.
    return base + ".xml";
}

// The sample car with its hinged bonnet ("TestCarBonnet") on a chassis box.
class SampleCar : public ::testing::Test {
protected:
    // Loads the catalogue once for all tests of the fixture. The install root and the XML options
    // outlive this function, so both are put back straight after the load.
    static void SetUpTestSuite()
    {
        const std::string root = ZUN::GetInstallRoot();
        ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
        const uint32_t options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
        const bool loaded = Physics::LoadVehicleProperties("Data/Physics/VehicleProperties.xml");
        GetXmlManager()->SetOptions(options);
        // Back to the program's own root (the whole disk for this program).
        ZUN::SetInstallRoot(root.empty() ? nullptr : root.c_str());
        // Asserted after the restoring, because a failed ASSERT returns at once and would leave
        // the root changed for later tests.
        ASSERT_TRUE(loaded);
    }
    static void TearDownTestSuite()
    {
        auto* entry = const_cast<Physics::VehicleProperties*>(
            Physics::VehiclePropertiesCatalog::GetInstance().Find(ZUN::CObjectId("TestCar")));
        if (entry && entry->detachablePart.Count() && entry->detachablePart[0].physics.collisionShape) {
            // The shape is freed before the catalogue is cleared, and its pointer is nulled so
            // that the entry does not go on pointing to freed memory.
            MemDeleteObject(entry->detachablePart[0].physics.collisionShape);
            entry->detachablePart[0].physics.collisionShape = nullptr;
        }
        Physics::VehiclePropertiesCatalog::GetInstance().Clear();
    }
    void SetUp() override
    {
        car.SetWorld(world.world);
        car.CreateDetachableParts(world.AddBox({1.8f, 1.2f, 4.2f}, 1200.0f, {0.0f, 3.0f, 0.0f}));
        bonnet = car.FindDetachablePart(Id("TestCarBonnet"));
        // A fatal failure here skips the test's body, so the tests can use bonnet without checking
        // it; TearDown still runs.
        ASSERT_NE(bonnet, nullptr);
    }
    // Deletes the parts while the world they were made in still exists; bonnet must not be used
    // from then on.
    void TearDown() override { car.DeleteDetachableParts(); }

    PhysicsTest::TestWorld world;
    Physics::Vehicle car{ZUN::CObjectId("TestCar")};
    Physics::DetachablePart* bonnet = nullptr;
};

} // namespace

TEST(AttachablePartLinks, OnlyLinkElementsAreReadWithTheCarsSuffix)
{
    DiskRoot root;
    AttachablePartLinks links;
    EXPECT_EQ(links.Load(LinksFile("two", R"(<AttachableParts><Link Anchor="BONNET" ConnectedTo="TestCarBonnet"/>
        <Spoiler Anchor="X" ConnectedTo="Y"/><Link ConnectedTo="Boot"/></AttachableParts>)")
                             .c_str(),
                         "Car")
                  .c_str(),
              std::string());
    // Three elements give two links: Spoiler is skipped even though it has both attributes.
    ASSERT_EQ(links.GetLinkCount(), 2u);
    EXPECT_EQ(links.GetLink(0).anchor.Get64(), Id("BONNET"));
    EXPECT_EQ(links.GetLink(0).suffixedAnchor.Get64(), Id("BONNET@Car"));
    EXPECT_EQ(links.GetLink(0).suffixedConnected.Get64(), Id("TestCarBonnet@Car"));
    // An absent attribute reads as an empty text.
    EXPECT_EQ(links.GetLink(1).anchor.Get64(), ZUN::CObjectId("").Get64());
    // Reading the file leaves the link unattached; InitializeStates is what first reports a 1.
    EXPECT_EQ(links.GetLink(1).attached, 0);
    AttachablePartLinks missing;
    EXPECT_NE(missing.Load((QelTest::TempFolder() + "none.xml").c_str(), "Car"), "");
    EXPECT_EQ(missing.GetLinkCount(), 0u);
}

TEST(AttachablePartLinks, InitialStatesReachEveryObserverInOrder)
{
    AttachablePartLinks links;
    links.AddLink("A", "PartA", "Car");
    links.AddLink("B", "PartB", "Car");
    std::vector<Event> log;
    Recorder first(1, &log), second(2, &log);
    links.AddObserver(&first);
    links.AddObserver(&second);
    links.InitializeStates();
    // Both observers hear of a link's attached state before either hears of its free flag, and one
    // link is finished before the next begins.
    const std::vector<Event> expected = {{1, 'A', 1, Id("A")}, {2, 'A', 1, Id("A")}, {1, 'F', 0, Id("A")},
                                         {2, 'F', 0, Id("A")}, {1, 'A', 1, Id("B")}, {2, 'A', 1, Id("B")},
                                         {1, 'F', 0, Id("B")}, {2, 'F', 0, Id("B")}};
    EXPECT_EQ(log, expected);
    // An observer that left hears nothing more.
    links.RemoveObserver(&second);
    log.clear();
    // The states are reported again although none has changed: two links with two events for one
    // observer make four.
    links.InitializeStates();
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(SampleCar, ADetachedAndFreedPartIsReportedAttachedThenFreeBeforeTheNextLink)
{
    AttachablePartLinks links;
    links.AddLink("BONNET", "TestCarBonnet", "Car");
    // The car has no part for this link. It stands between two links to the bonnet, so it must
    // stay silent and not keep the third from being reported.
    links.AddLink("UNKNOWN", "Boot", "Car");
    links.AddLink("BONNET_COPY", "TestCarBonnet", "Car");
    std::vector<Event> log;
    Recorder recorder(1, &log);
    links.AddObserver(&recorder);
    links.InitializeStates();
    // Drops the starting events, so the log shows just what UpdateFromVehicle reports.
    log.clear();
    // The bonnet is still attached and not free, as the initial states say, so there is no change
    // to report.
    links.UpdateFromVehicle(&car);
    EXPECT_TRUE(log.empty());
    bonnet->Enable();
    bonnet->Detach();
    links.UpdateFromVehicle(&car);
    const std::vector<Event> expected = {{1, 'A', 0, Id("BONNET")}, {1, 'F', 1, Id("BONNET")},
                                         {1, 'A', 0, Id("BONNET_COPY")}, {1, 'F', 1, Id("BONNET_COPY")}};
    EXPECT_EQ(log, expected);
}

TEST_F(SampleCar, APartFollowsItsAnchorItsBodyOrGoesOutOfSight)
{
    surfacetest::Car graphics;
    // Carries the car's suffix, as the anchor is looked up as BONNET@Car although the link names
    // it BONNET.
    ZUN::CObject3d* anchor = graphics.Object("BONNET@Car", {});
    ZUN::GMatrix anchorAt = ZUN::GMatrix::IDENTITY;
    anchorAt.m[3][0] = 5.0f;
    anchor->SetLocalMatrix(anchorAt);
    ZUN::TRef<ZUN::CObject3d> shown(new ZUN::CObject3d());
    shown->SetId(Id("TestCarBonnet"));
    graphics.owner.AddObject3d(shown.Get(), "TestCarBonnet");
    ASSERT_EQ(graphics.owner.FindObject3d(ZUN::CObjectId("TestCarBonnet")), shown.Get());
    AttachPartBehaviour behaviour;
    behaviour.AddItem(graphics.Item("Panels", "", {{anchor, ""}}));
    ASSERT_TRUE(behaviour.Initialize(&graphics.owner));
    AttachablePartLinks links;
    links.AddLink("BONNET", "TestCarBonnet", "Car");
    links.AddLink("NOWHERE", "TestCarBonnet", "Car");
    links.AddObserver(&behaviour);
    links.InitializeStates();
    // NOWHERE has no anchor object, so of the two links to the same part just one makes an entry.
    ASSERT_EQ(behaviour.GetEntries().size(), 1u);
    BehaviourInput input;
    auto driven = [&] { return GetObjectDrivingMatrix(shown.Get()); };
    // Attached and not free: at the anchor.
    behaviour.Update(&input);
    EXPECT_FLOAT_EQ(driven().m[3][0], 5.0f);
    // Reported detached but not free, no physics bound: 1000 units up.
    AttachablePartLink detached = links.GetLink(0);
    // Calls the behaviour directly with a copy of the link, giving it a state that neither the
    // links nor the car has reported.
    behaviour.OnAttachedChanged(0, detached);
    behaviour.Update(&input);
    EXPECT_FLOAT_EQ(driven().m[3][1], 1000.0f);
    // The x of 5 is gone: the part no longer follows its anchor.
    EXPECT_FLOAT_EQ(driven().m[3][0], 0.0f);
    // Bound to the physics: the part flies free on its own body.
    behaviour.SetPhysicsVehicle(&car);
    behaviour.OnDetachableFlagChanged(1, detached);
    bonnet->Enable();
    bonnet->Detach();
    // Set after the detaching and with no world step before the next Update, so the pose read back
    // is the one given here.
    bonnet->SetBodyTransform({7.0f, 2.0f, 1.0f}, ZUN::GQuaternion::IDENTITY);
    behaviour.Update(&input);
    EXPECT_NEAR(driven().m[3][0], 7.0f, 1e-4f);
    EXPECT_NEAR(driven().m[3][1], 2.0f, 1e-4f);
    // Unbinds before TearDown deletes the parts, which the entry would otherwise still point to.
    behaviour.SetPhysicsVehicle(nullptr);
    EXPECT_EQ(behaviour.GetEntries()[0].physicsPart, nullptr);
}

TEST(AttachPartBehaviour, ARigidInverseUndoesTheMatrix)
{
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    m.RotationZ(0.5f);
    m.m[3][0] = 1.0f;
    m.m[3][1] = -2.0f;
    m.m[3][2] = 3.0f;
    ZUN::GMatrix product;
    // The matrix has a rotation and a translation but no scale, which is what a rigid inverse can
    // undo; the product checks both at once.
    ZUN::GMatrix::Multiply(product, m, AttachPartBehaviour::RigidInverse(m));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(product.m[r][c], r == c ? 1.0f : 0.0f, 1e-5f) << r << c;
}
