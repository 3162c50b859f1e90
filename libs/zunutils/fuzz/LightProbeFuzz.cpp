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
    // Every light a key holds is a number the shader can use.
    for (size_t i = 0; i < set->GetKeyCount(); ++i) {
        const SHAlongTrack::Key& key = set->GetKey(i);
        if (key.probe.order > ZUN::SHLightProbe::kMaxOrder) __builtin_trap();
        for (uint32_t c = 0; c < key.probe.GetCoefficientCount(); ++c)
            for (float v : {key.probe.coefficients[c].x, key.probe.coefficients[c].y, key.probe.coefficients[c].z})
                if (!ZUN::SHLightProbe::InRange(v)) __builtin_trap();
        for (const ZUN::GVector3& a : key.ambient)
            for (float v : {a.x, a.y, a.z})
                if (!ZUN::SHLightProbe::InRange(v)) __builtin_trap();
    }
    SHAlongTrack::Destroy(set);
    return 0;
}
