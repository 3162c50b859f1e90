// A save flow of three steps (device, auto-save, auto-load) stepped frame by frame to its
// end through the save layer, with the save and the load on the core's worker; and the
// frames a step spends waiting for the player's answer, which allocate nothing.
#include <chrono>
#include <cstdio>
#include <string>
#include <filesystem>
#include <fstream>
#include <thread>

#include "bench/BenchSupport.h"
#include "cmake/TestTempFolder.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "libs/genericlib/Memory.h"
#include "libs/savesystem/OperationHandle.h"
#include "libs/savesystem/RawBufferTargetBinder.h"
#include "libs/savesystem/SaveSystemCore.h"
#include "libs/savesystem/SaveSystemLayer.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

// The package and file ids here are repeated in BindTarget and StartOperation and must change
// together with them.
const char* kCore = R"(<SaveCore><PackageDescriptors><PackageDescriptor>
  <PackageId>BenchPackage</PackageId><Name>Bench</Name>
  <IsMultiInstance>yes</IsMultiInstance><MaxMultiInstancePackages>4</MaxMultiInstancePackages>
  <SaveFiles><SaveFile><Id>Body</Id><FileName>Body</FileName><Type>body</Type><Contains>memory</Contains></SaveFile></SaveFiles>
</PackageDescriptor></PackageDescriptors></SaveCore>)";

// SaveAndLoad saves before it loads, so its load has something to find. Load leaves the saving
// step out, which lets a benchmark ask for a save that was never written.
const char* kFlows = R"(<BehaviourFlows>
  <BehaviourFlow><FlowId>SaveAndLoad</FlowId>
    <BehaviourList><BehaviourId>DeviceBehaviour</BehaviourId><BehaviourId>AutoSaveBehaviour</BehaviourId>
      <BehaviourId>AutoLoadBehaviour</BehaviourId></BehaviourList>
  </BehaviourFlow>
  <BehaviourFlow><FlowId>Load</FlowId>
    <BehaviourList><BehaviourId>DeviceBehaviour</BehaviourId><BehaviourId>AutoLoadBehaviour</BehaviourId></BehaviourList>
  </BehaviourFlow>
</BehaviourFlows>)";

// The layer is given the addresses of dialogs and body, so an instance has to stay where it was
// built. Each benchmark builds its own before it reads the allocation count.
struct Layer {
    SaveSystem::SaveSystemLayer layer;
    ScriptedMessageDispatcher dialogs;
    uint8_t body[4096] = {};

    Layer()
    {
        // The configuration is read from the benchmark's own folder, anywhere on the disk.
        ZUN::SetInstallRoot("/");
        // The files written below are plain XML text, so parsing has to be switched on before
        // LoadConfiguration; the other options are kept.
        GetXmlManager()->SetOptions(GetXmlManager()->GetOptions() | CXR_XmlMng::kOptionParseXml);
        const std::string folder = QelTest::TempFolder() + "flow";
        std::filesystem::create_directories(folder);
        // Each stream is a temporary that closes at the end of its statement, so all three files
        // are complete on disk before the layer reads them.
        std::ofstream(folder + "/Core.xml") << kCore;
        std::ofstream(folder + "/Flows.xml") << kFlows;
        std::ofstream(folder + "/Layer.xml") << "<SaveSystemLayer><CoreFile>" << folder
                                             << "/Core.xml</CoreFile><FlowsFile>" << folder
                                             << "/Flows.xml</FlowsFile></SaveSystemLayer>";
        layer.SetRootFolder(folder.c_str());
        layer.Initialize();
        std::string error;
        // There is no benchmark state here to skip with an error, so the reason goes to stderr.
        if (!layer.LoadConfiguration((folder + "/Layer.xml").c_str(), &error)) std::fprintf(stderr, "%s\n", error.c_str());
        layer.PreparePackages();
        layer.SetDialogDispatcher(&dialogs);
        auto* binder = MemNew<SaveSystem::RawBufferTargetBinder>();
        // The saving and the loading step share this one 4096-byte buffer.
        binder->Init(body, sizeof(body), 0, nullptr);
        layer.BindTarget(ZUN::CObjectId("BenchPackage"), ZUN::CObjectId("Body"), binder);
    }
    // Frames until the flow ends.
    int64_t RunToEnd()
    {
        // A frame here is one pass of the loop with no pause, so the count grows with the time the
        // worker takes and varies between machines. The loop ends only when the layer is no longer
        // busy: a question the flow may ask needs its answer scripted before the call.
        int64_t frames = 0;
        while (layer.IsBusy()) {
            layer.Update();
            dialogs.ProcessQueue();
            ++frames;
        }
        return frames;
    }
};

void BM_SaveFlowOfThreeSteps(benchmark::State& state)
{
    Layer bench;
    SaveSystem::OperationHandle handle;
    int64_t frames = 0;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        // The same handle serves every iteration; RunToEnd has finished the previous operation by
        // the time it is reset.
        handle.Reset();
        bench.layer.StartOperation(&handle, ZUN::CObjectId("BenchPackage"), ZUN::CObjectId("SaveAndLoad"), "Bench1");
        frames += bench.RunToEnd();
        if (handle.GetResult() != SaveSystem::kResultSuccess) {
            const std::string why = "the flow failed with " + std::to_string(handle.GetResult()) + ": " +
                                    bench.layer.GetCore().GetDevice().GetLastError();
            state.SkipWithError(why.c_str());
            // SkipWithError does not leave a range-based loop by itself.
            break;
        }
    }
    ReportAllocations(state, before);
    // The mean over the run: 1,200 frames in 4 iterations give 300.
    state.counters["frames/iter"] = benchmark::Counter(double(frames) / double(state.iterations()));
}

// A load of a missing save waits on the player's answer: the waiting frames allocate nothing.
void BM_StepWaitingForThePlayer(benchmark::State& state)
{
    Layer bench;
    SaveSystem::OperationHandle handle;
    bench.layer.StartOperation(&handle, ZUN::CObjectId("BenchPackage"), ZUN::CObjectId("Load"), "BenchMissing");
    // Up to the question: the dispatcher holds it open (no answer is scripted).
    for (int frames = 0; bench.dialogs.GetOpenCount() == 0 && bench.layer.IsBusy() && frames < 100000; ++frames) {
        // Unlike RunToEnd, this loop leaves the dialog queue alone. The sleep gives the worker
        // time, and with the limit of 100,000 frames it bounds the wait at no less than 5 seconds
        // if no question comes.
        bench.layer.Update();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    // One more step outside the count, so that what follows the opening of the question is not
    // taken for the cost of waiting.
    bench.layer.Update();
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) bench.layer.Update();
    ReportAllocations(state, before);
    // Had the flow ended early, the loop would have timed an idle layer.
    if (!bench.layer.IsBusy()) state.SkipWithError("the step did not wait");
    // Scripted only now, since an earlier answer could have ended the wait being measured. The
    // flow is then run out before the handle and the layer it uses are destroyed.
    bench.dialogs.SetAnswer("Abort");
    bench.RunToEnd();
}

} // namespace

BENCHMARK(BM_SaveFlowOfThreeSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepWaitingForThePlayer);
BENCHMARK_MAIN();
