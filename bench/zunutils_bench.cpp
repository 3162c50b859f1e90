// The wheel shadows of a full field: 16 four-wheel occlusions (the test car's parameters)
// each fed its wheels and uploaded into its next vertex buffer every frame. Goal: at least
// 50,000 frames a second, and no allocation once the first frame is done.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/WheelOcclusion.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "platform/render/Engine.h"

namespace {

constexpr int kCars = 16;

void BM_WheelOcclusionFrame(benchmark::State& state)
{
    // The file system opens only names under the install root: the sample's files are it,
    // wherever the program runs from.
    if (!ZUN::SetInstallRoot(QEL_SAMPLE_FILES)) {
        state.SkipWithError("the sample's files cannot be the install root");
        return;
    }
    ZUN::IFileSystem::MountDefaultFileSystem();
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    ZUN::CEngine engine{ZUN::SEngineParams{}};
    const std::string params = std::string(QEL_SAMPLE_FILES) + "/Data/Cars/TestCar/WheelOcclusionParams.xml";
    std::vector<CWheelOcclusion*> cars;
    for (int i = 0; i < kCars; ++i) {
        auto* o = new CWheelOcclusion();
        ZUN::ObjectRef::AddRef(o);
        std::string why;
        if (!o->Init(&engine, 2, 1, params.c_str(), &why)) {
            state.SkipWithError(why.c_str());
            ZUN::ObjectRef::Release(o);
            break;
        }
        cars.push_back(o);
    }
    GetXmlManager()->SetOptions(options);
    const ZUN::GVector3 axle{1, 0, 0}, forward{0, 0, 1}, ground{0, 0, 0}, up{0, 1, 0};
    const float width = 0.2f;
    int frame = 0;
    uint64_t before = 0;
    for (auto _ : state) {
        const float lift = 0.1f * float(frame & 3);
        for (int c = 0; c < int(cars.size()); ++c) {
            CWheelOcclusion* o = cars[size_t(c)];
            const float x = 4.0f * float(c);
            const float z = 0.01f * float(frame);
            o->AddWheelSample(ZUN::GVector3{x - 0.8f, 0.3f, z + 1.3f}, axle, forward, width, ground, up);
            o->AddWheelSample(ZUN::GVector3{x + 0.8f, 0.3f + lift, z + 1.3f}, axle, forward, width, ground, up);
            o->AddWheelSample(ZUN::GVector3{x - 0.8f, 0.3f, z - 1.3f}, axle, forward, width, ground, up);
            o->AddWheelSample(ZUN::GVector3{x + 0.8f, 0.3f, z - 1.3f}, axle, forward, width, ground, up);
            o->SetSampleCount(0);
            o->SetDataReady(true);
            o->UploadVertices();
        }
        if (++frame == 1) before = AllocationsSoFar();
    }
    // The first frame is excluded: what is left is the steady state.
    if (state.iterations() > 1) {
        const uint64_t made = AllocationsSoFar() - before;
        state.counters["allocs/iter"] = benchmark::Counter(double(made) / double(state.iterations() - 1));
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(cars.empty() ? 0u : cars.back()->GetVertexCount());
    for (CWheelOcclusion* o : cars) ZUN::ObjectRef::Release(o);
}
BENCHMARK(BM_WheelOcclusionFrame);

} // namespace

BENCHMARK_MAIN();
