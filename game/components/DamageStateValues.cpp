/*
 * Stores a flat list of floats and flags in a bit stream and reads it back against a layout that
 * gives the kind and bounds of each value. The record carries no count or type marks, so writer
 * and reader must put their values in the same order. Neighbouring floats travel as one block, and
 * a flag ends the block.
 */
#include "game/components/DamageStateValues.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "libs/genericlib/LittleEndian.h"
#include "libs/network/base/BitStream.h"

namespace {
// Floats go to the stream in runs of up to this many, one block each.
constexpr size_t kRun = 64;

// A float's bit pattern, lowest byte first.
inline void PutBits(uint8_t* at, float v)
{
    if constexpr (std::endian::native == std::endian::little) std::memcpy(at, &v, 4);
    else ZUN::StoreLittleEndian(at, std::bit_cast<uint32_t>(v));
}

inline float GetBits(const uint8_t* at)
{
    if constexpr (std::endian::native == std::endian::little) {
        float v;
        std::memcpy(&v, at, 4);
        return v;
    } else {
        return std::bit_cast<float>(ZUN::LoadLittleEndian<uint32_t>(at));
    }
}
} // namespace

uint32_t DamageStateValues::GetBitCount() const
{
    uint32_t bits = 0;
    // Three floats and two flags make 98 bits.
    for (const Value& v : m_values) bits += v.flag ? 1u : 32u;
    return bits;
}

void DamageStateValues::WriteTo(NET::BitStream& stream) const
{
    uint8_t run[kRun * 4];
    size_t n = 0;
    for (const Value& v : m_values) {
        if (v.flag) {
            // Pending floats must go out before the flag, or the record would lose the order of
            // the values.
            if (n) stream.WriteBits(run, uint32_t(n * 32));
            n = 0;
            stream.WriteBool(v.value != 0.0f);
            continue;
        }
        PutBits(run + n * 4, v.value);
        if (++n == kRun) {
            stream.WriteBits(run, uint32_t(n * 32));
            n = 0;
        }
    }
    if (n) stream.WriteBits(run, uint32_t(n * 32));
}

bool DamageStateValues::ReadFrom(NET::BitStream& stream, const DamageStateValues& layout)
{
    // Also rewinds the take position. The layout must be another object, since clearing would
    // empty it too.
    Clear();
    uint8_t run[kRun * 4];
    const size_t total = layout.m_values.size();
    for (size_t i = 0; i < total;) {
        if (layout.m_values[i].flag) {
            PutBool(stream.ReadBool());
            if (stream.ReadFailed()) return false;
            ++i;
            continue;
        }
        // The flag case is handled above, so n is at least 1 and the loop always advances.
        size_t n = 0;
        while (i + n < total && n < kRun && !layout.m_values[i + n].flag) ++n;
        stream.ReadBits(run, uint32_t(n * 32));
        // Checked before decoding, so bytes of a failed read are never used.
        if (stream.ReadFailed()) return false;
        for (size_t k = 0; k < n; ++k) {
            const float v = GetBits(run + k * 4);
            const Value& bounds = layout.m_values[i + k];
            if (!std::isfinite(v) || !(v >= bounds.lowest && v <= bounds.highest)) return false;
            // The value keeps the default bounds; the tighter ones stay with the layout.
            m_values.push_back(Value{v, false});
        }
        i += n;
    }
    return true;
}
