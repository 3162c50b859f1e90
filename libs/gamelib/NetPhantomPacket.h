// What an online race sends of a car shown as a phantom elsewhere: its states packed into
// compact records (half floats for the rotation and distance), and the run of five records
// a packet carries (a full record, then four deltas). Bit-exact: peers of every build read
// it.
#pragma once
#include <cstdint>

#include "game/phantom/PhantomState.h"
#include "libs/network/base/BitStream.h"

struct NetPackedState {
    static constexpr uint32_t kEmptyTick = 0xFFFFF;

    ZUN::GVector3 position{0.0f, 0.0f, 0.0f};
    ZUN::GVector3 velocity{0.0f, 0.0f, 0.0f};
    // A unit rotation axis, its angle in radians and the distance to the end, as halves.
    uint16_t axis[3] = {0x3C00, 0, 0};
    uint16_t angle = 0;
    uint16_t distance = 0;
    uint32_t tick = kEmptyTick;
};

// Position and velocity copied; the rotation as an angle 2 acos(w) about the axis
// (x, y, z) / sqrt(1 - w^2), or (1, 0, 0) when that root is 1.1920929e-6 or less.
void PackNetPhantomState(const NetPhantomState& state, NetPackedState& out);
// The reverse: the axis normalised (a zero axis gives no rotation).
void UnpackNetPhantomState(const NetPackedState& record, NetPhantomState& out);

class NetPhantomPacket {
public:
    static constexpr int kMaxRecords = 5;
    static constexpr uint32_t kHeaderBits = 43;
    static constexpr uint32_t kFullRecordBits = 172;
    static constexpr uint32_t kDeltaRecordBits = 123;
    // What the velocity adds to each record when a vehicle's records carry it: three
    // components of 16 bits (over +-100 m/s in full, +-80 m/s as a difference).
    static constexpr uint32_t kVelocityBits = 48;

    // Tick (20 bits), second tick (20 bits, 0xFFFFF), record count (3 bits), record 0 in
    // full, records 1 .. count - 1 as deltas against the record before. count 1 to 5. With
    // `withVelocity` each record carries the velocity after its position.
    static void Write(NET::BitStream& s, uint32_t tick, const NetPackedState* records, int count,
                      bool withVelocity = false);
    // The records whose tick is not 0xFFFFF, unpacked, into states (up to 5); their number,
    // or -1 (nothing kept) for a short stream, a count above 5, or a non-finite value.
    // `withVelocity` as the writer had it.
    static int Read(NET::BitStream& s, uint32_t& tick, NetPhantomState* states, bool withVelocity = false);
};
