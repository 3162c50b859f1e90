// The performance counter in microseconds, for the events' seeds.
#include "game/gamedata/containers/CounterSeed.h"

#include "platform/engine/Threads.h"

namespace GameData {

int64_t CounterMicroseconds()
{
    int64_t count = 0, frequency = 0;
    ZUN::QueryPerformanceCounter(&count);
    ZUN::QueryPerformanceFrequency(&frequency);
    if (frequency <= 0) return count;
    // Whole seconds and the remainder apart, so that a long uptime does not overflow.
    return (count / frequency) * 1000000 + (count % frequency) * 1000000 / frequency;
}

} // namespace GameData
