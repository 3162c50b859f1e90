// Fuzz entry: the first byte picks an engine script (odd) or a turbine script (even), the rest
// is the script, read through the file layer with a library that loads (engine samples and a
// kit by the kit's names), then cloned, fed, updated and released. Whatever the bytes, the
// tables are never overrun, the points stay within twice the samples' rates, and everything
// taken is freed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/audio/BackFireSound.h"
#include "game/audio/CarEngineSound.h"
#include "game/audio/TransmissionSound.h"
#include "game/audio/TurbineSound.h"
#include "game/audio/fuzz/AudioFuzzInstall.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/WaveForm.h"
#include "platform/engine/SoundManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ZUN::CSoundManager device;
    static const std::string root = [] {
        const std::string folder = AudioFuzz::MountInstallation("engine_fuzz");
        // The library a script may name (for samples or as a kit): loops in 3D and 2D, and one
        // sound of each kit name.
        AudioFuzz::WriteLibrary(folder, "Sfx/Turbo/Turbo", {{"A", 22050, true}, {"B", 11025, true},
                                                            {"C", 22050, false}, {"Exhaust1", 22050, true},
                                                            {"Exhaust2", 22050, false}, {"GearUp", 22050, false},
                                                            {"GearDownHiLoad", 22050, true},
                                                            {"Antilag1", 22050, true}, {"WindEffect", 22050, false},
                                                            {"SnappedPiston", 22050, true},
                                                            {"WindscreenWiperUp", 22050, false},
                                                            {"WindscreenWiperDown", 22050, false},
                                                            {"GearDamaged_blocked", 22050, true}});
        CXR_AudioManager::InitManager(&device, false);
        return folder;
    }();
    if (size == 0) return 0;
    const bool engineScript = (data[0] & 1) != 0;
    ++data;
    --size;
    if (engineScript) {
        AudioFuzz::WriteFile(root + "Sfx/Engine/E.eng", data, size);
        DUN_CarEngineSound engine("Engine");
        if (!engine.ReadScript("Sfx\\Engine\\E.eng", false)) return 0;
        if (engine.uiWaveForms < 0 || engine.uiWaveForms > DUN_CarEngineSound::kMaxWaveForms ||
            engine.iTransmissionWaveforms < 0 ||
            engine.iTransmissionWaveforms > DUN_CarEngineSound::kMaxTransmissionWaveForms ||
            engine.exhaustCount > DUN_CarEngineSound::kMaxExhaustSounds ||
            engine.antilagCount > DUN_CarEngineSound::kMaxAntilagSounds)
            __builtin_trap();
        DUN_CarEngineSound* clone = engine.Clone();
        const float position[3] = {1, 2, 3}, velocity[3] = {0, 0, 0};
        for (int frame = 0; frame < 4; ++frame) {
            VehicleSound::EngineState state;
            state.rpm = 1000.0f * float(frame + 1);
            state.torque = frame == 3 ? -40.0f : 150.0f;
            state.gear = frame;
            state.gearEvent = frame == 1 ? 1 : 0;
            state.exhaustPop = frame == 2;
            state.antilag = 0.5f;
            state.pistonLevel = 0.7f;
            for (DUN_CarEngineSound* e : {&engine, clone}) {
                e->SetEngineState(state, 80.0f, position);
                e->SetWiperMode(frame % 3);
                e->SetWindValue(0.6f);
                e->Update(position, velocity, 100, frame == 0);
            }
        }
        engine.SetTVMode(true);
        engine.SetCulled(true);
        engine.SetCulled(false);
        delete clone;
        return 0;
    }
    AudioFuzz::WriteFile(root + "Sfx/Turbo/T.tur", data, size);
    TurbineSound turbine("Turbine");
    if (!turbine.ReadScript("Sfx\\Turbo\\T.tur", false)) return 0;
    if (turbine.uiWaveForms < 0 || turbine.uiWaveForms > TurbineSound::kMaxWaveForms) __builtin_trap();
    for (int i = 0; i < TurbineSound::kMaxWaveForms; ++i)
        if (const CXR_WaveForm* w = turbine.GetWaveForm(i))
            for (int p = 0; p < CXR_WaveForm::kPointCount; ++p)
                if (w->GetSound() && w->soundIndex >= 0 &&
                    !(w->GetFreqPoint(p).value <= 2.0f * float(w->GetSound()->GetBaseFrequency())) &&
                    !std::isnan(w->GetFreqPoint(p).value))
                    __builtin_trap();
    TurbineSound* clone = turbine.Clone();
    const float position[3] = {1, 2, 3}, velocity[3] = {0, 0, 0};
    for (int frame = 0; frame < 3; ++frame) {
        turbine.SetTurbo({0.5f * float(frame), 0.9f, frame == 1});
        turbine.Update(position, velocity, 16);
        clone->Update(position, velocity, 16);
    }
    turbine.SetTVMode(true);
    turbine.SetCulled(false);
    turbine.SetCulled(true);
    delete clone;
    return 0;
}
