// Bit packing of the network and state streams. Every access stays inside the buffer: a
// write that would spill past it is refused and marked, bits read from beyond it are zero.
#include "libs/network/base/BitStream.h"

#include <bit>
#include <cstring>
#include <utility>

#include "libs/genericlib/LittleEndian.h"
#include "libs/genericlib/Memory.h"

namespace NET {

namespace {

// Bit lengths and cursors are 32-bit numbers, so kMaxCapacity times 8 has to stay below 2^32.
uint32_t ClampCapacity(uint32_t size) { return size > BitStream::kMaxCapacity ? BitStream::kMaxCapacity : size; }

// The top `keep` bits of a byte (keep 0 to 8).
uint8_t TopMask(uint32_t keep) { return uint8_t(0xFF00u >> keep); }

} // namespace

BitStream::BitStream() { UseInline(); }

BitStream::BitStream(uint32_t capacity)
{
    UseInline();
    Resize(capacity);
}

BitStream::BitStream(const void* data, uint32_t size)
{
    std::memset(m_aInline, 0, sizeof m_aInline);
    // A view of the caller's bytes, which are not copied and must outlive the stream. Without a
    // write pointer BeginWrite refuses every write; the whole size counts as content, so reading
    // can start at once.
    m_pWriteData = nullptr;
    m_pReadData = static_cast<const uint8_t*>(data);
    m_uiCapacity = data ? ClampCapacity(size) : 0;
    m_uiBitLength = m_uiCapacity * 8;
}

BitStream::BitStream(const BitStream& other) { CopyValue(other); }

BitStream& BitStream::operator=(const BitStream& other)
{
    if (this != &other) {
        // CopyValue may switch to the inline buffer without releasing a heap block, so the old
        // block goes first. The self test above keeps that from destroying the source.
        FreeHeap();
        CopyValue(other);
    }
    return *this;
}

BitStream::BitStream(BitStream&& other) noexcept { MoveValue(other); }

BitStream& BitStream::operator=(BitStream&& other) noexcept
{
    if (this != &other) {
        FreeHeap();
        MoveValue(other);
    }
    return *this;
}

BitStream::~BitStream() { FreeHeap(); }

// Does not touch m_oHeap: a stream that owns a block has to free it or hand it on before coming
// here.
void BitStream::UseInline()
{
    std::memset(m_aInline, 0, sizeof m_aInline);
    m_pWriteData = m_aInline;
    m_pReadData = m_aInline;
    m_uiCapacity = kInlineCapacity;
    m_uiBitLength = 0;
    m_uiCursor = 0;
    m_bReadFailed = false;
    m_bWriteFailed = false;
}

// Drops the old block before asking for the new one, so content is never carried over and is lost
// even when the allocation fails. Size 0 succeeds with no block at all.
bool BitStream::AllocateHeap(uint32_t size)
{
    FreeHeap();
    if (size == 0) return true;
    void* block = LockedHeapAlloc(size);
    // Remembered because FreeHeap must return the block to the heap it came from.
    m_oHeap.fromLockedHeap = block != nullptr;
    // Streams also serve replays and saved states, which run without the online pool.
    if (!block) block = MemAlloc(size);
    if (!block) return false;
    std::memset(block, 0, size);
    m_oHeap.data = static_cast<uint8_t*>(block);
    m_oHeap.size = size;
    return true;
}

void BitStream::FreeHeap()
{
    if (m_oHeap.data) {
        if (m_oHeap.fromLockedHeap) LockedHeapFree(m_oHeap.data);
        else MemFree(m_oHeap.data);
    }
    m_oHeap = HeapBlock{};
}

// The copy owns its bytes even when the source is only a view, and so becomes writable. It keeps
// the source's capacity: a 10-byte view copied into the inline buffer still holds 10 bytes, not
// kInlineCapacity.
void BitStream::CopyValue(const BitStream& other)
{
    const uint32_t capacity = other.m_pReadData ? other.m_uiCapacity : 0;
    if (capacity <= kInlineCapacity) {
        UseInline();
    } else if (AllocateHeap(capacity)) {
        m_pWriteData = m_oHeap.data;
        m_pReadData = m_oHeap.data;
    } else {
        // No room for the copy: an empty stream that refuses writes.
        UseInline();
        m_uiCapacity = 0;
        m_bWriteFailed = true;
        return;
    }
    m_uiCapacity = capacity;
    if (capacity) std::memcpy(m_pWriteData, other.m_pReadData, capacity);
    m_uiBitLength = other.m_uiBitLength;
    m_uiCursor = other.m_uiCursor;
    m_bReadFailed = other.m_bReadFailed;
    m_bWriteFailed = other.m_bWriteFailed;
}

void BitStream::MoveValue(BitStream& other) noexcept
{
    // The inline buffer is part of the object, so a pointer to it must be turned to this object's
    // own array. Pointers to a heap block or to the caller's memory stay valid as they are.
    const bool otherInline = other.m_pReadData == other.m_aInline;
    std::memcpy(m_aInline, other.m_aInline, sizeof m_aInline);
    m_oHeap = other.m_oHeap;
    // Ownership passes here; if both streams kept the block, both would free it.
    other.m_oHeap = HeapBlock{};
    if (otherInline) {
        m_pWriteData = m_aInline;
        m_pReadData = m_aInline;
    } else {
        m_pWriteData = other.m_pWriteData;
        m_pReadData = other.m_pReadData;
    }
    m_uiCapacity = other.m_uiCapacity;
    m_uiBitLength = other.m_uiBitLength;
    m_uiCursor = other.m_uiCursor;
    m_bReadFailed = other.m_bReadFailed;
    m_bWriteFailed = other.m_bWriteFailed;
    other.UseInline();
}

// Reads and writes go straight to the caller's memory, which must outlive its use here. The whole
// size counts as content from the start: after writing 3 bytes into 100 the length is still 800
// bits, unless Rewind was called first.
void BitStream::Attach(void* data, uint32_t size)
{
    FreeHeap();
    m_pWriteData = static_cast<uint8_t*>(data);
    m_pReadData = m_pWriteData;
    m_uiCapacity = data ? ClampCapacity(size) : 0;
    m_uiBitLength = m_uiCapacity * 8;
    m_uiCursor = 0;
    m_bReadFailed = false;
    m_bWriteFailed = false;
}

// Old content is lost and the stream leaves any attached memory. When allocation fails, the null
// write pointer keeps refusing writes even though Rewind clears the failure marks.
void BitStream::Resize(uint32_t capacity)
{
    capacity = ClampCapacity(capacity);
    if (AllocateHeap(capacity)) {
        m_pWriteData = m_oHeap.data;
        m_pReadData = m_oHeap.data;
        m_uiCapacity = m_oHeap.size;
    } else {
        m_pWriteData = nullptr;
        m_pReadData = nullptr;
        m_uiCapacity = 0;
    }
    Rewind();
}

void BitStream::Rewind()
{
    m_uiBitLength = 0;
    m_uiCursor = 0;
    m_bReadFailed = false;
    m_bWriteFailed = false;
}

// Unlike assignment, this keeps the stream's own buffer and cuts what does not fit. With room for
// 16 bytes, a 20-byte source leaves 128 bits and a failed write mark, and a source cursor at 150
// becomes 128.
void BitStream::CopyFrom(const BitStream& other)
{
    if (&other == this) return;
    Rewind();
    uint32_t n = other.GetByteLength();
    if (n > other.m_uiCapacity) n = other.m_uiCapacity;
    const uint32_t room = m_pWriteData ? m_uiCapacity : 0;
    if (n > room) {
        n = room;
        m_bWriteFailed = true;
    }
    if (n) std::memcpy(m_pWriteData, other.m_pReadData, n);
    m_uiBitLength = n * 8;
    m_uiCursor = other.m_uiCursor < m_uiBitLength ? other.m_uiCursor : m_uiBitLength;
}

void BitStream::Append(const BitStream& other)
{
    // What is appended ends at the other stream's cursor, not at its length, so a stream whose
    // cursor was set back to 0 adds nothing.
    uint64_t bits = other.m_uiCursor;
    if (bits > other.CapacityBits()) bits = other.CapacityBits();
    if (bits == 0) return;
    if (&other == this) {
        // Appending to itself would read bytes that the same write is already replacing, so the
        // source is copied first.
        const BitStream copy(other);
        WriteBits(copy.m_pReadData, uint32_t(bits));
        return;
    }
    WriteBits(other.m_pReadData, uint32_t(bits));
}

// Points at the byte holding the cursor, rounded down when the cursor is inside a byte. At the
// very end of the buffer the pointer is one past the last byte and must not be read through.
const uint8_t* BitStream::GetCursorPointer() const
{
    const uint32_t byte = m_uiCursor / 8;
    if (!m_pReadData || byte > m_uiCapacity) return nullptr;
    return m_pReadData + byte;
}

bool BitStream::SetCursor(uint32_t bit)
{
    if (bit > m_uiBitLength) return false;
    m_uiCursor = bit;
    return true;
}

void BitStream::AlignForRead()
{
    // Rounds up to a whole byte: 13 becomes 16, and 16 stays. The sum is made in 64 bits so that a
    // cursor near the 32-bit limit does not wrap to 0.
    const uint64_t aligned = (uint64_t(m_uiCursor) + 7) & ~uint64_t(7);
    m_uiCursor = aligned > UINT32_MAX ? UINT32_MAX & ~7u : uint32_t(aligned);
}

uint32_t BitStream::AlignForWrite()
{
    AlignForRead();
    // The skipped bits become content. A write clears the rest of its last byte, so padding
    // directly after one is zero.
    return UpdateLength();
}

void BitStream::SkipBytes(uint32_t n)
{
    AlignForRead();
    // Skipping past the content marks the read as failed but still moves the cursor, so later
    // reads fail too.
    BeginRead(uint64_t(n) * 8);
    Advance(uint64_t(n) * 8);
}

uint32_t BitStream::UpdateLength()
{
    uint64_t end = m_uiCursor;
    if (end > CapacityBits()) {
        // The cursor was carried past the buffer by reads: nothing there can be content.
        end = CapacityBits();
        m_bWriteFailed = true;
    }
    // The length only grows here: writing again at an earlier cursor does not shorten the content.
    if (end > m_uiBitLength) m_uiBitLength = uint32_t(end);
    return m_uiBitLength;
}

bool BitStream::BeginWrite(uint64_t bits)
{
    // A value is written whole or not at all, and one refusal blocks all later writes until the
    // mark is cleared. A smaller value therefore cannot slip in behind a missing one.
    if (m_bWriteFailed || !m_pWriteData || uint64_t(m_uiCursor) + bits > CapacityBits()) {
        m_bWriteFailed = true;
        return false;
    }
    return true;
}

void BitStream::BeginRead(uint64_t bits)
{
    // Only marks the failure; the read goes on and the cursor moves. The mark stays set, so a
    // caller can read several fields and check ReadFailed() once. The limit is the content's
    // length, not the capacity.
    if (uint64_t(m_uiCursor) + bits > m_uiBitLength) m_bReadFailed = true;
}

void BitStream::Advance(uint64_t bits)
{
    const uint64_t next = uint64_t(m_uiCursor) + bits;
    // Stops at the largest value instead of wrapping, since a wrapped cursor would land back
    // inside the content.
    m_uiCursor = next > UINT32_MAX ? UINT32_MAX : uint32_t(next);
}

uint8_t BitStream::PeekByte() const
{
    const uint64_t i = m_uiCursor / 8;
    const uint32_t o = m_uiCursor % 8;
    if (o == 0) return SourceByte(i);
    // At bit 3 this joins the low five bits of one byte with the top three of the next.
    return uint8_t((SourceByte(i) << o) | (SourceByte(i + 1) >> (8 - o)));
}

// Needs a successful BeginWrite first, as it does not check the room itself. At bit 3, 0xFF puts
// 0x1F behind the three kept bits and 0xE0 into the next byte. Going back to change an earlier
// byte also wipes bits that follow it.
void BitStream::PutByte(uint8_t b)
{
    const uint32_t i = m_uiCursor / 8;
    const uint32_t o = m_uiCursor % 8;
    const uint32_t r = 8 - o;
    m_pWriteData[i] = uint8_t((m_pWriteData[i] & TopMask(o)) | (b >> o));
    // The following byte is replaced whole, so that it holds no stale bits behind the
    // cursor; past the buffer it is not written.
    if (i + 1 < m_uiCapacity) m_pWriteData[i + 1] = uint8_t(unsigned(b) << r);
    m_uiCursor += 8;
}

void BitStream::PutTopBits(uint8_t v, uint32_t k)
{
    const uint32_t i = m_uiCursor / 8;
    const uint32_t o = m_uiCursor % 8;
    const uint32_t r = 8 - o;
    // The k bits moved down to the bottom, ready to be placed. With k = 5 at bit 6, the bits 10110
    // split: 10 ends this byte and 110 starts the next as 0xC0.
    const unsigned top = unsigned(v) >> (8 - k);
    if (k <= r) {
        m_pWriteData[i] = uint8_t((m_pWriteData[i] & TopMask(o)) | (top << (r - k)));
    } else {
        m_pWriteData[i] = uint8_t((m_pWriteData[i] & TopMask(o)) | (v >> o));
        if (i + 1 < m_uiCapacity) m_pWriteData[i + 1] = uint8_t(top << ((8 - k) + r));
    }
    m_uiCursor += k;
}

void BitStream::PutBytes(const uint8_t* s, uint32_t n)
{
    if (n == 0) return;
    const uint32_t i = m_uiCursor / 8;
    const uint32_t o = m_uiCursor % 8;
    uint8_t* d = m_pWriteData;
    uint8_t after = 0;
    if (o == 0) {
        // memmove, because the source may overlap the buffer.
        std::memmove(d + i, s, n);
    } else {
        // Each source byte ends in the top of one byte and begins the next.
        const uint32_t r = 8 - o;
        // The carry starts as the bits already written in this byte; after that it holds the low
        // bits of the previous source byte, which open the next one.
        unsigned carry = d[i] & TopMask(o);
        for (uint32_t k = 0; k < n; ++k) {
            const unsigned b = s[k];
            d[i + k] = uint8_t(carry | (b >> o));
            carry = (b << r) & 0xFFu;
        }
        after = uint8_t(carry);
    }
    // The byte after the last holds no stale bits behind the cursor; past the buffer it is
    // not written.
    if (i + n < m_uiCapacity) d[i + n] = after;
    m_uiCursor += 8 * n;
}

void BitStream::GetBytes(uint8_t* d, uint32_t n)
{
    const uint64_t i = m_uiCursor / 8;
    const uint32_t o = m_uiCursor % 8;
    // Off a byte boundary the loop also reads the byte after the last, so 4 bytes from bit 3 need
    // 5 in the buffer. When they are not there, the slower walk through GetByte takes over.
    if (m_pReadData && i + n + (o ? 1 : 0) <= m_uiCapacity) {
        const uint8_t* s = m_pReadData + i;
        if (o == 0) {
            std::memcpy(d, s, n);
        } else {
            const uint32_t r = 8 - o;
            for (uint32_t k = 0; k < n; ++k) d[k] = uint8_t((unsigned(s[k]) << o) | (unsigned(s[k + 1]) >> r));
        }
        Advance(uint64_t(n) * 8);
        return;
    }
    for (uint32_t k = 0; k < n; ++k) d[k] = GetByte();
}

uint8_t BitStream::GetByte()
{
    const uint8_t b = PeekByte();
    Advance(8);
    return b;
}

uint8_t BitStream::GetTopBits(uint32_t k)
{
    // The bits stay at the top of the result with zeros below; callers wanting a number shift them
    // down.
    const uint8_t b = uint8_t(PeekByte() & TopMask(k));
    Advance(k);
    return b;
}

void BitStream::WriteByte(uint8_t b)
{
    if (!BeginWrite(8)) return;
    PutByte(b);
    EndWrite();
}

uint8_t BitStream::ReadByte()
{
    BeginRead(8);
    return GetByte();
}

void BitStream::WriteBool(bool v)
{
    if (!BeginWrite(1)) return;
    const uint32_t i = m_uiCursor / 8;
    const uint32_t o = m_uiCursor % 8;
    uint8_t byte = uint8_t(m_pWriteData[i] & TopMask(o));
    if (v) byte = uint8_t(byte | (0x80u >> o));
    m_pWriteData[i] = byte;
    m_uiCursor += 1;
    EndWrite();
}

bool BitStream::ReadBool()
{
    BeginRead(1);
    const bool v = (SourceByte(m_uiCursor / 8) >> (7 - m_uiCursor % 8)) & 1;
    Advance(1);
    return v;
}

void BitStream::WriteBits(const void* source, uint32_t bits)
{
    if (bits == 0) return;
    // A null source counts as a failed write, though asking for zero bits returns earlier and
    // marks nothing.
    if (!source || !BeginWrite(bits)) {
        m_bWriteFailed = true;
        return;
    }
    const uint8_t* s = static_cast<const uint8_t*>(source);
    PutBytes(s, bits / 8);
    s += bits / 8;
    bits %= 8;
    // The odd bits come from the top of the source's last byte: 13 bits are one whole byte and the
    // top five of the second.
    if (bits) PutTopBits(*s, bits);
    EndWrite();
}

void BitStream::ReadBits(void* destination, uint32_t bits)
{
    BeginRead(bits);
    uint8_t* d = static_cast<uint8_t*>(destination);
    // A null destination skips the bits, with the same failure mark as a real read.
    if (!d) {
        Advance(bits);
        return;
    }
    GetBytes(d, bits / 8);
    d += bits / 8;
    bits %= 8;
    // Replaces the whole last byte, leaving zeros below the bits read.
    if (bits) *d = GetTopBits(bits);
}

void BitStream::WriteBytes(const void* data, int32_t count)
{
    if (count <= 0) return;
    WriteBits(data, uint32_t(count) * 8u);
}

void BitStream::ReadBytes(void* buffer, int32_t count)
{
    if (count <= 0) return;
    ReadBits(buffer, uint32_t(count) * 8u);
}

namespace {

// Whole values travel as their little-endian bytes.
template <typename U>
void WriteLittleEndian(BitStream& stream, U v)
{
    uint8_t bytes[sizeof(U)];
    ZUN::StoreLittleEndian(bytes, v);
    stream.WriteBytes(bytes, int32_t(sizeof(U)));
}

template <typename U>
U ReadLittleEndian(BitStream& stream)
{
    uint8_t bytes[sizeof(U)];
    stream.ReadBytes(bytes, int32_t(sizeof(U)));
    return ZUN::LoadLittleEndian<U>(bytes);
}

} // namespace

void BitStream::WriteInt16(int16_t v) { WriteLittleEndian(*this, uint16_t(v)); }

int16_t BitStream::ReadInt16() { return int16_t(ReadLittleEndian<uint16_t>(*this)); }

uint32_t BitStream::WriteInt32(int32_t v)
{
    WriteLittleEndian(*this, uint32_t(v));
    // The content length in bits, not a success flag: a refused write returns it unchanged.
    return m_uiBitLength;
}

int32_t BitStream::ReadInt32() { return int32_t(ReadLittleEndian<uint32_t>(*this)); }

void BitStream::WriteInt64(int64_t v) { WriteLittleEndian(*this, uint64_t(v)); }

int64_t BitStream::ReadInt64() { return int64_t(ReadLittleEndian<uint64_t>(*this)); }

void BitStream::WriteFloat(float v) { WriteInt32(std::bit_cast<int32_t>(v)); }

float BitStream::ReadFloat() { return std::bit_cast<float>(ReadInt32()); }

void BitStream::WritePartialByte(uint8_t b, int len)
{
    if (len <= 0 || len >= 8) {
        WriteByte(b);
        return;
    }
    if (!BeginWrite(uint32_t(len))) return;
    // Takes the low len bits of b, so they are moved to the top first: 5 in 3 bits becomes 0xA0,
    // and ReadPartialByte shifts it back to 5.
    PutTopBits(uint8_t(unsigned(b) << (8 - len)), uint32_t(len));
    EndWrite();
}

uint8_t BitStream::ReadPartialByte(int len)
{
    if (len <= 0 || len >= 8) {
        uint8_t b = 0;
        ReadBytes1(&b);
        return b;
    }
    BeginRead(uint32_t(len));
    return uint8_t(GetTopBits(uint32_t(len)) >> (8 - len));
}

void BitStream::WriteUInt32Bits(uint32_t value, int n)
{
    if (n <= 0 || n >= 32) {
        WriteInt32(int32_t(value));
        return;
    }
    WriteUInt64Bits(value, n);
}

uint32_t BitStream::ReadUInt32Bits(int n)
{
    if (n <= 0 || n >= 32) return uint32_t(ReadInt32());
    return uint32_t(ReadUInt64Bits(n));
}

int32_t BitStream::ReadInt32Bits(int n)
{
    const uint32_t u = ReadUInt32Bits(n);
    if (n <= 0 || n >= 32) return int32_t(u);
    const uint32_t sign = 1u << (n - 1);
    // Extends the sign of an n-bit value. With n = 4 the sign bit is 8: 15 gives 7 - 8 = -1, and 7
    // gives 15 - 8 = 7.
    return int32_t((u ^ sign) - sign);
}

void BitStream::WriteUInt64Bits(uint64_t value, int n)
{
    if (n <= 0 || n >= 64) {
        WriteInt64(int64_t(value));
        return;
    }
    // One check covers all n bits, since the Put calls below make none.
    if (!BeginWrite(uint32_t(n))) return;
    uint32_t left = uint32_t(n);
    for (; left >= 8; left -= 8) {
        // Whole bytes go low first, then the remaining high bits: 0xABC in 12 bits is the byte
        // 0xBC followed by the four bits of 0xA. Bits of value above n are dropped.
        PutByte(uint8_t(value));
        value >>= 8;
    }
    if (left) PutTopBits(uint8_t(unsigned(value & 0xFF) << (8 - left)), left);
    EndWrite();
}

namespace {

// The eight bytes in the opposite order.
constexpr uint64_t ReverseBytes(uint64_t x)
{
    // Swaps neighbouring bytes, then 16-bit pairs, then the two halves.
    x = ((x & 0x00FF00FF00FF00FFull) << 8) | ((x >> 8) & 0x00FF00FF00FF00FFull);
    x = ((x & 0x0000FFFF0000FFFFull) << 16) | ((x >> 16) & 0x0000FFFF0000FFFFull);
    return (x << 32) | (x >> 32);
}

// The eight bytes at p as one word, the first byte in the highest place: the stream's bits
// in their order from the top down.
inline uint64_t LoadStreamWord(const uint8_t* p)
{
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::little) return ReverseBytes(w);
    else return w;
}

} // namespace

uint64_t BitStream::ReadUInt64Bits(int n)
{
    if (n <= 0 || n >= 64) return uint64_t(ReadInt64());
    BeginRead(uint32_t(n));
    const uint64_t at = m_uiCursor / 8;
    const uint32_t offset = m_uiCursor % 8;
    // A word at a time whenever the value lies inside the content and one load of eight
    // bytes inside the buffer holds it whole (the value's bits are the same as the byte walk
    // below gives: whole bytes low first, then the rest, first bit highest).
    if (!m_bReadFailed && m_pReadData && at + 8 <= m_uiCapacity && offset + uint32_t(n) <= 64) {
        // The left shift drops the bits before the cursor, the right shift those behind the value.
        // For 0xABC in 12 bits this gives 0xBCA; the whole byte 0xBC becomes the low part and the
        // rest, 0xA, goes above it.
        const uint64_t bits = (LoadStreamWord(m_pReadData + at) << offset) >> (64 - n);
        const uint32_t whole = uint32_t(n) / 8, rest = uint32_t(n) % 8;
        uint64_t value = whole ? ReverseBytes(bits >> rest) >> (64 - 8 * whole) : 0;
        value |= (bits & ((uint64_t(1) << rest) - 1)) << (8 * whole);
        Advance(uint64_t(n));
        return value;
    }
    uint64_t value = 0;
    uint32_t shift = 0;
    uint32_t left = uint32_t(n);
    for (; left >= 8; left -= 8, shift += 8) value |= uint64_t(GetByte()) << shift;
    if (left) value |= uint64_t(GetTopBits(left) >> (8 - left)) << shift;
    return value & ((uint64_t(1) << n) - 1);
}

void BitStream::WriteQuantizedFloat(float value, float min, float max, int n)
{
    if (n <= 0 || n > 32) n = 32;
    const uint64_t steps = (uint64_t(1) << n) - 1;
    uint32_t q;
    // This order also covers min equal to max: a value is then either not above min or at least
    // max, so the division by zero below is not reached.
    if (!(value > min)) q = 0; // at or below min, or not a number
    else if (value >= max) q = uint32_t(steps);
    else q = uint32_t(double(steps) * (double(value) - double(min)) / (double(max) - double(min)));
    WriteUInt32Bits(q, n);
}

float BitStream::ReadQuantizedFloat(float min, float max, int n)
{
    if (n <= 0 || n > 32) n = 32;
    const uint64_t steps = (uint64_t(1) << n) - 1;
    const uint32_t q = ReadUInt32Bits(n);
    // Needs the same min, max and n as the write. Step 0 gives min and the last step gives max.
    return float((double(max) - double(min)) * double(q) / double(steps) + double(min));
}

} // namespace NET
