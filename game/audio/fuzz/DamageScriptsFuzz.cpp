// Fuzz entry: the bytes are a damage script, read from memory and through the file layer with
// a library of two samples, then played at levels across the band in the cockpit and outside.
// Whatever the bytes, the sample table is never overrun and everything taken is freed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/audio/DamageSound.h"
#include "game/audio/fuzz/AudioFuzzInstall.h"
#include "libs/soundlib/AudioManager.h"
#include "platform/engine/SoundManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ZUN::CSoundManager device;
    static const std::string root = [] {
        const std::string folder = AudioFuzz::MountInstallation("damage_fuzz");
        AudioFuzz::WriteLibrary(folder, "Sfx/Damage/Damage", {{"Crunch", 22050, true}, {"Bend", 22050, false}});
        CXR_AudioManager::InitManager(&device, false);
        return folder;
    }();
    {
        DamageSound fromMemory("Damage");
        fromMemory.ReadScriptBuffer(data, size);
        if (fromMemory.soundCount < 0 || fromMemory.soundCount > DamageSound::kMaxSounds) __builtin_trap();
    }
    AudioFuzz::WriteFile(root + "Sfx/Damage/D.dmg", data, size);
    DamageSound damage("Damage");
    if (!damage.ReadScript("Sfx\\Damage\\D.dmg", false)) return 0;
    if (damage.soundCount < 1 || damage.soundCount > DamageSound::kMaxSounds) __builtin_trap();
    for (int i = 0; i < 8; ++i) {
        const int picked = damage.PickSound();
        if (picked < 0 || picked >= damage.soundCount) __builtin_trap();
    }
    damage.ActivateTVDistances(true);
    damage.ActivateTVDistances(false);
    return 0;
}
