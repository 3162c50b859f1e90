// The ring of raw-data states: records packed one after another into one byte ring of fixed
// size, so that a budget of bytes bounds a recording's memory rather than a count of states.
// A record starts at or before the ring's end and may run into the room after it; the next
// record starts right after, or at 0 once a start would lie beyond the end.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/race/replay/StateBuffer.h"

namespace Replay {

class RawDataState;

class RawDataStateBuffer : public StateBuffer {
public:
    RawDataStateBuffer(const RecordableState& prototype, uint32_t capacity, uint32_t totalSize,
                       uint32_t maxSizePerState);

    void Clear() override;
    bool IsFull() const override;
    bool Acquire(RecordableState*& out, bool overwrite) override;
    bool Remove(uint32_t index) override;
    std::unique_ptr<RecordableState> CreateDetachedState() const override;
    bool CanLoad(const std::vector<uint32_t>& sizes, std::string& error) const override;
    void PrepareForLoad() override;
    bool IsCompatible(const StateBuffer& other) const override;

    // Whether a record following the newest one (whose offset is row offset[slot]) could
    // reach the oldest held record. Row offset[k] is the offset of the record in the slot
    // before k, so the oldest held record lies at row offset[head + 1].
    bool OverlapsOldest(uint32_t slot) const;

    // Largest record: the payload and its 4-byte length word.
    uint32_t GetRecordSize() const { return m_uMaxSizePerState + 4; }
    uint32_t GetMaxSizePerState() const { return m_uMaxSizePerState; }
    uint32_t GetEnd() const { return m_uEnd; }
    uint32_t GetRowOffset(uint32_t slot) const { return m_auRowOffsets[slot]; }
    const uint8_t* GetByteRing() const { return m_pRing.get(); }

private:
    uint32_t LengthAt(uint32_t offset) const;
    uint32_t OldestOffset() const;

    std::vector<uint32_t> m_auRowOffsets;
    std::unique_ptr<uint8_t[]> m_pRing;
    uint32_t m_uEnd;
    uint32_t m_uMaxSizePerState;
    std::unique_ptr<uint8_t[]> m_pSpareBlock;
};

} // namespace Replay
