// Fuzz entry: any bytes as an effect's manifest, declared to a device and loaded: a damaged
// manifest must declare nothing and say why; a sound one gives techniques with 1 to 16
// passes that a material can select and draw with.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/render/Effect.h"
#include "platform/render/Material.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view manifest(reinterpret_cast<const char*>(data), size);
    ZUN::TString error;
    const bool sound = ZUN::CEffect::CheckManifest(manifest, &error);
    if (sound != error.empty()) __builtin_trap();

    ZUN::CEffect* effect = new ZUN::CEffect("Fuzz.fx");
    ZUN::ObjectRef::AddRef(effect);
    const size_t added = effect->LoadManifest(manifest);
    if (!sound && added != 0) __builtin_trap();
    ZUN::CRenderDevice device(64, 64);
    ZUN::Material material;
    material.SetEffect(effect);
    ZUN::CRenderDeviceStateContext context(&device);
    for (size_t i = 0; i < effect->GetTechniqueCount(); ++i) {
        const ZUN::CEffect::Technique& t = effect->GetTechnique(i);
        if (t.passes < 1 || t.passes > ZUN::CEffect::kMaxPasses) __builtin_trap();
        if (!material.SetTechniqueByHandle(t.handle)) __builtin_trap();
        const uint32_t passes = material.Begin(&context);
        for (uint32_t p = 0; p < passes; ++p) {
            material.BeginPass(p);
            material.EndPass();
        }
        material.End();
    }
    context.Close();
    material.SetEffect(nullptr);
    ZUN::ObjectRef::Release(effect);
    return 0;
}
