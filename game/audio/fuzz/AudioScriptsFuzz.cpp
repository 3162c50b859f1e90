// Fuzz entry: the first byte picks one of the game sound manager's readers (the general
// settings, the vehicle script binding, the ambience binding, the listener preset, a car
// script read through the struct reader from memory), the rest is its file. Whatever the
// bytes, the reader either takes values or keeps its defaults, and never crashes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/audio/RaceSoundListener.h"
#include "game/audio/SoundComponent.h"
#include "game/audio/SoundManager.h"
#include "game/audio/fuzz/AudioFuzzInstall.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string root = [] {
        const std::string folder = AudioFuzz::MountInstallation("audio_fuzz");
        return folder;
    }();
    if (size == 0) return 0;
    const uint8_t which = data[0] % 5;
    ++data;
    --size;
    if (which == 4) {
        CXR_SoundComponent component("", 4);
        component.ReadCarScriptFromBuffer(data, size);
        for (const char* name : {component.m_szEngineScriptFile, component.m_szWheelsScriptFile,
                                 component.m_szDamageScriptFile})
            if (std::char_traits<char>::length(name) > size_t(SoundScripts::kMaxName)) __builtin_trap();
        CXR_SoundManager::DestroyInstance();
        return 0;
    }
    if (which == 3) {
        AudioFuzz::WriteFile(root + CXR_SoundManager::kListenerConfigFile, data, size);
        RaceSoundListener listener;
        listener.LoadRaceSoundListenerPreset(CXR_SoundManager::kListenerConfigFile, false);
        RaceSoundListener::Input input;
        for (int mode : {1, 2, 3, 5, 6, 10}) {
            input.viewMode = mode;
            listener.SetInput(input);
        }
        return 0;
    }
    static const char* const kFiles[3] = {CXR_SoundManager::kAudioConfigFile, CXR_SoundManager::kVehicleBindingFile,
                                          CXR_SoundManager::kAmbienceBindingFile};
    AudioFuzz::WriteFile(root + kFiles[which], data, size);
    CXR_SoundManager* manager = CXR_SoundManager::GetInstance();
    if (which == 1) manager->LoadSoundScriptBinding();
    if (which == 2) manager->LoadAmbienceSongsTracksBinding();
    if (which == 0) {
        // Every master volume that was taken lies within [0, 1].
        if (const soundLib::AudioConfig* config = manager->GetAudioConfig())
            for (const soundLib::MasterVolume& v : config->MasterVolume)
                if (!(v.fValueDefault >= 0.0f && v.fValueDefault <= 1.0f)) __builtin_trap();
    }
    CXR_SoundManager::DestroyInstance();
    std::remove((root + "sfx/AudioConfig.xml").c_str());
    return 0;
}
