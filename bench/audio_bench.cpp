// The game sound manager's frame in a full race: 35 cars with sound components and no member
// sounds, spread around the focused car, the listener, the distance compressor, the culling
// and every component's input and view. A frame allocates nothing; the goal is at least
// 100,000 frames a second.
// The sounds of a scripted field: 21 cars, each with an engine, a turbine, four wheels on two
// surfaces with their wet twin, collision sounds and a damage sound, driving, hitting and
// taking damage, and the stage's surroundings with crowds, through one game sound manager
// frame. After the first frame a frame
// allocates nothing; the goal is a frame under 1 ms (1,000 frames a second).
// The engines of a full field: 21 engines of eight loops, a gearbox whine, a backfire and a
// car kit, fed and updated in one frame. A frame allocates nothing; the goal is at least
// 5,000 frames a second.
// The OpenAL backend's frame on its loopback device: 256 playing 3D voices ranked onto 64
// sources around a moving listener, with the mix of a 40 ms frame; the goal is a frame's
// ranking under 0.2 ms, and the mix at least 20 times faster than real time.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "game/audio/CarCollisionSoundsManager.h"
#include "game/audio/CarEngineSound.h"
#include "game/audio/CarWheelsSoundManager.h"
#include "game/audio/DamageSound.h"
#include "game/audio/EnvironmentSoundComponent.h"
#include "game/audio/SoundInput.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "game/audio/SoundComponent.h"
#include "game/audio/SoundManager.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/audio/OpenAlSoundBackend.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Sound.h"
#include "platform/engine/WaveFile.h"
#include "platform/engine/XSound3D.h"
#include "platform/engine/XWaveBank.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/WaveBankFile.h"
#include "cmake/TestTempFolder.h"

namespace {

// Everything up to the first frame is set-up; the loop then measures only a camera change and the
// manager's update. The device is a local handed to the audio manager, so the managers are shut
// down before the function returns.
void BM_SoundManagerFrame35Cars(benchmark::State& state)
{
    ZUN::SetInstallRoot(QelTest::TempFolder().c_str());
    ZUN::CSoundManager device;
    if (!CXR_AudioManager::InitManager(&device, false)) {
        state.SkipWithError("the audio manager did not start");
        return;
    }
    CXR_SoundManager* manager = CXR_SoundManager::GetInstance();
    // One component for every vehicle the manager can hold. The cars stretch along x at 9 units
    // apart, reaching 306 for the thirty-fifth, while z cycles through 0 to 28.
    for (int i = 0; i < CXR_SoundManager::kMaxVehicles; ++i) {
        CXR_SoundComponent* car = manager->CreateVehicleSound(4);
        VehicleSound::Transform t;
        // A spiral: some cars near, some beyond the cull range.
        t.position[0] = float(i) * 9.0f;
        t.position[2] = float(i % 5) * 7.0f;
        car->GetInput()->SetTransform(t);
        car->GetInput()->SetCameraMode(i % 2 ? 1 : 10);
    }
    // The focused car is chosen before the race sounds start and the race is made active; the
    // scripted benchmark keeps the same order.
    manager->SetFocusVehicleSound(manager->GetRegisteredComponents()[0], false);
    manager->StartRaceSounds();
    manager->SetRaceActive(true);
    RaceSoundListener::Input ears;
    ears.viewMode = 1;
    manager->SetListenerData(ears);
    manager->Update(0.0166f, false); // the first frame applies every view

    int frame = 0;
    const uint64_t before = AllocationsSoFar();
    // The counter is masked with 255, so frame 256, 512 and so on use mode 5 for a single frame
    // and the next one returns to 10. The cost of two view changes is thus spread over 256 frames.
    for (auto _ : state) {
        // The camera changes now and then, as a player does.
        manager->GetRegisteredComponents()[0]->GetInput()->SetCameraMode((++frame & 255) == 0 ? 5 : 10);
        manager->Update(0.0166f, false);
    }
    // Taken before ReportAllocations, because adding a named counter to the state may itself
    // allocate.
    const bool allocated = AllocationsSoFar() != before;
    ReportAllocations(state, before);
    // One allocation in the whole run fails the benchmark. The per-iteration figure alone could
    // hide it: one in 100,000 frames would show as 0.00001.
    if (allocated) state.SkipWithError("a sound manager frame allocated");
    // The sound manager is torn down before the audio manager, and both before the device goes out
    // of scope.
    CXR_SoundManager::DestroyInstance();
    CXR_AudioManager::ShutdownManager();
}
BENCHMARK(BM_SoundManagerFrame35Cars);

// The folders are created first because a file stream does not make them. Binary mode keeps bank
// bytes and script line ends as given, and the temporary stream closes at the end of the
// statement, so the file can be read at once.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The engine library (eight loops and a whine) and a kit, and a script using them all.
void WriteEngineFiles(const std::string& root)
{
    // The order of the names counts, since the script refers to samples by position: its
    // iSampleIndex 11 is the place of Backfire here, counting from 0.
    const char* const kit[] = {"GearUp", "GearDown", "GearUpHiLoad", "GearDownHiLoad", "Exhaust1", "Exhaust2",
                               "Exhaust3", "Antilag1", "Antilag2", "WindEffect", "SnappedPiston", "Backfire"};
    // The first pass writes the engine library, Loop0 to Loop8, and the second the kit's twelve
    // samples.
    for (const bool isKit : {false, true}) {
        std::vector<ZUN::WaveBankFile::SourceEntry> entries;
        std::string pack = "<WavePack>";
        const int count = isKit ? int(std::size(kit)) : 9;
        for (int i = 0; i < count; ++i) {
            const std::string name = isKit ? kit[i] : "Loop" + std::to_string(i);
            // One second of mono silence at 22,050 Hz. The name has to match the szResourceName
            // written into the pack beside it.
            entries.push_back({name, 22050, 1, std::vector<int16_t>(22050, 0)});
            pack += "<Wave><szResourceName>" + name + "</szResourceName><szFileName>" + name +
                    ".wav</szFileName><iCategory>4</iCategory><bIs3D>true</bIs3D></Wave>";
        }
        std::vector<uint8_t> bank;
        std::string error;
        ZUN::WaveBankFile::Write(entries, bank, error);
        // The bank and its pack share this base name and differ only in extension.
        const std::string base = root + (isKit ? "Sfx/Kit/Kit" : "Sfx/Engine/Engine");
        WriteFile(base + ".xwb", std::string(bank.begin(), bank.end()));
        WriteFile(base + ".xml", pack + "</WavePack>");
    }
    // The script is a run of structures read in order: the general settings, the backfire, then
    // the wave forms.
    std::string script = "TXT1\nszFileName Sfx\\Engine\\Engine.xml\nszCarKitFileName Sfx\\Kit\\Kit.xml\n"
                         "uiMinRpm 800\nuiMaxRpm 7000\nuiWaveForms 8\niTransmissionWaveforms 1\nbTransmissionActive 1\n"
                         "bOscillatorActive 1\nbHasBackfire 1\nbAntilagActive 1\nEndStruct\n"
                         "fReleaseTreshold 5\niSampleIndex 11\nEndStruct\n";
    // Nine structures answer to the header's uiWaveForms 8 plus iTransmissionWaveforms 1, so these
    // counts must change together. The last one, on Loop8, is the whine.
    for (int i = 0; i < 9; ++i) {
        script += "iWaveFormSampleIndex " + std::to_string(i) + "\niUsage " + std::to_string(i % 2) +
                  "\nfGainWeight 0.3\nfFreqWeight 0.2\n";
        // Seven points from 1,000 to 7,000, the last at the header's uiMaxRpm. Both curves are
        // flat, pitch 1 and gain 0.5, so their value is the same at every point.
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
    // A folder of its own keeps these files apart from the other benchmarks'. The closing slash is
    // needed because the writers append relative names directly.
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
        // The path is looked up under the install root set above, so the files must already be
        // written. Null means the script did not load.
        engines[i] = manager->CreateEngineSound("Sfx\\Engine\\E.eng", false);
        if (!engines[i]) {
            state.SkipWithError("the engine script did not load");
            return;
        }
        engines[i]->SetOwner(car);
        // The same range as the script's uiMinRpm and uiMaxRpm. The torque limits below likewise
        // enclose the 250 and -30 that the feed uses.
        engines[i]->vehicleIdleRpm = 800.0f;
        engines[i]->vehicleMaxRpm = 7000.0f;
        engines[i]->SetMaxTorque(400.0f);
        engines[i]->SetMinTorque(-100.0f);
    }
    manager->SetFocusVehicleSound(manager->GetRegisteredComponents()[0], false);
    const float velocity[3] = {20.0f, 0.0f, 0.0f};
    int frame = 0;
    // One frame for all the cars. Every input is computed from the frame number and the car's
    // index, so each run does the same work. The engines are updated directly and the manager's
    // own Update is not called, which leaves only engine work in the timing.
    auto feed = [&] {
        ++frame;
        for (int i = 0; i < kCars; ++i) {
            VehicleSound::EngineState s;
            // Runs from 1,500 to 6,499, inside the engine's range. In frame 1 car 0 gets 1,537 and
            // car 20 gets 3,557, so the cars do not move in step.
            s.rpm = 1500.0f + float((frame * 37 + i * 101) % 5000);
            s.torque = (frame / 50) % 2 ? 250.0f : -30.0f; // on the power, then lifting off
            s.load = 0.6f;
            // Gears 1 to 5, changing every 40 frames and shifted by one from car to car.
            s.gear = 1 + (frame / 40 + i) % 5;
            s.exhaustPop = frame % 17 == 0;
            s.antilag = (frame / 30) % 2 ? 0.4f : 0.0f;
            s.pistonLevel = i == 3 ? 0.5f : 0.0f;
            const float position[3] = {float(i) * 6.0f, 0.0f, float(i % 3) * 4.0f};
            // The state goes in before Update, so that each update works on the values of its own
            // frame.
            engines[i]->SetEngineState(s, 90.0f, position);
            engines[i]->SetWindValue(0.6f);
            engines[i]->Update(position, velocity, 16, false);
        }
    };
    // The 200 frames take every car through all five gears and switch torque and antilag both
    // ways, so the allocations of a first start fall before the count begins.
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

// A library of `names` 3D samples of a second each.
void WriteLibrary(const std::string& root, const std::string& base, const std::vector<std::string>& names)
{
    // The scripts pick a sample by its position in `names`, so inserting or reordering a name
    // means changing the indices in the script that uses the library.
    std::vector<ZUN::WaveBankFile::SourceEntry> entries;
    std::string pack = "<WavePack>";
    for (const std::string& name : names) {
        entries.push_back({name, 22050, 1, std::vector<int16_t>(22050, 0)});
        pack += "<Wave><szResourceName>" + name + "</szResourceName><szFileName>" + name +
                ".wav</szFileName><iCategory>4</iCategory><bIs3D>true</bIs3D></Wave>";
    }
    std::vector<uint8_t> bank;
    std::string error;
    ZUN::WaveBankFile::Write(entries, bank, error);
    WriteFile(root + base + ".xwb", std::string(bank.begin(), bank.end()));
    WriteFile(root + base + ".xml", pack + "</WavePack>");
}

// The points of a wave-form structure: inputs 0 to 1, pitch factor 1 and gain 0.5.
std::string UnitPoints()
{
    std::string s;
    // The inputs are (p - 1) / 6: 0 for point 1, 0.166667 for point 2 and 1 for point 7. EndStruct
    // is left to the caller, who may have more fields to write.
    for (int p = 1; p <= 7; ++p) {
        const std::string n = std::to_string(p), x = std::to_string(float(p - 1) / 6.0f);
        s += "fWaveFormFreqPoint" + n + "X " + x + "\nfWaveFormFreqPoint" + n + "Y 1\nfWaveFormGainPoint" + n + "X " +
             x + "\nfWaveFormGainPoint" + n + "Y 0.5\n";
    }
    return s;
}

// Writes a library and a script for each kind of member sound, then the car script that names them
// all. Apart from the engine's, the indices in each script count from 0 in the name list of the
// WriteLibrary call just above it.
void WriteScriptedCarFiles(const std::string& root)
{
    WriteEngineFiles(root);
    // Whistle is sample 0, used by the single wave form, and Dump is sample 1, the dump valve's.
    WriteLibrary(root, "Sfx/Turbo/Turbo", {"Whistle", "Dump"});
    WriteFile(root + "Sfx/Turbo/T.tur", "TXT1\nszDictionaryName Sfx\\Turbo\\Turbo.xml\nuiWaveForms 1\nfMinDist 1\n"
                                        "fMaxDist 50\nfMinDistTV 1\nfMaxDistTV 50\nfMinDistAI 1\nfMaxDistAI 50\n"
                                        "fDumpvalveSampleIndex 1\nEndStruct\niWaveFormSampleIndex 0\n"
                                        "iWaveFormLowFreqHold 1\niWaveFormLowGainHold 1\niWaveFormHighFreqHold 1\n"
                                        "iWaveFormHighGainHold 1\n" +
                                            UnitPoints() + "EndStruct\n");
    // The script below uses Tarmac (0) and Gravel (2) for rolling, 3 to 5 for the bumps and 6 for
    // the splash.
    WriteLibrary(root, "Sfx/Wheels/Wheels", {"Tarmac", "Tarmac2", "Gravel", "BumpLow", "BumpMid", "BumpHigh", "Splash"});
    // The dry and wet scripts have the same contents and differ only in file name. The car script
    // names just the dry one.
    for (const bool wet : {false, true}) {
        std::string script = "TXT1\nszFileName Sfx\\Wheels\\Wheels.xml\niTerrains 2\niWaveforms 2\nfMinDist 1\n"
                             "fMaxDist 80\niSplashIndex 6\nfMaxSpeedPreset 150\niBumpLowThr 0.1\n"
                             "iBumpMiddleThr 0.4\niBumpHighThr 0.8\nEndStruct\n";
        const char* const terrains[2] = {"SoundWheelsTarmac", "SoundWheelsLoose"};
        // Two terrains of two wave forms give the four structures the header announces, grouped by
        // terrain. The szID values are names of material groups, which the benchmark puts into the
        // catalogue before the race is set up.
        for (int t = 0; t < 2; ++t)
            for (int w = 0; w < 2; ++w)
                script += std::string("szID ") + terrains[t] + "\niBumpIndexLow 3\niBumpIndexMiddle 4\niBumpIndexHigh 5\n" +
                          "fPriority " + (t ? "0.9" : "0.6") + "\nfFreqWeight 0.2\niWaveFormSampleIndex " +
                          (t ? "2" : "0") + "\niWaveFormLowFreqHold 1\niWaveFormLowGainHold 1\n" +
                          "bInvertedGainInput 0\nbInvertedFreqInput 0\nfGainWeight 0.5\niWaveFormHighFreqHold 1\n" +
                          "iWaveFormHighGainHold 1\n" + UnitPoints() + "EndStruct\n";
        WriteFile(root + (wet ? "Sfx/Wheels/WheelsWet.whl" : "Sfx/Wheels/Wheels.whl"), script);
    }
    WriteLibrary(root, "Sfx/Collision/Collision", {"Soft", "Medium", "Hard", "Scratch", "Crash", "Glass"});
    // Sample 4 is Crash, and 5 in the glass groups further down is Glass. The hits fed later range
    // from 0 to 1,199, so they fall on both sides of the 900 threshold.
    std::string collision = "TXT1\nm_szFilename Sfx\\Collision\\Collision.xml\nm_iSurfaces 2\nm_fMinDist 1\n"
                            "m_fMaxDist 80\nm_fMinDistTV 1\nm_fMaxDistTV 80\nm_bHasGlassBrokenSounds 1\n"
                            "m_fSpecialSoundThr 900\nm_fSpecialSoundIndex 4\nEndStruct\n";
    for (const char* surface : {"TerrainMaterials", "SoundCollisionHard"})
        collision += std::string("m_szName ") + surface +
                     "\nm_iSampleIndexImpact 0\nm_iSampleIndexImpactMed 1\nm_iSampleIndexImpactHard 2\n"
                     "m_iSampleIndexScratch 3\nm_fMinGainImpact 0.2\nm_fMaxGainImpact 1\nm_fMinGainScratch 0.1\n"
                     "m_fMaxGainScratch 0.5\nm_fMinFreqImpact 18000\nm_fMaxFreqImpact 24000\n"
                     "m_fMinFreqScratch 16000\nm_fMaxFreqScratch 26000\nm_fMaxGainImpactInput 1000\n"
                     "m_fMaxGainScratchInput 30\nm_fMaxFreqImpactInput 1000\nm_fMaxFreqScratchInput 30\nEndStruct\n";
    // Two glass groups, each a heading followed by six items. They come after the two surfaces
    // counted by m_iSurfaces.
    for (const char* group : {"CARWINDOW", "LIGHT"}) {
        collision += std::string("m_szName ") + group + "\nm_isoundIndex 5\nEndStruct\n";
        for (int i = 0; i < 6; ++i)
            collision += "m_szNameItem GLASSITEM_" + std::to_string(i) + "\nm_moveX 0.5\nm_moveZ 1\nEndStruct\n";
    }
    WriteFile(root + "Sfx/Collision/C.col", collision);
    WriteLibrary(root, "Sfx/Damage/Damage", {"Crunch", "Bend", "Rattle"});
    WriteFile(root + "Sfx/Damage/D.dmg", "TXT1\nszFileName Sfx\\Damage\\Damage.xml\nfMinDist 1\nfMaxDist 60\n"
                                         "fIntensity_mintolerance 0.1\nfIntensity_maxtolerance 0.9\nEndStruct\n");
    // The surroundings: a crowd along the track, repeated birds and endless loops by the road.
    WriteLibrary(root, "Sfx/Stage/Stage", {"Quiet", "Cheer", "Spot", "Birds", "River"});
    // The 24 here must equal the number of structures the loop below writes.
    std::string stage = "TXT1\niEnvSoundsNumber 24\nszLibFileName Sfx\\Stage\\Stage.xml\nEndStruct\n";
    // Every sixth sound, from 0, is a crowd, which makes 4. The 12 odd ones are Birds with 3 loops
    // and a delay of 2, and the other 8 are River with 11 loops and no delay. They stand 10 apart,
    // from x = 0 to 230.
    for (int i = 0; i < 24; ++i)
        stage += "iSoundIndex " + std::string(i % 6 == 0 ? "0" : i % 2 ? "3" : "4") + "\nvPosition " +
                 std::to_string(i * 10) + " 0 5\nfMaxDist 60\nfMinDist 5\nfFreq 1\nfGain 0.8\niLoopsNumber " +
                 (i % 2 ? "3" : "11") + "\niDelay " + (i % 2 ? "2" : "0") + "\niDistanceType " + (i % 6 == 0 ? "1" : "0") +
                 "\nszClassName " + (i % 6 == 0 ? "EnvironmentCrowdSound" : "EnvironmentSound") + "\nEndStruct\n";
    WriteFile(root + "Sfx/Stage/Stage.env", stage);
    // The player's and the AI entries name the same engine and wheel scripts, so the choice
    // between them does not change which sounds are loaded.
    WriteFile(root + "Sfx/Cars/Car.car", "TXT1\nszEngineScript Sfx\\Engine\\E.eng\nszAIEngineScript Sfx\\Engine\\E.eng\n"
                                         "szTurbineScript Sfx\\Turbo\\T.tur\nszWheelsScript Sfx\\Wheels\\Wheels.whl\n"
                                         "szAIWheelsScript Sfx\\Wheels\\Wheels.whl\nszCollisionsScript Sfx\\Collision\\C.col\n"
                                         "szDamageScript Sfx\\Damage\\D.dmg\nEndStruct\n");
}

void BM_SoundManagerFrame21ScriptedCars(benchmark::State& state)
{
    const std::string root = QelTest::TempFolder() + "scripted/";
    WriteScriptedCarFiles(root);
    ZUN::SetInstallRoot(root.c_str());
    GetXmlManager()->SetOptions(GetXmlManager()->GetOptions() | CXR_AbsXmlMng::kOptionParseXml);
    // The surfaces the scripts name, as the race's catalogue holds them.
    CollisionLib::MaterialsCatalog* catalog = CollisionLib::MaterialsCatalog::GetInstance();
    // Pairs of group and material. TARMAC appears twice because it belongs both to a wheel surface
    // group and to a collision group.
    const char* const groups[4][2] = {{"SoundWheelsTarmac", "TARMAC"},
                                      {"SoundWheelsLoose", "GRAVEL"},
                                      {"TerrainMaterials", "TARMAC"},
                                      {"SoundCollisionHard", "WALL"}};
    for (const auto& g : groups) {
        // Looked up before being added, because the catalogue is shared by the whole process and
        // may already hold the entry from an earlier run.
        CollisionLib::MaterialEntry* material = catalog->FindMaterial(ZUN::CObjectId(g[1]));
        if (!material) material = catalog->AddMaterial(ZUN::CObjectId(g[1]));
        CollisionLib::MaterialGroup* group = catalog->FindGroup(ZUN::CObjectId(g[0]));
        if (!group) group = catalog->AddGroup(ZUN::CObjectId(g[0]));
        if (material && group) group->AddMember(*material);
    }
    ZUN::CSoundManager device;
    if (!CXR_AudioManager::InitManager(&device, false)) {
        state.SkipWithError("the audio manager did not start");
        return;
    }
    CXR_SoundManager* manager = CXR_SoundManager::GetInstance();
    constexpr int kCars = 21;
    // The binding file and the list of ids are built in the same loop from the same keys, Car0 to
    // Car20, so each id has its entry and stands at its car's place in the order of creation.
    std::string binding = "<?xml version=\"1.0\"?>\n<Binding>";
    std::vector<uint64_t> ids;
    CXR_SoundComponent* cars[kCars] = {};
    for (int i = 0; i < kCars; ++i) {
        const std::string key = "Car" + std::to_string(i);
        binding += "<Vehicle key=\"" + key + "\" scriptSound=\"Sfx\\Cars\\Car.car\"/>";
        ids.push_back(ZUN::CObjectId(key.c_str()).Get64());
        cars[i] = manager->CreateVehicleSound(4);
    }
    // Has to be on disk before SetupRace, which is given the ids of these keys.
    WriteFile(root + "Sfx/Scripts/SoundScriptVehicleBinding.xml", binding + "</Binding>\n");
    // The focus is set before SetupRace; the checks below then expect full wheel sounds on car 0
    // and the AI kind on car 1.
    manager->SetFocusVehicleSound(cars[0], false);
    manager->StartRaceSounds();
    manager->SetupRace("Sfx\\Stage\\Stage.env", ids, nullptr, false, 1);
    manager->SetRaceActive(true);
    // Without these two checks, a script that failed to load would leave the benchmark timing
    // nearly empty frames and reporting a fine figure.
    if (!manager->GetEnvironment()) {
        state.SkipWithError("the surroundings script did not load");
        return;
    }
    if (!cars[0]->GetWheels() || !cars[1]->GetAIWheels() || !cars[0]->GetCollisions() || !cars[0]->GetDamage()) {
        state.SkipWithError("a car's member scripts did not load");
        return;
    }
    const CollisionLib::MaterialEntry* tarmac = catalog->FindMaterial(ZUN::CObjectId("TARMAC"));
    const CollisionLib::MaterialEntry* gravel = catalog->FindMaterial(ZUN::CObjectId("GRAVEL"));
    const CollisionLib::MaterialEntry* wall = catalog->FindMaterial(ZUN::CObjectId("WALL"));
    // The indices are fetched once here, so the feed does no catalogue lookups inside the timed
    // frames.
    const int tarmacGroup = catalog->FindGroup(ZUN::CObjectId("SoundWheelsTarmac"))->index;
    const int gravelGroup = catalog->FindGroup(ZUN::CObjectId("SoundWheelsLoose"))->index;
    int frame = 0;
    // Fills in the inputs of all 21 cars and then runs a single manager update. As with the
    // engines, everything follows from the frame number, with periods chosen per input so that
    // events overlap in changing ways.
    auto feed = [&] {
        ++frame;
        for (int i = 0; i < kCars; ++i) {
            SoundInput* input = cars[i]->GetInput();
            VehicleSound::Transform t;
            t.speed = 40.0f + float((frame + i * 7) % 100);
            // Each car creeps forward by 0.1 a frame up to 4.9 and jumps back every 50 frames,
            // keeping 8 between neighbours.
            t.position[0] = float(i) * 8.0f + float(frame % 50) * 0.1f;
            t.position[2] = float(i % 4) * 6.0f;
            input->SetTransform(t);
            VehicleSound::EngineState e;
            e.rpm = 1500.0f + float((frame * 37 + i * 101) % 5000);
            e.torque = (frame / 50) % 2 ? 250.0f : -30.0f;
            e.gear = 1 + (frame / 40 + i) % 5;
            input->SetEngineState(e);
            // The surface changes every 60 frames and neighbouring cars are always on different
            // ones, so both surfaces are in use in every frame.
            const bool onGravel = (frame / 60 + i) % 2 != 0;
            for (int w = 0; w < 4; ++w) {
                VehicleSound::Wheel wheel;
                const CollisionLib::MaterialEntry* m = onGravel ? gravel : tarmac;
                wheel.material = {m->id, onGravel ? gravelGroup : tarmacGroup, m->bit};
                wheel.rollValue = float((frame + w * 13) % 100) / 100.0f;
                // A bump lasts 3 frames out of 45, and its 0.6 lies between the script's middle
                // threshold of 0.4 and high threshold of 0.8.
                wheel.bumpValue = (frame + w) % 45 < 3 ? 0.6f : 0.0f;
                wheel.wheelWeight = (frame / 200) % 2 ? 0.4f : 0.0f;
                wheel.splash = (frame + i) % 300 == 0;
                input->SetWheel(w, wheel);
            }
            // Each car is hit once in 25 frames. The index shifts the moment, so with 21 cars no
            // two are hit in the same frame.
            if ((frame + i) % 25 == 0) {
                VehicleSound::Collision hit;
                hit.material = {wall->id, 64, wall->bit};
                hit.intensity = float((frame * 13 + i) % 1200);
                hit.normal[1] = 1.0f;
                // Alternates between x and y every 25 frames. The normal points along y, so the
                // velocity lies now across the surface and now along its normal.
                hit.impactVelocity[(frame / 25) % 2] = 6.0f;
                input->SetCollision(0, hit);
                input->SetCollisionCount(1);
                input->SetEventFlag(VehicleSound::kEventCollision, false);
            } else {
                // The input keeps its values between frames, so without this reset the last hit
                // would still be counted in the frames after it.
                input->SetCollisionCount(0);
            }
            // A single frame in 90 per car, with a level inside the 0.1 to 0.9 tolerances of the
            // damage script.
            input->SetDamageLevel((frame + i) % 90 == 0 ? 0.5f : 0.0f);
            VehicleSound::RaceState race;
            race.raceCounter = 1 + (frame / 100 + i) % 120;
            // Stays between 0 and 999, below the track length, with cars 40 apart.
            race.trackDistance = float((frame + i * 40) % 1000);
            race.trackLength = 1000.0f;
            race.raceValue = 40.0f;
            race.crowdMode = 1 + (frame / 300) % 3;
            race.spotEnabled = true;
            race.raceEvent = frame % 150 == 0;
            input->SetRaceState(race);
            input->SetEventFlag(VehicleSound::kEventDamageLevel, false);
        }
        manager->Update(0.0166f, false);
    };
    feed(); // the first frame applies every view and starts the sounds
    // The rarest event of a car is its splash, once in 300 frames. By the end of this warm-up each
    // car has had one, along with its hits, its damage and both surfaces.
    for (int i = 0; i < 300; ++i) feed();
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) feed();
    const bool allocated = AllocationsSoFar() != before;
    ReportAllocations(state, before);
    if (allocated) state.SkipWithError("a scripted sound manager frame allocated");
    // Confirms that the timed frames did real work: a zero count means that part was never
    // reached, for instance because its input was not taken up.
    if (cars[0]->GetWheels()->GetProcessCount() == 0 || cars[0]->GetCollisions()->GetCollisionCount() == 0 ||
        cars[0]->GetDamage()->GetUpdateCount() == 0 || manager->GetEnvironment()->GetUpdateCount() == 0 ||
        !manager->GetEnvironment()->libraryLoaded)
        state.SkipWithError("the focused car's wheels, collisions, damage or surroundings were not processed");
    CXR_SoundManager::DestroyInstance();
    CXR_AudioManager::ShutdownManager();
}
BENCHMARK(BM_SoundManagerFrame21ScriptedCars)->Unit(benchmark::kMicrosecond);

// 256 looping 3D voices of a one-second tone on the loopback device; `ms` of mix a frame (0:
// the frame's ranking and read-back only, nothing mixed).
void BackendFrames(benchmark::State& state, uint32_t ms)
{
    const std::string root = QelTest::TempFolder() + "openal/";
    std::filesystem::create_directories(root + "Sfx");
    ZUN::SetInstallRoot(root.c_str());
    // One second of sound at 48,000 Hz, which the voices repeat.
    std::vector<ZUN::WaveBankFile::SourceEntry> entries(1);
    entries[0] = {"Tone", 48000, 1, std::vector<int16_t>(48000)};
    // A sawtooth from -10,000 to 9,999 that repeats about 233 times a second. The remainder is at
    // most 19,999, so it fits 16 bits before the offset is taken off.
    for (size_t i = 0; i < entries[0].samples.size(); ++i) entries[0].samples[i] = int16_t((i * 97) % 20000) - 10000;
    std::vector<uint8_t> bytes;
    std::string error;
    ZUN::WaveBankFile::Write(entries, bytes, error);
    WriteFile(root + "Sfx/Bench.xwb", std::string(bytes.begin(), bytes.end()));
    ZUN::CSoundManager device;
    ZUN::OpenAlSoundBackend::Options options;
    // The loopback device needs no audio hardware and mixes only when asked, so the amount of
    // mixing per frame is exactly what Advance is given.
    options.loopback = true;
    auto backend = ZUN::OpenAlSoundBackend::Create(options, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The device takes over the backend here; setting null at the end destroys it once the voices
    // and the bank are released.
    device.SetBackend(std::move(backend));
    auto* bank = new ZUN::CXWaveBank;
    // Takes the reference that the Release at the end gives back.
    ZUN::ObjectRef::AddRef(bank);
    bank->Load("Sfx\\Bench.xwb", false);
    std::vector<ZUN::CXSound3D*> voices;
    for (int i = 0; i < 256; ++i) {
        auto* v = static_cast<ZUN::CXSound3D*>(ZUN::CSoundManager::Create(ZUN::CSoundManager::kClassSound3D));
        v->BindIndex(bank->GetIndex("Tone"));
        // A 16 by 16 grid with a spacing of 6, so voice 17 stands at (6, 0, 6) and the last at
        // (90, 0, 90). The longest distance to the listener is about 128, so no voice ever passes
        // its maximum of 150.
        v->SetPosition(float(i % 16) * 6.0f, 0.0f, float(i / 16) * 6.0f);
        v->SetMinDistance(2.0f);
        v->SetMaxDistance(150.0f);
        // Seven different levels, from 1/7 to 1, so that distance is not the only thing that tells
        // the voices apart.
        v->SetLevel(float(i % 7 + 1) / 7.0f);
        // The tone lasts one second; without looping the voices would end and the number being
        // ranked would drop during the run.
        v->SetLooping(true);
        v->Play();
        voices.push_back(v);
    }
    // The listener's x and z move together along the diagonal, 0.5 a frame up to 90.5 and then
    // back to 0, a cycle of 182 frames.
    float x = 0.0f;
    for (auto _ : state) {
        // The listener drives along the field: the ranking changes from frame to frame.
        x = x > 90.0f ? 0.0f : x + 0.5f;
        device.GetListener()->SetPosition(x, 0.0f, x);
        device.Advance(ms);
    }
    // Seconds of sound mixed, divided by the time taken: a 40 ms mix done in 2 ms gives 20. With
    // no mix the figure would mean nothing, so it is left out.
    if (ms > 0)
        state.counters["audio_s_per_s"] =
            benchmark::Counter(double(ms) / 1000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
    // The voices go before the bank they were bound to, and the backend last.
    for (auto* v : voices) ZUN::ObjectRef::Release(v);
    ZUN::ObjectRef::Release(bank);
    device.SetBackend(nullptr);
}

void BM_OpenAlBackendFrame256Voices(benchmark::State& state) { BackendFrames(state, 0); }
BENCHMARK(BM_OpenAlBackendFrame256Voices)->Unit(benchmark::kMicrosecond);

// Runs the same frame as the benchmark above plus the mix, so the difference between the two is
// the cost of mixing.
void BM_OpenAlBackendMix40ms256Voices(benchmark::State& state) { BackendFrames(state, 40); }
BENCHMARK(BM_OpenAlBackendMix40ms256Voices)->Unit(benchmark::kMicrosecond);

} // namespace

// Supplies main. The benchmarks above register themselves during static initialisation, before it
// runs.
BENCHMARK_MAIN();
