// The sample's synthesised sounds: every "synth" recipe of its bank lists made once per
// iteration (the sample build's share of its sound build; the words are espeak-ng's). Goal:
// the whole sample's sound builds in under 10 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/soundtool/SoundRecipe.h"

namespace {

std::vector<SoundRecipe> SampleRecipes()
{
    std::vector<SoundRecipe> recipes;
    const std::filesystem::path sfx = std::filesystem::path(QEL_SOURCE_DIR) / "sample" / "installation" / "files" / "Sfx";
    for (const auto& item : std::filesystem::recursive_directory_iterator(sfx)) {
        const std::string path = item.path().string();
        if (path.size() < 8 || path.compare(path.size() - 8, 8, ".xwb.txt") != 0) continue;
        std::ifstream in(item.path());
        for (std::string line; std::getline(in, line);) {
            const size_t at = line.find("= synth ");
            SoundRecipe recipe;
            if (line.empty() || line[0] == '#' || at == std::string::npos || !recipe.Parse(line.substr(at + 8), nullptr)) continue;
            recipes.push_back(recipe);
        }
    }
    return recipes;
}

void BM_SampleRecipes(benchmark::State& state)
{
    const std::vector<SoundRecipe> recipes = SampleRecipes();
    size_t samples = 0;
    for (auto _ : state) {
        samples = 0;
        for (const SoundRecipe& recipe : recipes) samples += recipe.Synthesise().size();
        benchmark::DoNotOptimize(samples);
    }
    state.counters["recipes"] = double(recipes.size());
    state.counters["seconds of sound"] = double(samples) / 22050.0;
}
BENCHMARK(BM_SampleRecipes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
