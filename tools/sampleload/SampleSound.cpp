// The sample's sound library and music, loaded from the installation's archive.
#include "tools/sampleload/SampleSound.h"

#include <cstdio>
#include <string>

#include "game/audio/SoundComponent.h"
#include "game/audio/BackFireSound.h"
#include "game/audio/CarSoundCheck.h"
#include "game/audio/CarEngineSound.h"
#include "game/audio/SoundManager.h"
#include "game/audio/TurbineSound.h"
#include "libs/db/Queries.h"
#include "libs/gamelib/VehicleDataCache.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/JukeBox.h"
#include "libs/soundlib/Mixer.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/soundlib/StreamPlayer.h"
#include "libs/soundlib/WavePack.h"
#include "platform/engine/SoundManager.h"
#include "tools/sampleload/SampleReport.h"

using SampleReport::Fail;

namespace {

// Starts the audio manager on a sound device and runs three checks on it in turn: the sound
// library, the jukebox, then the game sound manager with its cars. Each check prints what it found
// and passes its faults to Fail. The checks share the one CXR_AudioManager, which must be started
// before the first and is shut down after the last. The game sound manager lives only inside the
// third check, which destroys it before that shutdown.
const char* const kCategoryNames[] = {"MUSIC", "SFX", "MENU", "ENVIRONMENT", "ENGINE", "VOICE", "MUSIC_MENU", "EFFECTS"};

// The bound 8 is the length of kCategoryNames and must grow with it. Category 7 gives "EFFECTS",
// while 8 or -1 gives "unnamed" instead of reading outside the table.
const char* CategoryName(int c) { return c >= 0 && c < 8 ? kCategoryNames[c] : "unnamed"; }

void ShowLibrary(CXR_AudioManager& manager)
{
    const char* file = "Sfx\\Sample\\Sample.xml";
    CXR_SoundLib* lib = manager.CreateSoundLib(file, false, false, nullptr);
    if (!lib) {
        Fail(std::string(file) + ": " + manager.GetLastError());
        return;
    }
    std::printf("%s: %d templates", file, lib->GetTemplateCount());
    int played = 0;
    for (int i = 0; i < lib->GetTemplateCount(); ++i) {
        CXR_SoundTemplate* t = lib->GetSoundTemplate(i);
        CXR_Sound* sound = t->CreateSound();
        const WavePackWave* wave = t->GetWave();
        std::printf(" [%s %s %s %d Hz%s]", t->GetName(), wave->is3D ? "3D" : "2D", CategoryName(t->GetCategory()),
                    sound->GetBaseFrequency(), wave->channelIndices[0] ? " in the bank" : "");
        // Looping follows the wave's 3D flag and is set before Play; 2D samples play once.
        sound->SetLooping(wave->is3D);
        sound->Play();
        // The state is read straight after Play, with no manager update between, so this counts
        // sounds that started rather than sounds that ran on.
        played += sound->IsPlaying() ? 1 : 0;
    }
    std::printf("\n");
    // One comparison covers the whole library: with 5 templates and 2 silent ones it is 3 against
    // 5, and a single fault is counted.
    if (played != lib->GetTemplateCount()) Fail("not every sample sound plays");
    manager.DestroySoundLib(lib);
}

void ShowMusic(CXR_AudioManager& manager)
{
    CXR_JukeBox* box = manager.jukeBox;
    if (!box || box->GetAlbumCount() == 0) {
        // The load messages can only be asked of a jukebox that exists. The empty std::string in
        // the other branch gives both sides of the choice the same type.
        Fail("Music\\JukeBox.xml: no albums" + (box ? " (" + box->GetLoadMessages() + ")" : std::string()));
        return;
    }
    std::printf("Music\\JukeBox.xml: %d albums, fade %s (attack %d ms, release %d ms, pause %d requests)\n",
                box->GetAlbumCount(), box->IsFadeEnabled() ? "on" : "off", box->GetAttackTime(), box->GetReleaseTime(),
                box->GetPauseTime());
    for (int i = 0; i < box->GetAlbumCount(); ++i) {
        // An album's entry names its player by playerSlot, so the album index must not be used as
        // the player index.
        const CXR_StreamPlayer* p = box->GetPlayer(box->GetEntry(i).playerSlot);
        std::printf("  usage %d: %d songs", box->GetEntry(i).usage, p->GetSongCount());
        for (int s = 0; s < p->GetSongCount(); ++s)
            std::printf(" [%s %s]", p->GetSong(s).title.c_str(), p->GetSong(s).bankIndex ? "in the bank" : "by file");
        std::printf("\n");
        if (p->GetSongCount() == 0) Fail("an album of the jukebox has no songs: " + p->GetLoadMessages());
    }
    if (!box->SetUsage(kMusicUsageMenu, 0.02f, -1)) Fail("the jukebox does not start the menu music");
    manager.Update(20);
    CXR_StreamPlayer* menu = box->GetPlayer(box->GetEntry(box->GetCurrentEntry()).playerSlot);
    // Kept in a variable because the next Play moves the same player to another song; after that,
    // IsPlaying answers for the loose song only.
    const bool first = menu->IsPlaying();
    menu->Play(1, -1); // the loose song, streamed from its own file
    manager.Update(20);
    std::printf("menu music: %s, loose song %s\n", first ? "playing" : "silent", menu->IsPlaying() ? "playing" : "silent");
    if (!first || !menu->IsPlaying()) Fail("the menu music does not play");
}

constexpr const char* kTurboScript = "Sfx\\Scripts\\Turbo\\TestCar.tur";

// A car's sounds read against its mechanics (its physics settings files, as the race builds
// the car: the base set with the car's own laid over it): the race would tell each
// disagreement, the sample has none.
void CheckCarSoundAgainstMechanics(const CXR_SoundComponent& car, const char* settings, const char* variant)
{
    // `over` starts zeroed because without a variant nothing writes it, yet it is still passed to
    // GetComposed and its first character decides whether " under " is printed. `path` needs no
    // such start, as it is read only once MakePath has succeeded.
    char path[VehicleDataCache::kPathCapacity], over[VehicleDataCache::kPathCapacity] = {};
    VehicleDataCache* cache = VehicleDataCache::GetInstance();
    // The order of the tests matters: no path is made without a cache, and a null variant skips
    // the second path and still counts as named.
    const bool named = cache && VehicleDataCache::MakePath(settings, "PlayerData", path) &&
                       (!variant || VehicleDataCache::MakePath(variant, "PlayerData", over));
    const VehicleDataCache::Node* set = named ? cache->GetComposed(path, over, false) : nullptr;
    // Loading can fail in two ways: no node at all, or a node that carries a Refusal, whose text
    // is then added to the fault.
    if (!set || !set->Refusal.empty()) {
        Fail(std::string("the physics settings of ") + car.m_szCarScriptFile + "'s car do not load" +
             (set ? ": " + set->Refusal : ""));
        return;
    }
    CarSoundCheck::CarMechanics mechanics;
    // Only the turbo flag and the two rpm limits are taken from the engine record; CarSoundCheck
    // gets nothing else about the car's mechanics from here.
    mechanics.hasTurbo = set->Record.Engine.hasTurbo;
    mechanics.limits.maxRpm = set->Record.Engine.fRpmLimiter;
    mechanics.limits.idleRpm = set->Record.Engine.fRpmIdle;
    const std::vector<std::string> lines = CarSoundCheck::Check(car, mechanics);
    std::printf("car sound against its car (%s%s%s, %s, %.0f to %.0f rpm): %zu disagreements\n", path,
                over[0] ? " under " : "", over, mechanics.hasTurbo ? "turbo" : "no turbo",
                double(mechanics.limits.idleRpm), double(mechanics.limits.maxRpm), lines.size());
    // Each disagreement is a fault of its own, so three lines from the check count as three.
    for (const std::string& line : lines) Fail("car sound: " + line);
}

// The Ardena S2, the sample's turbo car: its car script (through the binding) names the
// turbine and an engine with the kit's anti-lag bangs, and both agree with its settings,
// which turn the turbo on.
void CheckTurboCar(CXR_SoundManager& game)
{
    std::string script;
    if (!game.GetVehicleScript(ZUN::CObjectId("CAR_ARDENA_S2").Get64(), script)) {
        Fail("Sfx\\Scripts\\SoundScriptVehicleBinding.xml: no script for CAR_ARDENA_S2");
        return;
    }
    CXR_SoundComponent* s2 = game.CreateVehicleSound(4);
    // SetupRace is not run for this component, so the script name found through the binding is set
    // by hand, and it must be set before ReadScripts.
    s2->SetCarScriptFile(script.c_str());
    if (!s2->ReadScripts()) {
        Fail(script + ": the S2's car script does not load");
        return;
    }
    const TurbineSound* turbine = s2->GetTurbine();
    std::printf("turbo car %s: turbine %s (%d wave forms, valve %s), anti-lag %s (%d bangs)\n", script.c_str(),
                turbine ? turbine->GetScriptFile().c_str() : "none", turbine ? turbine->uiWaveForms : 0,
                turbine && turbine->GetDumpValveSound() ? "yes" : "none", s2->IsEngineAntilagActive() ? "on" : "off",
                s2->m_poEngine ? s2->m_poEngine->antilagCount : 0);
    // The null test comes first so that the turbine is only read when there is one. A turbine with
    // 2 wave forms and a valve still fails here if the anti-lag is off.
    if (!turbine || turbine->uiWaveForms != 2 || !turbine->GetDumpValveSound() || !s2->IsEngineAntilagActive())
        Fail(script + ": the S2's turbine or anti-lag does not load");
    // The physics come from the TestCar base set with ArdenaS2 laid over it, whereas the sample
    // car is checked against the base set alone.
    CheckCarSoundAgainstMechanics(*s2, "TestCar", "ArdenaS2");
}

// The game sound manager as a race sets it up: the sample car's component through the
// binding and its car script, a frame of the race in the cockpit view.
void ShowGameSound(ZUN::CSoundManager& device)
{
    CXR_SoundManager* game = CXR_SoundManager::GetInstance();
    if (!game->GetAudioConfig()) Fail(game->GetLastError());
    CXR_SoundComponent* car = game->CreateVehicleSound(4);
    game->SetFocusVehicleSound(car, false);
    game->StartRaceSounds();
    game->SetupRace("", {ZUN::CObjectId("TestCar").Get64()}, nullptr, false, 1);
    if (!car->m_szCarScriptFile[0]) Fail("Sfx\\Scripts\\SoundScriptVehicleBinding.xml: no script for TestCar");
    // Every car the menus offer is raced with the sounds its binding names: a car it does not
    // name would race silent.
    for (size_t i = 0; const DB::Vehicle* offered = DB::GetVehicle(i); ++i) {
        // The loop ends at the first index for which the database returns null, so `i` is also the
        // car's position given in the fault.
        std::string script;
        if (!game->GetVehicleScript(offered->m_oId.Get64(), script)) {
            char id[32];
            // Sixteen hexadecimal digits and the terminator take 17 of the 32 characters. The cast
            // makes the argument match the type that %llx expects.
            std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(offered->m_oId.Get64()));
            Fail(std::string("Sfx\\Scripts\\SoundScriptVehicleBinding.xml: no script for the database's car ") + id +
                 " (car " + std::to_string(i) + " of Data\\DB\\DB_Vehicles.xml)");
        }
    }
    if (!car->ReadScripts()) Fail(std::string(car->m_szCarScriptFile) + ": the car script does not load");
    game->SetRaceActive(true);
    // The camera mode and the listener data both have to be in place before the single Update
    // below, since the view and the listener position tested at the end are read after that one
    // frame.
    car->GetInput()->SetCameraMode(10);
    RaceSoundListener::Input ears;
    ears.viewMode = 1; // behind the car
    game->SetListenerData(ears);
    game->Update(0.02f, false);
    const float* heard = device.GetListener()->GetPosition();
    const TurbineSound* turbine = car->GetTurbine();
    // Categories 0 and 4 are "MUSIC" and "ENGINE" in kCategoryNames, which is why they stand under
    // the first two labels.
    std::printf("sfx\\AudioConfig.xml: music %.2f, engine %.2f, compressor %s, pause attenuator %.2f; car script %s: "
                "engine %s, turbine %s (%d wave forms, valve %s), view %d, cockpit engine gain %.2f, limiter %.2f, %s; listener at (%.2f, %.2f, %.2f)\n",
                CXR_AudioManager::GetInstance()->mixer->GetCategory(0)->masterVolumeRef,
                CXR_AudioManager::GetInstance()->mixer->GetCategory(4)->masterVolumeRef,
                game->GetCompressorProperties().m_bEnabled ? "on" : "off", game->GetPauseMusicAttenuator(),
                car->m_szCarScriptFile, car->m_poEngine ? "yes" : "none", turbine ? "yes" : "none",
                turbine ? turbine->uiWaveForms : 0, turbine && turbine->GetDumpValveSound() ? "yes" : "none", car->m_iView,
                car->m_sAttenuators.cockpit.engine, car->m_fLimiterAttenuator, car->m_bCulled ? "culled" : "audible",
                heard[0], heard[1], heard[2]);
    const DUN_CarEngineSound* engine = car->m_poEngine;
    if (engine)
        std::printf("engine %s: %d wave forms, transmission %s, backfire %s, kit: %d exhausts, %d anti-lag, wipers %s, "
                    "wind %s, piston %s\n",
                    engine->GetScriptFile().c_str(), engine->uiWaveForms, engine->GetTransmission() ? "yes" : "none",
                    engine->GetBackfire() && engine->GetBackfire()->GetSound() ? "yes" : "none", engine->exhaustCount,
                    engine->antilagCount, engine->UsesWiper() ? "yes" : "none", engine->HasWindSound() ? "yes" : "none",
                    engine->HasPistonSound() ? "yes" : "none");
    // Wave forms, transmission, backfire sound and exhaust count decide the result. The anti-lag
    // count, wipers, wind and piston are printed for the reader but not tested.
    if (!engine || engine->uiWaveForms != 4 || !engine->GetTransmission() || !engine->GetBackfire() ||
        !engine->GetBackfire()->GetSound() || engine->exhaustCount != 3)
        Fail("the sample car's engine does not load its script, samples and kit");
    CheckCarSoundAgainstMechanics(*car, "TestCar", nullptr);
    CheckTurboCar(*game);
    // The turbo's sounds made alone, as the sound manager's cache makes them.
    TurbineSound* turbo = game->CreateTurbineSound(kTurboScript, false);
    std::printf("turbo sounds %s: %d wave forms, valve %s\n", kTurboScript, turbo ? turbo->uiWaveForms : 0,
                turbo && turbo->GetDumpValveSound() ? "yes" : "none");
    // Expects the same 2 wave forms and valve as the S2's turbine, but here the sound is made
    // straight from the turbo script, without a car.
    if (!turbo || turbo->uiWaveForms != 2 || !turbo->GetDumpValveSound())
        Fail(std::string(kTurboScript) + ": the turbo's sounds do not load their script and samples");
    // The component must have taken over the 10 given to SetCameraMode; the listener's viewMode of
    // 1 is a separate setting.
    if (car->m_iView != 10) Fail("the sample car's sound component does not follow the view");
    // Exact comparison works because 1.5 and 2.5 have exact float values. The sideways value
    // heard[0] is printed but not tested.
    if (heard[1] != 1.5f || heard[2] != 2.5f) Fail("the race listener is not behind the car");
    // The components, engine and turbine used above were all obtained through this manager, so it
    // goes only after the last of them has been read.
    CXR_SoundManager::DestroyInstance();
}

} // namespace

void ShowSound()
{
    // The audio manager is handed this local's address, so the device must outlive it; both ways
    // out of the function call ShutdownManager before the device goes out of scope.
    ZUN::CSoundManager device;
    if (!CXR_AudioManager::InitManager(&device, false)) {
        Fail("the audio manager did not start");
        CXR_AudioManager::ShutdownManager();
        return;
    }
    CXR_AudioManager& manager = *CXR_AudioManager::GetInstance();
    ShowLibrary(manager);
    ShowMusic(manager);
    ShowGameSound(device);
    CXR_AudioManager::ShutdownManager();
}
