// The one cursor through which every outside byte is read (archives, binary images, text
// dictionaries, saves, packets): little-endian values, bounds-checked, with a sticky
// failure flag so that a reader can check once after a run of reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "libs/genericlib/LittleEndian.h"

namespace ZUN {

class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const void* data, size_t size) : m_data(static_cast<const uint8_t*>(data)), m_size(data ? size : 0) {}

    // A reader over [offset, offset + size) of this one's bytes; empty and failed when that
    // range does not lie inside.
    ByteReader Sub(size_t offset, size_t size) const
    {
        if (offset > m_size || size > m_size - offset) {
            ByteReader bad;
            bad.m_failed = true;
            return bad;
        }
        return ByteReader(m_data + offset, size);
    }

    size_t Size() const { return m_size; }
    size_t Position() const { return m_pos; }
    size_t Remaining() const { return m_size - m_pos; }
    bool Failed() const { return m_failed; }
    bool Ok() const { return !m_failed; }
    const uint8_t* Data() const { return m_data; }
    // The bytes at the cursor (valid for Remaining() bytes).
    const uint8_t* Current() const { return m_data + m_pos; }
    // Whether n more bytes can be read.
    bool Has(size_t n) const { return !m_failed && n <= m_size - m_pos; }

    // Moves the cursor to an absolute position (at most the size); fails otherwise.
    bool Seek(size_t pos)
    {
        if (m_failed || pos > m_size) return Fail();
        m_pos = pos;
        return true;
    }
    bool Skip(size_t n)
    {
        if (!Has(n)) return Fail();
        m_pos += n;
        return true;
    }
    // Copies n bytes out; on failure the destination is zeroed.
    bool ReadBytes(void* out, size_t n)
    {
        if (!Has(n)) {
            if (out && n) std::memset(out, 0, n);
            return Fail();
        }
        if (n) std::memcpy(out, m_data + m_pos, n);
        m_pos += n;
        return true;
    }

    // Each read returns 0 once the reader has failed.
    uint8_t ReadU8() { return Read<uint8_t>(); }
    uint16_t ReadU16() { return Read<uint16_t>(); }
    uint32_t ReadU32() { return Read<uint32_t>(); }
    uint64_t ReadU64() { return Read<uint64_t>(); }
    int32_t ReadI32() { return int32_t(Read<uint32_t>()); }
    float ReadFloat()
    {
        uint32_t bits = Read<uint32_t>();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

    // Reads a value at an absolute position without moving the cursor; 0 (and the reader
    // failed) when it does not fit.
    uint32_t PeekU32At(size_t pos) { return PeekAt<uint32_t>(pos); }
    uint16_t PeekU16At(size_t pos) { return PeekAt<uint16_t>(pos); }

    bool Fail()
    {
        m_failed = true;
        return false;
    }

private:
    template <typename T>
    T Read()
    {
        if (!Has(sizeof(T))) {
            Fail();
            return 0;
        }
        T v = LoadLittleEndian<T>(m_data + m_pos);
        m_pos += sizeof(T);
        return v;
    }
    template <typename T>
    T PeekAt(size_t pos)
    {
        if (m_failed || pos > m_size || m_size - pos < sizeof(T)) {
            Fail();
            return 0;
        }
        return LoadLittleEndian<T>(m_data + pos);
    }

    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;
    bool m_failed = false;
};

} // namespace ZUN
