// The OpenAL backend of the sound device. Every AL call runs under the backend's lock with its
// context made the calling thread's, so that the stream thread and the main thread never meet
// inside the library, and two backends (tests) never use each other's context.
#include "platform/audio/OpenAlSoundBackend.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/engine/FileSystem.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/WaveFile.h"
#include "platform/engine/XSound3D.h"
#include "platform/engine/XWaveBank.h"

namespace ZUN {

// What the backend keeps of each voice (named: the backend's own structure holds them).
namespace OpenAlVoices {

// Plays the game's voices through a limited set of OpenAL sources. Calls on a voice note its
// state, pass on parameters or take its source away; sources are handed out in Advance, once a
// frame. Advance applies listener and reverb, ranks the playing voices, gives the loudest ones
// sources, mixes in loopback mode and reports positions back. A voice without a source runs
// virtually: its position is counted from elapsed time, so it can take a source later at the right
// place. When the output is lost, all voices run virtually until one opens again. A feeder thread
// keeps streams filled between frames.
constexpr float kSpeedOfSound = 343.3f;
constexpr float kMaxPreDelay = 0.3f;

// Where a wave's samples lie in a file of the game's.
struct WaveRegion {
    std::string path;
    uint64_t dataOffset = 0;
    uint32_t frames = 0;
    uint16_t channels = 0;
    uint16_t bits = 16;
    uint32_t rate = 0;
};

// 8-bit samples are unsigned with silence at 128, so 128 gives 0 and 0 gives -32768. The wider
// ones are little-endian, and 24 and 32 bits keep just their two highest bytes.
int16_t Sample16(const uint8_t* p, uint16_t bits)
{
    switch (bits) {
    case 8: return int16_t((int(p[0]) - 128) * 256);
    case 16: return int16_t(uint16_t(p[0] | (p[1] << 8)));
    case 24: return int16_t(uint16_t(p[1] | (p[2] << 8)));
    default: return int16_t(uint16_t(p[2] | (p[3] << 8)));
    }
}

// Reads `count` frames from `start` by a ranged read and makes them 16-bit with `outChannels`
// (1: the channels' mean; 2: the first two, a mono wave staying mono). False when the file
// is short.
bool ReadFrames(GFile* file, const WaveRegion& r, uint32_t start, uint32_t count, int outChannels,
                std::vector<int16_t>& o_samples)
{
    const size_t bytesPerSample = r.bits / 8u;
    const size_t block = bytesPerSample * r.channels;
    std::vector<uint8_t> raw(size_t(count) * block);
    // The offset is computed in 64 bits, so a wave lying far into a large bank is still found.
    if (fseek(file, int64_t(r.dataOffset + uint64_t(start) * block), 0) != 0) return false;
    if (!raw.empty() && fread(raw.data(), 1, raw.size(), file) != raw.size()) return false;
    const size_t out = size_t(outChannels);
    o_samples.resize(size_t(count) * out);
    for (size_t f = 0; f < count; ++f) {
        const uint8_t* frame = raw.data() + f * block;
        if (out == 1) {
            int sum = 0;
            for (size_t c = 0; c < r.channels; ++c) sum += Sample16(frame + c * bytesPerSample, r.bits);
            // The sum is an int and cannot overflow with a few 16-bit channels: 30000 and 20000
            // give 25000, where a 16-bit sum would wrap.
            o_samples[f] = int16_t(sum / int(r.channels));
        } else {
            for (size_t c = 0; c < out; ++c) o_samples[f * out + c] = Sample16(frame + c * bytesPerSample, r.bits);
        }
    }
    return true;
}

// NaN is handled first because std::clamp would pass it through to the library.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

// Falls in a straight line from 1 at the near distance to 0 at the far one: with 10 and 110, a
// voice 60 away gets 0.5. It follows the distance model set in Open, so the ranking agrees with
// what is heard. A far distance below the near one is raised to it, and the two early returns then
// keep the division from meeting zero.
float DistanceGain(const float* listener, const CXSound3D& s)
{
    const float* p = s.GetPosition();
    const float dx = p[0] - listener[0], dy = p[1] - listener[1], dz = p[2] - listener[2];
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float lo = s.GetMinDistance();
    const float hi = std::max(s.GetMaxDistance(), lo);
    if (d <= lo) return 1.0f;
    if (d >= hi) return 0.0f;
    return 1.0f - (d - lo) / (hi - lo);
}

// The pitch factor the motion of a 3D voice and of the listener adds (Doppler factor 1):
// (c - the listener's speed along the line from the voice to the listener) over (c - the
// voice's speed along it), as AL applies it; 1 at no distance.
double DopplerFactor(const CSoundListener& listener, const CXSound3D& s)
{
    const float* p = s.GetPosition();
    const float* l = listener.GetPosition();
    const double dx = double(l[0]) - p[0], dy = double(l[1]) - p[1], dz = double(l[2]) - p[2];
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Written as a negated comparison so that a NaN distance also ends here.
    if (!(d > 0.0)) return 1.0;
    const float* vs = s.GetVelocity();
    const float* vl = listener.GetVelocity();
    const double towards = (double(vs[0]) * dx + double(vs[1]) * dy + double(vs[2]) * dz) / d;
    const double away = (double(vl[0]) * dx + double(vl[1]) * dy + double(vl[2]) * dz) / d;
    if (!(away < kSpeedOfSound)) return 0.0;
    // A voice coming at the speed of sound or faster would divide by zero or turn the sign, so the
    // factor is capped. Below that, one approaching a still listener at 34.33 gives 343.3 /
    // 308.97, about 1.11.
    if (!(towards < kSpeedOfSound)) return 1e6;
    return std::min(1e6, (kSpeedOfSound - away) / (kSpeedOfSound - towards));
}

// The backend's record of one voice. It outlives any source the voice holds, and also the output
// itself, so position and state must be right here whenever the source is taken away.
struct Voice {
    ISound* sound = nullptr;
    // Creation number, which settles ties in the ranking.
    uint64_t order = 0;
    bool is3D = false;
    bool isStream = false;
    bool bound = false;
    WaveRegion region;
    const CXWaveBank* bank = nullptr;
    int outChannels = 1;
    // Borrowed from the shared buffer table and not owned by the voice, so it is forgotten and not
    // deleted when the voice goes.
    ALuint buffer = 0;
    bool unusable = false; // its samples could not be read: it runs virtually
    int state = ISound::kStateStopped;
    // The voice's looping as last handed over: the stream thread reads this, never the voice.
    bool looping = false;
    // Position in frames of the wave: advanced by Sync while the voice is virtual, read back from
    // the source while it has one.
    double posFrames = 0.0;
    // Index into the backend's sources, or -1 when virtual. It must agree with the owner entry at
    // the same index.
    int source = -1;
    float score = 0.0f;
    // A stream's own buffers, its file and what is queued (first frame, frames).
    ALuint streamBuffers[OpenAlSoundBackend::kStreamBuffers] = {};
    std::vector<ALuint> freeBuffers;
    // Mirrors the source's buffer queue in the same order, which lets a position within the queue
    // be turned into one within the wave.
    std::deque<std::pair<uint32_t, uint32_t>> queued;
    GFile* file = nullptr;
    uint32_t readFrame = 0;
    bool eof = false;
};

} // namespace OpenAlVoices

using namespace OpenAlVoices;

// All state of the backend. Members are read and written under the lock, since the feeder thread
// works on the same voices and sources as the game's calls.
struct OpenAlSoundBackend::Impl {
    Options options;
    mutable std::mutex lock;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool efx = false;
    bool directChannels = false;
    bool active = true;
    // Set when the output is found disconnected or by DropOutput; the next Advance acts on it.
    bool dropped = false;
    uint32_t lostMs = 0;
    std::vector<ALuint> sources;
    // Runs parallel to the sources: the voice holding each one, or null when it is free.
    std::vector<Voice*> owners;
    std::map<ISound*, std::unique_ptr<Voice>> voices;
    uint64_t nextOrder = 0;
    struct CachedBuffer {
        ALuint buffer = 0;
        const CXWaveBank* bank = nullptr;
    };
    // Whole-wave buffers shared by all voices that play the same samples.
    std::map<std::string, CachedBuffer> buffers;
    ALuint effect = 0;
    ALuint slot = 0;
    const ReverbPreset* reverb = nullptr;
    // Below any real gain, so the first frame after opening writes the gain to the slot.
    float reverbGain = -1.0f;
    // Game time, the sum of the milliseconds given to Advance.
    uint64_t clockMs = 0;
    // The output's clock as last read, and where a reopened output's clock starts from.
    mutable uint64_t lastClockMs = 0;
    uint64_t clockBaseMs = 0;
    uint64_t renderedFrames = 0;
    uint64_t frame = 0;
    // Stereo samples mixed in loopback mode when no capture file is set.
    std::vector<int16_t> capture;
    // The capture file, written as the mix goes (a WAV file whose sizes are brought up to
    // date each frame: the program may end without unwinding).
    std::FILE* captureFile = nullptr;
    uint32_t capturedBytes = 0;
    mutable uint32_t errors = 0;
    std::FILE* trace = nullptr;
    std::thread feeder;
    std::condition_variable wake;
    bool stop = false;

    // Holds the lock with the context current on this thread.
    struct Scope {
        // The lock comes first and the context second, so the context cannot be closed between the
        // two. The mutex is not recursive: code that runs under a Scope must not call a public
        // method that takes it again.
        explicit Scope(const Impl& impl) : guard(impl.lock)
        {
            if (impl.context) alcSetThreadContext(impl.context);
        }
        std::unique_lock<std::mutex> guard;
    };

    void CheckErrors() const
    {
        if (!context) return;
        // Reading an error also clears it, so each call adds at most one for AL and one for the
        // device, however many calls failed since the last check.
        if (alGetError() != AL_NO_ERROR) ++errors;
        if (device && alcGetError(device) != ALC_NO_ERROR) ++errors;
    }

    bool Open(std::string& o_reason)
    {
        // A count outside 1 to the limit, 0 included, means the full limit.
        const int limit = options.voices > 0 && options.voices < kMaxSources ? options.voices : kMaxSources;
        std::vector<ALCint> attrs;
        if (options.loopback) {
            if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
                o_reason = "OpenAL has no loopback device";
                return false;
            }
            device = alcLoopbackOpenDeviceSOFT(nullptr);
            if (!device) {
                o_reason = "the OpenAL loopback device did not open";
                return false;
            }
            // Asked before the context is made, because Render later reads 16-bit stereo at
            // exactly this rate.
            if (!alcIsRenderFormatSupportedSOFT(device, ALCsizei(options.sampleRate), ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
                o_reason = "the loopback device does not mix 16-bit stereo at " + std::to_string(options.sampleRate) + " Hz";
                Close();
                return false;
            }
            attrs = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_FREQUENCY,
                     ALCint(options.sampleRate)};
        } else {
            device = alcOpenDevice(nullptr);
            if (!device) {
                o_reason = "no OpenAL output device";
                return false;
            }
        }
        // Plain panning (no head-related filters) and no limiter: what the game asks is what
        // is mixed.
        attrs.insert(attrs.end(), {ALC_MONO_SOURCES, limit, ALC_STEREO_SOURCES, limit, ALC_HRTF_SOFT, ALC_FALSE,
                                   ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
        efx = alcIsExtensionPresent(device, "ALC_EXT_EFX") == ALC_TRUE;
        if (efx) attrs.insert(attrs.end(), {ALC_MAX_AUXILIARY_SENDS, 1});
        // The attribute list is read up to a zero, so this must stay the last entry.
        attrs.push_back(0);
        context = alcCreateContext(device, attrs.data());
        if (!context) {
            o_reason = "no OpenAL context on the output";
            Close();
            return false;
        }
        alcSetThreadContext(context);
        directChannels = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
        alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
        alDopplerFactor(1.0f);
        alSpeedOfSound(kSpeedOfSound);
        // Clears any earlier error, so the first source is not taken for a failure in the loop.
        alGetError();
        sources.clear();
        for (int i = 0; i < limit; ++i) {
            ALuint s = 0;
            alGenSources(1, &s);
            // The output may grant fewer sources than asked for. What it gave is used, and only
            // having none is a failure.
            if (alGetError() != AL_NO_ERROR) break;
            sources.push_back(s);
        }
        owners.assign(sources.size(), nullptr);
        if (sources.empty()) {
            o_reason = "the OpenAL output gives no source";
            Close();
            return false;
        }
        if (efx) {
            alGenEffects(1, &effect);
            alGenAuxiliaryEffectSlots(1, &slot);
            if (alGetError() != AL_NO_ERROR) {
                // Without an effect slot the output still works; the game just has no reverb.
                efx = false;
                effect = slot = 0;
            } else {
                alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
                alAuxiliaryEffectSlotf(slot, AL_EFFECTSLOT_GAIN, 0.0f);
                if (alGetError() != AL_NO_ERROR) ++errors;
            }
        }
        reverb = nullptr;
        reverbGain = -1.0f;
        active = true;
        return true;
    }

    // Frees every AL object; the voices keep their positions and run virtually.
    void Close()
    {
        if (device && !options.loopback && alcIsExtensionPresent(device, "ALC_SOFT_device_clock")) {
            ALCint64SOFT ns = 0;
            alcGetInteger64vSOFT(device, ALC_DEVICE_CLOCK_SOFT, 1, &ns);
            // The clock is read one last time before the device goes. Taking the larger value
            // keeps reported time from going back, and the result becomes the base for the next
            // output.
            lastClockMs = std::max(lastClockMs, clockBaseMs + uint64_t(std::max<ALCint64SOFT>(ns, 0) / 1000000));
        }
        if (context) {
            // The order matters: AL refuses to delete a buffer that a source still uses, so
            // sources let go first, then stream and shared buffers go, then the sources. The slot
            // goes before the effect it was loaded from.
            for (auto& [sound, v] : voices) ReleaseSource(*v, true);
            for (auto& [sound, v] : voices) DropVoiceBuffers(*v);
            for (auto& [key, b] : buffers) alDeleteBuffers(1, &b.buffer);
            buffers.clear();
            if (!sources.empty()) alDeleteSources(ALsizei(sources.size()), sources.data());
            if (slot) alDeleteAuxiliaryEffectSlots(1, &slot);
            if (effect) alDeleteEffects(1, &effect);
            alGetError();
            // A context must not be current on a thread when it is destroyed.
            alcSetThreadContext(nullptr);
            alcDestroyContext(context);
        }
        sources.clear();
        owners.clear();
        slot = effect = 0;
        clockBaseMs = lastClockMs;
        context = nullptr;
        if (device) alcCloseDevice(device);
        device = nullptr;
    }

    void DropVoiceBuffers(Voice& v)
    {
        // Expects the voice to have given its source back, since attached buffers cannot be
        // deleted. The shared buffer stays in the table for other voices.
        v.buffer = 0;
        // The stream buffers are made all at once, so the first id tells whether there are any.
        if (v.streamBuffers[0]) alDeleteBuffers(kStreamBuffers, v.streamBuffers);
        std::fill(std::begin(v.streamBuffers), std::end(v.streamBuffers), 0u);
        v.freeBuffers.clear();
        v.queued.clear();
    }

    // What the voice plays, as the device bound it.
    void Rebind(Voice& v)
    {
        // Comes before the fields change, because giving the source back relies on what the voice
        // was playing. Position and state start over with the new wave, and an earlier read
        // failure is forgotten.
        ReleaseSource(v, false);
        if (v.file) fclose(v.file);
        v.file = nullptr;
        v.buffer = 0;
        v.unusable = false;
        v.posFrames = 0.0;
        v.state = ISound::kStateStopped;
        v.bank = v.sound->GetBank();
        v.bound = v.sound->IsBound();
        v.region = WaveRegion();
        if (!v.bound) return;
        if (const WaveBankFile::Entry* e = v.sound->GetBankEntry()) {
            v.region.path = v.bank->GetPath();
            v.region.dataOffset = e->dataOffset;
            v.region.frames = e->frameCount;
            v.region.channels = e->channels;
            v.region.bits = 16;
            v.region.rate = e->sampleRate;
        } else {
            const WaveFile::Header& h = v.sound->GetFileHeader();
            v.region.path = v.sound->GetBoundFile();
            v.region.dataOffset = h.dataOffset;
            v.region.frames = h.frameCount;
            v.region.channels = h.channels;
            v.region.bits = h.bitsPerSample;
            v.region.rate = h.sampleRate;
        }
        // AL places only mono buffers in space, so a 3D voice is mixed down to one channel.
        v.outChannels = v.is3D ? 1 : std::min<int>(v.region.channels, 2);
    }

    // The voice's shared buffer, made on first use from one ranged read; 0 when unreadable.
    ALuint EnsureBuffer(Voice& v)
    {
        if (v.buffer || v.unusable) return v.buffer;
        // The key names the bank and offset, or the file, and then the channel count: a stereo
        // wave played both in 3D and flat needs two buffers. The bank's address is part of it, so
        // entries must go when the bank does.
        std::string key = (v.bank ? "b" + std::to_string(reinterpret_cast<uintptr_t>(v.bank)) + ":" +
                                        std::to_string(v.region.dataOffset)
                                  : "f" + v.region.path) +
                          (v.outChannels == 1 ? "#1" : "#2");
        auto it = buffers.find(key);
        if (it != buffers.end()) return v.buffer = it->second.buffer;
        std::vector<int16_t> samples;
        GFile* file = fopen(v.region.path.c_str(), kFileRead);
        const bool read = file && ReadFrames(file, v.region, 0, v.region.frames, v.outChannels, samples);
        if (file) fclose(file);
        if (!read) {
            // Keeps a bad file from being opened again every frame. The voice runs on virtually,
            // and Rebind clears the mark.
            v.unusable = true;
            return 0;
        }
        ALuint b = 0;
        alGenBuffers(1, &b);
        alBufferData(b, v.outChannels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                     ALsizei(samples.size() * 2), ALsizei(v.region.rate));
        if (alGetError() != AL_NO_ERROR) {
            ++errors;
            if (b) alDeleteBuffers(1, &b);
            v.unusable = true;
            return 0;
        }
        // Stored with its bank so that OnBankReleased can find it.
        buffers[key] = {b, v.bank};
        return v.buffer = b;
    }

    void ApplyParams(Voice& v)
    {
        if (v.source < 0) return;
        const ALuint s = sources[size_t(v.source)];
        alSourcef(s, AL_GAIN, v.sound->GetVolume());
        alSourcef(s, AL_PITCH, v.sound->GetRatio());
        // A stream's loop is made in FeedStream by wrapping the read position; looping the source
        // would repeat just the buffers in its queue.
        alSourcei(s, AL_LOOPING, (!v.isStream && v.sound->IsLooping()) ? AL_TRUE : AL_FALSE);
        if (v.is3D) {
            const auto& s3 = static_cast<const CXSound3D&>(*v.sound);
            const float* p = s3.GetPosition();
            const float* vel = s3.GetVelocity();
            const float lo = s3.GetMinDistance();
            alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
            // The z axis is turned over because AL is right-handed; listener and velocities are
            // turned the same way, or left and right would swap.
            alSource3f(s, AL_POSITION, p[0], p[1], -p[2]);
            alSource3f(s, AL_VELOCITY, vel[0], vel[1], -vel[2]);
            alSourcef(s, AL_REFERENCE_DISTANCE, lo);
            // When both distances are equal this leaves a small span, as the linear model divides
            // by the difference.
            alSourcef(s, AL_MAX_DISTANCE, std::max(s3.GetMaxDistance(), lo + 1e-3f));
            alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
            if (efx) alSource3i(s, AL_AUXILIARY_SEND_FILTER, ALint(slot), 0, AL_FILTER_NULL);
        } else {
            // Placed at the listener with no rolloff, so distance and motion leave a flat voice
            // alone.
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
            alSource3f(s, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
            alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
            // Music and menus: the file's channels go to the speakers as they are.
            if (directChannels) alSourcei(s, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
        }
    }

    double StreamPosition(const Voice& v, ALuint s) const
    {
        if (v.queued.empty()) return v.posFrames;
        ALint offset = 0;
        alGetSourcei(s, AL_SAMPLE_OFFSET, &offset);
        // The offset counts from the start of the oldest queued buffer. With a looped wave of 1000
        // frames, a buffer starting at 900 and an offset of 150 give 1050, which wraps to 50.
        double pos = double(v.queued.front().first) + double(offset);
        if (v.region.frames) pos = std::fmod(pos, double(v.region.frames));
        return pos;
    }

    // Gives the voice's source back; `keep`: the voice remembers where its source stood.
    void ReleaseSource(Voice& v, bool keep)
    {
        if (v.source < 0) return;
        const ALuint s = sources[size_t(v.source)];
        if (keep) {
            if (v.isStream) {
                v.posFrames = StreamPosition(v, s);
            } else {
                // Must be read before the stop below, since a stopped source reports offset 0.
                ALint offset = 0;
                alGetSourcei(s, AL_SAMPLE_OFFSET, &offset);
                v.posFrames = offset;
            }
        }
        alSourceStop(s);
        // Works only on a source that is not playing, and empties a stream's whole queue at once.
        // That is why all its buffers can be listed as free afterwards.
        alSourcei(s, AL_BUFFER, 0);
        if (v.isStream) {
            v.freeBuffers.assign(std::begin(v.streamBuffers), std::end(v.streamBuffers));
            v.queued.clear();
            if (v.file) fclose(v.file);
            v.file = nullptr;
        }
        // Both sides of the link are cleared together, so the source is free for another voice.
        owners[size_t(v.source)] = nullptr;
        v.source = -1;
    }

    // Fills and queues the stream's free buffers from its read position (a loop wraps inside
    // a buffer: no gap at the join).
    void FeedStream(Voice& v)
    {
        const ALuint s = sources[size_t(v.source)];
        ALint processed = 0;
        alGetSourcei(s, AL_BUFFERS_PROCESSED, &processed);
        // Buffers come back oldest first, so each one matches the front of the mirrored queue. Its
        // id is reused for new data below.
        while (processed-- > 0 && !v.queued.empty()) {
            ALuint b = 0;
            alSourceUnqueueBuffers(s, 1, &b);
            v.queued.pop_front();
            v.freeBuffers.push_back(b);
        }
        // One buffer holds a fixed fraction of a second, and at least one frame, so that very low
        // rates still make progress.
        const uint32_t chunk = std::max<uint32_t>(1, v.region.rate / kStreamBufferDivisor);
        std::vector<int16_t> samples, part;
        while (!v.freeBuffers.empty() && !v.eof && v.file) {
            samples.clear();
            const uint32_t start = v.readFrame;
            uint32_t got = 0;
            while (got < chunk) {
                if (v.readFrame >= v.region.frames) {
                    // A wave with no frames is ended even when it loops; otherwise this inner loop
                    // would never finish.
                    if (!v.looping || v.region.frames == 0) {
                        v.eof = true;
                        break;
                    }
                    v.readFrame = 0;
                }
                const uint32_t n = std::min(chunk - got, v.region.frames - v.readFrame);
                if (!ReadFrames(v.file, v.region, v.readFrame, n, v.outChannels, part)) {
                    // A failed read ends the stream like its real end, but the frames already
                    // gathered are still queued and heard.
                    v.eof = true;
                    break;
                }
                samples.insert(samples.end(), part.begin(), part.end());
                v.readFrame += n;
                got += n;
            }
            if (got == 0) break;
            const ALuint b = v.freeBuffers.back();
            v.freeBuffers.pop_back();
            alBufferData(b, v.outChannels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                         ALsizei(samples.size() * 2), ALsizei(v.region.rate));
            alSourceQueueBuffers(s, 1, &b);
            // Records the start before any wrap and the real length, which is shorter for the last
            // buffer of a wave that does not loop.
            v.queued.emplace_back(start, got);
        }
        ALint st = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &st);
        // Starved (a stall longer than the queue): picks up where the data stands.
        if (st != AL_PLAYING && v.state == ISound::kStatePlaying && !v.queued.empty()) alSourcePlay(s);
    }

    void FeedStreams()
    {
        for (size_t i = 0; i < owners.size(); ++i)
            if (owners[i] && owners[i]->isStream) FeedStream(*owners[i]);
    }

    // Expects a free source and a voice without one. It returns false with the voice still
    // virtual: an unreadable wave is marked and left out of later rankings, while failing to get
    // stream buffers is tried again next frame.
    bool AttachSource(Voice& v, size_t index)
    {
        const ALuint s = sources[index];
        if (v.isStream) {
            if (!v.streamBuffers[0]) {
                alGenBuffers(kStreamBuffers, v.streamBuffers);
                if (alGetError() != AL_NO_ERROR) {
                    ++errors;
                    std::fill(std::begin(v.streamBuffers), std::end(v.streamBuffers), 0u);
                    return false;
                }
            }
            v.file = fopen(v.region.path.c_str(), kFileRead);
            if (!v.file) {
                v.unusable = true;
                return false;
            }
            v.freeBuffers.assign(std::begin(v.streamBuffers), std::end(v.streamBuffers));
            v.queued.clear();
            // Reading starts where the virtual clock stands, so a stream that regains a source
            // goes on in time and not from its beginning.
            v.readFrame = uint32_t(std::min<double>(v.posFrames, v.region.frames));
            v.eof = false;
            v.source = int(index);
            owners[index] = &v;
            ApplyParams(v);
            FeedStream(v);
            alSourcePlay(s);
            return true;
        }
        const ALuint b = EnsureBuffer(v);
        if (!b) return false;
        v.source = int(index);
        owners[index] = &v;
        alSourcei(s, AL_BUFFER, ALint(b));
        ApplyParams(v);
        // An offset at or past the end is an AL error, so the position is held to the last frame.
        alSourcei(s, AL_SAMPLE_OFFSET, ALint(std::min<double>(v.posFrames, v.region.frames ? v.region.frames - 1 : 0)));
        alSourcePlay(s);
        return true;
    }

    // An unusable voice gets no source, yet Sync still runs its clock, so it ends when it would
    // have.
    bool Usable(const Voice& v) const { return v.bound && !v.unusable && v.region.frames > 0 && v.region.rate > 0; }

    float Score(const Voice& v, const float* listener) const
    {
        float gain = v.sound->GetVolume();
        if (v.is3D) gain *= DistanceGain(listener, static_cast<const CXSound3D&>(*v.sound));
        if (v.sound->GetRatio() <= 0.0f) gain = 0.0f;
        const float score = gain * v.sound->GetLevel();
        // Streams (music, the co-driver's long lines) go before the voices of the race.
        return v.isStream && score > 0.0f ? 2.0f + score : score;
    }

    // The loudest playing voices by gain × level hold the sources; the rest give theirs up.
    void Rank(const float* listener)
    {
        std::vector<Voice*> playing;
        for (auto& [sound, v] : voices) {
            if (v->state != ISound::kStatePlaying || !Usable(*v)) {
                // A paused or stopped voice holds no source while it waits, which leaves it for
                // one that is heard.
                if (v->source >= 0 && v->state != ISound::kStatePlaying) ReleaseSource(*v, true);
                continue;
            }
            v->score = Score(*v, listener);
            playing.push_back(v.get());
        }
        std::stable_sort(playing.begin(), playing.end(), [](const Voice* a, const Voice* b) {
            // On equal scores the older voice goes first, so the choice does not change from frame
            // to frame and sources are not passed back and forth.
            return a->score != b->score ? a->score > b->score : a->order < b->order;
        });
        size_t held = 0;
        std::vector<Voice*> want;
        for (Voice* v : playing) {
            if (held < sources.size() && v->score > 0.0f) {
                want.push_back(v);
                ++held;
            } else {
                // All losers give up their sources in this pass, before any winner looks for one.
                // With two sources and scores 0.9, 0.5 and 0.5, the third voice frees its source
                // before the second needs it.
                ReleaseSource(*v, true);
            }
        }
        size_t next = 0;
        for (Voice* v : want) {
            if (v->source >= 0) {
                ApplyParams(*v);
                continue;
            }
            while (next < owners.size() && owners[next]) ++next;
            if (next == owners.size()) break;
            // If this fails the source stays free, and the next voice on the list takes it.
            AttachSource(*v, next);
        }
    }

    void ApplyListener(CSoundManager& device)
    {
        const CSoundListener& l = *device.GetListener();
        const float* p = l.GetPosition();
        const float* f = l.GetFront();
        const float* t = l.GetTop();
        const float* vel = l.GetVelocity();
        alListener3f(AL_POSITION, p[0], p[1], -p[2]);
        alListener3f(AL_VELOCITY, vel[0], vel[1], -vel[2]);
        const float fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
        const float tl = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
        // A degenerate orientation keeps the one before.
        if (fl > 1e-6f && tl > 1e-6f) {
            // Front and top both have z turned over, to match the positions.
            const float o[6] = {f[0], f[1], -f[2], t[0], t[1], -t[2]};
            alListenerfv(AL_ORIENTATION, o);
        }
    }

    void ApplyReverb(CSoundManager& device)
    {
        if (!efx) return;
        const ReverbPreset* preset = device.GetActiveReverb();
        const float gain = preset ? Clamp01(preset->wetGain * Clamp01(device.GetReverbVolume())) : 0.0f;
        // The effect is loaded when another preset becomes active, judged by its address. With no
        // preset the gain of 0 silences the slot, and the old effect can stay in it.
        if (preset != reverb && preset) {
            alEffectf(effect, AL_REVERB_DECAY_TIME, std::clamp(preset->decayTime, AL_REVERB_MIN_DECAY_TIME, AL_REVERB_MAX_DECAY_TIME));
            // Milliseconds become seconds, held to what the effect accepts: 500 gives 0.3, not
            // 0.5.
            alEffectf(effect, AL_REVERB_REFLECTIONS_DELAY, std::clamp(preset->preDelayMs / 1000.0f, 0.0f, kMaxPreDelay));
            // A slot copies the effect's values when it is attached, so this must follow the
            // changes above for them to be heard.
            alAuxiliaryEffectSloti(slot, AL_EFFECTSLOT_EFFECT, ALint(effect));
        }
        reverb = preset;
        if (gain != reverbGain) alAuxiliaryEffectSlotf(slot, AL_EFFECTSLOT_GAIN, gain);
        reverbGain = gain;
    }

    std::vector<int16_t> piece16;

    void Append(const int16_t* samples, size_t count)
    {
        const std::vector<uint8_t> bytes = WaveFile::Write(options.sampleRate, 2, std::vector<int16_t>(samples, samples + count));
        // The samples as WaveFile writes them, after its header.
        std::fwrite(bytes.data() + WaveFile::kHeaderSize, 1, bytes.size() - WaveFile::kHeaderSize, captureFile);
        capturedBytes += uint32_t(bytes.size() - WaveFile::kHeaderSize);
    }

    // Brings the capture file's header up to the samples written.
    void CloseCaptureFrame()
    {
        if (!captureFile) return;
        const std::vector<uint8_t> header = WaveFile::Write(options.sampleRate, 2, {});
        std::vector<uint8_t> fixed(header.begin(), header.begin() + WaveFile::kHeaderSize);
        // The first size field counts what follows the first 8 bytes, the second just the samples.
        // Both are written low byte first into the header, which goes over the old one at the
        // start of the file.
        const uint32_t riff = uint32_t(WaveFile::kHeaderSize - 8) + capturedBytes;
        for (int i = 0; i < 4; ++i) {
            fixed[size_t(4 + i)] = uint8_t(riff >> (8 * i));
            fixed[size_t(WaveFile::kHeaderSize - 4 + size_t(i))] = uint8_t(capturedBytes >> (8 * i));
        }
        std::fseek(captureFile, 0, SEEK_SET);
        std::fwrite(fixed.data(), 1, fixed.size(), captureFile);
        // Returns to the end, where the next samples must go.
        std::fseek(captureFile, 0, SEEK_END);
        std::fflush(captureFile);
    }

    void Render()
    {
        // Taken from the total time and not added up per frame, so rounding does not pile up: at
        // 44100 Hz five steps of 16 ms give 3528 frames, while five times 705 would give 3525.
        const uint64_t target = clockMs * options.sampleRate / 1000u;
        // Pieces of a twentieth of a second: the streams are topped up between them, so
        // that a long frame (a stall) never runs their queues dry.
        const uint64_t piece = std::max<uint64_t>(1, options.sampleRate / 20u);
        while (renderedFrames < target) {
            const uint64_t n = std::min(piece, target - renderedFrames);
            // The feeder thread leaves loopback alone, so streams are filled here, in step with
            // the mix.
            FeedStreams();
            if (captureFile) {
                piece16.resize(size_t(n) * 2);
                alcRenderSamplesSOFT(device, piece16.data(), ALCsizei(n));
                Append(piece16.data(), piece16.size());
            } else {
                const size_t at = capture.size();
                capture.resize(at + size_t(n) * 2);
                alcRenderSamplesSOFT(device, capture.data() + at, ALCsizei(n));
            }
            renderedFrames += n;
        }
    }

    // Reads back what the sources did and runs the virtual clocks; reports to the voices.
    void Sync(uint32_t ms)
    {
        for (auto& [sound, vp] : voices) {
            Voice& v = *vp;
            if (v.state == ISound::kStatePlaying && v.source >= 0) {
                const ALuint s = sources[size_t(v.source)];
                if (v.isStream) {
                    FeedStream(v);
                    ALint st = 0;
                    alGetSourcei(s, AL_SOURCE_STATE, &st);
                    // A stream has ended only when the file is read out and the queue is empty. A
                    // source that stopped with data left has merely starved, and FeedStream starts
                    // it again.
                    if (st == AL_STOPPED && v.eof && v.queued.empty()) {
                        ReleaseSource(v, false);
                        v.state = ISound::kStateStopped;
                        v.posFrames = 0.0;
                    } else {
                        v.posFrames = StreamPosition(v, s);
                    }
                } else {
                    ALint st = 0, offset = 0;
                    alGetSourcei(s, AL_SOURCE_STATE, &st);
                    alGetSourcei(s, AL_SAMPLE_OFFSET, &offset);
                    // A voice stopped or paused by the game has already lost its source, so a
                    // stopped source here means the wave played to its end.
                    if (st == AL_STOPPED) {
                        ReleaseSource(v, false);
                        v.state = ISound::kStateStopped;
                        v.posFrames = 0.0;
                    } else {
                        v.posFrames = offset;
                    }
                }
            } else if (v.state == ISound::kStatePlaying && v.region.rate > 0) {
                // Virtual time in frames: ratio 1.5 over 20 ms at 22050 Hz adds 661.5, and the
                // fraction is kept for the next frame.
                v.posFrames += double(v.sound->GetRatio()) * double(ms) * double(v.region.rate) / 1000.0;
                if (v.posFrames >= double(v.region.frames)) {
                    if (v.sound->IsLooping() && v.region.frames > 0) {
                        // Keeps the part past the end, so a loop stays in time even after a long
                        // frame.
                        v.posFrames = std::fmod(v.posFrames, double(v.region.frames));
                    } else {
                        v.state = ISound::kStateStopped;
                        v.posFrames = 0.0;
                    }
                }
            }
            if (v.bound && v.region.rate > 0)
                v.sound->SetPlayback(v.state, v.posFrames * 1000.0 / double(v.region.rate));
        }
    }

    // Each playing voice of the frame: the volume and ratio it was mixed with, and the pitch
    // factor its motion and the listener's added (1 for 2D voices).
    void Trace(const CSoundListener& listener)
    {
        if (!trace) return;
        for (auto& [sound, vp] : voices) {
            const Voice& v = *vp;
            if (v.state != ISound::kStatePlaying) continue;
            std::string name = v.sound->GetBoundName();
            // The name sits in a comma-separated line, so a comma in it would shift the columns
            // after it.
            std::replace(name.begin(), name.end(), ',', ';');
            const double doppler = v.is3D ? DopplerFactor(listener, static_cast<const CXSound3D&>(*v.sound)) : 1.0;
            std::fprintf(trace, "%llu,%llu,%s,%.4f,%.4f,%u,%d,%.5f\n", (unsigned long long)frame,
                         (unsigned long long)clockMs, name.c_str(), double(v.sound->GetVolume()),
                         double(v.sound->GetRatio()), v.region.rate, v.source < 0 ? 1 : 0, doppler);
        }
    }

    void Feed()
    {
        std::unique_lock<std::mutex> g(lock);
        while (!stop) {
            // Waiting releases the lock, so the game's calls get in between rounds. An early
            // wake-up just means feeding sooner.
            wake.wait_for(g, std::chrono::milliseconds(20));
            if (stop || !context || options.loopback) continue;
            alcSetThreadContext(context);
            FeedStreams();
            CheckErrors();
            // The thread holds no context between its rounds: a lost output's may go.
            alcSetThreadContext(nullptr);
        }
    }
};

OpenAlSoundBackend::OpenAlSoundBackend(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

// Returns null with the reason when the output or one of the requested files cannot be opened. The
// thread starts last, so the failure paths have none to join.
std::unique_ptr<OpenAlSoundBackend> OpenAlSoundBackend::Create(const Options& options, std::string& o_reason)
{
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    if (impl->options.sampleRate == 0) impl->options.sampleRate = 48000;
    if (!impl->Open(o_reason)) return nullptr;
    // Open left the context current on this thread; from here on each call takes it for itself.
    alcSetThreadContext(nullptr);
    if (!options.tracePath.empty()) {
        impl->trace = std::fopen(options.tracePath.c_str(), "w");
        if (!impl->trace) {
            o_reason = "cannot write the sound trace " + options.tracePath;
            impl->Close();
            return nullptr;
        }
        std::fputs("frame,clock_ms,name,volume,ratio,rate,virtual,doppler\n", impl->trace);
    }
    if (!options.capturePath.empty()) {
        impl->captureFile = std::fopen(options.capturePath.c_str(), "wb");
        if (!impl->captureFile) {
            o_reason = "cannot write the sound capture " + options.capturePath;
            if (impl->trace) std::fclose(impl->trace);
            impl->Close();
            return nullptr;
        }
        // Writes a header for zero samples, so the file is a valid WAV before the first frame.
        impl->CloseCaptureFrame();
    }
    // The pointer stays good when the owner moves into the backend, and the destructor joins the
    // thread before the object goes.
    Impl* raw = impl.get();
    impl->feeder = std::thread([raw] { raw->Feed(); });
    return std::unique_ptr<OpenAlSoundBackend>(new OpenAlSoundBackend(std::move(impl)));
}

OpenAlSoundBackend::~OpenAlSoundBackend()
{
    {
        std::lock_guard<std::mutex> g(m_impl->lock);
        // Set under the lock so that the feeder sees it in its loop condition.
        m_impl->stop = true;
    }
    m_impl->wake.notify_all();
    // The join must come before the Scope below: the feeder needs the lock to leave its wait, so
    // holding it here would hang.
    if (m_impl->feeder.joinable()) m_impl->feeder.join();
    Impl::Scope scope(*m_impl);
    for (auto& [sound, v] : m_impl->voices)
        if (v->file) fclose(v->file);
    m_impl->Close();
    if (m_impl->trace) std::fclose(m_impl->trace);
    if (m_impl->captureFile) std::fclose(m_impl->captureFile);
}

const char* OpenAlSoundBackend::GetName() const { return m_impl->options.loopback ? "openal loopback" : "openal"; }

void OpenAlSoundBackend::OnVoiceCreated(ISound* voice)
{
    Impl::Scope scope(*m_impl);
    auto v = std::make_unique<Voice>();
    v->sound = voice;
    v->order = m_impl->nextOrder++;
    v->is3D = voice->GetClassId() == CSoundManager::kClassSound3D;
    v->isStream = voice->GetClassId() == CSoundManager::kClassStream;
    m_impl->voices[voice] = std::move(v);
}

void OpenAlSoundBackend::OnVoiceDestroyed(ISound* voice)
{
    Impl::Scope scope(*m_impl);
    auto it = m_impl->voices.find(voice);
    if (it == m_impl->voices.end()) return;
    Voice& v = *it->second;
    if (m_impl->context) {
        // The source must let go of the buffers before they are deleted.
        m_impl->ReleaseSource(v, false);
        m_impl->DropVoiceBuffers(v);
        m_impl->CheckErrors();
    }
    if (v.file) fclose(v.file);
    m_impl->voices.erase(it);
}

void OpenAlSoundBackend::OnVoiceCall(ISound* voice, ISound::ECall call)
{
    Impl::Scope scope(*m_impl);
    auto it = m_impl->voices.find(voice);
    if (it == m_impl->voices.end()) return;
    Voice& v = *it->second;
    Impl& m = *m_impl;
    // Copied while locked on every call, so the feeder need not touch the voice itself.
    v.looping = voice->IsLooping();
    switch (call) {
    case ISound::kCallBindIndex:
    case ISound::kCallBindFile:
    case ISound::kCallOpenStream:
    case ISound::kCallDetach:
        m.Rebind(v);
        break;
    case ISound::kCallPlay:
        // The voice's own state says whether the play was accepted; one already playing here goes
        // on undisturbed.
        if (voice->GetState() != ISound::kStatePlaying || v.state == ISound::kStatePlaying) break;
        v.state = ISound::kStatePlaying;
        // Starts from the voice's position, so play also resumes after a pause: 500 ms at 22050 Hz
        // is frame 11025. The source itself comes with the next ranking.
        v.posFrames = voice->GetPositionMs() * double(v.region.rate) / 1000.0;
        break;
    case ISound::kCallStop:
        if (m.context) m.ReleaseSource(v, false);
        v.state = ISound::kStateStopped;
        v.posFrames = 0.0;
        break;
    case ISound::kCallPause:
        if (v.state != ISound::kStatePlaying) break;
        // Stores the exact position of the source before the state changes, and the voice is told
        // it at once.
        if (m.context) m.ReleaseSource(v, true);
        v.state = ISound::kStatePaused;
        if (v.region.rate) voice->SetPlayback(v.state, v.posFrames * 1000.0 / double(v.region.rate));
        break;
    default:
        // Volume, ratio and the like reach a held source directly; a virtual voice gets them when
        // it is given one.
        if (m.context && v.source >= 0) m.ApplyParams(v);
        break;
    }
    m.CheckErrors();
}

void OpenAlSoundBackend::OnBankReleased(const CXWaveBank* bank)
{
    Impl::Scope scope(*m_impl);
    Impl& m = *m_impl;
    for (auto& [sound, v] : m.voices)
        if (v->bank == bank) {
            // Sources let go here so that the shared buffers can be deleted in the loop below.
            if (m.context) m.ReleaseSource(*v, false);
            v->buffer = 0;
            v->bank = nullptr;
            v->bound = false;
            v->state = ISound::kStateStopped;
        }
    for (auto it = m.buffers.begin(); it != m.buffers.end();) {
        if (it->second.bank == bank) {
            if (m.context) alDeleteBuffers(1, &it->second.buffer);
            // The key holds the bank's address, so a later bank at the same address would
            // otherwise be given these old samples.
            it = m.buffers.erase(it);
        } else {
            ++it;
        }
    }
    m.CheckErrors();
}

void OpenAlSoundBackend::Advance(CSoundManager& device, uint32_t ms)
{
    Impl::Scope scope(*m_impl);
    Impl& m = *m_impl;
    m.clockMs += ms;
    ++m.frame;
    if (m.context && !m.options.loopback) {
        // Starts as connected, so a device that does not answer the query is not taken for lost.
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(m.device, ALC_CONNECTED, 1, &connected);
        if (!connected) m.dropped = true;
    }
    if (m.dropped && m.context) {
        // The positions are saved on closing, and Sync counts them on from there while no output
        // is open.
        m.Close();
        m.active = false;
        m.lostMs = 0;
    } else if (!m.context) {
        m.lostMs += ms;
        // Opening a device can be slow, so it is tried at intervals and not each frame. A failed
        // try leaves no context, and the wait starts over.
        if (m.lostMs >= kReopenMs) {
            m.lostMs = 0;
            std::string reason;
            m.dropped = false;
            if (m.Open(reason)) {
                // The rendered clock goes on from where the lost output left it.
                m.renderedFrames = m.clockMs * m.options.sampleRate / 1000u - uint64_t(ms) * m.options.sampleRate / 1000u;
            }
        }
    }
    const float* listener = device.GetListener()->GetPosition();
    // Listener, reverb and sources are set before mixing so that this frame's changes are in it.
    // Sync comes after, so the positions it reads include what was just mixed.
    if (m.context) {
        m.ApplyListener(device);
        m.ApplyReverb(device);
        m.Rank(listener);
        if (m.options.loopback) m.Render();
    } else if (m.options.loopback) {
        // No output: the capture holds silence for the time.
        const uint64_t target = m.clockMs * m.options.sampleRate / 1000u;
        // Two samples per frame for stereo, so the capture keeps its length and later sound stays
        // at its right time.
        const std::vector<int16_t> silence(size_t(target - m.renderedFrames) * 2, 0);
        if (m.captureFile) m.Append(silence.data(), silence.size());
        else m.capture.insert(m.capture.end(), silence.begin(), silence.end());
        m.renderedFrames = target;
    }
    m.Sync(ms);
    m.CheckErrors();
    m.Trace(*device.GetListener());
    m.CloseCaptureFrame();
    if (m.trace) std::fflush(m.trace);
}

uint64_t OpenAlSoundBackend::GetClockMs() const
{
    Impl::Scope scope(*m_impl);
    // In loopback the mixed frames are the clock: 24000 at 48000 Hz are 500 ms.
    if (m_impl->options.loopback) return m_impl->renderedFrames * 1000u / m_impl->options.sampleRate;
    if (m_impl->device && alcIsExtensionPresent(m_impl->device, "ALC_SOFT_device_clock")) {
        ALCint64SOFT ns = 0;
        alcGetInteger64vSOFT(m_impl->device, ALC_DEVICE_CLOCK_SOFT, 1, &ns);
        // A reopened output's clock starts again from 0: it goes on from the lost one's.
        m_impl->lastClockMs = std::max(m_impl->lastClockMs, m_impl->clockBaseMs + uint64_t(std::max<ALCint64SOFT>(ns, 0) / 1000000));
        return m_impl->lastClockMs;
    }
    // No device clock (or no output): the game's time, never going back.
    if (m_impl->device) m_impl->lastClockMs = std::max(m_impl->lastClockMs, m_impl->clockMs);
    return m_impl->lastClockMs;
}

bool OpenAlSoundBackend::IsActive() const
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    // These small queries take just the lock and no context, as they make no AL call.
    return m_impl->active && m_impl->context;
}

int OpenAlSoundBackend::GetSourceLimit() const
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    return int(m_impl->sources.size());
}

int OpenAlSoundBackend::GetSourcesInUse() const
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    return int(std::count_if(m_impl->owners.begin(), m_impl->owners.end(), [](const Voice* v) { return v != nullptr; }));
}

bool OpenAlSoundBackend::HasSource(const ISound* voice) const
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    // The cast serves the map's key type; the address is compared and the voice is not changed.
    auto it = m_impl->voices.find(const_cast<ISound*>(voice));
    return it != m_impl->voices.end() && it->second->source >= 0;
}

uint32_t OpenAlSoundBackend::GetAlErrorCount() const
{
    Impl::Scope scope(*m_impl);
    // Gathers an error still pending, so the count includes the calls made up to now.
    m_impl->CheckErrors();
    return m_impl->errors;
}

uint32_t OpenAlSoundBackend::GetErrorCount() const { return GetAlErrorCount(); }

bool OpenAlSoundBackend::HasReverb() const
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    return m_impl->efx;
}

double OpenAlSoundBackend::GetOutputLatencyMs() const
{
    Impl::Scope scope(*m_impl);
    // A negative result means the latency is not known.
    if (!m_impl->device || !alcIsExtensionPresent(m_impl->device, "ALC_SOFT_device_clock")) return -1.0;
    ALCint64SOFT values[2] = {};
    alcGetInteger64vSOFT(m_impl->device, ALC_DEVICE_CLOCK_LATENCY_SOFT, 2, values);
    // The first value is the clock and the second the latency, in nanoseconds.
    return double(values[1]) / 1e6;
}

uint32_t OpenAlSoundBackend::GetSampleRate() const { return m_impl->options.sampleRate; }

std::vector<int16_t> OpenAlSoundBackend::GetCapture() const
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    // A copy made under the lock; it is empty when the mix goes to a capture file.
    return m_impl->capture;
}

void OpenAlSoundBackend::DropOutput()
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    // Only sets the mark, so the output is closed in the next Advance and not in the middle of
    // another call.
    m_impl->dropped = true;
}

} // namespace ZUN
