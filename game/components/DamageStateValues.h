// The damage model's state as a flat run of values (the floats and flags of every part,
// condition and effect, in the order of the state record). Replays, rewind and peers read
// a record whole into it first, so a record that proves bad changes nothing.
#pragma once
#include <cstddef>
#include <cfloat>
#include <cstdint>
#include <vector>

namespace NET {
class BitStream;
}

class DamageStateValues {
public:
    // Room for n values; later use within it allocates nothing.
    void Reserve(size_t n) { m_values.reserve(n); }
    // Empty again, the room kept.
    void Clear()
    {
        m_values.clear();
        m_next = 0;
    }
    // A float with the bounds a record read into this layout must keep it within (any
    // finite value when none are given).
    void PutFloat(float v, float lowest = -FLT_MAX, float highest = FLT_MAX)
    {
        m_values.push_back(Value{v, false, lowest, highest});
    }
    void PutBool(bool v) { m_values.push_back(Value{v ? 1.0f : 0.0f, true}); }
    // In the order put; past the end 0 and false.
    float TakeFloat() { return m_next < m_values.size() ? m_values[m_next++].value : 0.0f; }
    bool TakeBool() { return m_next < m_values.size() && m_values[m_next++].value != 0.0f; }
    size_t Count() const { return m_values.size(); }
    // Each float 32 bits, each flag 1.
    uint32_t GetBitCount() const;

    // The record: floats as their little-endian bit patterns, flags as single bits.
    void WriteTo(NET::BitStream& stream) const;
    // Reads a record holding values of the kinds `layout` holds, in its order. False when
    // the stream ends early or a float is not finite or lies outside the bounds the
    // layout gives it: what was read then means nothing.
    bool ReadFrom(NET::BitStream& stream, const DamageStateValues& layout);

private:
    struct Value {
        float value;
        bool flag;
        float lowest = -FLT_MAX;
        float highest = FLT_MAX;
    };
    std::vector<Value> m_values;
    size_t m_next = 0;
};

// The state record of one part of the model alone (a part, a condition, an effect): its
// values written as one record, or read whole and taken only when all of it is sound.
template <typename Node>
void WriteStateRecord(const Node& node, NET::BitStream& stream)
{
    DamageStateValues values;
    node.SaveState(values);
    values.WriteTo(stream);
}

// False, leaving the node as it was, when the record is refused.
template <typename Node>
bool ReadStateRecord(Node& node, NET::BitStream& stream)
{
    DamageStateValues layout, read;
    node.SaveState(layout);
    if (!read.ReadFrom(stream, layout)) return false;
    node.LoadState(read);
    return true;
}
