// What the whole-vehicle state fuzz entries share: one input fed to a sample vehicle's state
// readers. The first byte picks the form (bit 0: compact); the rest is the record. Every
// input starts from the sample's first state; a record is either refused, leaving the state
// exactly as it was, or taken, and the vehicle then moves a few steps on it.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "libs/network/base/BitStream.h"
#include "libs/physics/Vehicle.h"

namespace PhysicsSample {

inline void Require(bool condition)
{
    if (!condition) std::abort();
}

// Whether the vehicle stands anywhere at all: its frame, its engine and its wheels finite.
inline bool IsFiniteVehicle(const Physics::Vehicle& vehicle) { return vehicle.IsStateFinite(); }

// state(): the vehicle's exact state now; move(): a few steps on whatever was taken, after
// which the vehicle must still be finite.
template <typename State, typename Move>
int FeedWholeState(Physics::Vehicle& vehicle, const std::vector<uint8_t>& start, const uint8_t* data, size_t size,
                   State state, Move move)
{
    if (size < 1 || size > 4096) return 0;
    {
        NET::BitStream s(start.data(), uint32_t(start.size()));
        Require(vehicle.ReadState(s));
    }
    const bool compact = data[0] & 1;
    NET::BitStream stream(data + 1, uint32_t(size - 1));
    const bool taken = compact ? vehicle.ReadCompactState(stream) : vehicle.ReadState(stream);
    if (!taken) {
        Require(state() == start);
        return 0;
    }
    move();
    Require(IsFiniteVehicle(vehicle));
    return 0;
}

} // namespace PhysicsSample
