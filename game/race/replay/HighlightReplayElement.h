// A replay element that keeps a history ring of recent states, filled by its recording
// policy, and copies single history states into its playable (kept) ring only when the race
// asks it to keep a highlight.
#pragma once
#include <memory>
#include <vector>

#include "game/race/replay/ReplayElement.h"

namespace Replay {

class RecordingPolicy;

class HighlightReplayElement : public ReplayElement {
public:
    // historySize: states of the history ring. The recording policy is required; the
    // extraction policy is bound with the element but not consulted. Neither is owned.
    HighlightReplayElement(Recordable* recordable, uint32_t maxStateCount, uint32_t historySize,
                           RecordingPolicy* recordingPolicy, RecordingPolicy* extractionPolicy, bool createRing);

    bool Record(uint32_t frame) override;
    bool PlayForward(uint32_t frame) override;
    bool PlayBackward(uint32_t frame) override;
    void Seek(uint32_t frame) override;
    void Truncate(uint32_t frame) override;
    uint32_t ReadRecord(ZUN::InputStream& in, uint32_t frame) override;
    uint32_t WriteRecord(ZUN::OutputStream* out, const RecordableState& state, uint32_t frame) override;
    uint32_t KeepHighlight(uint32_t frame) override;
    bool DropHighlight(uint32_t frame) override;
    // Empties the kept ring and the history.
    void Reset() override;

    const StateBuffer* GetHistory() const { return m_pHistory.get(); }
    const std::vector<uint32_t>& GetHistoryFrames() const { return m_auHistoryFrames; }
    const std::vector<uint32_t>& GetKeptFrames() const { return m_auKeptFrames; }

protected:
    bool SaveTail(ZUN::OutputStream& out) const override;
    bool ReadTail(ZUN::InputStream& in, uint32_t count, uint32_t firstHeld, uint32_t lastHeld,
                  std::string& error) override;
    void ApplyTail(uint32_t count) override;
    void ExchangeRingData(ReplayElement& other) override;
    bool IsRingDataCompatible(const ReplayElement& other) const override;

private:
    std::vector<uint32_t> m_auHistoryFrames;
    std::unique_ptr<StateBuffer> m_pHistory;
    std::vector<uint32_t> m_auKeptFrames;
    RecordingPolicy* m_pRecordingPolicy;
    RecordingPolicy* m_pExtractionPolicy;
    std::vector<uint32_t> m_auLoaded;
};

} // namespace Replay
