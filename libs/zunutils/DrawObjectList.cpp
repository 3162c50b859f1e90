/*
 * Renders a list of objects inside one outer state context that holds additive blending and full
 * colour writes. Each object gets a second context, opened and closed around its own render call,
 * so its state changes end before the next object starts.
 */
#include "libs/zunutils/DrawObjectList.h"

#include "libs/zunutils/RenderStateCodes.h"
#include "platform/render/Object3d.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"

using namespace RenderStateCodes;

int DrawObjectList(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const ZUN::TManager<ZUN::CObject3d>& objects)
{
    if (!device || objects.GetSize() == 0) return 0;
    ZUN::CRenderDeviceStateContext mask;
    mask.Open(device);
    // Blending on, both factors and the alpha's as the engine's mask drawing wants them.
    const uint32_t blend[][2] = {{kBlendEnable, 1}, {36, 3}, {kBlendSource, 0}, {kBlendDestination, 0},
                                 {37, 1},           {40, 4}, {38, 1},           {39, 1}};
    for (const auto& state : blend) mask.SetRenderState(kBlend, state[0], state[1]);
    mask.SetRenderState(kPixelTest, kColourWrite, kWriteAll);
    int drawn = 0;
    for (size_t i = 0; i < objects.GetSize(); ++i) {
        ZUN::CObject3d* object = objects.GetAt(i);
        // Null entries are not counted, so the result can be smaller than the list's size.
        if (!object) continue;
        ZUN::CRenderDeviceStateContext own;
        own.Open(device);
        object->Render(&own, device, camera, 0);
        own.Close();
        ++drawn;
    }
    mask.Close();
    return drawn;
}
