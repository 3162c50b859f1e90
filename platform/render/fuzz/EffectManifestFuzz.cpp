// Fuzz entry: any bytes as an effect's file, an effect file ("effect 1") or a manifest: a
// damaged one must add nothing and say why; a sound one gives techniques with 1 to 16
// passes that a material can select and draw with, its states undone after each pass.
// Programs named by an effect file read as a small sound program, or fail to read when
// their name starts with "missing"; one whose name starts with "inc" includes the file named
// by the rest of its name in its vertex stage, and a file whose name starts with "part" reads
// as a shared snippet: a sound effect's programs hold every include taken in, no include
// line left, and a part's snippet wherever an "inc" program named it.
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
    ZUN::CEffect* effect = new ZUN::CEffect("Fuzz.fx");
    ZUN::ObjectRef::AddRef(effect);
    if (ZUN::CEffect::IsEffectFile(manifest)) {
        auto read = [](std::string_view name, ZUN::TString* text) {
            if (name.substr(0, 7) == "missing") return false;
            if (name.substr(0, 4) == "part") {
                *text = "float Part() { return 1.0; }\n";
                return true;
            }
            if (name.substr(0, 3) == "inc") {
                *text = "[vertex]\n#include \"" + ZUN::TString(name.substr(3)) + "\"\nvoid main() {}\n[fragment]\nvoid main() {}\n";
                return true;
            }
            *text = "[vertex]\nvoid main() {}\n[fragment]\nvoid main() {}\n";
            return true;
        };
        const bool sound = effect->LoadEffectFile(manifest, "Fuzz.fx", read, &error);
        if (sound != error.empty() || sound != (effect->GetTechniqueCount() != 0)) __builtin_trap();
        for (size_t i = 0; sound && i < effect->GetTechniqueCount(); ++i)
            for (const ZUN::CEffect::Pass& pass : effect->GetTechnique(i).passList) {
                if (!pass.hasProgram) continue;
                const ZUN::TString& vertex = pass.program.vertex;
                if (vertex.find("#include") != ZUN::TString::npos) __builtin_trap();
                const std::string_view file = pass.program.file;
                const bool part = file.substr(0, 3) == "inc" && file.substr(3, 4) == "part";
                if (part != (vertex.find("float Part()") != ZUN::TString::npos)) __builtin_trap();
            }
    } else {
        const bool sound = ZUN::CEffect::CheckManifest(manifest, &error);
        if (sound != error.empty()) __builtin_trap();
        const size_t added = effect->LoadManifest(manifest);
        if (!sound && added != 0) __builtin_trap();
    }
    ZUN::CRenderDevice device(64, 64);
    ZUN::Material material;
    material.SetEffect(effect);
    ZUN::CRenderDeviceStateContext context(&device);
    // The states as the device starts: every pass leaves them so.
    static uint32_t s_start[ZUN::CRenderDevice::kStateKinds][ZUN::CRenderDevice::kMaxRenderStates];
    for (uint32_t family = 0; family < ZUN::CRenderDevice::kStateKinds; ++family)
        for (uint32_t state = 0; state < ZUN::CRenderDevice::kMaxRenderStates; ++state)
            s_start[family][state] = device.GetRenderState(family, state);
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
        for (uint32_t family = 0; family < ZUN::CRenderDevice::kStateKinds; ++family)
            for (uint32_t state = 0; state < ZUN::CRenderDevice::kMaxRenderStates; ++state)
                if (device.GetRenderState(family, state) != s_start[family][state]) __builtin_trap();
    }
    context.Close();
    material.SetEffect(nullptr);
    ZUN::ObjectRef::Release(effect);
    return 0;
}
