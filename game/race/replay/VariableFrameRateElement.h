// A replay element that stores a state whenever its recording policy says so, remembers the
// frame of every stored state and finds a frame's states by search. An optional extraction
// policy picks which frame's state is captured; the recording policy commits it to the ring.
#pragma once
#include <vector>

#include "game/race/replay/ReplayElement.h"

namespace Replay {

class RecordingPolicy;

class VariableFrameRateElement : public ReplayElement {
public:
    // The recording policy is required; neither policy is owned.
    VariableFrameRateElement(Recordable* recordable, uint32_t maxStateCount, RecordingPolicy* recordingPolicy,
                             RecordingPolicy* extractionPolicy, bool createRing);

    bool Record(uint32_t frame) override;
    bool PlayForward(uint32_t frame) override;
    bool PlayBackward(uint32_t frame) override;
    void Seek(uint32_t frame) override;
    void Truncate(uint32_t frame) override;
    uint32_t ReadRecord(ZUN::InputStream& in, uint32_t frame) override;
    uint32_t WriteRecord(ZUN::OutputStream* out, const RecordableState& state, uint32_t frame) override;
    void Reset() override;

    const std::vector<uint32_t>& GetFrameTable() const { return m_auFrames; }
    uint32_t GetPendingFrame() const { return m_uPendingFrame; }
    const RecordableState* GetPendingState() const { return m_pPending; }

protected:
    bool SaveTail(ZUN::OutputStream& out) const override;
    bool ReadTail(ZUN::InputStream& in, uint32_t count, uint32_t firstHeld, uint32_t lastHeld,
                  std::string& error) override;
    void ApplyTail(uint32_t count) override;
    void ExchangeRingData(ReplayElement& other) override;

private:
    void CaptureNow(uint32_t frame);

    RecordableState* m_pPending = nullptr;
    uint32_t m_uPendingFrame = 0;
    std::vector<uint32_t> m_auFrames;
    RecordingPolicy* m_pRecordingPolicy;
    RecordingPolicy* m_pExtractionPolicy;
    std::vector<uint32_t> m_auLoaded;
};

// Reads `count` frames that must rise strictly within the held range; shared by the kinds
// that keep a frame per slot.
bool ReadFrameTable(ZUN::InputStream& in, uint32_t count, uint32_t firstHeld, uint32_t lastHeld,
                    std::vector<uint32_t>& frames, std::string& error);

} // namespace Replay
