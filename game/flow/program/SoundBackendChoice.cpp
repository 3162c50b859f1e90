// The program's choice of the sound device's backend.
#include "game/flow/program/SoundBackendChoice.h"

#include <filesystem>

#include "platform/audio/OpenAlSoundBackend.h"
#include "platform/engine/SoundManager.h"

// "record" is tested first, so it wins even when a capture or trace file is named.
bool WantsOpenAlSound(const ProgramOptions& options, bool windowMode)
{
    if (options.sound == "record") return false;
    // A capture or a trace lists what OpenAL mixes.
    if (options.sound == "openal" || !options.soundCapture.empty() || !options.soundTrace.empty()) return true;
    return windowMode;
}

void ChooseSoundBackend(const ProgramOptions& options, bool windowMode)
{
    if (!WantsOpenAlSound(options, windowMode)) {
        ZUN::CSoundManager::SetBackendFactory(nullptr);
        return;
    }
    // An empty path stays empty, since that means no file. The error_code overload keeps a failed
    // lookup from throwing.
    auto absolute = [](const std::string& path) {
        std::error_code error;
        return path.empty() ? path : std::filesystem::absolute(path, error).string();
    };
    ZUN::OpenAlSoundBackend::Options openal;
    // Only a capture turns on loopback; a trace alone leaves it off.
    openal.loopback = !options.soundCapture.empty();
    openal.capturePath = absolute(options.soundCapture);
    openal.tracePath = absolute(options.soundTrace);
    // The factory runs after this function has returned, so it holds the options by value. Each
    // call copies them again to fill in its own voice count.
    ZUN::CSoundManager::SetBackendFactory([openal](int voices, std::string& o_reason) {
        ZUN::OpenAlSoundBackend::Options chosen = openal;
        chosen.voices = voices;
        return std::unique_ptr<ZUN::ISoundBackend>(ZUN::OpenAlSoundBackend::Create(chosen, o_reason));
    });
}
