// The serialisation buffer of every datagram, network message and vehicle, replay or
// follower state record: values packed at any bit position, each byte filled from its most
// significant bit down, multi-byte values low byte first.
#pragma once
#include <cstddef>
#include <cstdint>

namespace NET {

class BitStream {
public:
    // The buffer a default stream writes into, so that a message is built without a heap
    // allocation.
    static constexpr uint32_t kInlineCapacity = 1024;
    // The largest buffer whose bits a 32-bit bit count can address; larger buffers are
    // used up to this size.
    static constexpr uint32_t kMaxCapacity = 0x1FFFFFFFu;

    // Writes into the inline buffer.
    BitStream();
    // Writes into an owned heap buffer of the given size (drawn from the online memory
    // pool when it is there).
    explicit BitStream(uint32_t capacity);
    // Reads a buffer it must not change (a received datagram); its whole size is content.
    BitStream(const void* data, uint32_t size);
    static BitStream BitStreamWithCapacity(uint32_t capacity) { return BitStream(capacity); }
    static BitStream BitStreamOnBuffer(const void* data, uint32_t size) { return BitStream(data, size); }

    // A copy has its own buffer holding the same bytes, length, cursor and failure marks
    // (a copy of a read-only stream can be written).
    BitStream(const BitStream& other);
    BitStream& operator=(const BitStream& other);
    // A moved stream hands over its heap buffer or its caller's buffer and is left empty.
    BitStream(BitStream&& other) noexcept;
    BitStream& operator=(BitStream&& other) noexcept;
    ~BitStream();

    // Writes into and reads from a caller's buffer, which must outlive the stream; the
    // whole buffer counts as content.
    void Attach(void* data, uint32_t size);
    // A new owned heap buffer of that size; rewinds.
    void Resize(uint32_t capacity);
    // Empty again (the buffer is kept); also forgets earlier failures.
    void Rewind();
    // This stream becomes a byte copy of the other's content, cut at this capacity; the
    // cursor is the other's, cut at the new length.
    void CopyFrom(const BitStream& other);
    // Writes the other stream's bits up to its cursor (what was written to it, or what was
    // read from it).
    void Append(const BitStream& other);

    const uint8_t* GetData() const { return m_pReadData; }
    // Null for a stream over a read-only buffer.
    uint8_t* GetWriteData() const { return m_pWriteData; }
    uint32_t GetCapacity() const { return m_uiCapacity; }
    uint32_t GetBitLength() const { return m_uiBitLength; }
    uint32_t GetByteLength() const { return uint32_t((uint64_t(m_uiBitLength) + 7) / 8); }
    uint32_t GetCursor() const { return m_uiCursor; }
    uint32_t GetCursorByte() const { return m_uiCursor / 8; }
    uint32_t GetCursorBitOffset() const { return m_uiCursor % 8; }
    // The byte holding the cursor; null once the cursor lies past the buffer.
    const uint8_t* GetCursorPointer() const;
    // False, leaving the cursor, when the position lies beyond the bit length.
    bool SetCursor(uint32_t bit);
    void AlignForRead();
    // Pads with zero bits to the next byte boundary; returns the bit length.
    uint32_t AlignForWrite();
    uint32_t AlignToByte() { return AlignForWrite(); }
    // Aligns, then passes over n bytes.
    void SkipBytes(uint32_t n);
    // Bit length = the larger of bit length and cursor; returns it.
    uint32_t UpdateLength();

    // A read took bits beyond the bit length (a short or malformed packet). Bits beyond the
    // buffer itself read as zero; the mark stays until Rewind.
    bool ReadFailed() const { return m_bReadFailed; }
    // A write did not fit in the buffer (or the stream is read-only): nothing of it, nor of
    // any later write, was stored; the content is what was written before it.
    bool WriteFailed() const { return m_bWriteFailed; }

    void WriteByte(uint8_t b);
    uint8_t ReadByte();
    void WriteBool(bool v);
    bool ReadBool();
    // n bits from whole source bytes, then the top n mod 8 bits of the next byte.
    void WriteBits(const void* source, uint32_t bits);
    // The reverse; the last n mod 8 bits land in the top of the last destination byte,
    // its low bits cleared.
    void ReadBits(void* destination, uint32_t bits);
    void WriteBytes(const void* data, int32_t count);
    void ReadBytes(void* buffer, int32_t count);

    void WriteInt16(int16_t v);
    int16_t ReadInt16();
    // Returns the bit length after the write.
    uint32_t WriteInt32(int32_t v);
    uint32_t WriteUInt32(uint32_t v) { return WriteInt32(int32_t(v)); }
    int32_t ReadInt32();
    void WriteInt64(int64_t v);
    int64_t ReadInt64();
    // The IEEE single-precision bit pattern.
    void WriteFloat(float v);
    float ReadFloat();

    // The low len bits (1 to 7) of the byte, most significant first; any other len is a
    // whole byte. The reader returns them in the low bits.
    void WritePartialByte(uint8_t b, int len);
    uint8_t ReadPartialByte(int len);
    // The low n bits (1 to 31): whole bytes low first, then the rest as a partial byte.
    // Any other n is a full 32-bit value.
    void WriteUInt32Bits(uint32_t value, int n);
    uint32_t ReadUInt32Bits(int n);
    void WriteInt32Bits(int32_t value, int n) { WriteUInt32Bits(uint32_t(value), n); }
    // Sign-extends bit n - 1.
    int32_t ReadInt32Bits(int n);
    // As the 32-bit forms over 1 to 63 bits; any other n is a full 64-bit value.
    void WriteUInt64Bits(uint64_t value, int n);
    uint64_t ReadUInt64Bits(int n);
    // The value in [min, max] as an n-bit step count, clamped at both ends and truncated
    // toward zero; n outside 1..32 counts as 32. Not-a-number is stored as min.
    void WriteQuantizedFloat(float value, float min, float max, int n);
    float ReadQuantizedFloat(float min, float max, int n);

    // Fixed-size blocks: ids, vectors of three floats, quaternions, name blocks.
    void WriteBytes1(const void* d) { WriteBytes(d, 1); }
    void ReadBytes1(void* d) { ReadBytes(d, 1); }
    void WriteBlock2(const void* d) { WriteBytes(d, 2); }
    void ReadBlock2(void* d) { ReadBytes(d, 2); }
    void WriteBlock4(const void* d) { WriteBytes(d, 4); }
    void ReadBlock4(void* d) { ReadBytes(d, 4); }
    void WriteBytes8(const void* d) { WriteBytes(d, 8); }
    void ReadBytes8(void* d) { ReadBytes(d, 8); }
    void WriteBytes12(const void* d) { WriteBytes(d, 12); }
    void ReadBytes12(void* d) { ReadBytes(d, 12); }
    void WriteBytes16(const void* d) { WriteBytes(d, 16); }
    void WriteBlock16(const void* d) { WriteBytes(d, 16); }
    void ReadBlock16(void* d) { ReadBytes(d, 16); }
    void WriteBytes20(const void* d) { WriteBytes(d, 20); }
    void ReadBytes20(void* d) { ReadBytes(d, 20); }
    void WriteBlock32(const void* d) { WriteBytes(d, 32); }
    void ReadBlock32(void* d) { ReadBytes(d, 32); }
    void WriteBlock64(const void* d) { WriteBytes(d, 64); }
    void ReadBlock64(void* d) { ReadBytes(d, 64); }

private:
    struct HeapBlock {
        uint8_t* data = nullptr;
        uint32_t size = 0;
        bool fromLockedHeap = false;
    };

    void UseInline();
    bool AllocateHeap(uint32_t size);
    void FreeHeap();
    void CopyValue(const BitStream& other);
    void MoveValue(BitStream& other) noexcept;

    uint64_t CapacityBits() const { return uint64_t(m_uiCapacity) * 8; }
    // Whether n more bits fit at the cursor; marks the failure (and closes the stream to
    // further writes) when not.
    bool BeginWrite(uint64_t bits);
    void EndWrite() { UpdateLength(); }
    // Marks a read failure when n bits from the cursor reach past the bit length.
    void BeginRead(uint64_t bits);
    void Advance(uint64_t bits);
    uint8_t SourceByte(uint64_t index) const { return index < m_uiCapacity ? m_pReadData[index] : 0; }
    // The 8 bits at the cursor, without moving it.
    uint8_t PeekByte() const;
    void PutByte(uint8_t b);
    // n whole bytes at the cursor (the room checked by the caller).
    void PutBytes(const uint8_t* source, uint32_t n);
    // The top k (1 to 7) bits of v.
    void PutTopBits(uint8_t v, uint32_t k);
    uint8_t GetByte();
    // n whole bytes from the cursor; bytes beyond the buffer read as zero.
    void GetBytes(uint8_t* destination, uint32_t n);
    // The next k (1 to 7) bits, left-aligned, low bits clear.
    uint8_t GetTopBits(uint32_t k);

    uint8_t m_aInline[kInlineCapacity];
    uint8_t* m_pWriteData = nullptr;
    const uint8_t* m_pReadData = nullptr;
    uint32_t m_uiCapacity = 0;
    HeapBlock m_oHeap;
    uint32_t m_uiBitLength = 0;
    uint32_t m_uiCursor = 0;
    bool m_bReadFailed = false;
    bool m_bWriteFailed = false;
};

} // namespace NET
