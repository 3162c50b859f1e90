// The recordable of every race part whose snapshots are raw bytes: it lays a bit stream over
// the recorded state's own block (no copy, no allocation), lets the kind write or read its
// fields there, and keeps the block's first word as the record's whole length.
#pragma once
#include <cstdint>

#include "game/race/replay/Recordable.h"

namespace NET {
class BitStream;
}

namespace Replay {

class RawDataReplay : public Recordable {
public:
    uint64_t GetClassId() const override;
    void Capture(RecordableState& state) override;
    // Reads the record's own payload: a record too short for the kind fails its read and the
    // race stays as it was.
    void Restore(const RecordableState& state, bool catchUp) override;
    StateBuffer* CreateStateBuffer(uint32_t capacity) override;
    // Near either end (within 0.00001) the end state is applied whole; between them the
    // kind blends, when "Interpolate" is set.
    void Interpolate(const RecordableState* a, const RecordableState* b, float t, bool forward) override;

    // The bound part's state onto the stream.
    virtual void Write(NET::BitStream& stream) = 0;
    // Reads a state and applies it, unless the stream ran short or a value is refused; false
    // then, with nothing changed.
    virtual bool Read(NET::BitStream& stream, bool catchUp) = 0;
    // Applies the state a fraction t from a to b. Kinds without a blend show whole states.
    virtual void Blend(NET::BitStream& a, NET::BitStream& b, float t, bool forward) {}

    // Captures whose payload did not fit "MaxSizePerState": each is kept as an empty record,
    // which no kind reads, and the first is reported.
    uint32_t GetRefusedCaptures() const { return m_uRefusedCaptures; }

    // Byte budget of the element's whole ring.
    uint32_t m_uTotalSize = 0;
    // Largest payload of one snapshot, the 4-byte length word not counted.
    uint32_t m_uMaxSizePerState = 0;

    ZUN_METADATA_DECLARE(RawDataReplay);

private:
    uint32_t m_uRefusedCaptures = 0;
};

} // namespace Replay
