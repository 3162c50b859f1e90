// The physics records as the metadata loader reads them from the physics data files:
// member names are the keys, "type" picks the kind of shape or joint.
#include <gtest/gtest.h>

#include <string>

#include "PhysicsTestSupport.h"
#include "libs/collisionlib/BulletWorld.h"
#include "libs/collisionlib/CollisionShapeProperties.h"
#include "libs/collisionlib/ConstraintProperties.h"
#include "libs/collisionlib/MaterialPhysics.h"
#include "libs/collisionlib/ObjectProperties.h"
#include "libs/collisionlib/PhysicsWorldFactory.h"
#include "libs/collisionlib/ReferenceFrame.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/xmllib/XmlDoc.h"
#include "platform/engine/FilePaths.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "cmake/TestTempFolder.h"

namespace {

// A std::string, so that file names can be appended with +.
const std::string kData = QEL_TEST_DATA;

} // namespace

// The test data lies outside the folder the tests run in: files anywhere on the disk while
// a test of this file runs. (The other tests of this program use the current folder as the
// root, so it is left unset again.)
struct WholeDisk {
    // The test data has an absolute path, so the root becomes "/" for the life of this object.
    // Undoing it in the destructor also covers a test that leaves early through a failed ASSERT.
    WholeDisk() { ZUN::SetInstallRoot("/"); }
    ~WholeDisk() { ZUN::SetInstallRoot(nullptr); }
};

// SetUp parses the shared document afresh for each test, Read turns one named child of its root
// into an object, and the test must release that object itself. TearDown closes the document.
class PhysicsRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = GetXmlManager()->Open((kData + "/PhysicsRecords.xml").c_str(), true);
        // A failure here skips the test body, but gtest still calls TearDown, so the document is
        // closed.
        ASSERT_TRUE(GetXmlManager()->Reparse(doc, false)) << doc->GetLastError();
    }
    void TearDown() override { GetXmlManager()->Close(doc); }
    template <typename T>
    T* Read(const char* element)
    {
        // The loader works from the meta class, so T decides what is read. When T is a base, as
        // with ConstraintProperties, the object may be of a derived kind, which the caller must
        // find out before casting further.
        return static_cast<T*>(loader.ReadRootObject(doc->GetRootElement()->FindChild(element), T::GetMetaClass()));
    }
    template <typename T>
    static void Free(T* object)
    {
        // Goes through the instancer of T's own meta class, so it suits objects that are exactly a
        // T.
        T::GetMetaClass()->GetInstancer()->Destroy(object);
    }
    // As a member it is set before SetUp opens the document and undone only after TearDown has
    // closed it.
    WholeDisk wholeDisk;
    CXR_XmlDoc* doc = nullptr;
    XmlMetadataSerializer loader;
};

TEST_F(PhysicsRecords, MaterialPhysicsFileRecords)
{
    auto* file = Read<Physics::MaterialPhysicsArray>("MaterialPhysics");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->materialProperties.Count(), 2u);
    EXPECT_TRUE(file->materialProperties[1].id == ZUN::CObjectId("GRAVEL"));
    EXPECT_FLOAT_EQ(file->materialProperties[1].friction, 0.7f);
    EXPECT_FLOAT_EQ(file->materialProperties[0].restitution, 0.1f);
    Free(file);
}

TEST_F(PhysicsRecords, BodyWithItsShapeChosenByType)
{
    auto* body = Read<Physics::ObjectProperties>("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->id == ZUN::CObjectId("Cone"));
    EXPECT_FLOAT_EQ(body->mass, 4.0f);
    EXPECT_FLOAT_EQ(body->inertia.z, 3.0f);
    EXPECT_FLOAT_EQ(body->angularDamping, 0.5f); // not in the file: the default
    EXPECT_EQ(body->collisionBehaviourType, Physics::kBehaviourFragile);
    EXPECT_FLOAT_EQ(body->graphicOriginOffset.y, -0.5f);
    ASSERT_NE(body->collisionShapeProperties, nullptr);
    // The cast below is unchecked, so the type must be confirmed first; a wrong kind would be read
    // as a box.
    ASSERT_EQ(body->collisionShapeProperties->type, Physics::kBoxShapeType);
    auto* box = static_cast<Physics::BoxCollisionShapeProperties*>(body->collisionShapeProperties);
    EXPECT_FLOAT_EQ(box->size.y, 1.0f);
    // The body record does not own its shape description.
    MemDeleteObject(body->collisionShapeProperties);
    Free(body);

    // A second body with another shape type shows that the record's "type" picks the class, and
    // that a list of points is read as well.
    auto* hull = Read<Physics::ObjectProperties>("Hull");
    ASSERT_NE(hull, nullptr);
    ASSERT_NE(hull->collisionShapeProperties, nullptr);
    ASSERT_EQ(hull->collisionShapeProperties->type, Physics::kConvexHullShapeType);
    EXPECT_EQ(static_cast<Physics::ConvexHullCollisionShapeProperties*>(hull->collisionShapeProperties)->vertices.Count(),
              3u);
    // The shape goes first, because its pointer is read from the body record that Free destroys.
    MemDeleteObject(hull->collisionShapeProperties);
    Free(hull);
}

TEST_F(PhysicsRecords, JointKindComesFromItsTypeName)
{
    auto* spring = Read<Physics::ConstraintProperties>("RiderSpring");
    ASSERT_NE(spring, nullptr);
    // The read asked only for the base class, so this is what proves that a spring was made and
    // that the cast is valid.
    ASSERT_TRUE(spring->GetType() == Physics::GetSpringTypeId());
    auto* s = static_cast<Physics::SpringConstraintProperties*>(spring);
    EXPECT_FLOAT_EQ(s->stiffness.y, 500.0f);
    EXPECT_FLOAT_EQ(s->damp.z, 3.0f);
    EXPECT_FLOAT_EQ(s->pivotInA.y, 1.0f);
    EXPECT_TRUE(s->id == ZUN::CObjectId("RiderBall"));
    // Free would use the base class's instancer, but the object is a SpringConstraintProperties,
    // so it is deleted through MemDeleteObject.
    MemDeleteObject(spring);

    auto* hinge = Read<Physics::ConstraintProperties>("PanelHinge");
    ASSERT_NE(hinge, nullptr);
    ASSERT_TRUE(hinge->GetType() == Physics::GetHingeTypeId());
    EXPECT_FLOAT_EQ(static_cast<Physics::HingeConstraintProperties*>(hinge)->maxMotorImpulse, 3.0f);
    MemDeleteObject(hinge);
}

TEST_F(PhysicsRecords, FrameMembersByTheirKeys)
{
    auto* frame = Read<CIReference>("Frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_FLOAT_EQ(frame->m_vPos.z, 3.0f);
    EXPECT_FLOAT_EQ(frame->m_fMass, 1200.0f);
    EXPECT_FLOAT_EQ(frame->m_vIBodyInv.z, 0.125f);
    // Compared by address: the parent link must lead to the very object that
    // CReference::GetMetaClass returns.
    EXPECT_EQ(CIReference::GetMetaClass()->GetParent(), CReference::GetMetaClass());
    Free(frame);
}

TEST(PhysicsRecordsFile, FactoryReadsTheMaterialPhysicsFileThroughTheLoader)
{
    // The loader reads the document's binary image, written beside it.
    WholeDisk wholeDisk;
    // Nothing is written under this .xml name. Only the .bml image with the same stem is made, and
    // the reader is given the .xml path and finds the image from it.
    std::string xml = QelTest::TempFolder() + "MaterialPhysicsCopy.xml";
    std::string error;
    ASSERT_TRUE(GetXmlManager()->WriteImage((kData + "/MaterialPhysics.xml").c_str(),
                                            (QelTest::TempFolder() + "MaterialPhysicsCopy.bml").c_str(), false, &error))
        << error;
    Physics::MaterialPhysicsArray records;
    EXPECT_FALSE(Physics::ReadMaterialPhysicsFile((QelTest::TempFolder() + "NoSuchFile.xml").c_str(), records));
    ASSERT_TRUE(Physics::ReadMaterialPhysicsFile(xml.c_str(), records));
    // All three records are kept at this stage, repeated materials included; the later one wins
    // only when the factory applies them.
    ASSERT_EQ(records.materialProperties.Count(), 3u);
    // Through the factory's own reader: the later record for a material wins.
    CollisionLib::MaterialsCatalog::GetInstance()->AddMaterial(ZUN::CObjectId("TARMAC"));
    CollisionLib::MaterialsCatalog::GetInstance()->AddMaterial(ZUN::CObjectId("GRAVEL"));
    Physics::WorldFactory factory;
    // The two calls report in opposite ways: ReadMaterialPhysicsFile returns true on success,
    // while LoadMaterialPhysics returns false.
    EXPECT_FALSE(factory.LoadMaterialPhysics(xml.c_str(), *CollisionLib::MaterialsCatalog::GetInstance()));
    const CollisionLib::MaterialEntry* tarmac =
        CollisionLib::MaterialsCatalog::GetInstance()->FindMaterial(ZUN::CObjectId("TARMAC"));
    // The slot comes from the entry's index and not from a fixed number, since other tests may
    // have added materials to the process-wide catalogue first.
    EXPECT_FLOAT_EQ(factory.GetData().materialPhysics[tarmac->index].friction, 1.2f);
}
