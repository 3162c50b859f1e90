/*
 * Loads a whole camera tree from XML through the registered member names, then lets a manager
 * build cameras from the resulting records. The two definitions at the top make the test's own
 * record types known to the metadata, so that the loader can fill them by name. Records are loaded
 * first and outlive the manager that uses them. A second test fixes the names and order of the
 * camera record's reflected members.
 */
#include <gtest/gtest.h>

#include "CameraTestKinds.h"
#include "XmlFilesOnDisk.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

using namespace camtest;

namespace camtest {

// Names the parent first so that its members can be read along with eye. The tree test below
// checks eye.y to show that the value came through.
ZUN_METADATA_DEFINE(PlaceParams, "TestPlaceCamera")
{
    c.Parent<CXR_Camera::SXR_Params>().StructId(PlaceCameraId());
    c.Member("eye", &PlaceParams::eye);
}

ZUN_METADATA_DEFINE(LogParams, "TestLogBehaviour")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(LogBehaviourId());
}

} // namespace camtest

TEST(CameraRecords, TreeLoadsFromMemberNamesAndBuildsThroughTheFactories)
{
    InstallFactories f;
    XmlFilesOnDisk disk;
    ScopedXmlDocument doc(QEL_TEST_DATA "/Tree.xml");
    ASSERT_TRUE(doc.IsLoaded());
    XmlMetadataSerializer loader;
    auto* params = static_cast<CXR_CameraMng::SXR_Params*>(
        loader.ReadRootObject(doc.GetRoot(), CXR_CameraMng::SXR_Params::GetMetaClass()));
    ASSERT_NE(params, nullptr);
    EXPECT_STREQ(params->m_szCameraName, "Race");
    EXPECT_TRUE(params->m_szSmoothingCategory.EqualsName("chase"));
    ASSERT_EQ(params->psCameras.Count(), 2u);
    EXPECT_FLOAT_EQ(params->psCameras[0]->m_fNearPlane, 0.25f);
    // Three behaviours as loaded, before any camera is built; the build below brings this record
    // down to two.
    EXPECT_EQ(params->psCameras[0]->m_oBehaviours.Count(), 3u);
    EXPECT_EQ(*params->psCameras[1]->GetClassId(), ZUN::Hash64("CameraSet"));

    {
        // The inner scope ends the manager before the records are destroyed, since its cameras
        // still point into them.
        CXR_CameraMng mng;
        mng.SetParams(params);
        mng.Initialise();
        ASSERT_EQ(mng.GetEntryCount(), 2u);
        CXR_Camera* hood = mng.FindCamera("hood");
        ASSERT_NE(hood, nullptr);
        // The unknown behaviour is gone from the camera and from its record.
        EXPECT_EQ(hood->GetBehaviourCount(), 2u);
        EXPECT_EQ(params->psCameras[0]->m_oBehaviours.Count(), 2u);
        EXPECT_FALSE(hood->GetBehaviour(1)->IsEnabled());
        // A backslash steps into a set: this looks for "pole" inside the entry "Tv".
        EXPECT_NE(mng.FindCamera("Tv\\pole"), nullptr);
        EXPECT_FLOAT_EQ(static_cast<const PlaceParams*>(hood->GetParams())->eye.y, 1.5f);
        // An entry that could not be built is absent from the set and cannot be found by path
        // either.
        EXPECT_EQ(mng.FindCamera("Tv\\Skipped"), nullptr);
        EXPECT_EQ(static_cast<CXR_CameraSet*>(mng.GetEntry(1))->GetEntryCount(), 1u);
    }
    // The loader returned an owned object, so it is given back through the instancer of the class
    // it was read as.
    CXR_CameraMng::SXR_Params::GetMetaClass()->GetInstancer()->Destroy(params);
}

TEST(CameraRecords, ReflectedMembersInRegistrationOrder)
{
    const auto* cls = CXR_Camera::SXR_Params::GetMetaClass();
    const char* names[] = {"m_uiClassId",        "m_szCameraName",         "m_fNearPlane",
                           "m_fFarPlane",        "m_szAfxVirtualCameraName", "m_szSmoothingCategory",
                           "m_szNoSmoothingCategory", "m_bCanHaveSmoothTargetSwitch", "m_szDescription",
                           "m_iTargetPartIndex", "m_bShowUserInterface",   "m_poTargetProvider",
                           "m_oBehaviours",      "m_GfxTag"};
    // Stops the test on a different count, which keeps the index in the loop below within range.
    ASSERT_EQ(cls->GetPropertyCount(), 14);
    for (int i = 0; i < 14; ++i) EXPECT_STREQ(cls->GetPropertyAt(i)->szName, names[i]) << i;
    EXPECT_NE(ZUN::Metadata::FindClass("cameralib::CXR_CameraSetSXR_Params"), nullptr);
    EXPECT_NE(ZUN::Metadata::FindClass("Behaviour"), nullptr);
    // Entries of a manager are described by the plain camera record, the common base that lets
    // sets and cameras stand side by side.
    EXPECT_EQ(CXR_CameraMng::SXR_Params().GetEntryClass(), cls);
}
