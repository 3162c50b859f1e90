// One row of a range table: a key read from a vehicle, tyre, terrain or computer-driver file
// and the values the game can drive with. Every reader of those files checks its values
// through these rows, so that a refusal reads the same wherever it comes from.
#pragma once
#include <string>

namespace Physics {

struct RangeRow {
    const char* key;
    float min, max;

    // Whether the value is a finite number within [min, max].
    bool Holds(float value) const;
    // Empty when the value holds; else "\"key\" is value, not within min to max".
    std::string Refusal(float value) const;
    // The refusal of a key that is not the row's own (an indexed or nested key).
    static std::string Refusal(const std::string& key, float value, float min, float max);
};

} // namespace Physics
