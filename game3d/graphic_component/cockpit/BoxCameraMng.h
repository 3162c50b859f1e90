// The cameras of the menus' car showroom: a camera manager whose frames are one menu time
// step each, with the showroom's camera parameters handed to the cameras of its playlists.
#pragma once
#include <cstdint>

#include "libs/cameralib/core/CameraMng.h"

namespace ZUN {
class CCamera;
}
namespace RenderLib {
class Base3dWorld;
}

class CXR_BoxCameraMng : public cameralib::CXR_CameraMng {
public:
    CXR_BoxCameraMng() = default;
    ~CXR_BoxCameraMng() override = default;

    // The engine camera the showroom is seen through and its world (neither owned).
    void SetView(ZUN::CCamera* camera, RenderLib::Base3dWorld* world)
    {
        m_pViewCamera = camera;
        m_pWorld = world;
    }
    // The showroom's camera parameters (not owned; null until the owner sets them).
    void SetShowroomParams(const cameralib::CXR_Camera::SXR_Params* params) { m_pShowroomParams = params; }
    const cameralib::CXR_Camera::SXR_Params* GetShowroomParams() const { return m_pShowroomParams; }
    const cameralib::CXR_Camera::SXR_Params& GetOwnParams() const { return m_oParams; }

    // One frame of `elapsed` seconds on both clocks; nothing without a view camera.
    void Update(float elapsed);
    // The first of the manager's sets, in order, that is a playlist set; null when none is.
    cameralib::CXR_CameraSet* FindPlaylistSet() const;
    // Every playlist set's cameras take the showroom's parameters; nothing before they are set.
    void ApplyParamsToPlaylistSets();

private:
    static bool IsPlaylistSet(const cameralib::CXR_Camera* camera);

    const cameralib::CXR_Camera::SXR_Params* m_pShowroomParams = nullptr;
    cameralib::CXR_Camera::SXR_Params m_oParams;
    ZUN::CCamera* m_pViewCamera = nullptr;
    RenderLib::Base3dWorld* m_pWorld = nullptr;
};
