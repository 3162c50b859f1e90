// Fuzz entry: any bytes as a track's light-probe archive.
#include <cstddef>
#include <cstdint>
#include <string>

#include "libs/zunutils/SHAlongTrack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    SHAlongTrack* set = SHAlongTrack::LoadBytes(data, size, &error);
    if (!set) {
        // Every refusal says why.
        if (error.empty()) __builtin_trap();
        return 0;
    }
    for (size_t i = 1; i < set->GetKeyCount(); ++i)
        if (!(set->GetKey(i - 1).position <= set->GetKey(i).position)) __builtin_trap();
    SHAlongTrack::Destroy(set);
    return 0;
}
