// The seeds events draw from the performance counter (stage and match seeds, a career
// tournament's seed): the counter in microseconds. Tests set the counter's source.
#pragma once
#include <cstdint>

namespace GameData {

int64_t CounterMicroseconds();

} // namespace GameData
