/*
 * Draws the entry's input colour as one quad and then, if the entry has both an input and an
 * output depth texture, asks the shared render targets for a depth copy. Render ignores its
 * camera, visibility and time arguments and hands over to Blit, which derived sections can call as
 * well. Each path returns 1, whether or not anything was drawn.
 */
#include "libs/renderlib/sections/BlitTextureToViewportRenderSection.h"

#include "libs/renderlib/scene/RenderTargetInterface.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "libs/zunutils/DrawTexturedQuad2d.h"
#include "platform/render/RenderDeviceTargetContext.h"

namespace RenderLib {

static TWorldSectionRegistrar<BlitTextureToViewportRenderSection> s_blitKind(
    BlitTextureToViewportRenderSection::kClassId);

int BlitTextureToViewportRenderSection::DrawFullQuad(ZUN::CRenderDevice* device, ZUN::ITexture* texture,
                                                     ZUN::CRenderDeviceStateContext* states)
{
    return DrawTexturedQuad2d(device, texture, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f,
                              ZUN::GColor::FromARGB(0xFFFFFFFFu), 2, 2, 0, 2, 2, true, states);
}

int BlitTextureToViewportRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera*, const uint32_t*, uint32_t,
                                               float, float)
{
    return Blit(device);
}

int BlitTextureToViewportRenderSection::Blit(ZUN::CRenderDevice* device)
{
    if (!(GetEnableFlags() & kEnableRender) || !device) return 1;
    const TargetSet& targets = GetTargets();
    // A null input still draws the quad: the output then shows the untextured colour.
    DrawFullQuad(device, targets.inputColour, nullptr);

    // Only an entry that reads a depth texture needs the output's depth filled from it.
    if (!targets.inputDepth || !targets.depth) return 1;
    // By this point the quad is drawn, so a section without a world or shared targets loses just
    // the depth copy.
    RenderTargetInterface* shared = GetWorld() ? GetWorld()->GetRenderTargets() : nullptr;
    if (!shared) return 1;
    uint32_t key = 0;
    // The copy is chosen by comparing texture pointers: an output depth equal to the
    // kTargetSceneDepth texture gives key 3. The NoAA target is tested first, so key 2 wins if
    // both names yield the same texture. Any other depth texture leaves key at 0 and nothing is
    // copied.
    if (targets.depth == shared->GetTarget(kTargetSceneDepthNoAA)) key = kDepthCopyNoAA;
    else if (targets.depth == shared->GetTarget(kTargetSceneDepth)) key = kDepthCopyScene;
    if (key == 0) return 1;
    ZUN::CRenderDeviceTargetContext context(device);
    shared->BlitDepthOnce(key, &context);
    context.Close();
    return 1;
}

} // namespace RenderLib
