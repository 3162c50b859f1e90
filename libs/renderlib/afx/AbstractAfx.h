// Base of the objects that drive one post effect of a scene (depth of field, motion blur,
// the effect mixer ...): they hold the effect's parameters and per-frame state and set them
// on the engine effect when their section draws.
#pragma once
#include "libs/genericlib/MetadataRegistration.h"
#include "platform/render/AfterFX.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"

namespace RenderLib {

// The blend of one after-effect value towards another: a + x (b - a), worked in double.
inline float AfxBlend(float a, float b, float x) { return static_cast<float>(a + double(x) * (double(b) - double(a))); }

class CXR_AbstractAfx {
public:
    virtual ~CXR_AbstractAfx() = default;
    // Per-frame work from the section's update.
    virtual void Update(ZUN::CCamera* camera, float elapsed)
    {
        (void)camera;
        (void)elapsed;
    }
    virtual void Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera) = 0;
    // At the synchronisation point, through the section's.
    virtual void SyncPhase() {}
    // Makes the engine effect the object drives (the previous one released); null for an
    // object without one.
    virtual ZUN::AfterFXBase* CreateEffect() { return nullptr; }
    virtual ZUN::AfterFXBase* GetEffect() const { return nullptr; }
};

} // namespace RenderLib
