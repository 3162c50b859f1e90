// A behaviour refines the result of the camera it is attached to, every frame, in the
// order the camera lists them (smoothing, collision, shakes, zoom, after effects ...).
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

namespace cameralib {

struct CameraContext;
class CXR_Camera;
class CXR_CameraMng;
class VirtualCameraLibrary;

class CXR_Behaviour {
public:
    struct SXR_Params {
        SXR_Params();
        virtual const uint64_t* GetClassId() const;
        virtual ~SXR_Params() = default;
        // The class id as a value, for the reflected "m_uiClassId".
        uint64_t GetClassIdValue() const { return *GetClassId(); }

        bool m_bEnabled = true;
        ZUN::CObjectId m_szName;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    virtual ~CXR_Behaviour() = default;
    virtual void Init(const SXR_Params* params) { m_pParams = params; }
    virtual void Apply(CameraContext& context) = 0;
    virtual void OnActivate(CameraContext&) {}
    virtual void OnDeactivate(CameraContext&) {}
    virtual void BindVirtualCameras(VirtualCameraLibrary&) {}
    virtual void Attach(CXR_CameraMng* manager, CXR_Camera* camera) { m_pCamera = camera; }
    virtual void PostInit() {}
    // When its camera is applied to the engine's camera: the behaviour adds the ids of the
    // textures it will show to the context's set.
    virtual void CollectResources(CameraContext& context) {}

    // Its own switch and its record's both on.
    bool IsEnabled() const { return m_bEnabled && (!m_pParams || m_pParams->m_bEnabled); }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    const SXR_Params* GetParams() const { return m_pParams; }
    CXR_Camera* GetCamera() const { return m_pCamera; }

private:
    const SXR_Params* m_pParams = nullptr;
    bool m_bEnabled = true;
    CXR_Camera* m_pCamera = nullptr;
};

} // namespace cameralib
