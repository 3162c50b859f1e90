// A replay element that captures every frame but stores a state only when it differs from
// the last stored one: each stored state carries a repeat count, the number of consecutive
// frames it stands for (at most 255), so slowly changing parts of the race cost almost nothing.
#pragma once
#include <memory>
#include <vector>

#include "game/race/replay/ReplayElement.h"

namespace Replay {

class RecordingPolicy;

class RunLengthReplayElement : public ReplayElement {
public:
    static constexpr uint32_t kMaxRun = 255;

    // forceRecording (optional, not owned) forces a store on frames where nothing changed.
    RunLengthReplayElement(Recordable* recordable, uint32_t maxStateCount, RecordingPolicy* forceRecording,
                           bool createRing);

    bool Record(uint32_t frame) override;
    bool PlayForward(uint32_t frame) override;
    bool PlayBackward(uint32_t frame) override;
    void Seek(uint32_t frame) override;
    void Truncate(uint32_t frame) override;
    uint32_t ReadRecord(ZUN::InputStream& in, uint32_t frame) override;
    uint32_t WriteRecord(ZUN::OutputStream* out, const RecordableState& state, uint32_t frame) override;
    void Reset() override;

    const std::vector<uint8_t>& GetRepeatCounts() const { return m_aRepeatCounts; }
    uint32_t GetCursorEnd() const { return m_uCursorEnd; }

protected:
    bool SaveTail(ZUN::OutputStream& out) const override;
    bool ReadTail(ZUN::InputStream& in, uint32_t count, uint32_t firstHeld, uint32_t lastHeld,
                  std::string& error) override;
    void ApplyTail(uint32_t count) override;
    void ExchangeRingData(ReplayElement& other) override;

private:
    std::unique_ptr<RecordableState> m_pLastCopy;
    uint32_t m_uOldestRunLength = 0;
    std::vector<uint8_t> m_aRepeatCounts;
    uint32_t m_uCursorEnd = 0;
    RecordingPolicy* m_pForceRecording;
    std::vector<uint8_t> m_aLoaded;
};

} // namespace Replay
