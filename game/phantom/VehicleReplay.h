// A ghost recording: a car's poses captured at a fixed rate into a buffer made once, played
// back frame by frame, with the participant's results; read from its stored form (saves,
// online transfers) in every version. Idle, writing or playing; starting one stops the other.
#pragma once
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/phantom/GhostRecord.h"
#include "game/phantom/PhantomState.h"
#include "game/phantom/SimpleFrameBuffer.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/InputStream.h"
#include "platform/engine/OutputStream.h"

namespace Physics {
class Vehicle;
}

namespace replay {

// A stored sample into a pose and back (the stream's layout knows only these fields).
inline void AssignSample(SinglePlayerGhostState& state, const GhostRecord::Sample& sample)
{
    state.position = {sample.position[0], sample.position[1], sample.position[2]};
    state.rotation = {sample.rotation[0], sample.rotation[1], sample.rotation[2], sample.rotation[3]};
    state.throttleOn = sample.states[0];
    state.mainBrakeOn = sample.states[1];
    state.secondaryBrakeOn = sample.states[2];
    state.extra = sample.extra;
}

inline GhostRecord::Sample ToSample(const SinglePlayerGhostState& state)
{
    GhostRecord::Sample s;
    s.position[0] = state.position.x;
    s.position[1] = state.position.y;
    s.position[2] = state.position.z;
    s.rotation[0] = state.rotation.x;
    s.rotation[1] = state.rotation.y;
    s.rotation[2] = state.rotation.z;
    s.rotation[3] = state.rotation.w;
    s.states[0] = state.throttleOn;
    s.states[1] = state.mainBrakeOn;
    s.states[2] = state.secondaryBrakeOn;
    s.extra = state.extra;
    return s;
}

template <typename S>
class VehicleReplay : public DataSource {
public:
    // The rate before any recording starts, and the frames a recording keeps per frame a
    // second of rate (its owners size the buffer rate × 480: eight minutes).
    static constexpr uint32_t kDefaultRate = GhostRecord::kDefaultSampleRate;
    static constexpr uint32_t kSecondsOfRoom = 480;

    VehicleReplay() : buffer(MemNew<SimpleFrameBuffer<S>>())
    {
        if (!buffer) throw std::bad_alloc();
    }
    VehicleReplay(const VehicleReplay&) = delete;
    VehicleReplay& operator=(const VehicleReplay&) = delete;
    ~VehicleReplay() override { MemDeleteObject(buffer); }

    uint32_t GetPosition() const override { return buffer->GetPosition(); }
    uint32_t GetCount() const override { return buffer->GetCount(); }
    // Also puts the time on the frame's moment.
    bool Seek(uint32_t index) override
    {
        if (buffer->Seek(index)) return true;
        time = rate ? float(index) / float(rate) : 0.0f;
        return false;
    }

    // Room for this many frames, made on the first call only (see SimpleFrameBuffer).
    void SetCapacity(uint32_t frames) { buffer->SetCapacity(frames); }
    uint32_t GetCapacity() const { return buffer->GetCapacity(); }
    const SimpleFrameBuffer<S>& GetBuffer() const { return *buffer; }
    // The frame at the cursor.
    const S& Current() const { return buffer->Current(); }

    // What a recording captures from: the car's physics and its results (neither owned).
    void BindVehicle(const Physics::Vehicle* physics, const CAbsVehicleResults* vehicleResults)
    {
        poseSource = physics;
        resultsSource = vehicleResults;
    }

    // Starts a new recording at `frameRate` frames a second: the buffer emptied, playing
    // stopped, frame 0 sought when `rewind`, writing when a car is bound. False, with the
    // recording as it was, for a rate of 0 (no frame would ever have a moment).
    bool StartWriting(uint32_t frameRate, bool rewind)
    {
        if (frameRate == 0) return false;
        rate = frameRate;
        time = 0.0f;
        buffer->Clear();
        playing = false;
        if (rewind) Seek(0);
        writing = poseSource != nullptr;
        return true;
    }

    // Back to the start for playing: writing stops; `playing` while a frame follows the cursor.
    void Rewind(bool rewind)
    {
        time = 0.0f;
        if (writing) StopWriting();
        if (rewind) Seek(0);
        playing = GetCount() > 0 && GetPosition() < GetCount() - 1;
    }

    // One race step: the next frame when playing, a captured one when writing. True when
    // nothing was done or the recording came to its end.
    bool Step()
    {
        if (playing) return NextFrame();
        if (writing) return CaptureFrame();
        return true;
    }

    bool NextFrame()
    {
        if (GetCount() > 0 && GetPosition() < GetCount() - 1) {
            Move(1);
            return false;
        }
        playing = false;
        return true;
    }

    // Captures the car into the slot at the cursor and moves on. Once the last slot is
    // written writing stops (it never writes the last slot again); a full buffer or no car
    // stops writing and answers true.
    bool CaptureFrame()
    {
        if (!poseSource || GetPosition() >= buffer->GetCapacity()) {
            StopWriting();
            return true;
        }
        buffer->WriteSlot().Capture(*poseSource);
        const bool full = Move(1);
        if (resultsSource) results = *resultsSource;
        if (full) writing = false;
        return false;
    }

    void StopPlaying() { playing = false; }

    void StopWriting()
    {
        writing = false;
        if (resultsSource) results = *resultsSource;
    }

    // Seconds the stored frames cover; 0 without a rate.
    float GetDuration() const { return rate ? float(GetCount()) / float(rate) : 0.0f; }
    float GetTime() const { return time; }
    uint32_t GetRate() const { return rate; }
    uint32_t GetVersion() const { return version; }
    bool IsPlaying() const { return playing; }
    bool IsWriting() const { return writing; }
    const CAbsVehicleResults& GetResults() const { return results; }

    // Exchanges the frames, the results and the rate; cars, flags, time and version stay.
    void Swap(VehicleReplay& other)
    {
        std::swap(buffer, other.buffer);
        std::swap(results, other.results);
        std::swap(rate, other.rate);
    }

    // Reads a stored recording (any version; 4 and later in the version-4 layout). The whole
    // stream is checked into scratch first: a rate outside 1 to 60, a frame count above the
    // room or beyond the bytes there are, a float that is not finite or a short stream
    // refuses it, with the reason in `error` and the recording as it was. Once read, the
    // recording is idle at frame 0 with the stream's version, rate, results and frames.
    bool ReadFrom(ZUN::InputStream& in, std::string& error)
    {
        uint32_t readVersion = 0, readRate = 0;
        if (!in.ReadUInt32(readVersion) || !in.ReadUInt32(readRate))
            return Refuse(in, error, "the stream ends inside the header");
        if (readRate < 1 || readRate > GhostRecord::kMaxSampleRate) {
            char text[64];
            std::snprintf(text, sizeof text, "a rate of %u (1 to %u)", readRate, GhostRecord::kMaxSampleRate);
            return Refuse(in, error, text);
        }
        CAbsVehicleResults readResults = results;
        if (!GhostRecord::ReadVehicleBlock(in, readResults, readVersion, error)) return false;
        uint32_t frameCount = 0;
        if (!in.ReadUInt32(frameCount)) return Refuse(in, error, "the stream ends before the frame count");
        if (frameCount > buffer->GetCapacity()) {
            char text[80];
            std::snprintf(text, sizeof text, "%u frames for room of %u", frameCount, buffer->GetCapacity());
            return Refuse(in, error, text);
        }
        // Grown as frames arrive: a count the bytes do not back never reserves its room.
        std::vector<GhostRecord::Sample> frames;
        for (uint32_t i = 0; i < frameCount; ++i) {
            GhostRecord::Sample sample;
            if (!GhostRecord::ReadSample(in, sample, readVersion, error)) return false;
            frames.push_back(sample);
        }
        version = readVersion;
        rate = readRate;
        results = readResults;
        playing = writing = false;
        buffer->Clear();
        for (uint32_t i = 0; i < frameCount; ++i) {
            buffer->Seek(i);
            AssignSample(buffer->WriteSlot(), frames[i]);
        }
        Seek(0);
        time = 0.0f;
        return true;
    }

    // Writes the recording in its stored form, current version: the rate, the results and
    // every frame. False when the stream refused a write.
    bool WriteTo(ZUN::OutputStream& out) const
    {
        bool ok = out.WriteUInt32(GhostRecord::kCurrentVersion);
        ok = out.WriteUInt32(rate) && ok;
        ok = GhostRecord::WriteVehicleBlock(out, results, GhostRecord::kCurrentVersion) && ok;
        ok = out.WriteUInt32(GetCount()) && ok;
        for (uint32_t i = 0; i < GetCount(); ++i)
            ok = GhostRecord::WriteSample(out, ToSample(buffer->At(i)), GhostRecord::kCurrentVersion) && ok;
        return ok;
    }

private:
    static bool Refuse(ZUN::InputStream& in, std::string& error, const char* what)
    {
        char text[160];
        std::snprintf(text, sizeof text, "ghost record: %s at offset %zu", what, in.GetPosition());
        error = text;
        return false;
    }

    SimpleFrameBuffer<S>* buffer; // owned
    const Physics::Vehicle* poseSource = nullptr;
    const CAbsVehicleResults* resultsSource = nullptr;
    bool playing = false;
    bool writing = false;
    float time = 0.0f;
    uint32_t rate = kDefaultRate;
    uint32_t version = GhostRecord::kCurrentVersion;
    CAbsVehicleResults results;
};

} // namespace replay
