// The fuzz targets a replay program holds: each target's entry point, compiled under a name
// of its own in the program's batch (qel_fuzz_replay_batch in cmake/Qel.cmake), and the table
// the replay driver (cmake/FuzzReplayMain.cpp) finds the target named on its command line in.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>

struct QelFuzzReplayTarget {
    const char* name;
    int (*entry)(const uint8_t* data, size_t size);
};

extern const QelFuzzReplayTarget kQelFuzzReplayTargets[];
extern const size_t kQelFuzzReplayTargetCount;
