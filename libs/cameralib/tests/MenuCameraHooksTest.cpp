/*
 * Checks the helpers that prepare the menu camera: one loads playlists from XML into a manager
 * record, the other hands eye, direction and field-of-view sources to a live camera. The two
 * loading tests hold an XmlFilesOnDisk object for their whole run, read a file and then inspect
 * the records it produced. The source test goes through the camera factory instead: create, attach
 * behaviours, set sources, apply, destroy. Loaded sets and records belong to the test, which
 * deletes them itself.
 */
#include <gtest/gtest.h>

#include "XmlFilesOnDisk.h"

#include <cstring>
#include <fstream>
#include <string>

#include "cmake/TestTempFolder.h"
#include "libs/cameralib/behaviours/ExternalSetBehav.h"
#include "libs/cameralib/behaviours/BehavZoom.h"
#include "libs/cameralib/cameras/StillCamera.h"
#include "libs/cameralib/core/Camera.h"
#include "libs/cameralib/core/CameraFactory.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/MenuCameraHooks.h"
#include "libs/genericlib/Memory.h"
#include "libs/cameralib/behaviours/AfxCorrectionBehaviour.h"
#include "libs/xmllib/XmlMetadataSerializer.h"

using namespace cameralib;

TEST(MenuCameraHooks, AManagerWhosePlaylistsDoNotLoadIsStillNamedMenu)
{
    camtest::XmlFilesOnDisk disk;
    CXR_CameraMng::SXR_Params manager;
    // A long name goes in first, so the later comparison also shows that the shorter "Menu" is
    // properly terminated over it.
    std::strcpy(manager.m_szCameraName, "Something longer than the menu's own name");
    CXR_PlaylistSet::SXR_Params* set = nullptr;
    EXPECT_FALSE(AddMenuCameraPlaylists(manager, set, (QelTest::TempFolder() + "NoBoxCameraAnim.xml").c_str(), "menu3d"));
    EXPECT_EQ(set, nullptr);
    EXPECT_EQ(manager.psCameras.Count(), 0u);
    EXPECT_STREQ(manager.m_szCameraName, "Menu");

    // The manager and the null set from the failed call are used again: a failure must leave both
    // fit for a second try.
    const std::string path = QelTest::TempFolder() + "BoxCameraAnim.xml";
    std::ofstream(path) << "<Playlists Default=\"Showroom\"/>";
    EXPECT_TRUE(AddMenuCameraPlaylists(manager, set, path.c_str(), "menu3d"));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->defaultEntryName, "Showroom");
    ASSERT_EQ(manager.psCameras.Count(), 1u);
    EXPECT_EQ(*manager.psCameras[0]->GetClassId(), *CXR_Camera::SXR_Params().GetClassId());
    EXPECT_STREQ(manager.m_szCameraName, "Menu");
    MemDeleteObject(set);
}

TEST(MenuCameraHooks, TheFirstExternallyDrivenBehaviourTakesTheSources)
{
    CXR_StillCamera::SXR_Params record;
    // The zoom behaviour comes first so that the search has to pass over one that takes no
    // sources; the external one is therefore at index 1.
    record.AddBehaviour(MemNew<CXR_BehavZoom::SXR_Params>());
    record.AddBehaviour(MemNew<CXR_ExternalSetBehav::SXR_Params>());
    CXR_StillCamera::SXR_Params plainRecord;
    CXR_Camera* camera = CXR_CameraFactory::GetCurrent()->Create(&record);
    CXR_Camera* plain = CXR_CameraFactory::GetCurrent()->Create(&plainRecord);
    ASSERT_TRUE(camera && plain);
    camera->AttachBehaviours(nullptr);
    ASSERT_EQ(camera->GetBehaviourCount(), 2u);
    auto* external = dynamic_cast<CXR_ExternalSetBehav*>(camera->GetBehaviour(1));
    ASSERT_NE(external, nullptr);

    const ZUN::GVector3 eye{1, 2, 3}, look{0, 0, 1};
    const float fov = 40.0f;
    // The timer is negative until sources are set, then zero or more, which shows that the call
    // has started the blend.
    EXPECT_LT(external->GetBlendTimer(), 0.0f);
    EXPECT_TRUE(SetExternalCameraSources(*camera, &eye, &look, &fov));
    EXPECT_GE(external->GetBlendTimer(), 0.0f);
    CameraContext context;
    // So large a step finishes the blend in a single Apply, which lets the position be compared
    // exactly with the eye's x of 1.
    context.realTimeStep = 100.0f;
    external->Apply(context);
    EXPECT_EQ(context.position.x, 1.0f);
    EXPECT_FALSE(SetExternalCameraSources(*plain, &eye, &look, &fov));
    CXR_CameraFactory::GetCurrent()->Destroy(camera);
    CXR_CameraFactory::GetCurrent()->Destroy(plain);
}

TEST(MenuCameraHooks, TheShippedShowroomPlaylistsAndGammaCorrectionLoad)
{
    camtest::XmlFilesOnDisk disk;
    CXR_CameraMng::SXR_Params manager;
    CXR_PlaylistSet::SXR_Params* set = nullptr;
    ASSERT_TRUE(AddMenuCameraPlaylists(manager, set, QEL_SAMPLE_FILES "/Data/BoxCameraAnim.xml", "menu3d"));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->defaultEntryName, "Showroom");
    EXPECT_EQ(set->psCameras.Count(), 1u);
    MemDeleteObject(set);

    auto* gamma = static_cast<CXR_AfxCorrectionBehaviour::SXR_Params*>(XmlMetadataSerializer().LoadObject(
        QEL_SAMPLE_FILES "/Data/Cameras/GammaCorrectionParams.xml", CXR_AfxCorrectionBehaviour::SXR_Params::GetMetaClass()));
    ASSERT_NE(gamma, nullptr);
    EXPECT_EQ(gamma->m_fNormalizedStep, 0.05f);
    ASSERT_EQ(gamma->m_aParameters.Count(), 4u);
    EXPECT_TRUE(gamma->m_aParameters[3].m_bNoClampMode);
    EXPECT_EQ(gamma->m_aParameters[0].m_fMaxMultiplier, 1.25f);
    // ResolveParameter gives a negative index for a name it does not know, so a misspelt parameter
    // in the data file fails here.
    for (const auto& p : gamma->m_aParameters)
        EXPECT_GE(CXR_AfxCorrectionBehaviour::ResolveParameter(p.m_szParameterName.c_str()), 0) << p.m_szParameterName;
    // The record was created through this metaclass, so it goes back to the same instancer and not
    // to MemDeleteObject.
    CXR_AfxCorrectionBehaviour::SXR_Params::GetMetaClass()->GetInstancer()->Destroy(gamma);
}
