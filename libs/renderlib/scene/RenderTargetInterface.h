// What worlds, scenes and sections see of the render-target manager: the shared targets
// by id, entry target sets, the scene-colour ping-pong, the current shadow maps and the
// once-per-frame depth copies.
#pragma once
#include <cstdint>

#include "libs/renderlib/scene/RenderTargetSettings.h"
#include "libs/renderlib/scene/SceneEntryTargets.h"
#include "libs/renderlib/scene/TargetSet.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/ShadowmapShadingData.h"
#include "platform/render/TextureUtils.h"

namespace ZUN {
class CEngine;
}

namespace RenderLib {

// Manager ids of the shared targets (GetTarget).
enum eRenderTargetId : uint32_t {
    kTargetSceneColor0 = 1,
    kTargetSceneColor1 = 2,
    kTargetSceneDepth = 3,
    kTargetDepthAsColor = 4,
    kTargetEnvCube = 5,
    kTargetEnvDepth = 6,
    kTargetHalfScene = 7,
    kTargetHalfSceneDepth = 8,
    kTargetHalfSceneSecond = 9,
    kTargetReflection = 10,
    kTargetReflectionLowRes = 11,
    kTargetReflectionDepth = 12,
    kTargetReflectionDepthColor = 13,
    kTargetNightReflection = 14,
    kTargetNightReflectionDepth = 15,
    kTargetNightReflectionDepthColor = 16,
    kTargetShadowMap = 17,
    kTargetShadowMapStencil = 18,
    kTargetSceneColorNoAA0 = 19,
    kTargetSceneColorNoAA1 = 20,
    kTargetSceneDepthNoAA = 21,
    kTargetShadowMapNull = 22,
    kTargetGlow = 23,
    kTargetBloom = 24,
    kTargetBloom2 = 25,
    kTargetFlare = 26,
    kTargetFlare2 = 27,
    kTargetDropAux = 29,
    kTargetShadowMapWork = 30,
    kTargetRearView = 31,
    kTargetRearViewDepth = 32,
    kTargetRearViewSecond = 33,
    kTargetShadowMapLowRes = 34,
    kTargetShadowMapStencilLowRes = 35,
    kTargetShadowMapWorkLowRes = 36,
    kTargetInvertedDepth = 37,
    kTargetFullResColorMS = 38,
    kTargetFullResColor = 39,
    kTargetFullResDepthMS = 40,
    kTargetFullResDepth = 41,
    kTargetDisplay = 42,
    kTargetDeviceDepth = 43,
    kTargetBestReflection = 44,
    kTargetBestReflectionLowRes = 45,
    kTargetBestReflectionDepth = 46,
    kTargetBestReflectionDepthColor = 47,
    kTargetDepthAsColorNoAA = 48,
    kTargetHeightMap = 49,
    kTargetHeightMapWork = 50,
    kTargetReflectionAuxBlur = 51,
    kTargetScreenshot = 52,
    kTargetDirtAux = 53,
    kTargetIdCount = 54,
};

// One depth copy, made at most once between resets.
struct DepthBlitRecord {
    bool done = false;
    uint32_t source = 0;  // manager ids; 0 none
    uint32_t colour = 0;
    uint32_t depth = 0;
};

class RenderTargetInterface {
public:
    virtual ~RenderTargetInterface() = default;
    virtual bool Initialize(ZUN::CEngine* engine, const RenderTargetSettings& settings) { return true; }
    virtual void SetSceneColorParity(uint32_t parity) = 0;
    virtual void ResolveTargets(const SceneEntryTargets& ids, TargetSet& set) = 0;
    virtual const ZUN::SViewport& GetViewport() const = 0;
    virtual void RequestClearOnNextBind() = 0;
    // Whether the scene's draws write the picture of their depth as colour (its second
    // target, cleared with the scene) until told otherwise: only while something reads it.
    // Without it, readers of the scene's depth are given the depth target itself.
    virtual void SetDepthPictureWritten(bool written) {}
    virtual void ResetDepthBlits() = 0;
    virtual void RegisterDepthBlits() = 0;
    virtual bool BlitDepthOnce(uint32_t key, ZUN::CRenderDeviceTargetContext* context) = 0;
    virtual ZUN::TextureUtils* GetTextureUtils() = 0;
    virtual ZUN::ITexture* GetTarget(uint32_t id) const = 0;
    virtual int BindTargets(const TargetSet& set, ZUN::CRenderDeviceTargetContext* context) = 0;
    virtual void SetShadowMap(ZUN::ITexture* texture, const ZUN::ShadowmapShadingData& data) = 0;
    virtual void ResetShadowMaps() = 0;
    virtual const RenderTargetSettings* GetSettings() const { return nullptr; }
    virtual bool CreateBestReflectionTargets(void* unused) = 0;
    virtual void ReleaseBestReflectionTargets() = 0;
};

} // namespace RenderLib
