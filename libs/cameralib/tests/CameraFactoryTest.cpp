/*
 * Drives the installed camera factory with parameter records and checks what comes back. The
 * factory picks the camera class from the hash behind a record's GetClassId, and a camera set's
 * record makes it build the set's entries in the same Create call. Cameras made here go back
 * through Destroy while their record is still alive, since a camera keeps a pointer to it. The
 * last test covers which factory counts as current when one goes out of scope.
 */
#include <gtest/gtest.h>

#include "CameraTestKinds.h"
#include "libs/cameralib/core/ClassIds.h"

using namespace camtest;

namespace {
// Lets a test present any class name to the factory, known or not, without a real record type
// behind it.
struct NamedRecord : CXR_Camera::SXR_Params {
    explicit NamedRecord(const char* type) : id(ZUN::Hash64(type)) {}
    const uint64_t* GetClassId() const override { return &id; }
    uint64_t id;
};
} // namespace

TEST(CameraFactory, KindsByClassId)
{
    InstallFactories f;
    struct Case {
        const char* type;
        bool made;
    } cases[] = {{"TestPlaceCamera", true},   {"TimedCamera", false},         {"Tmx2001FallCamera", false},
                 {"cameralib_Camera", false}, {"cameralib_CameraMng", false}, {"SemaphoreCamera", false}};
    for (const Case& k : cases) {
        NamedRecord r(k.type);
        CXR_Camera* cam = CXR_CameraFactory::GetCurrent()->Create(&r);
        EXPECT_EQ(cam != nullptr, k.made) << k.type;
        if (cam) {
            EXPECT_EQ(cam->GetParams(), &r);
        }
        CXR_CameraFactory::GetCurrent()->Destroy(cam);
    }
    CXR_CameraSet::SXR_Params setRecord;
    CXR_Camera* set = CXR_CameraFactory::GetCurrent()->Create(&setRecord);
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->IsCameraSet());
    CXR_CameraFactory::GetCurrent()->Destroy(set);
    EXPECT_EQ(*CXR_Camera::SXR_Params().GetClassId(), ZUN::Hash64("cameralib_Camera"));
    EXPECT_EQ(*CXR_CameraSet::SXR_Params().GetClassId(), ZUN::Hash64("CameraSet"));
    EXPECT_EQ(*CXR_CameraMng::SXR_Params().GetClassId(), ZUN::Hash64("cameralib_CameraMng"));
    EXPECT_EQ(*CXR_Behaviour::SXR_Params().GetClassId(), ZUN::Hash64("CamBehaviour"));
}

TEST(CameraFactory, CameraSetBuildsItsEntriesInCreate)
{
    InstallFactories f;
    CXR_CameraSet::SXR_Params p;
    p.AddEntry(Place("one", {0, 0, -1}));
    // This entry yields no camera, but the set is still made: three records go in, two cameras
    // come out, and the inner set moves up to index 1.
    p.AddEntry(MemNew<NamedRecord>("TimedCamera")); // skipped
    auto* inner = MemNew<CXR_CameraSet::SXR_Params>();
    inner->AddEntry(Place("deep", {0, 0, -2}));
    p.AddEntry(inner);
    CXR_Camera* made = CXR_CameraFactory::GetCurrent()->Create(&p);
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->IsCameraSet());
    auto* set = static_cast<CXR_CameraSet*>(made);
    ASSERT_EQ(set->GetEntryCount(), 2u);
    EXPECT_EQ(set->GetEntry(0)->GetParent(), set);
    EXPECT_EQ(static_cast<CXR_CameraSet*>(set->GetEntry(1))->GetEntryCount(), 1u);
    // The lookup ignores case, as the entry was added as "one".
    EXPECT_NE(set->FindCamera("ONE"), nullptr);
    EXPECT_NE(set->FindCamera("Unnamed Camera 999999"), set->GetEntry(0));
    CXR_CameraFactory::GetCurrent()->Destroy(made);
}

TEST(CameraFactory, UninstalledFactoryIsNoLongerCurrent)
{
    {
        TestCameraFactory mine;
        CXR_CameraFactory::SetCurrent(&mine);
        EXPECT_EQ(CXR_CameraFactory::GetCurrent(), &mine);
    }
    EXPECT_EQ(CXR_CameraFactory::GetCurrent(), nullptr);
    // Setting null does not leave the program without a factory: GetCurrent then returns a
    // non-null one again.
    CXR_CameraFactory::SetCurrent(nullptr);
    EXPECT_NE(CXR_CameraFactory::GetCurrent(), nullptr);
}
