// Fuzz entry: the first byte picks the co-driver voice's message list or a message's
// configuration (read by the standing-car, start and wrong-way messages), the rest is the
// file. Whatever the bytes, the reader takes values or keeps its defaults, and the player
// stays within its kinds and its queue.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/audio/CodriverVoiceInput.h"
#include "game/audio/CodriverVoicePlayer.h"
#include "game/audio/StandingCarVoiceMessage.h"
#include "game/audio/StartVoiceMessage.h"
#include "game/audio/WrongWayVoiceMessage.h"
#include "game/audio/fuzz/AudioFuzzInstall.h"
#include "libs/soundlib/AudioManager.h"
#include "platform/engine/SoundManager.h"

namespace {

bool FiniteOrUnset(float v) { return std::isfinite(v); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ZUN::CSoundManager device;
    static const std::string root = [] {
        const std::string folder = AudioFuzz::MountInstallation("voice_fuzz");
        CXR_AudioManager::InitManager(&device, false);
        return folder;
    }();
    if (size == 0) return 0;
    const bool list = (data[0] & 1) == 0;
    ++data;
    --size;
    if (list) {
        AudioFuzz::WriteFile(root + "Sfx/Voice/Messages.xml", data, size);
        CodriverVoiceInput input;
        CodriverVoicePlayer player(&input, 1);
        player.Load("Sfx\\Voice\\Messages.xml");
        for (int kind = 0; kind < CodriverVoiceInput::kKindCount; ++kind) {
            if (player.GetConfigurationPath(kind).size() > 260) __builtin_trap();
            input.SetHandled(kind, false);
        }
        for (int frame = 0; frame < 4; ++frame) {
            player.CollectRequests();
            player.Update(16);
            if (player.GetQueueSize() > CodriverVoicePlayer::kMaxQueue) __builtin_trap();
        }
        return 0;
    }
    AudioFuzz::WriteFile(root + "Sfx/Voice/Message.xml", data, size);
    StandingCarVoiceMessage standing;
    standing.Initialise("Sfx\\Voice\\Message.xml", "UkEnglish\\", StandingCarVoiceMessage::kMaxSounds, 1, 8, false,
                        "Male\\");
    WrongWayVoiceMessage wrongWay;
    wrongWay.Initialise("Sfx\\Voice\\Message.xml", "UkEnglish\\", WrongWayVoiceMessage::kMaxSounds, 1, 10, true, "");
    StartVoiceMessage start;
    start.Initialise("Sfx\\Voice\\Message.xml", "", StartVoiceMessage::kMaxSounds, 1, 9, false, "");
    if (!FiniteOrUnset(standing.GetPauseTimeThreshold()) || !FiniteOrUnset(wrongWay.GetPauseTimeThreshold()) ||
        !FiniteOrUnset(wrongWay.GetFirstPauseTimeThreshold()) || !FiniteOrUnset(start.GetMessageAttenuator()) ||
        start.GetDictionaryPath().size() > 260)
        __builtin_trap();
    for (int view = 0; view <= 11; ++view) {
        start.SetView(view);
        start.ApplyViewAttenuation();
        if (!std::isfinite(start.GetLimiterAttenuation())) __builtin_trap();
    }
    start.Start();
    start.Update();
    start.Stop();
    return 0;
}
