/*
 * Converts phantom states to compact records and moves runs of them through a bit stream. On the
 * sending side PackNetPhantomState makes the records that Write puts out; on the receiving side
 * Read rebuilds and checks all of them before UnpackNetPhantomState fills the caller's states.
 * Write and Read must agree on field order, widths, ranges and the velocity flag, since nothing in
 * the stream describes them. Without velocity, five records take 43 + 172 + 4 * 123 = 707 bits.
 */
#include "libs/gamelib/NetPhantomPacket.h"

#include <algorithm>
#include <cmath>

#include "libs/network/base/HalfFloat.h"

namespace {

constexpr float kSmallestRoot = 1.1920929e-6f;

struct Range {
    float min, max;
    int bits;
};
// Over 40000 units, 24 bits give steps of about 0.0024; the middle axis has half the range and so
// half the step.
constexpr Range kFull[3] = {{-20000.0f, 20000.0f, 24}, {-10000.0f, 10000.0f, 24}, {-20000.0f, 20000.0f, 24}};
constexpr Range kDelta = {-25.0f, 25.0f, 13};
constexpr Range kVelocity = {-100.0f, 100.0f, 16};
constexpr Range kVelocityDelta = {-80.0f, 80.0f, 16};

float Component(const ZUN::GVector3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
float& Component(ZUN::GVector3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

void WriteHalves(NET::BitStream& s, const NetPackedState& r)
{
    for (uint16_t a : r.axis) s.WriteUInt32Bits(a, 16);
    s.WriteUInt32Bits(r.angle, 16);
}

void ReadHalves(NET::BitStream& s, NetPackedState& r)
{
    for (uint16_t& a : r.axis) a = uint16_t(s.ReadUInt32Bits(16));
    r.angle = uint16_t(s.ReadUInt32Bits(16));
}

// A half whose five exponent bits are all set is an infinity or a NaN: 0x7C00 fails, while 0x3C00
// (1.0) passes.
bool FiniteHalf(uint16_t h) { return (h & 0x7C00) != 0x7C00; }

} // namespace

void PackNetPhantomState(const NetPhantomState& state, NetPackedState& out)
{
    out.position = state.position;
    out.velocity = state.velocity;
    const ZUN::GQuaternion& q = state.rotation;
    // Rounding can leave w slightly outside -1 to 1, where acos would give a NaN.
    const float w = std::clamp(q.w, -1.0f, 1.0f);
    const float root = std::sqrt(std::max(0.0f, 1.0f - w * w));
    float axis[3] = {1.0f, 0.0f, 0.0f};
    // For x = w = 0.7071 the root is 0.7071, so the axis is (1, 0, 0) and the angle 1.5708. Near w
    // = 1 or -1 the division would blow up, and there the axis hardly matters.
    if (root > kSmallestRoot) {
        axis[0] = q.x / root;
        axis[1] = q.y / root;
        axis[2] = q.z / root;
    }
    for (int i = 0; i < 3; ++i) out.axis[i] = NET::FloatToHalf(axis[i]);
    out.angle = NET::FloatToHalf(2.0f * std::acos(w));
    out.distance = NET::FloatToHalf(state.distance);
    out.tick = state.tick;
}

void UnpackNetPhantomState(const NetPackedState& record, NetPhantomState& out)
{
    out.position = record.position;
    out.velocity = record.velocity;
    ZUN::GVector3 axis{NET::HalfToFloat(record.axis[0]), NET::HalfToFloat(record.axis[1]),
                       NET::HalfToFloat(record.axis[2])};
    const float length = axis.Length();
    if (length > 0.0f && std::isfinite(length)) {
        const float half = NET::HalfToFloat(record.angle) * 0.5f;
        // Halves round the axis off unit length; dividing by the length here normalises it within
        // the same multiplication.
        const float s = std::sin(half) / length;
        out.rotation = ZUN::GQuaternion{axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
    } else {
        out.rotation = ZUN::GQuaternion::IDENTITY;
    }
    out.distance = NET::HalfToFloat(record.distance);
    out.tick = record.tick;
}

void NetPhantomPacket::Write(NET::BitStream& s, uint32_t tick, const NetPackedState* records, int count,
                             bool withVelocity)
{
    // Even a count of 0 writes one record, so the caller must always supply at least records[0].
    count = std::clamp(count, 1, kMaxRecords);
    s.WriteUInt32Bits(tick & NetPackedState::kEmptyTick, 20);
    s.WriteUInt32Bits(NetPackedState::kEmptyTick, 20);
    s.WriteUInt32Bits(uint32_t(count), 3);
    const NetPackedState& first = records[0];
    for (int i = 0; i < 3; ++i)
        s.WriteQuantizedFloat(Component(first.position, i), kFull[i].min, kFull[i].max, kFull[i].bits);
    if (withVelocity)
        for (int i = 0; i < 3; ++i)
            s.WriteQuantizedFloat(Component(first.velocity, i), kVelocity.min, kVelocity.max, kVelocity.bits);
    WriteHalves(s, first);
    s.WriteUInt32Bits(first.tick & NetPackedState::kEmptyTick, 20);
    s.WriteUInt32Bits(first.distance, 16);
    for (int k = 1; k < count; ++k) {
        const NetPackedState& r = records[k];
        const NetPackedState& before = records[k - 1];
        for (int i = 0; i < 3; ++i)
            s.WriteQuantizedFloat(Component(r.position, i) - Component(before.position, i), kDelta.min, kDelta.max,
                                  kDelta.bits);
        if (withVelocity)
            for (int i = 0; i < 3; ++i)
                s.WriteQuantizedFloat(Component(r.velocity, i) - Component(before.velocity, i), kVelocityDelta.min,
                                      kVelocityDelta.max, kVelocityDelta.bits);
        WriteHalves(s, r);
        // Only gaps of 0 to 15 ticks survive: 100 then 103 sends 3, but a gap of 18 would read
        // back as 2. Two empty ticks in a row send 0, so the second stays empty.
        s.WriteUInt32Bits((r.tick - before.tick) & 0xF, 4);
        s.WriteUInt32Bits(r.distance, 16);
    }
}

int NetPhantomPacket::Read(NET::BitStream& s, uint32_t& tick, NetPhantomState* states, bool withVelocity)
{
    tick = s.ReadUInt32Bits(20);
    s.ReadUInt32Bits(20); // the second tick: only full vehicle states use it
    const int count = int(s.ReadUInt32Bits(3));
    // Three bits can hold up to 7, so the count is checked before it indexes the five-record
    // array. The tick has already been stored by then, even on failure.
    if (s.ReadFailed() || count < 1 || count > kMaxRecords) return -1;
    NetPackedState records[kMaxRecords];
    for (int k = 0; k < count; ++k) {
        NetPackedState& r = records[k];
        if (k == 0) {
            for (int i = 0; i < 3; ++i)
                Component(r.position, i) = s.ReadQuantizedFloat(kFull[i].min, kFull[i].max, kFull[i].bits);
            if (withVelocity)
                for (int i = 0; i < 3; ++i)
                    Component(r.velocity, i) = s.ReadQuantizedFloat(kVelocity.min, kVelocity.max, kVelocity.bits);
            ReadHalves(s, r);
            r.tick = s.ReadUInt32Bits(20);
        } else {
            // Differences add to the record just rebuilt, so records can only be decoded in order.
            const NetPackedState& before = records[k - 1];
            for (int i = 0; i < 3; ++i)
                Component(r.position, i) =
                    Component(before.position, i) + s.ReadQuantizedFloat(kDelta.min, kDelta.max, kDelta.bits);
            if (withVelocity)
                for (int i = 0; i < 3; ++i)
                    Component(r.velocity, i) =
                        Component(before.velocity, i) +
                        s.ReadQuantizedFloat(kVelocityDelta.min, kVelocityDelta.max, kVelocityDelta.bits);
            ReadHalves(s, r);
            r.tick = before.tick + s.ReadUInt32Bits(4);
        }
        r.distance = uint16_t(s.ReadUInt32Bits(16));
        if (!FiniteHalf(r.axis[0]) || !FiniteHalf(r.axis[1]) || !FiniteHalf(r.axis[2]) || !FiniteHalf(r.angle) ||
            !FiniteHalf(r.distance))
            return -1;
    }
    if (s.ReadFailed()) return -1;
    int n = 0;
    // Unpacking waits until the whole packet has passed, so a failure leaves the states untouched.
    // Empty records are skipped and the rest closed up, so 0 is a valid result, distinct from -1.
    for (int k = 0; k < count; ++k) {
        if (records[k].tick == NetPackedState::kEmptyTick) continue;
        UnpackNetPhantomState(records[k], states[n++]);
    }
    return n;
}
