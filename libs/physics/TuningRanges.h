// The range of every tuning key a car or bike is built from, in one table: a value outside
// its range would build a vehicle that cannot be driven (a 20 kg car, a wheel of a
// kilometre, a gearbox that multiplies by 1e30) and is refused, naming the record's key
// ("Rear.suspension.m_maxCompression", which the race's settings files write "fMaxTravel").
#pragma once
#include <cstddef>
#include <string>

#include "libs/physics/Vehicle.h"

namespace Physics {

class TuningRanges {
public:
    struct Entry {
        const char* key;
        float min, max;
        float (*get)(const Vehicle::DataProperties&);
    };
    static const Entry kTable[];
    static const size_t kTableSize;

    // Every key of the table, then what spans several keys: each gear ratio and torque-curve
    // value within its range, the idle below the limiter, every differential's balances
    // within 0 to 1, every aid's wheels among the vehicle's. Empty when the tuning keeps
    // them all; else the first key out of its range, with its value and the range.
    static std::string Check(const Vehicle::DataProperties& data, int wheelCount);
    // The entry of a key ("Engine.fFinalRatio"); null for a key the table does not hold.
    static const Entry* Find(const char* key);

    // A gear's ratio, either way (reverse is negative), and a torque curve's values (N·m or
    // shares of the largest).
    static constexpr float kMaxGearRatio = 30.0f;
    static constexpr float kMaxMappingValue = 100000.0f;
};

} // namespace Physics
