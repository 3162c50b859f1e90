// Fuzz entry: any bytes as a synthesis recipe; short recipes are synthesised and the loop and
// one-shot rules checked on what comes out.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/soundtool/SoundRecipe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SoundRecipe recipe;
    std::string error;
    if (!recipe.Parse(std::string(reinterpret_cast<const char*>(data), size), &error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (recipe.GetLayers().empty() || recipe.GetLayers().size() > SoundRecipe::kMaxLayers ||
        recipe.GetRate() < SoundRecipe::kMinRate || recipe.GetRate() > SoundRecipe::kMaxRate)
        __builtin_trap();
    for (const SoundRecipe::Layer& layer : recipe.GetLayers())
        if (layer.cylinders < 1 || layer.cylinders > SoundRecipe::kMaxCylinders) __builtin_trap();
    // Long sounds are only parsed: synthesising them tells the fuzzer nothing new.
    if (recipe.GetSeconds() * recipe.GetRate() > 20000) return 0;
    const std::vector<int16_t> samples = recipe.Synthesise();
    if (samples.empty()) __builtin_trap();
    // A one-shot starts and ends at rest.
    if (!recipe.IsLoop() && samples.size() > 2 && (samples.front() != 0 || samples.back() != 0)) __builtin_trap();
    return 0;
}
