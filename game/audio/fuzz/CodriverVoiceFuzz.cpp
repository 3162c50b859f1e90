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
#include "game/audio/CrashVoiceMessage.h"
#include "game/audio/DamagesVoiceMessage.h"
#include "game/audio/PacenoteVoiceMessage.h"
#include "game/audio/SplitTimesVoiceMessage.h"
#include "game/audio/StageArrivalVoiceMessage.h"
#include "game/audio/StageFinishVoiceMessage.h"
#include "game/audio/StandingCarVoiceMessage.h"
#include "game/audio/StartVoiceMessage.h"
#include "game/audio/WrongWayVoiceMessage.h"
#include "game/audio/fuzz/AudioFuzzInstall.h"
#include "libs/soundlib/AudioManager.h"
#include "platform/engine/SoundManager.h"

namespace {

// The unset value -1 is itself finite, so one test covers both cases; only NaN and the infinities
// fail it.
bool FiniteOrUnset(float v) { return std::isfinite(v); }

} // namespace

// Returns 0 for every input; a broken rule is reported by trapping, which ends the process on the
// offending bytes. The device, the audio manager and the mounted folder are set up on the first
// call and shared by later ones, whereas players and messages are built anew for each input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Declared ahead of the root, whose initialiser hands its address to the audio manager.
    static ZUN::CSoundManager device;
    static const std::string root = [] {
        const std::string folder = AudioFuzz::MountInstallation("voice_fuzz");
        CXR_AudioManager::InitManager(&device, false);
        return folder;
    }();
    if (size == 0) return 0;
    // Only the lowest bit counts: a first byte of 2 selects the message list, 3 a message's
    // configuration.
    const bool list = (data[0] & 1) == 0;
    ++data;
    --size;
    if (list) {
        AudioFuzz::WriteFile(root + "Sfx/Voice/Messages.xml", data, size);
        CodriverVoiceInput input;
        // The input comes first so that it is destroyed after the player that was given its
        // address.
        CodriverVoicePlayer player(&input, 1);
        player.Load("Sfx\\Voice\\Messages.xml");
        for (int kind = 0; kind < CodriverVoiceInput::kKindCount; ++kind) {
            if (player.GetConfigurationPath(kind).size() > 260) __builtin_trap();
            input.SetHandled(kind, false);
        }
        // The queue is checked after each frame, not once at the end, so an overflow that a later
        // frame would drain still shows.
        for (int frame = 0; frame < 4; ++frame) {
            player.CollectRequests();
            player.Update(16);
            if (player.GetQueueSize() > CodriverVoicePlayer::kMaxQueue) __builtin_trap();
        }
        return 0;
    }
    // One file serves every message below. The results of Initialise are not looked at, so a
    // message whose file was refused goes through the same calls and checks as one that loaded.
    AudioFuzz::WriteFile(root + "Sfx/Voice/Message.xml", data, size);
    StandingCarVoiceMessage standing;
    // The folders vary between the messages: language and voice here, language alone for the
    // wrong-way one and neither for the start one, so the library path is built in three forms.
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
    // Twelve view numbers against five gains in a limiter set: views without a gain of their own
    // must still leave a finite attenuation.
    for (int view = 0; view <= 11; ++view) {
        start.SetView(view);
        start.ApplyViewAttenuation();
        if (!std::isfinite(start.GetLimiterAttenuation())) __builtin_trap();
    }
    start.Start();
    start.Update();
    start.Stop();

    // The kinds that choose a recording per request read their part of the same file; any
    // request then plays a loaded sound or nothing.
    CrashVoiceMessage crash;
    crash.Initialise("Sfx\\Voice\\Message.xml", "UkEnglish\\", CrashVoiceMessage::kMaxSounds, 1, 0, false, "Male\\");
    DamagesVoiceMessage damage;
    damage.Initialise("Sfx\\Voice\\Message.xml", "UkEnglish\\", DamagesVoiceMessage::kMaxSounds, 1, 1, false, "Male\\");
    PacenoteVoiceMessage notes;
    notes.Initialise("Sfx\\Voice\\Message.xml", "UkEnglish\\", PacenoteVoiceMessage::kMaxSounds, 1, 2, false, "Male\\");
    SplitTimesVoiceMessage split;
    split.Initialise("Sfx\\Voice\\Message.xml", "UkEnglish\\", SplitTimesVoiceMessage::kMaxSounds, 1, 5, false, "Male\\");
    StageArrivalVoiceMessage arrival;
    arrival.Initialise("Sfx\\Voice\\Message.xml", "", StageArrivalVoiceMessage::kMaxSounds, 1, 6, false, "");
    StageFinishVoiceMessage finish;
    finish.Initialise("Sfx\\Voice\\Message.xml", "", StageFinishVoiceMessage::kMaxSounds, 1, 7, false, "");
    if (!FiniteOrUnset(crash.GetIntensityThreshold())) __builtin_trap();
    VoiceEventRequest event;
    event.Active = 1;
    // "Invalid" is the id an empty block holds, so an active request without a real event is tried
    // as well.
    for (const char* id : {"GenericCrash", "FlyingOutScream", "LEADING", "", "Invalid"}) {
        event.Id = ZUN::CObjectId(id);
        crash.SetRequest(event);
        split.SetRequest(event);
        // The casts give both pointers one type, without which the braced list could not be looped
        // over; the calls then reach each kind's own overrides.
        for (VoiceMessage* m : {static_cast<VoiceMessage*>(&crash), static_cast<VoiceMessage*>(&split)}) {
            m->Start();
            // An index at or past the count is tolerated while nothing plays. With 3 sounds, index
            // 3 traps only if the message is playing, and -1 passes.
            if (m->GetCurrentSound() >= m->GetSoundCount() && m->IsPlaying()) __builtin_trap();
            m->Stop();
        }
    }
    // Runs one step beyond the valid parts 0 to 5 on either side. The same counter gives positions
    // from -2 to 12 and outcomes from -1 to 6, past the last defined outcome, 4.
    for (int part = -1; part <= 6; ++part) {
        VoiceDamageRequest d;
        d.Part = part;
        // The remainder keeps the sign of the part: -1 gives -1 (none), 0 and 1 give the two real
        // levels, and 2 and 5 give 2, which is neither.
        d.Level = part % 3;
        d.Generic = uint8_t(part == 6);
        damage.SetRequest(d);
        damage.Start();
        damage.Stop();
        VoiceStageArrivalRequest a;
        a.Position = part * 2;
        arrival.SetRequest(a);
        arrival.Start();
        arrival.Stop();
        VoiceStageFinishRequest f;
        f.Outcome = part;
        f.Position = part * 2;
        finish.SetRequest(f);
        finish.Start();
        finish.Stop();
    }
    VoicePacenoteRequest request;
    // The count is both the index and the total: four words fill notes 0 to 3 and leave it at 4.
    // More words than kMaxNotes, 8, would write past the array.
    for (const char* word : {"L4", "", "TIME", "Long"}) request.Notes[size_t(request.NoteCount++)].Id = ZUN::CObjectId(word);
    notes.SetRequest(request);
    notes.Start();
    // Bounded at eight updates, so a message that goes on reporting that it plays cannot hang the
    // run; Stop then ends it wherever it is.
    for (int frame = 0; frame < 8 && notes.IsPlaying(); ++frame) notes.Update();
    notes.Stop();
    return 0;
}
