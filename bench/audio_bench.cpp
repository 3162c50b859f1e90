// The game sound manager's frame in a full race: 35 cars with sound components and no member
// sounds, spread around the focused car, the listener, the distance compressor, the culling
// and every component's input and view. A frame allocates nothing; the goal is at least
// 100,000 frames a second.
// The engines of a full field: 21 engines of eight loops, a gearbox whine, a backfire and a
// car kit, fed and updated in one frame. A frame allocates nothing; the goal is at least
// 5,000 frames a second.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "game/audio/CarEngineSound.h"
#include "game/audio/SoundComponent.h"
#include "game/audio/SoundManager.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/WaveBankFile.h"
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

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The engine library (eight loops and a whine) and a kit, and a script using them all.
void WriteEngineFiles(const std::string& root)
{
    const char* const kit[] = {"GearUp", "GearDown", "GearUpHiLoad", "GearDownHiLoad", "Exhaust1", "Exhaust2",
                               "Exhaust3", "Antilag1", "Antilag2", "WindEffect", "SnappedPiston", "Backfire"};
    for (const bool isKit : {false, true}) {
        std::vector<ZUN::WaveBankFile::SourceEntry> entries;
        std::string pack = "<WavePack>";
        const int count = isKit ? int(std::size(kit)) : 9;
        for (int i = 0; i < count; ++i) {
            const std::string name = isKit ? kit[i] : "Loop" + std::to_string(i);
            entries.push_back({name, 22050, 1, std::vector<int16_t>(22050, 0)});
            pack += "<Wave><szResourceName>" + name + "</szResourceName><szFileName>" + name +
                    ".wav</szFileName><iCategory>4</iCategory><bIs3D>true</bIs3D></Wave>";
        }
        std::vector<uint8_t> bank;
        std::string error;
        ZUN::WaveBankFile::Write(entries, bank, error);
        const std::string base = root + (isKit ? "Sfx/Kit/Kit" : "Sfx/Engine/Engine");
        WriteFile(base + ".xwb", std::string(bank.begin(), bank.end()));
        WriteFile(base + ".xml", pack + "</WavePack>");
    }
    std::string script = "TXT1\nszFileName Sfx\\Engine\\Engine.xml\nszCarKitFileName Sfx\\Kit\\Kit.xml\n"
                         "uiMinRpm 800\nuiMaxRpm 7000\nuiWaveForms 8\niTransmissionWaveforms 1\nbTransmissionActive 1\n"
                         "bOscillatorActive 1\nbHasBackfire 1\nbAntilagActive 1\nEndStruct\n"
                         "fReleaseTreshold 5\niSampleIndex 11\nEndStruct\n";
    for (int i = 0; i < 9; ++i) {
        script += "iWaveFormSampleIndex " + std::to_string(i) + "\niUsage " + std::to_string(i % 2) +
                  "\nfGainWeight 0.3\nfFreqWeight 0.2\n";
        for (int p = 1; p <= 7; ++p) {
            const std::string n = std::to_string(p), x = std::to_string(p * 1000);
            script += "fWaveFormFreqPoint" + n + "X " + x + "\nfWaveFormFreqPoint" + n + "Y 1\nfWaveFormGainPoint" + n +
                      "X " + x + "\nfWaveFormGainPoint" + n + "Y 0.5\n";
        }
        script += "EndStruct\n";
    }
    WriteFile(root + "Sfx/Engine/E.eng", script);
}

void BM_EngineSounds21Cars(benchmark::State& state)
{
    const std::string root = QelTest::TempFolder() + "engines/";
    WriteEngineFiles(root);
    ZUN::SetInstallRoot(root.c_str());
    // The libraries are written as XML text here (the game reads their binary images).
    GetXmlManager()->SetOptions(GetXmlManager()->GetOptions() | CXR_AbsXmlMng::kOptionParseXml);
    ZUN::CSoundManager device;
    if (!CXR_AudioManager::InitManager(&device, false)) {
        state.SkipWithError("the audio manager did not start");
        return;
    }
    CXR_SoundManager* manager = CXR_SoundManager::GetInstance();
    constexpr int kCars = 21;
    DUN_CarEngineSound* engines[kCars] = {};
    for (int i = 0; i < kCars; ++i) {
        CXR_SoundComponent* car = manager->CreateVehicleSound(4);
        engines[i] = manager->CreateEngineSound("Sfx\\Engine\\E.eng", false);
        if (!engines[i]) {
            state.SkipWithError("the engine script did not load");
            return;
        }
        engines[i]->SetOwner(car);
        engines[i]->vehicleIdleRpm = 800.0f;
        engines[i]->vehicleMaxRpm = 7000.0f;
        engines[i]->SetMaxTorque(400.0f);
        engines[i]->SetMinTorque(-100.0f);
    }
    manager->SetFocusVehicleSound(manager->GetRegisteredComponents()[0], false);
    const float velocity[3] = {20.0f, 0.0f, 0.0f};
    int frame = 0;
    auto feed = [&] {
        ++frame;
        for (int i = 0; i < kCars; ++i) {
            VehicleSound::EngineState s;
            s.rpm = 1500.0f + float((frame * 37 + i * 101) % 5000);
            s.torque = (frame / 50) % 2 ? 250.0f : -30.0f; // on the power, then lifting off
            s.load = 0.6f;
            s.gear = 1 + (frame / 40 + i) % 5;
            s.exhaustPop = frame % 17 == 0;
            s.antilag = (frame / 30) % 2 ? 0.4f : 0.0f;
            s.pistonLevel = i == 3 ? 0.5f : 0.0f;
            const float position[3] = {float(i) * 6.0f, 0.0f, float(i % 3) * 4.0f};
            engines[i]->SetEngineState(s, 90.0f, position);
            engines[i]->SetWindValue(0.6f);
            engines[i]->Update(position, velocity, 16, false);
        }
    };
    for (int i = 0; i < 200; ++i) feed(); // every sound started once
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) feed();
    const bool allocated = AllocationsSoFar() != before;
    ReportAllocations(state, before);
    if (allocated) state.SkipWithError("an engine frame allocated");
    CXR_SoundManager::DestroyInstance();
    CXR_AudioManager::ShutdownManager();
}
BENCHMARK(BM_EngineSounds21Cars);

} // namespace

BENCHMARK_MAIN();
