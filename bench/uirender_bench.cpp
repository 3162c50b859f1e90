// A UI frame of text: 2,500 glyph-sized quads of one font page recorded into the frame's
// vertex buffers (the two pools of 5,000 and 13,000 vertices hold 2,999 quads), then played
// back on the device at the next synchronisation point. Goals: at least 10 million quads a
// second, recording and playback together, and no allocation after the first frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/BenchSupport.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Engine.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/render/Texture.h"
#include "ui/render/MT_Renderer.h"
#include "ui/render/VertexManager.h"

namespace {

constexpr int kQuads = 2500;

void BM_RecordAndPlayGlyphQuads(benchmark::State& state)
{
    auto engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
    const uint32_t pools[2] = {5000, 13000};
    UI::VertexManager vms[3];
    for (UI::VertexManager& vm : vms) vm.Initialize(engine.get(), "ui", pools, 2, 1);
    UI::MT_Renderer renderer;
    renderer.Initialize(engine.get(), "PlixFronRenderer", pools, 2, 1, vms);
    auto* font = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    font->Create(512, 512, 1, ZUN::kFormatColor, 0, 0, 0, 0, 0);
    const float uvs[8] = {0, 0, 1.0f / 32, 0, 0, 1.0f / 16, 1.0f / 32, 1.0f / 16};
    ZUN::CRenderDevice* device = engine->GetRenderDevice();
    int recorded = 0;
    auto frame = [&] {
        UI::VertexManager& vm = vms[renderer.GetFillIndex()];
        vm.BeginFrame();
        renderer.BeginFrame();
        for (int i = 0; i < kQuads; ++i) {
            const float x = static_cast<float>(i % 80) * 12.0f, y = static_cast<float>(i / 80) * 20.0f;
            const float corners[12] = {x, y, 0, x + 12, y, 0, x, y + 20, 0, x + 12, y + 20, 0};
            recorded += renderer.DrawQuad(corners, uvs, 0xFFFFFFFFu, font) ? 1 : 0;
        }
        renderer.EndFrame();
        vm.EndFrame();
        engine->GetThreadManager()->RunThirdHooks();
        device->BeginFrame();
        ZUN::CRenderDeviceStateContext context(device);
        renderer.Render(&context, 0, 0);
    };
    frame();
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * kQuads);
    state.counters["quads/s"] = benchmark::Counter(double(state.iterations()) * kQuads, benchmark::Counter::kIsRate);
    if (recorded != kQuads * static_cast<int>(state.iterations() + 1)) state.SkipWithError("a quad found no room");
    renderer.Release();
    ZUN::ObjectRef::Release(font);
}
BENCHMARK(BM_RecordAndPlayGlyphQuads);

} // namespace

BENCHMARK_MAIN();
