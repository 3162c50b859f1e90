// A menu frame of the 3D resources module: the update hook (the fade, the turntable and the
// showroom's cameras read from the sample installation) and the synchronisation point, with
// a car shown and turning. Goal: at least 200,000 frames a second and no allocation.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "game/flow/modules/Resources3dModule.h"
#include "game3d/graphic_component/cockpit/BoxCameraMng.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"

namespace {

void BM_MenuFrameWithACarShown(benchmark::State& state)
{
    const uint32_t options = GetXmlManager()->GetOptions();
    ZUN::SetInstallRoot(QEL_SAMPLE_ROOT);
    ZUN::IFileSystem::MountDefaultFileSystem();
    GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
    Resources3dModule module;
    module.OnMenuState("Start");
    module.OnMenuState("Main");
    module.StartRotation();
    ZUN::CGrowableArray<ZUN::CObjectId> drivers, vehicles, extras;
    drivers.PushBack(ZUN::CObjectId("P_Lind"));
    vehicles.PushBack(ZUN::CObjectId("V_Kestrel"));
    extras.PushBack(ZUN::CObjectId());
    module.SetMenuCars(0, drivers, vehicles, extras);
    // Until the car is in whole.
    for (int i = 0; i < 100 && module.GetFadeState() != 3; ++i) {
        module.UpdateFrame(1.0f / 60.0f);
        module.SyncPoint();
    }
    if (module.GetFadeState() != 3 || !module.GetBoxCameraMng().GetPlaylistSetParams())
        state.SkipWithError("the car is not shown or the showroom's cameras did not load");
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        module.UpdateFrame(1.0f / 60.0f);
        module.SyncPoint();
        benchmark::DoNotOptimize(module.GetTurntableAngle());
    }
    ReportAllocations(state, before);
    GetXmlManager()->SetOptions(options);
}
BENCHMARK(BM_MenuFrameWithACarShown);

} // namespace

BENCHMARK_MAIN();
