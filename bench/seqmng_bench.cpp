// A race world's scene script at full size: 500 triggers (100 timers, 50 distance checks,
// the rest on variables, visibility and calls) over 200 bound objects that move every
// frame. The script runs at least 20,000 frames a second and allocates nothing once its
// first frame is behind it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/BenchSupport.h"
#include "cmake/TestTempFolder.h"
#include "libs/gamelib/SeqMng.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/render/Object3d.h"
#include "platform/render/World.h"

namespace {

// Pairs and ranges in the script are written for exactly 200: the distance checks pair O0 to O49
// with O199 down to O150, and the visibility checks watch O100 to O199.
constexpr int kObjects = 200;

std::string Name(const char* prefix, int i) { return prefix + std::to_string(i); }

// Resources and actions come before the triggers that name them. The ids are plain strings built
// twice, once where an item is declared and once where it is used, so prefix and index arithmetic
// must agree in both places.
std::string Script()
{
    std::string s = "<SEQ ver=\"0\">";
    // The script refers to O7, while "Obj7" is the name from which the benchmark makes the world
    // object's id; both sides must keep the same prefix.
    for (int i = 0; i < kObjects; ++i)
        s += "<RESOURCE id=\"" + Name("O", i) + "\" type=\"Obj3d\" name=\"" + Name("Obj", i) + "\"/>";
    for (int i = 0; i < 100; ++i) {
        // Ten variables are shared by 100 actions, and every writer of one variable writes the
        // same number: Set13 puts 3 into V3, the value that trigger Num13 waits for.
        s += "<ACTION id=\"" + Name("Set", i) + "\" type=\"Variable\" cmd=\"SetNumber\" actor=\"" + Name("V", i % 10) +
             "\" arg=\"" + std::to_string(i % 10) + "\"/>";
        s += "<ACTION id=\"" + Name("Flip", i) + "\" type=\"Visibility\" cmd=\"Invert\" actor=\"" + Name("O", i) + "\"/>";
        s += "<ACTION id=\"" + Name("Digit", i) + "\" type=\"Visibility\" cmd=\"ShowDigit\" var=\"" + Name("V", i % 10) +
             "\" res=\"O0,O1,O2,O3,O4,O5,O6\"/>";
        // Five flags serve all the toggles, so Toggle7 and Toggle12 both flip B2, which ten of the
        // flag triggers watch.
        s += "<ACTION id=\"" + Name("Toggle", i) + "\" type=\"Variable\" cmd=\"Toggle\" actor=\"" + Name("B", i % 5) + "\"/>";
    }
    // 100 timers, firing at different periods.
    for (int i = 0; i < 100; ++i)
        s += "<TRIGGER id=\"" + Name("Timer", i) + "\" type=\"Timer\" whenEqual=\"" + std::to_string((i % 8 + 1) * 0.125) +
             "\" act=\"" + Name("Set", i) + "\"/>";
    // 50 distance checks between moving objects.
    for (int i = 0; i < 50; ++i)
        s += "<TRIGGER id=\"" + Name("Near", i) + "\" type=\"Distance\" btw=\"" + Name("O", i) + "," + Name("O", 199 - i) +
             "\" whenLess=\"3\" act=\"" + Name("Flip", i) + "\"/>";
    // 150 on numbers and flags, with "and" links.
    for (int i = 0; i < 100; ++i)
        s += "<TRIGGER id=\"" + Name("Num", i) + "\" type=\"NumberVariable\" btw=\"" + Name("V", i % 10) +
             "\" whenEqual=\"" + std::to_string(i % 10) + "\" act=\"" + Name("Digit", i) + "\"" +
             (i % 4 == 0 ? " and=\"" + Name("Timer", i) + "\"" : std::string()) + "/>";
    // Flips 50 to 99 belong to these triggers and flips 0 to 49 to the distance checks, so the two
    // groups change different objects.
    for (int i = 0; i < 50; ++i)
        s += "<TRIGGER id=\"" + Name("Flag", i) + "\" type=\"BoolVariable\" btw=\"" + Name("B", i % 5) +
             "\" whenChange=\"1\" actionExecutedAlways=\"1\" act=\"" + Name("Flip", 50 + i) + "\"/>";
    // 100 on visibility and 100 called by name.
    for (int i = 0; i < 100; ++i)
        s += "<TRIGGER id=\"" + Name("Seen", i) + "\" type=\"IsVisible\" btw=\"" + Name("O", 100 + i) + "\" else=\"" +
             Name("Toggle", i) + "\"/>";
    for (int i = 0; i < 100; ++i)
        s += "<TRIGGER id=\"" + Name("Call", i) + "\" type=\"OnCall\" act=\"" + Name("Toggle", i) + "," + Name("Flip", i) +
             "\"/>";
    return s + "</SEQ>";
}

void BM_SceneScriptFrame(benchmark::State& state)
{
    const std::string root = QelTest::TempFolder() + "seq_bench/";
    std::filesystem::create_directories(root);
    // The stream is a temporary, closed at the end of this statement, so the whole script is on
    // disk before Load opens it.
    std::ofstream(root + "Bench.xml", std::ios::binary) << Script();
    // A copy of the root, which the next call cannot change; it is put back at the end.
    const std::string installRoot = ZUN::GetInstallRoot();
    ZUN::SetInstallRoot(root.c_str());
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);

    ZUN::TRef<ZUN::CWorld> world(MemNew<ZUN::CWorld>());
    ZUN::CObject3d* objects[kObjects];
    for (int i = 0; i < kObjects; ++i) {
        objects[i] = new ZUN::CObject3d();
        objects[i]->SetId(ZUN::CObjectId(Name("Obj", i)).Get64());
        objects[i]->SetBoundingBox({{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}});
        world->GetObjectManager().Add(objects[i]);
    }
    SeqMng seq;
    std::string reason;
    if (!seq.Load("Bench.xml", &reason)) {
        state.SkipWithError(reason.c_str());
        return;
    }
    seq.BindWorld(world.Get());
    seq.Reset();
    // The ids are made ahead, so that no frame spends time building a name.
    ZUN::CObjectId calls[100];
    for (int i = 0; i < 100; ++i) calls[i] = ZUN::CObjectId(Name("Call", i));

    int frame = 0;
    auto step = [&] {
        // Pairs drive towards each other and apart again.
        for (int i = 0; i < kObjects; ++i) {
            ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
            // The first hundred run from 0 to 9.75 and the others from 0 to -9.75, repeating every
            // 40 frames. O0 and O199 stand 8.25 apart along x at frame 0, and 1.75 apart at frame
            // 7, where 1400 % 40 is 0.
            const float x = float((frame + i * 7) % 40) * (i < 100 ? 0.25f : -0.25f);
            m.SetTranslation({x, 0.0f, float(i % 3)});
            objects[i]->SetLocalMatrix(m);
        }
        seq.Call(calls[frame % 100]);
        // Time comes from the frame count, not the clock, so a run's frames do the same work on a
        // slow host, and no rounding builds up in the total.
        seq.Update(1.0f / 60.0f, float(frame) / 60.0f);
        seq.EndFrame();
        ++frame;
    };
    step(); // the first frame: whatever grows once has grown
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) step();
    // Counted before the counters below take memory of their own.
    const uint64_t made = AllocationsSoFar() - before;
    ReportAllocations(state, before);
    // The goal of 20,000 a second leaves 50 microseconds for a frame.
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triggers"] = double(seq.GetTriggerCount());
    if (made != 0) state.SkipWithError("the script allocated after its first frame");

    // The script lets go of its objects while the world still exists; only then is the world's
    // reference dropped.
    seq.Clear();
    world = ZUN::TRef<ZUN::CWorld>();
    GetXmlManager()->SetOptions(options);
    ZUN::SetInstallRoot(installRoot.c_str());
}
BENCHMARK(BM_SceneScriptFrame)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
