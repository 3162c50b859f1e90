// The render functions the race's world configuration names: the hooks around the static
// and the whole scene (the pre-whole pass starts the scene's targets from clean), and the
// alpha mask fill. Each is registered under the 32-bit hash of its name.
#pragma once
#include <cstdint>

#include "libs/renderlib/sections/RenderFunction.h"
#include "platform/engine/Hash.h"

namespace ZUN {
class ITexture;
}

// The four targets a race's render functions draw into: the first two scene colours, the
// scene depth and the optional fourth.
struct RaceRenderTargets {
    ZUN::ITexture* targets[4] = {};
};

class Class_PreStaticRender : public RenderLib::IRenderFunction {
public:
    static constexpr uint32_t kClassId = ZUN::Hash32("PreStaticRender");
    uint32_t GetClassId() const override { return kClassId; }
    int Render(ZUN::CRenderDevice*, ZUN::CCamera*, float, float) override { return 1; }
};

class Class_PostStaticRender : public RenderLib::IRenderFunction {
public:
    static constexpr uint32_t kClassId = ZUN::Hash32("PostStaticRender");
    uint32_t GetClassId() const override { return kClassId; }
    int Render(ZUN::CRenderDevice*, ZUN::CCamera*, float, float) override { return 1; }
};

class Class_PostWholeRender : public RenderLib::IRenderFunction {
public:
    static constexpr uint32_t kClassId = ZUN::Hash32("PostWholeRender");
    uint32_t GetClassId() const override { return kClassId; }
    int Render(ZUN::CRenderDevice*, ZUN::CCamera*, float, float) override { return 1; }
};

// Clears the scene's colour targets and depth before the whole scene draws; the fourth
// target, when there is one, to opaque white.
class Class_PreWholeRender : public RenderLib::IRenderFunction {
public:
    static constexpr uint32_t kClassId = ZUN::Hash32("PreWholeRender");
    uint32_t GetClassId() const override { return kClassId; }
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, float time, float elapsed) override;
};

// Clears the depth under the scene's targets and the fourth one, then holds render state 0
// at 8 and state 62 at 0 for the mask and gives them back.
class Class_FillAlphaMask : public RenderLib::IRenderFunction {
public:
    static constexpr uint32_t kClassId = ZUN::Hash32("FillAlphaMask");
    uint32_t GetClassId() const override { return kClassId; }
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, float time, float elapsed) override;
};

// The targets a render function of the world draws into (the race world's four, or the
// same numbers of any other world's render-target set).
RaceRenderTargets GetRaceRenderTargets(const RenderLib::IRenderFunction& function);
