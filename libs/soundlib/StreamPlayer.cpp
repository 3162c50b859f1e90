// Stream players: song choice, fades and the gap between songs.
#include "libs/soundlib/StreamPlayer.h"

#include <algorithm>
#include <cstring>

#include "libs/genericlib/Random.h"
#include "libs/genericlib/TimeUtils.h"
#include "libs/iolib/MixerFileSystem.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/SoundStream.h"
#include "platform/engine/Log.h"

namespace {

// Below this stream volume a fade-out counts as silent.
constexpr float kSilentVolume = 0.01f;
// Bounds the random search in PickRandomSong, which could otherwise go on for long when few songs
// are left unplayed.
constexpr int kRandomDraws = 100;

} // namespace

// The stream made here lives as long as the player, so the other methods use it without a null
// test; what comes and goes is the device stream inside it.
CXR_StreamPlayer::CXR_StreamPlayer(int slot) : slotIndex(slot)
{
    if (!CMixerFileSystem::GetInstance()) CMixerFileSystem::CreateInstance();
    stream = new CXR_SoundStream("AlbumStreamPlayer", 1);
    stream->SetCategory(category);
}

CXR_StreamPlayer::~CXR_StreamPlayer()
{
    ResetSongs();
    delete stream;
    stream = nullptr;
    ReleaseBank();
    songCount = 0;
    scriptReader.Destroy();
}

void CXR_StreamPlayer::SetRandomSeed(uint32_t seed)
{
    m_seedSet = true;
    m_seed = seed;
}

void CXR_StreamPlayer::ResetPlayed()
{
    playedCount = 0;
    for (AlbumSong& s : songs) s.played = false;
}

// Draws until it hits an unplayed song, then falls back to a scan. A draw of 0.5 with 7 songs
// gives 5000 % 7, so index 2. An empty album gives -1.
int CXR_StreamPlayer::PickRandomSong()
{
    if (songCount < 1) return -1;
    uint32_t seed = m_seedSet ? m_seed : uint32_t(GetTimeMicroseconds());
    int index = 0;
    int result = -1;
    for (int draw = 0; draw < kRandomDraws && result < 0; ++draw) {
        const float u = RandomUnitFloat(&seed);
        index = int(u * 10000.0f) % songCount;
        if (!songs[index].played) result = index;
    }
    // Stored so that the next pick carries on the seeded sequence instead of repeating it.
    if (m_seedSet) m_seed = seed;
    if (result >= 0) return result;
    for (int i = songCount == 1 ? 0 : 1; i < songCount; ++i)
        if (!songs[i].played) return i;
    // Reached when the scan finds nothing unplayed; the last draw is used, so a song may repeat.
    return index;
}

// Update passes force as true once a song has ended and its gap has passed; Play passes false for
// a first choice. The styles that play a single song therefore stop when forced and choose
// otherwise.
int CXR_StreamPlayer::NextSong(bool force)
{
    // Tells Play that the choice is made; without it, the random styles would pick again when
    // Update hands this result to Play.
    selectionDone = true;
    auto stopHere = [this] {
        // Ends the gap count in Update, so no further song is asked for until Play is called.
        started = false;
        ResetPlayed();
        return -1;
    };
    auto pick = [this] { return currentSong = PickRandomSong(); };
    switch (playStyle) {
    case kPlayStyleSequentialOnce:
        // The round ends at the first song already played: with 3 songs started at 1, the order is
        // 1, 2, 0, then stop.
        currentSong = songCount > 0 ? (currentSong + 1) % songCount : 0;
        if (ValidSong(currentSong) && !songs[currentSong].played) return currentSong;
        return stopHere();
    case kPlayStyleRandomOne: return force ? stopHere() : pick();
    case kPlayStyleSequential:
        currentSong = songCount > 0 ? (currentSong + 1) % songCount : 0;
        return currentSong;
    case kPlayStyleShuffle:
        // Play does the counting, so a new round begins after as many plays as there are songs.
        if (playedCount >= songCount) ResetPlayed();
        return pick();
    case kPlayStyleRepeat: return currentSong;
    case kPlayStyleOnce: return force ? stopHere() : currentSong;
    case kPlayStyleRandomRepeat:
        // The first pick is kept until Stop clears randomChosen.
        if (randomChosen) return currentSong;
        randomChosen = true;
        return pick();
    default: return 0;
    }
}

int CXR_StreamPlayer::Play(int index, int alternate)
{
    if (alternate != -1) useAlternate = alternate != 0;
    // On the first play after a Stop, the random styles replace the caller's index with their own
    // pick.
    if (!selectionDone &&
        (playStyle == kPlayStyleRandomOne || playStyle == kPlayStyleShuffle || playStyle == kPlayStyleRandomRepeat))
        index = NextSong(false);
    currentSong = index;
    if (stream->HasStream()) {
        if (stream->IsPlaying()) stream->Stop();
        stream->AttachStream(nullptr, 0);
    }
    // Only songs the album holds are attached; another index plays nothing.
    if (ValidSong(currentSong)) {
        const AlbumSong& song = songs[currentSong];
        // A bank entry takes precedence over a file, and the alternative is used only if the song
        // has one.
        if (song.bankIndex != 0)
            stream->AttachStreamByIndex(useAlternate && song.altBankIndex != 0 ? song.altBankIndex : song.bankIndex,
                                        song.attachFlag);
        else
            stream->AttachStream((useAlternate && song.HasAltFile() ? song.altFile : song.file).c_str(), song.attachFlag);
    }
    // The two repeating styles loop on the device; the others rely on Update to start what
    // follows.
    stream->SetLooping(playStyle == kPlayStyleRepeat || playStyle == kPlayStyleRandomRepeat);
    stream->Play();
    // category is public and may have changed since the stream last received it.
    if (stream->GetCategory() != category) stream->SetCategory(category);
    started = true;
    stopWhenFaded = false;
    if (fading) {
        // Fades in from silence to the gain held before. During a fade-out currentGain still holds
        // the starting gain, so playing again at that point climbs back to it.
        targetGain = currentGain;
        currentGain = 0.0f;
    }
    if (ValidSong(currentSong)) songs[currentSong].played = true;
    ++playedCount;
    fadeElapsedMs = 0;
    silenceMs = 0;
    return currentSong;
}

void CXR_StreamPlayer::Stop(bool /*release*/)
{
    for (AlbumSong& s : songs) s.played = false;
    if (fading) {
        // The stream keeps playing until Update has brought it down. A finished fade clears
        // fading, so SetFade must be called again before the next faded stop.
        targetGain = 0.0f;
        stopWhenFaded = true;
    } else {
        // Stopping a stream also detaches and releases it, whatever `release` asks.
        if (stream->HasStream()) stream->Stop();
        stopWhenFaded = false;
    }
    randomChosen = false;
    selectionDone = false;
    started = false;
}

// currentGain stays at the starting gain until the fade ends, and the gain in between is only
// returned. From 0 to 0.8 over 2000 ms, 500 ms gives 0.2; from 0.8 to 0 it gives 0.6.
float CXR_StreamPlayer::FadeStep(uint32_t elapsedMs)
{
    // A fade of no time ends at once like any other, so that the gain a later fade starts from
    // is the one reached, not the one before.
    if (fadeTimeMs != 0) fadeElapsedMs += elapsedMs;
    if (fadeTimeMs != 0 && fadeElapsedMs < fadeTimeMs) {
        const float t = float(fadeElapsedMs) / float(fadeTimeMs);
        if (currentGain < targetGain) return currentGain + t * (targetGain - currentGain);
        if (currentGain > targetGain) return targetGain + (1.0f - t) * (currentGain - targetGain);
        return targetGain;
    }
    currentGain = targetGain;
    fadeElapsedMs = 0;
    fading = false;
    return targetGain;
}

void CXR_StreamPlayer::Update(uint32_t elapsedMs)
{
    stream->Update(elapsedMs);
    float g = currentGain;
    if (fading) {
        if (stopWhenFaded && stream->GetVolume() < kSilentVolume) {
            stopWhenFaded = false;
            stream->Stop();
        }
        g = FadeStep(elapsedMs);
        // A fade-out that reached its end stops the stream even when no update in between
        // saw a volume below the threshold.
        if (!fading && stopWhenFaded) {
            stopWhenFaded = false;
            stream->Stop();
        }
    }
    if (CXR_AudioManager::IsCategoryEnabled(category) && stream->HasStream()) stream->SetGain(g);
    if (ValidSong(currentSong)) stream->songGain = songs[currentSong].gain;

    const int state = stream->GetState();
    if (state == 2) {
        detachedAfterEnd = false;
        return;
    }
    if (state == 0) {
        // The flag keeps the detach from being repeated until state 2 has been seen again.
        if (stream->HasStream() && !detachedAfterEnd) {
            stream->AttachStream(nullptr, 0);
            detachedAfterEnd = true;
        }
    } else if (state != CXR_SoundStream::kStateEmpty) {
        return;
    }
    if (!started) return;
    silenceMs += int(elapsedMs);
    // With updates of 16 ms the gap ends at the 313th, at 5008 ms. If NextSong gives -1 it has
    // also cleared started, so counting stops.
    if (silenceMs >= kSongGapMs) {
        const int next = NextSong(true);
        if (next >= 0) Play(next, -1);
        silenceMs = 0;
    }
}

// Cancels a running fade, so the value holds from the next update.
void CXR_StreamPlayer::SetGain(float value)
{
    ZUN_CHECK(value >= 0.0f, "CXR_StreamPlayer::SetGain", "invalid gain");
    currentGain = value;
    fadeElapsedMs = 0;
    fading = false;
}

// Sets no target itself: Play turns the fade into a fade-in and Stop into a fade-out, so call this
// before either.
void CXR_StreamPlayer::SetFade(bool on)
{
    fading = on;
    fadeElapsedMs = 0;
}

void CXR_StreamPlayer::SetfadeTime(int ms)
{
    ZUN_CHECK(ms >= 0, "CXR_StreamPlayer::SetfadeTime", "impossbile to fade <0");
    // A negative time becomes 0, which FadeStep ends in one step.
    fadeTimeMs = uint32_t(std::max(ms, 0));
}

void CXR_StreamPlayer::SetPlayStyle(int style)
{
    ZUN_CHECK(style >= 0 && style <= 6, "CXR_StreamPlayer::SetPlayStyle", "invalid style");
    playStyle = style;
}

int CXR_StreamPlayer::GetState() const { return stream->GetState(); }

bool CXR_StreamPlayer::IsPlaying() const { return stream->IsPlaying(); }

void CXR_StreamPlayer::GetCurrentSongFile(char* buffer, size_t size) const
{
    if (!buffer || size == 0) return;
    // Gives the main file even when the alternative is playing, and song 0's file when the current
    // index is not valid.
    const std::string& file = ValidSong(currentSong) ? songs[currentSong].file : songs[0].file;
    // One byte is kept for the terminator: a buffer of 8 takes at most 7 bytes of the name.
    const size_t n = std::min(file.size(), size - 1);
    std::memcpy(buffer, file.data(), n);
    buffer[n] = 0;
}
