// The showroom's camera manager: its playlist set found among its sets, the showroom's
// parameters handed to the playlist cameras, frames of one menu time step.
#include <gtest/gtest.h>

#include "game3d/graphic_component/cockpit/BoxCameraMng.h"
#include "libs/cameralib/cameras/PlaylistSet.h"
#include "libs/genericlib/Memory.h"
#include "platform/render/Camera.h"

namespace {

using cameralib::CXR_Camera;
using cameralib::CXR_CameraSet;

// A set of the kind the record names, with `count` cameras of their own parameters.
template <typename Set>
Set* MakeSet(const CXR_Camera::SXR_Params* setParams, const CXR_Camera::SXR_Params* cameraParams, int count)
{
    Set* set = MemNew<Set>();
    set->SetParams(setParams);
    for (int i = 0; i < count; ++i) {
        auto* camera = MemNew<CXR_Camera>();
        camera->SetParams(cameraParams);
        set->AddEntry(camera);
    }
    return set;
}

} // namespace

TEST(BoxCameraMng, ShowroomParametersReachOnlyThePlaylistCameras)
{
    CXR_CameraSet::SXR_Params plainSet;
    cameralib::CXR_PlaylistSet::SXR_Params playlistSet;
    CXR_Camera::SXR_Params own, showroom;
    CXR_BoxCameraMng manager;
    EXPECT_EQ(manager.FindPlaylistSet(), nullptr);

    CXR_CameraSet* plain = MakeSet<CXR_CameraSet>(&plainSet, &own, 1);
    CXR_CameraSet* first = MakeSet<cameralib::CXR_PlaylistSet>(&playlistSet, &own, 2);
    CXR_CameraSet* second = MakeSet<cameralib::CXR_PlaylistSet>(&playlistSet, &own, 1);
    manager.AddEntry(plain);
    manager.AddEntry(first);
    manager.AddEntry(second);
    EXPECT_EQ(manager.FindPlaylistSet(), first) << "the first playlist set in order";

    manager.ApplyParamsToPlaylistSets();
    EXPECT_EQ(first->GetEntry(0)->GetParams(), &own) << "no showroom parameters yet";

    manager.SetShowroomParams(&showroom);
    manager.ApplyParamsToPlaylistSets();
    for (CXR_CameraSet* set : {first, second})
        for (size_t i = 0; i < set->GetEntryCount(); ++i) EXPECT_EQ(set->GetEntry(i)->GetParams(), &showroom);
    EXPECT_EQ(plain->GetEntry(0)->GetParams(), &own);
}

TEST(BoxCameraMng, AFrameIsOneMenuStepOnBothClocks)
{
    CXR_BoxCameraMng manager;
    manager.Update(0.5f);
    EXPECT_EQ(manager.GetContext().realTimeStep, 0.0f) << "no view camera: no frame";

    ZUN::TRef<ZUN::CCamera> view(new ZUN::CCamera());
    manager.SetView(view.Get(), nullptr);
    manager.Update(0.25f);
    EXPECT_EQ(manager.GetContext().realTimeStep, 0.25f);
    EXPECT_EQ(manager.GetContext().gameTimeStep, 0.25f);
}
