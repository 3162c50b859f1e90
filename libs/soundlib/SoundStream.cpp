// Streams: attaching, playing and following the mixer.
#include "libs/soundlib/SoundStream.h"

#include <cstring>

#include "libs/soundlib/AudioManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Sound.h"
#include "platform/engine/SoundManager.h"

namespace {

// Wraps at most one device stream, which attaching replaces and playback calls forward to; with
// audio disabled or nothing attached, those calls do nothing. Update follows the mixer: it sends
// the volume when it differs and stops a playing stream whose category is disabled, noting this in
// pausedByMixer so that enabling the category plays it again. Attaching, pausing and stopping
// clear that note, so the mixer does not restart what the caller ended. Stop also releases the
// device stream, so Play needs a new attach after it, whereas Pause keeps it.
bool StreamDisabled() { return CXR_AudioManager::IsAudioDisabled(); }

} // namespace

// The name is only checked for length, not kept; streamFile stays empty until a file is attached.
CXR_SoundStream::CXR_SoundStream(const char* name, uint8_t flag) : attachFlag(flag)
{
    ZUN_CHECK(!name || std::strlen(name) <= kMaxNameLength, "CXR_SoundStream::CXR_SoundStream", "too long filename");
}

CXR_SoundStream::~CXR_SoundStream()
{
    if (engineStream) engineStream->Detach();
    ReleaseStream();
}

// Gives up the reference and clears the pointer, so a second call does nothing. It does not
// detach; the paths that empty the stream do that first.
void CXR_SoundStream::ReleaseStream()
{
    if (engineStream) ZUN::ObjectRef::Release(engineStream);
    engineStream = nullptr;
}

int CXR_SoundStream::AttachStream(const char* fileName, uint8_t flag)
{
    if (StreamDisabled()) return 0;
    if (!fileName) {
        if (engineStream) {
            pausedByMixer = false;
            engineStream->Detach();
            ReleaseStream();
        }
        return 0;
    }
    // Tested before any member changes, so a name that is too long leaves the current stream
    // attached.
    if (std::strlen(fileName) > kMaxNameLength) {
        ZUN_CHECK(false, "CXR_SoundStream::AttachStream", "too long filename");
        return 0;
    }
    attachFlag = flag;
    streamFile = fileName;
    ReleaseStream();
    engineStream = ZUN::CSoundManager::Create(ZUN::CSoundManager::kClassStream);
    pausedByMixer = false;
    // A failed open leaves the new device stream in place, so HasStream can be true although the
    // result is 0.
    return engineStream ? engineStream->OpenStream(fileName) : 0;
}

void CXR_SoundStream::AttachStreamByIndex(int32_t index, uint8_t flag)
{
    if (StreamDisabled()) return;
    if (index == 0) {
        AttachStream(nullptr, flag);
        return;
    }
    attachFlag = flag;
    pausedByMixer = false;
    ReleaseStream();
    engineStream = ZUN::CSoundManager::Create(ZUN::CSoundManager::kClassStream);
    if (engineStream) engineStream->BindIndex(index);
}

void CXR_SoundStream::Play()
{
    if (StreamDisabled() || !engineStream) return;
    engineStream->Play();
}

void CXR_SoundStream::Pause()
{
    if (StreamDisabled() || !engineStream) return;
    pausedByMixer = false;
    engineStream->Pause();
}

void CXR_SoundStream::Stop()
{
    if (StreamDisabled() || !engineStream) return;
    pausedByMixer = false;
    engineStream->Stop();
    engineStream->Detach();
    ReleaseStream();
}

// The three factors multiply: songGain 0.5, gain 0.8 and a category volume of 0.5 give 0.2, and a
// disabled category gives 0.
float CXR_SoundStream::TargetVolume(bool categoryEnabled) const
{
    const float mix = categoryEnabled ? CXR_AudioManager::GetCategoryVolume(category) : 0.0f;
    return songGain * gain * mix;
}

bool CXR_SoundStream::SetGain(float value)
{
    // Kept even when nothing plays, so false does not mean the gain is lost: Update applies it
    // once the stream plays.
    gain = value;
    if (!IsPlaying()) return false;
    const float target = CXR_AudioManager::GetCategoryVolume(category) * gain * songGain;
    if (target != engineStream->GetVolume()) engineStream->SetVolume(target);
    return true;
}

void CXR_SoundStream::SetLooping(bool looping)
{
    if (StreamDisabled() || !engineStream) return;
    engineStream->SetLooping(looping);
}

void CXR_SoundStream::SetFreq(float ratio)
{
    if (StreamDisabled() || !engineStream) return;
    engineStream->SetRatio(ratio);
}

int CXR_SoundStream::GetState() const { return engineStream ? engineStream->GetState() : kStateEmpty; }

bool CXR_SoundStream::IsPlaying() const { return engineStream && engineStream->GetState() == ZUN::ISound::kStatePlaying; }

bool CXR_SoundStream::IsPaused() const { return engineStream && engineStream->GetState() == ZUN::ISound::kStatePaused; }

float CXR_SoundStream::GetVolume() const { return engineStream ? engineStream->GetVolume() : 0.0f; }

void CXR_SoundStream::Update(uint32_t /*elapsedMs*/)
{
    const bool enabled = CXR_AudioManager::IsCategoryEnabled(category);
    if (IsPlaying()) {
        const float target = TargetVolume(enabled);
        if (target != engineStream->GetVolume()) engineStream->SetVolume(target);
    }
    if (!engineStream) {
        pausedByMixer = false;
        return;
    }
    if (!enabled) {
        // Only a playing stream is marked, so one that was already paused or had ended is not
        // started when the category comes back. A Play made while the category is disabled is
        // caught here at the next update.
        if (IsPlaying()) {
            engineStream->Stop();
            pausedByMixer = true;
        }
    } else if (pausedByMixer) {
        if (!IsPlaying()) engineStream->Play();
        pausedByMixer = false;
    }
}
