// Fuzz entry: the bytes are a wheels script, read from memory and through the file layer with a library that
// loads (3D and 2D samples, one named "Gravel" and a second sample of a middle wheel) and a
// catalogue holding the sample's surface groups, then fed, processed for the focused and for
// another car, culled and stopped. Whatever the bytes, the tables are never overrun, the
// points stay within twice the samples' rates and everything taken is freed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/audio/CarSingleWheelSound.h"
#include "game/audio/CarWheelsSoundManager.h"
#include "game/audio/fuzz/AudioFuzzInstall.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/WaveForm.h"
#include "platform/engine/SoundManager.h"

// Each run reads the script twice, first straight from the bytes and then from a file written into
// the mounted folder. The result stays 0 and a broken rule shows as a trap, so a refused script is
// an ordinary outcome.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Both statics are built in the first run and kept for the later ones. The device comes before
    // the folder because the initialiser hands its address to the audio manager.
    static ZUN::CSoundManager device;
    static const std::string root = [] {
        const std::string folder = AudioFuzz::MountInstallation("wheels_fuzz");
        AudioFuzz::WriteLibrary(folder, "Sfx/Wheels/Wheels", {{"Tarmac", 22050, true}, {"Tarmac2", 11025, true},
                                                              {"Gravel", 22050, true}, {"Flat", 22050, false},
                                                              {"Bump", 22050, true}, {"Splash", 22050, false}});
        // The frame loop below looks up these same group and surface names, so both ends must
        // change together.
        AudioFuzz::AddSurfaceGroups({{"SoundWheelsTarmac", "TARMAC"}, {"SoundWheelsLoose", "GRAVEL"}});
        CXR_AudioManager::InitManager(&device, false);
        return folder;
    }();
    {
        // The inner scope destroys this object before the file is written and the next ones are
        // made. The read's result is ignored because the counts must hold after a refusal too.
        DUN_CarWheelsSoundManager fromMemory("Wheels", 4);
        fromMemory.ReadScriptBuffer(data, size);
        if (fromMemory.terrainCount > DUN_CarWheelsSoundManager::kMaxTerrains ||
            fromMemory.waveFormCount > DUN_CarWheelsSoundManager::kMaxWaveForms)
            __builtin_trap();
    }
    AudioFuzz::WriteFile(root + "Sfx/Wheels/W.whl", data, size);
    CollisionLib::MaterialsCatalog* catalog = CollisionLib::MaterialsCatalog::GetInstance();
    // Kind 0 is driven through ProcessComplex and kind 1 through ProcessSimple, each on a fresh
    // object.
    for (int kind = 0; kind < 2; ++kind) {
        DUN_CarWheelsSoundManager wheels("Wheels", 5);
        wheels.SetKind(kind);
        // A refusal for one kind moves on to the other rather than ending the run.
        if (!wheels.ReadScript("Sfx\\Wheels\\W.whl", false)) continue;
        if (wheels.terrainCount < 0 || wheels.terrainCount > DUN_CarWheelsSoundManager::kMaxTerrains ||
            wheels.waveFormCount < 0 || wheels.waveFormCount > DUN_CarWheelsSoundManager::kMaxWaveForms)
            __builtin_trap();
        for (int b = 0; b < 5; ++b)
            for (int t = 0; t < wheels.terrainCount; ++t)
                for (int w = 0; w < DUN_CarWheelsSoundManager::kMaxWaveForms; ++w) {
                    const CXR_WaveForm* h = wheels.GetWheel(b)->GetWaveForm(t, w);
                    // Without a sound there is no rate to measure the points against.
                    if (!h || !h->GetSound() || h->soundIndex < 0) continue;
                    for (int p = 0; p < CXR_WaveForm::kPointCount; ++p) {
                        const float v = h->GetFreqPoint(p).value;
                        // A sample at 11025 Hz allows points up to 22050. The negated comparison
                        // would also be true for NaN, so NaN is let through by its own test.
                        if (!std::isnan(v) && !(v <= 2.0f * float(h->GetSound()->GetBaseFrequency())))
                            __builtin_trap();
                    }
                }
        wheels.ActivateTVDistances(kind == 1);
        for (int frame = 0; frame < 4; ++frame) {
            for (int b = 0; b < 5; ++b) {
                // Wheels 1 and 3 run on gravel, wheels 0, 2 and 4 on tarmac.
                const CollisionLib::MaterialEntry* material =
                    catalog->FindMaterial(ZUN::CObjectId(b % 2 ? "GRAVEL" : "TARMAC"));
                const CollisionLib::MaterialGroup* group =
                    catalog->FindGroup(ZUN::CObjectId(b % 2 ? "SoundWheelsLoose" : "SoundWheelsTarmac"));
                VehicleSound::Wheel wheel;
                // If either lookup finds nothing, the wheel keeps its default material.
                if (material && group) wheel.material = {material->id, group->index, material->bit};
                wheel.rollValue = 0.3f * float(frame);
                wheel.bumpValue = frame == 1 ? 0.9f : 0.0f;
                // The five wheels get weights 0, 0.25, 0.5, 0 and 0.25.
                wheel.wheelWeight = 0.25f * float(b % 3);
                wheel.splash = frame == 2;
                wheels.SetWheelStatus(b, wheel);
            }
            // Frames 0 to 3 are valid among five wheels. In frame 1, the one with bumps, wheel 1
            // therefore starts without a cooldown.
            wheels.GetWheel(frame)->bumpCooldown = 0.0f;
            if (kind == 0)
                wheels.ProcessComplex(700);
            else
                wheels.ProcessSimple(700);
        }
        wheels.SetSoundsLevel(0.4f);
        wheels.SetCulled(true);
        wheels.SetCulled(false);
        wheels.StopAll();
    }
    return 0;
}
