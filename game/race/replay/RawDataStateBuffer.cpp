#include "game/race/replay/RawDataStateBuffer.h"

#include "game/race/replay/RawDataState.h"

namespace Replay {

RawDataStateBuffer::RawDataStateBuffer(const RecordableState& prototype, uint32_t capacity, uint32_t totalSize,
                                       uint32_t maxSizePerState)
    : StateBuffer(prototype, capacity),
      m_auRowOffsets(size_t(capacity) + 1, 0),
      m_uEnd(totalSize + 4 * (capacity + 1)),
      m_uMaxSizePerState(maxSizePerState)
{
    // The room after the end and the spare block take a whole record, length word included.
    m_pRing.reset(new uint8_t[size_t(m_uEnd) + GetRecordSize()]());
    m_pSpareBlock.reset(new uint8_t[GetRecordSize()]());
    static_cast<RawDataState*>(m_pSpare.get())->SetBytes(m_pSpareBlock.get(), GetRecordSize());
}

uint32_t RawDataStateBuffer::LengthAt(uint32_t offset) const
{
    const uint8_t* b = m_pRing.get() + offset;
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void RawDataStateBuffer::Clear()
{
    StateBuffer::Clear();
    m_auRowOffsets[0] = 0;
}

uint32_t RawDataStateBuffer::OldestOffset() const { return m_auRowOffsets[Next(m_uHead)]; }

bool RawDataStateBuffer::OverlapsOldest(uint32_t slot) const
{
    if (IsEmpty()) return false;
    const uint64_t newest = m_auRowOffsets[slot];
    const uint64_t free = newest + LengthAt(m_auRowOffsets[slot]);
    const uint64_t start = OldestOffset();
    if (newest >= start) return free - start >= m_uEnd;
    // The held records wrap: the next one goes between the newest and the oldest, where a
    // newest record that ends on the oldest's first byte leaves no room at all.
    return free >= start || start - free <= GetRecordSize();
}

bool RawDataStateBuffer::IsFull() const { return StateBuffer::IsFull() || OverlapsOldest(m_uTail); }

bool RawDataStateBuffer::Acquire(RecordableState*& out, bool overwrite)
{
    const uint32_t r = m_uTail;
    uint64_t p = uint64_t(m_auRowOffsets[r]) + LengthAt(m_auRowOffsets[r]);
    if (!overwrite && (IsFull() || (p > m_uEnd && !IsEmpty() && OldestOffset() < GetRecordSize()))) {
        out = nullptr;
        return true;
    }
    bool dropped = StateBuffer::Acquire(out, overwrite);
    while (m_uHead != r && OverlapsOldest(r)) {
        m_uHead = Next(m_uHead);
        dropped = true;
    }
    if (p > m_uEnd) {
        p = 0;
        // A record at the ring's start may cover whatever starts within one record's size.
        while (m_uHead != r && OldestOffset() < GetRecordSize()) {
            m_uHead = Next(m_uHead);
            dropped = true;
        }
    }
    m_auRowOffsets[m_uTail] = uint32_t(p);
    static_cast<RawDataState*>(out)->SetBytes(m_pRing.get() + p, GetRecordSize());
    return dropped;
}

bool RawDataStateBuffer::Remove(uint32_t index)
{
    const uint32_t i = Wrap(index);
    if (!Holds(i)) return false;
    // Records of different lengths cannot be copied into each other's places: the later
    // slots take over the state objects (and so the records) of the slots after them, each
    // row offset moves with its record, and the removed record's bytes are left unused.
    const uint32_t newTail = Previous(m_uTail);
    std::unique_ptr<RecordableState> removed = std::move(m_apStates[i]);
    for (uint32_t k = i; k != newTail; k = Next(k)) {
        m_apStates[k] = std::move(m_apStates[Next(k)]);
        m_auRowOffsets[Next(k)] = m_auRowOffsets[Next(Next(k))];
    }
    m_apStates[newTail] = std::move(removed);
    m_uTail = newTail;
    return true;
}

std::unique_ptr<RecordableState> RawDataStateBuffer::CreateDetachedState() const
{
    return std::make_unique<RawDataState>(GetRecordSize());
}

bool RawDataStateBuffer::CanLoad(const std::vector<uint32_t>& sizes, std::string& error) const
{
    if (!StateBuffer::CanLoad(sizes, error)) return false;
    // A load packs the records from offset 0; each must start before the end.
    uint64_t start = 0;
    for (size_t k = 0; k < sizes.size(); ++k) {
        if (start >= m_uEnd) {
            error = "state " + std::to_string(k) + " would start at byte " + std::to_string(start) +
                    ", beyond the ring's " + std::to_string(m_uEnd);
            return false;
        }
        start += sizes[k];
    }
    return true;
}

void RawDataStateBuffer::PrepareForLoad()
{
    Clear();
    for (int b = 0; b < 4; ++b) m_pRing[size_t(b)] = 0;
}

bool RawDataStateBuffer::IsCompatible(const StateBuffer& other) const
{
    if (!StateBuffer::IsCompatible(other)) return false;
    return static_cast<const RawDataStateBuffer&>(other).m_uMaxSizePerState == m_uMaxSizePerState;
}

} // namespace Replay
