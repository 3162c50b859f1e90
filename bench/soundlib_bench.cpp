// The sound library's frame: 2,000 looping 3D sounds moved and updated, with the audio
// manager's own step, on the recording device. The goal is under 0.3 ms a frame with no
// heap allocation after the first frame; every malloc of the program (operator new
// included) is counted (BenchSupport.h), not only the engine allocator's.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/Sound3D.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/WaveBankFile.h"
#include "cmake/TestTempFolder.h"

namespace {

constexpr int kSounds = 2000;
// Must match the 0.016 seconds that `frame` adds to its clock.
constexpr uint32_t kFrameMs = 16;

// The stream closes on return, so the file is complete before anything reads it.
void WriteFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void BM_Update2000Sounds3D(benchmark::State& state)
{
    const std::filesystem::path root = std::filesystem::path(QelTest::TempFolder()) / "qel_soundlib_bench";
    // Removes what an interrupted earlier run may have left behind.
    std::filesystem::remove_all(root);
    std::vector<uint8_t> bank;
    std::string error;
    // 22,050 zero samples at 22,050 a second: one second of silence.
    ZUN::WaveBankFile::Write({{"Engine", 22050, 1, std::vector<int16_t>(22050, 0)}}, bank, error);
    WriteFile(root / "Sfx" / "Bench.xwb", bank);
    // The resource name must equal the bank entry's, and bIs3D must stay true, because the sounds
    // made from this wave are cast to CXR_Sound3D without a check.
    const std::string pack = "<WavePack><Wave><szResourceName>Engine</szResourceName><szFileName>e.wav</szFileName>"
                             "<fAttenuator>1</fAttenuator><iCategory>4</iCategory><bIs3D>true</bIs3D></Wave></WavePack>";
    WriteFile(root / "Sfx" / "Bench.xml", std::vector<uint8_t>(pack.begin(), pack.end()));
    ZUN::SetInstallRoot(root.c_str());
    GetXmlManager()->SetOptions(GetXmlManager()->GetOptions() | CXR_AbsXmlMng::kOptionParseXml);

    {
        // The block ends the device's life after the manager is shut down and before the folder is
        // deleted.
        ZUN::CSoundManager device;
        CXR_AudioManager::InitManager(&device, false);
        CXR_AudioManager* manager = CXR_AudioManager::GetInstance();
        CXR_SoundLib* lib = manager->CreateSoundLib("Sfx\\Bench.xml", false, false, nullptr);
        if (!lib) {
            state.SkipWithError(manager->GetLastError().c_str());
            CXR_AudioManager::ShutdownManager();
            return;
        }
        std::vector<CXR_Sound3D*> sounds;
        for (int i = 0; i < kSounds; ++i) {
            auto* s = static_cast<CXR_Sound3D*>(lib->GetSoundTemplate(0)->CreateSound());
            // One second lasts about 62 frames of 16 ms; looping keeps all the sounds playing
            // however long the benchmark runs.
            s->SetLooping(true);
            s->Play();
            sounds.push_back(s);
        }
        float t = 0.0f;
        auto frame = [&] {
            t += 0.016f;
            for (int i = 0; i < kSounds; ++i) {
                CXR_Sound3D* s = sounds[size_t(i)];
                // z grows by 0.016 a frame, which agrees with the speed of 1 set below, and gives
                // every sound a new position each time.
                s->SetPos(ZUN::GVector3{float(i), 0.0f, t});
                s->SetVel(ZUN::GVector3{0.0f, 0.0f, 1.0f});
                // Spreads the sounds over 100 frequencies, 22,050 to 22,149; sound 250 gets
                // 22,100.
                s->SetFreq(22050.0f + float(i % 100));
                s->Update(kFrameMs, false);
            }
            manager->Update(kFrameMs);
        };
        // The setup has already used the heap, so a zero here means the counter is not working,
        // and a later result of no allocations would prove nothing.
        if (AllocationsSoFar() == 0) state.SkipWithError("heap allocations are not being counted");
        frame(); // the first frame may set things up
        const uint64_t before = AllocationsSoFar();
        for (auto _ : state) frame();
        // Divided as doubles, so a single allocation in 1,000 frames still shows, as 0.001.
        state.counters["allocs/frame"] = benchmark::Counter(double(AllocationsSoFar() - before) / double(state.iterations()));
        state.counters["sounds"] = kSounds;
        // Taken down in reverse order of creation: library, manager, then the device at the
        // closing brace.
        manager->DestroySoundLib(lib);
        CXR_AudioManager::ShutdownManager();
    }
    ZUN::SetInstallRoot("");
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_Update2000Sounds3D)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
