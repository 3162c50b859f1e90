// Loading text dictionaries: a plain file against a hostile one of the same size whose 32768
// entries all point at one row table. The time per byte must stay the same order for both:
// checking a file is linear in its size, whatever its tables claim.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "libs/text/ZTextDictionary.h"

namespace {

void Put16(std::vector<uint8_t>& b, uint16_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

constexpr uint32_t kEntries = 32768;
constexpr size_t kHeader = 20, kEntry = 12;

// `bytes` of file: every entry with its own row table of one short text, or (hostile) every
// entry pointing at one table filling the rest of the file.
std::vector<uint8_t> Dictionary(size_t bytes, bool hostile)
{
    std::vector<uint8_t> b;
    const size_t tableAt = kHeader + kEntries * kEntry;
    const uint32_t sharedRows = uint32_t((bytes - tableAt - 2) / 4);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put16(b, uint16_t(kEntries));
    Put16(b, 1);
    Put32(b, 0);
    // A plain file: per entry one row word, then its text; texts fill what is left.
    const uint32_t plainRows = 1;
    const size_t textBytes = (bytes - tableAt - kEntries * 4) / kEntries & ~size_t(1);
    for (uint32_t i = 0; i < kEntries; ++i) {
        const size_t entry = kHeader + i * kEntry;
        Put32(b, hostile ? sharedRows : plainRows);
        Put32(b, i);
        Put32(b, uint32_t((hostile ? tableAt : tableAt + i * 4) - entry));
    }
    if (hostile) {
        // Every row of the shared table names the terminator at the file's end, relative to
        // the first entry; the others see other (even, in-bounds) positions.
        const size_t end = tableAt + size_t(sharedRows) * 4;
        for (uint32_t r = 0; r < sharedRows; ++r) Put32(b, uint32_t(end - kHeader - kEntries * kEntry));
        Put16(b, 0);
    } else {
        const size_t textsAt = tableAt + kEntries * 4;
        for (uint32_t i = 0; i < kEntries; ++i) Put32(b, uint32_t(textsAt + i * textBytes - (kHeader + i * kEntry)));
        for (uint32_t i = 0; i < kEntries; ++i) {
            for (size_t c = 0; c + 2 < textBytes; c += 2) Put16(b, u'a' + char16_t(c % 26));
            Put16(b, 0);
        }
    }
    return b;
}

void BM_LoadDictionary(benchmark::State& state)
{
    const bool hostile = state.range(1) != 0;
    const std::vector<uint8_t> image = Dictionary(size_t(state.range(0)), hostile);
    for (auto _ : state) {
        CXR_ZTextDictionary* d = CXR_ZTextDictionary::FromImage(nullptr, "Bench.ztd", image.data(), image.size());
        benchmark::DoNotOptimize(d);
        if (d) CXR_ZTextDictionary::Destroy(d);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
    state.SetLabel(hostile ? "one row table for every entry" : "a row table per entry");
}
BENCHMARK(BM_LoadDictionary)
    ->ArgsProduct({{1 << 20, 2 << 20}, {0, 1}})
    ->ArgNames({"bytes", "hostile"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
