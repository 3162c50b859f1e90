/*
 * Stores a state as a block whose first word gives the whole record's length, and copies, compares
 * and streams it by that length. The word is kept low byte first in memory. Blocks may belong to a
 * ring or to the state itself, and the methods treat both alike through the same pointer and
 * capacity.
 */
#include "game/race/replay/RawDataState.h"

#include <cstring>

#include "platform/engine/InputStream.h"
#include "platform/engine/OutputStream.h"

namespace Replay {

namespace {

uint32_t LengthAt(const uint8_t* bytes)
{
    // Assembled byte by byte, so neither alignment nor the host's byte order matters: 2C 01 00 00
    // reads as 300.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

} // namespace

// The block starts zeroed, so a new state reports size 0 until a length is set.
RawDataState::RawDataState(uint32_t capacity) : m_pOwned(new uint8_t[capacity]())
{
    SetBytes(m_pOwned.get(), capacity);
}

void RawDataState::SetLength(uint32_t length)
{
    if (!m_pBytes || m_uCapacity < kLengthSize) return;
    for (int i = 0; i < 4; ++i) m_pBytes[i] = uint8_t(length >> (8 * i));
}

uint32_t RawDataState::GetSize() const
{
    if (!m_pBytes || m_uCapacity < kLengthSize) return 0;
    return LengthAt(m_pBytes);
}

bool RawDataState::Write(ZUN::OutputStream& out) const
{
    const uint32_t length = GetSize();
    // The second bound keeps the loop inside the block if the stored length exceeds the capacity.
    for (uint32_t i = 0; i < length && i < m_uCapacity; ++i)
        if (!out.WriteUInt8(m_pBytes[i])) return false;
    return true;
}

bool RawDataState::Read(ZUN::InputStream& in, std::string& error)
{
    const size_t at = in.GetPosition();
    uint32_t length = 0;
    if (!in.ReadUInt32(length)) {
        error = "state at offset " + std::to_string(at) + ": the length word is cut off";
        return false;
    }
    // A state without bytes has capacity 0, so every length is refused here and the null pointer
    // is never written through.
    if (length < kLengthSize || length > m_uCapacity) {
        error = "state at offset " + std::to_string(at) + ": length " + std::to_string(length) +
                " outside 4 to " + std::to_string(m_uCapacity);
        return false;
    }
    if (!in.Read(m_pBytes + kLengthSize, length - kLengthSize)) {
        error = "state at offset " + std::to_string(at) + ": " + std::to_string(length) +
                " bytes announced, the block ends first";
        return false;
    }
    // The word was consumed from the stream, not copied into the block. Setting it last means a
    // failed read leaves the old length in place.
    SetLength(length);
    return true;
}

bool RawDataState::Equals(const RecordableState& other) const
{
    if (this == &other) return true;
    // A ring holds states of one kind only.
    auto* raw = static_cast<const RawDataState*>(&other);
    const uint32_t length = GetSize();
    if (length != raw->GetSize()) return false;
    // Two states of size 0 are equal, and the test keeps memcmp away from null pointers.
    return length == 0 || std::memcmp(m_pBytes, raw->m_pBytes, length) == 0;
}

void RawDataState::CopyFrom(const RecordableState& other)
{
    if (this == &other) return;
    auto* raw = static_cast<const RawDataState*>(&other);
    const uint32_t length = raw->GetSize();
    // A record that does not fit is skipped whole and the target keeps its old content. Otherwise
    // the length word travels with the bytes.
    if (!m_pBytes || length > m_uCapacity) return;
    // A ring compacting its records after a removal copies a record onto bytes it overlaps.
    std::memmove(m_pBytes, raw->m_pBytes, length);
}

} // namespace Replay
