// The cameras of the menus' car showroom: a camera manager whose frames are one menu time
// step each, with the showroom's camera parameters handed to the cameras of its playlists.
// Set up once with the menu world: its playlist set read from the showroom's camera file and
// the behaviours the showroom's cameras need.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/cameralib/behaviours/AfxCorrectionBehaviour.h"
#include "libs/cameralib/cameras/PlaylistSet.h"
#include "libs/cameralib/core/CameraMng.h"

namespace ZUN {
class CCamera;
}
namespace RenderLib {
class Base3dWorld;
}

class CXR_BoxCameraMng : public cameralib::CXR_CameraMng {
public:
    static constexpr size_t kCameraSetNameSize = 64;
    // The showroom's gamma correction, under the data root.
    static constexpr const char* kGammaCorrectionFile = "Data\\Cameras\\GammaCorrectionParams.xml";
    // The showroom's after-effect flow, under the data root.
    static constexpr const char* kAfxFlowFile = "Data\\AfxFlowMenu.afl";

    CXR_BoxCameraMng() = default;
    ~CXR_BoxCameraMng() override;

    // Once: the camera set of the file under its name; the gamma-correction record read from
    // its file (left out when it does not load) following the gamma value source, then the
    // external-set behaviour's record, appended to the manager's behaviour records and the
    // behaviours made from them; the after-effect flow read, resolved and bound to the
    // cameras (a flow that does not read leaves the library empty and says why), and the
    // view camera, when one is set, given the context's view; then the world kept (not
    // owned). The playlist record read becomes the manager's playlist set, the camera it
    // shows. Later calls do nothing, whatever their arguments.
    void Initialize(RenderLib::Base3dWorld* world, const char* cameraSetName, const char* cameraFileName);
    bool IsInitialized() const { return m_bInitialized; }
    // Why the set-up's after-effect flow was not read in full; empty when it was.
    const ZUN::TString& GetAfxFlowError() const { return GetLibrary().GetLoadError(); }
    // What the gamma-correction behaviour follows: the player's gamma value, which the game's
    // options hold (this library does not see them). Set before the set-up; null follows nothing.
    void SetGammaValueSource(cameralib::CXR_AfxCorrectionBehaviour::MultiplierSource source) { m_pGammaSource = source; }
    // The playlist set of the file under the name; when it loads, a generic camera record
    // joins the manager's camera records and the set becomes the manager's playlist set
    // (replacing an earlier one). The camera-set name becomes "Menu" in every case.
    void LoadCameraSet(const char* cameraFileName, const char* cameraSetName);
    const cameralib::CXR_PlaylistSet::SXR_Params* GetPlaylistSetParams() const { return m_pPlaylistSetParams; }
    const char* GetCameraSetName() const { return m_szCameraSetName; }
    RenderLib::Base3dWorld* GetWorld() const { return m_pWorld; }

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
    // The showroom's hand-held view: while set, every frame ends looking from `eye` at
    // `target`, whatever the playlists did; cleared, the playlists' view shows again.
    void SetLookAtOverride(const ZUN::GVector3& eye, const ZUN::GVector3& target)
    {
        m_vOverrideEye = eye;
        m_vOverrideTarget = target;
        m_bLookAtOverride = true;
    }
    void ClearLookAtOverride() { m_bLookAtOverride = false; }
    bool HasLookAtOverride() const { return m_bLookAtOverride; }

private:
    static bool IsPlaylistSet(const cameralib::CXR_Camera* camera);
    // The set-up's playlist record becomes a playlist set among the manager's cameras, the
    // one the manager shows: the menu states then pick their cameras in it.
    void InstallPlaylistSet();

    const cameralib::CXR_Camera::SXR_Params* m_pShowroomParams = nullptr;
    cameralib::CXR_CameraMng::SXR_Params m_oParams;
    cameralib::CXR_PlaylistSet::SXR_Params* m_pPlaylistSetParams = nullptr;
    char m_szCameraSetName[kCameraSetNameSize] = {};
    bool m_bInitialized = false;
    cameralib::CXR_AfxCorrectionBehaviour::MultiplierSource m_pGammaSource = nullptr;
    ZUN::CCamera* m_pViewCamera = nullptr;
    RenderLib::Base3dWorld* m_pWorld = nullptr;
    bool m_bLookAtOverride = false;
    ZUN::GVector3 m_vOverrideEye{0, 0, 0};
    ZUN::GVector3 m_vOverrideTarget{0, 0, 0};
};
