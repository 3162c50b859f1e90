// Fuzz entry: any bytes as a reverb configuration file. A refused file says why and gives
// no presets; an accepted one holds only presets in range that write back to the same
// presets.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/ReverbConfigFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ZUN;
    std::vector<ReverbPreset> presets;
    std::string error;
    if (!ReverbConfigFile::Read(data, size, presets, error)) {
        if (error.empty() || !presets.empty()) __builtin_trap();
        return 0;
    }
    if (presets.size() > ReverbConfigFile::kMaxPresets) __builtin_trap();
    for (const ReverbPreset& p : presets)
        if (!(p.decayTime > 0.0f && p.decayTime <= ReverbConfigFile::kMaxDecayTime) ||
            !(p.wetGain >= 0.0f && p.wetGain <= 1.0f) ||
            !(p.preDelayMs >= 0.0f && p.preDelayMs <= ReverbConfigFile::kMaxPreDelayMs) || p.name.empty())
            __builtin_trap();
    const std::string text = ReverbConfigFile::Write(presets);
    std::vector<ReverbPreset> again;
    if (!ReverbConfigFile::Read(reinterpret_cast<const uint8_t*>(text.data()), text.size(), again, error) ||
        again.size() != presets.size())
        __builtin_trap();
    for (size_t i = 0; i < again.size(); ++i)
        if (again[i].id != presets[i].id || again[i].decayTime != presets[i].decayTime ||
            again[i].wetGain != presets[i].wetGain || again[i].preDelayMs != presets[i].preDelayMs)
            __builtin_trap();
    return 0;
}
