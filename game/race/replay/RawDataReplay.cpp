/*
 * Moves snapshots between a race part and raw records made of a 4-byte length word and a payload.
 * Capture and Restore lay a bit stream over the payload and leave the fields to the derived Write
 * and Read. Interpolate either restores one end state through Restore or opens both records and
 * hands them to Blend.
 */
#include "game/race/replay/RawDataReplay.h"

#include <cstdio>

#include "game/race/replay/RawDataState.h"
#include "game/race/replay/RawDataStateBuffer.h"
#include "libs/network/base/BitStream.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(Replay::RawDataReplay, "Replay::RawDataReplay")
{
    c.Parent<Replay::Recordable>().StructId(ZUN::Hash64("RawDataReplay")).NoInstancer();
    c.Member("TotalSize", &Replay::RawDataReplay::m_uTotalSize);
    c.Member("MaxSizePerState", &Replay::RawDataReplay::m_uMaxSizePerState);
}

namespace Replay {

namespace {

// t this close to 0 or 1 shows the end state itself rather than a blend.
constexpr float kEndTolerance = 0.00001f;
// This is the float nearest to 0.99999 written as a double, so a t of exactly 0.99999f already
// counts as the end.
constexpr double kUpperEnd = 0.9999899864196777;

} // namespace

uint64_t RawDataReplay::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("RawDataReplay");
    return s_id;
}

void RawDataReplay::Capture(RecordableState& state)
{
    auto& raw = static_cast<RawDataState&>(state);
    // The comparison guards the unsigned subtraction: a capacity of 3 gives a room of 0, not a
    // huge number. With a capacity of 104 the room is 100, and a limit of 80 makes the budget 80.
    const uint32_t room = raw.GetCapacity() > RawDataState::kLengthSize ? raw.GetCapacity() - RawDataState::kLengthSize : 0;
    const uint32_t budget = m_uMaxSizePerState < room ? m_uMaxSizePerState : room;
    NET::BitStream stream;
    stream.Attach(raw.GetBytes() ? raw.GetBytes() + RawDataState::kLengthSize : nullptr, budget);
    stream.SetCursor(0);
    Write(stream);
    // A failed write may have left part of a payload behind. Setting the length to 4 hides it, so
    // the record reads as empty.
    if (stream.WriteFailed() || !raw.GetBytes()) {
        if (m_uRefusedCaptures++ == 0)
            std::fprintf(stderr, "replay: a snapshot of recordable %016llx needs more than its %u bytes; not stored\n",
                         static_cast<unsigned long long>(GetClassId()), budget);
        if (raw.GetBytes()) raw.SetLength(RawDataState::kLengthSize);
        return;
    }
    // The cursor counts bits and is rounded up to whole bytes: 13 bits take 2 bytes, which gives a
    // record length of 6.
    raw.SetLength(RawDataState::kLengthSize + (stream.GetCursor() + 7) / 8);
}

void RawDataReplay::Restore(const RecordableState& state, bool catchUp)
{
    const auto& raw = static_cast<const RawDataState&>(state);
    // The stored length is capped by the capacity so that the stream cannot reach past the state's
    // bytes.
    const uint32_t length = raw.GetSize() < raw.GetCapacity() ? raw.GetSize() : raw.GetCapacity();
    if (!raw.GetBytes() || length < RawDataState::kLengthSize) return;
    NET::BitStream stream(raw.GetBytes() + RawDataState::kLengthSize, length - RawDataState::kLengthSize);
    Read(stream, catchUp);
}

StateBuffer* RawDataReplay::CreateStateBuffer(uint32_t capacity)
{
    return new RawDataStateBuffer(RawDataState(), capacity, m_uTotalSize, m_uMaxSizePerState);
}

void RawDataReplay::Interpolate(const RecordableState* a, const RecordableState* b, float t, bool forward)
{
    // With interpolation off nothing is applied, not even near the ends.
    if (!GetInterpolate() || !a || !b) return;
    if (t <= kEndTolerance) {
        Restore(*a, false);
        return;
    }
    if (double(t) >= kUpperEnd) {
        Restore(*b, false);
        return;
    }
    const auto& rawA = static_cast<const RawDataState&>(*a);
    const auto& rawB = static_cast<const RawDataState&>(*b);
    // The length word must be covered before it is subtracted below, or the unsigned payload size
    // would wrap.
    if (!rawA.GetBytes() || !rawB.GetBytes() || rawA.GetSize() < RawDataState::kLengthSize ||
        rawB.GetSize() < RawDataState::kLengthSize)
        return;
    NET::BitStream streamA(rawA.GetBytes() + RawDataState::kLengthSize, rawA.GetSize() - RawDataState::kLengthSize);
    NET::BitStream streamB(rawB.GetBytes() + RawDataState::kLengthSize, rawB.GetSize() - RawDataState::kLengthSize);
    Blend(streamA, streamB, t, forward);
}

} // namespace Replay
