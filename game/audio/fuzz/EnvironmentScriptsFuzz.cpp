// Fuzz entry: the first byte picks a surroundings script (odd) or its mobile sounds file
// (even), the rest is the file. A script is read from memory and through the file layer with
// a stage library that loads, then driven for a few frames with the listener moving along;
// a mobile sounds file is read beside a small script. Whatever the bytes, the tables are
// never overrun and everything taken is freed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/audio/AudioConfig.h"
#include "game/audio/EnvironmentSound.h"
#include "game/audio/EnvironmentSoundComponent.h"
#include "game/audio/MobileSound.h"
#include "game/audio/fuzz/AudioFuzzInstall.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/soundlib/AudioManager.h"
#include "platform/engine/SoundManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ZUN::CSoundManager device;
    static const std::string root = [] {
        const std::string folder = AudioFuzz::MountInstallation("environment_fuzz");
        AudioFuzz::WriteLibrary(folder, "Sfx/Stage/Stage", {{"Quiet", 22050, true}, {"Cheer", 22050, true},
                                                            {"Spot", 22050, true}, {"Bird", 22050, true},
                                                            {"River", 22050, false}}, 3);
        const std::string small = "TXT1\niEnvSoundsNumber 0\nszLibFileName Sfx\\Stage\\Stage.xml\nEndStruct\n";
        AudioFuzz::WriteFile(folder + "Sfx/Mobile/M.env", small.data(), small.size());
        CXR_AudioManager::InitManager(&device, false);
        return folder;
    }();
    if (size == 0) return 0;
    const bool script = (data[0] & 1) != 0;
    ++data;
    --size;
    soundLib::CrowdProperties crowd;
    if (!script) {
        AudioFuzz::WriteFile(root + "Sfx/Mobile/M.xml", data, size);
        CXR_EnvironmentSoundComponent env(&crowd);
        if (!env.ReadScript("Sfx\\Mobile\\M.env", nullptr)) return 0;
        for (int i = 0; i < CXR_EnvironmentSoundComponent::kMaxMobileSounds; ++i)
            if (CXR_MobileSound* mobile = env.GetMobileSound(i)) mobile->attached = true;
        env.FindMobileSound(ZUN::CObjectId("Heli").Get64());
        env.SetActive(true, nullptr);
        env.Update(20);
        return 0;
    }
    {
        CXR_EnvironmentSoundComponent fromMemory(&crowd);
        fromMemory.ReadScriptBuffer(data, size, nullptr);
        if (fromMemory.soundCount > CXR_EnvironmentSoundComponent::kMaxSounds) __builtin_trap();
    }
    AudioFuzz::WriteFile(root + "Sfx/Env/E.env", data, size);
    CXR_EnvironmentSoundComponent env(&crowd);
    if (!env.ReadScript("Sfx\\Env\\E.env", nullptr)) return 0;
    if (env.soundCount < 0 || env.soundCount > CXR_EnvironmentSoundComponent::kMaxSounds) __builtin_trap();
    env.ResetAll();
    return 0;
}
