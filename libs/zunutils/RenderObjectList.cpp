#include "libs/zunutils/RenderObjectList.h"

#include "libs/zunutils/RenderStateCodes.h"
#include "platform/render/Camera.h"
#include "platform/render/Manager.h"
#include "platform/render/Object3d.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"

namespace {
// The blend set-up particles draw with: blending on, with the engine's codes for the
// source and destination factors and the operations of colour and alpha.
struct ParticleBlendState {
    uint32_t state, value;
};
constexpr ParticleBlendState kParticleBlend[] = {{0x21, 1}, {0x24, 3}, {0x22, 0}, {0x23, 0},
                                         {0x25, 1}, {0x28, 4}, {0x26, 1}, {0x27, 1}};
} // namespace

void RenderObjectList(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const ZUN::TManager<ZUN::CObject3d>& objects)
{
    if (!device || objects.GetSize() == 0) return;
    ZUN::CRenderDeviceStateContext outer(device);
    for (const ParticleBlendState& b : kParticleBlend) outer.SetRenderState(RenderStateCodes::kBlend, b.state, b.value);
    outer.SetRenderState(RenderStateCodes::kPixelTest, RenderStateCodes::kColourWrite, RenderStateCodes::kWriteAll);
    for (size_t i = 0; i < objects.GetSize(); ++i) {
        ZUN::CObject3d* object = objects.GetAt(i);
        if (!object) continue;
        ZUN::CRenderDeviceStateContext own(device);
        object->Render(&own, device, camera, 0);
    }
    outer.Close();
}
