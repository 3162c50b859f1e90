// A lap clock on the performance counter: each reading restarts it, so that the transport's
// packet, connection, statistics and limiter clocks measure the time between two calls.
#pragma once
#include <cstdint>

#include "libs/genericlib/QpcTimer.h"

class Stopwatch : public QpcTimer {
public:
    Stopwatch() = default;
    // The time since the previous mark; the current reading becomes the new mark (the
    // duration stays).
    uint64_t ElapsedMicroseconds();
};
