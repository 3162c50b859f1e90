/*
 * Registers the five render functions under their class ids and implements the two that do any
 * work: the clear before the whole scene and the alpha mask fill. Both ask GetRaceRenderTargets
 * for their targets and bind slots 0 and 1 as colour and slot 2 as depth, with slot 3 bound alone
 * when it exists. Target changes are made through a context object, so its scope decides how long
 * they last.
 */
#include "libs/gamelib/WorldRenderFunctions.h"

#include "libs/gamelib/GameWorld.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/render/RenderDeviceTargetContext.h"

namespace {

// Nothing uses these objects by name; constructing them at program start does the registering.
ZUN::TRegistrar<RenderLib::IRenderFunction, Class_PreStaticRender, unsigned int> s_preStatic(Class_PreStaticRender::kClassId);
ZUN::TRegistrar<RenderLib::IRenderFunction, Class_PostStaticRender, unsigned int> s_postStatic(Class_PostStaticRender::kClassId);
ZUN::TRegistrar<RenderLib::IRenderFunction, Class_PreWholeRender, unsigned int> s_preWhole(Class_PreWholeRender::kClassId);
ZUN::TRegistrar<RenderLib::IRenderFunction, Class_PostWholeRender, unsigned int> s_postWhole(Class_PostWholeRender::kClassId);
ZUN::TRegistrar<RenderLib::IRenderFunction, Class_FillAlphaMask, unsigned int> s_fillAlpha(Class_FillAlphaMask::kClassId);

const ZUN::GColor kBlack = ZUN::GColor::FromARGB(0xFF000000u);
const ZUN::GColor kWhite = ZUN::GColor::FromARGB(0xFFFFFFFFu);

} // namespace

// Targets are numbered from 1 in both kinds of world, so slot 0 holds target 1 and slot 3 target
// 4. Without a world or a target set the four pointers stay null.
RaceRenderTargets GetRaceRenderTargets(const RenderLib::IRenderFunction& function)
{
    RaceRenderTargets out;
    RenderLib::Base3dWorld* world = function.GetWorld();
    if (auto* race = dynamic_cast<ZUN::CGameWorld*>(world)) {
        for (int i = 0; i < 4; ++i) out.targets[i] = race->GetRaceTarget(i + 1);
    } else if (RenderLib::RenderTargetInterface* set = world ? world->GetRenderTargets() : nullptr) {
        for (uint32_t i = 0; i < 4; ++i) out.targets[i] = set->GetTarget(i + 1);
    }
    return out;
}

int Class_PreWholeRender::Render(ZUN::CRenderDevice* device, ZUN::CCamera*, float, float)
{
    if (!device) return 1;
    const RaceRenderTargets t = GetRaceRenderTargets(*this);
    ZUN::ITexture* const depth = t.targets[2];
    const ZUN::GColor clear = device->GetClearColor();
    // The targets are given back as they were when the context closes.
    ZUN::CRenderDeviceTargetContext context(device);
    if (!t.targets[0]) {
        // Without the first target the second is still cleared, alone.
        context.SetRenderTarget(nullptr, depth);
        device->ClearRenderTarget(ZUN::kClearAll, clear, 1.0f, 0);
        // Bound without the depth, which was cleared just above, so the shared clear below reaches
        // only this colour target.
        context.SetRenderTarget(t.targets[1], nullptr);
    } else {
        context.SetRenderTarget(t.targets, 2, depth);
    }
    device->ClearRenderTarget(ZUN::kClearAll, clear, 1.0f, 0);
    if (t.targets[3]) {
        context.SetRenderTarget(t.targets[3], nullptr);
        // White whatever the device's clear colour is, unlike the scene's targets.
        device->ClearRenderTarget(ZUN::kClearAll, kWhite, 1.0f, 0);
    }
    return 1;
}

int Class_FillAlphaMask::Render(ZUN::CRenderDevice* device, ZUN::CCamera*, float, float)
{
    if (!device) return 1;
    const RaceRenderTargets t = GetRaceRenderTargets(*this);
    {
        // The inner block closes this context before the render states are touched, so the earlier
        // targets are back by then.
        ZUN::CRenderDeviceTargetContext context(device);
        context.SetRenderTarget(t.targets, 2, t.targets[2]);
        // Only the depth flag is passed, so the colours keep their contents and the black argument
        // has no effect.
        device->ClearRenderTarget(ZUN::kClearDepth, kBlack, 1.0f, 0);
        if (t.targets[3]) {
            context.SetRenderTarget(t.targets[3], nullptr);
            device->ClearRenderTarget(ZUN::kClearDepth, kBlack, 1.0f, 0);
        }
    }
    // The mask's states, given back when the context closes.
    ZUN::CRenderDeviceStateContext states(device);
    states.SetRenderState(0, 8);
    states.SetRenderState(62, 0);
    return 1;
}
