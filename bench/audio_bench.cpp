// The game sound manager's frame in a full race: 35 cars with sound components and no member
// sounds, spread around the focused car, the listener, the distance compressor, the culling
// and every component's input and view. A frame allocates nothing; the goal is at least
// 100,000 frames a second.
#include <cstdio>
#include <string>

#include "BenchSupport.h"
#include "game/audio/SoundComponent.h"
#include "game/audio/SoundManager.h"
#include "libs/soundlib/AudioManager.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/SoundManager.h"
#include "cmake/TestTempFolder.h"

namespace {

void BM_SoundManagerFrame35Cars(benchmark::State& state)
{
    ZUN::SetInstallRoot(QelTest::TempFolder().c_str());
    ZUN::CSoundManager device;
    if (!CXR_AudioManager::InitManager(&device, false)) {
        state.SkipWithError("the audio manager did not start");
        return;
    }
    CXR_SoundManager* manager = CXR_SoundManager::GetInstance();
    for (int i = 0; i < CXR_SoundManager::kMaxVehicles; ++i) {
        CXR_SoundComponent* car = manager->CreateVehicleSound(4);
        VehicleSound::Transform t;
        // A spiral: some cars near, some beyond the cull range.
        t.position[0] = float(i) * 9.0f;
        t.position[2] = float(i % 5) * 7.0f;
        car->GetInput()->SetTransform(t);
        car->GetInput()->SetCameraMode(i % 2 ? 1 : 10);
    }
    manager->SetFocusVehicleSound(manager->GetRegisteredComponents()[0], false);
    manager->StartRaceSounds();
    manager->SetRaceActive(true);
    RaceSoundListener::Input ears;
    ears.viewMode = 1;
    manager->SetListenerData(ears);
    manager->Update(0.0166f, false); // the first frame applies every view

    int frame = 0;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        // The camera changes now and then, as a player does.
        manager->GetRegisteredComponents()[0]->GetInput()->SetCameraMode((++frame & 255) == 0 ? 5 : 10);
        manager->Update(0.0166f, false);
    }
    const bool allocated = AllocationsSoFar() != before;
    ReportAllocations(state, before);
    if (allocated) state.SkipWithError("a sound manager frame allocated");
    CXR_SoundManager::DestroyInstance();
    CXR_AudioManager::ShutdownManager();
}
BENCHMARK(BM_SoundManagerFrame35Cars);

} // namespace

BENCHMARK_MAIN();
