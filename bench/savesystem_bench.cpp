// The object codec over a 64 KB save of mixed members (a growable array of records with
// numbers, ids and texts, fixed arrays, a shared pointer): Write, Verify and Read, each at
// 50 MB/s or more, with the heap allocations each makes.
#include <cstring>
#include <vector>

#include "bench/BenchSupport.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/savesystem/BinaryObjectCodec.h"
#include "libs/savesystem/SerializerTable.h"

namespace {

// Fixture fills laps by aggregate initialisation, so the order of these fields is also the order
// of the values listed there; a field moved or added in the middle shifts them.
struct Lap {
    float m_fTime = 0.0f;
    int32_t m_iPosition = 0;
    uint64_t m_hStage = 0;
    char m_szNote[16] = {};
    bool m_bPenalty = false;
    ZUN_METADATA_DECLARE(Lap);
};

struct Season {
    ZUN::CGrowableArray<Lap> m_aLaps;
    int32_t m_aPoints[256] = {};
    // Both pointers are plain addresses of a Lap held elsewhere, which must outlive the season.
    Lap* m_pBest = nullptr;
    Lap* m_pLast = nullptr;
    char m_szTeam[64] = {};
    ZUN_METADATA_DECLARE(Season);
};

} // namespace

// The codec gets a meta class and an object's address, so it learns of the fields from this list.
// A new field needs its line here, and it changes the stored size that kLaps was chosen for.
ZUN_METADATA_DEFINE(Lap, "SaveBench::Lap")
{
    c.Member("Time", &Lap::m_fTime);
    c.Member("Position", &Lap::m_iPosition);
    c.Member("Stage", &Lap::m_hStage);
    c.Member("Note", &Lap::m_szNote);
    c.Member("Penalty", &Lap::m_bPenalty);
}

ZUN_METADATA_DEFINE(Season, "SaveBench::Season")
{
    c.Member("Laps", &Season::m_aLaps);
    c.Member("Points", &Season::m_aPoints);
    c.Member("Best", &Season::m_pBest);
    c.Member("Last", &Season::m_pLast);
    c.Member("Team", &Season::m_szTeam);
}

namespace {

// With the other members, 64 KB in the stored form.
constexpr size_t kLaps = 1055;

// The season points at best in the same object, so a copy would still refer to the first one's
// Lap. Shared keeps the single instance in place.
struct Fixture {
    SaveSystem::SerializerTable table;
    Lap best{61.5f, 1, 7, "fastest", false};
    Season season;
    std::vector<uint8_t> bytes;

    Fixture()
    {
        for (size_t i = 0; i < kLaps; ++i) {
            // Lap 14, for instance, gets time 7.0, position 2, stage 0x100E and a penalty, since
            // 14 is a multiple of 7.
            Lap lap{float(i) * 0.5f, int32_t(i % 12), 0x1000u + i, "split", (i % 7) == 0};
            season.m_aLaps.PushBack(lap);
        }
        for (int i = 0; i < 256; ++i) season.m_aPoints[i] = i * 3;
        // Both pointers name one Lap, so the codec meets an object it has already seen.
        season.m_pBest = &best;
        season.m_pLast = &best;
        std::strcpy(season.m_szTeam, "Nordic Works");
        SaveSystem::BinaryObjectCodec codec(table);
        bytes.resize(codec.ComputeSize(Season::GetMetaClass(), &season));
        codec.Write(Season::GetMetaClass(), &season, bytes.data(), bytes.size());
    }
};

// Built at the first call and kept for the process. The benchmarks call it before they read the
// allocation count, so building it is not counted, and each can run alone because the fixture
// writes the bytes itself.
Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void Finish(benchmark::State& state, uint64_t before)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Shared().bytes.size()));
    state.counters["bytes"] = double(Shared().bytes.size());
    ReportAllocations(state, before);
}

void BM_CodecWrite(benchmark::State& state)
{
    Fixture& f = Shared();
    std::vector<uint8_t> out(f.bytes.size());
    SaveSystem::BinaryObjectCodec codec(f.table);
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        uint32_t bits = codec.Write(Season::GetMetaClass(), &f.season, out.data(), out.size());
        benchmark::DoNotOptimize(bits);
        if (bits) state.SkipWithError("write failed");
    }
    Finish(state, before);
}

void BM_CodecVerify(benchmark::State& state)
{
    Fixture& f = Shared();
    SaveSystem::BinaryObjectCodec codec(f.table);
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        bool ok = codec.Verify(Season::GetMetaClass(), &f.season, f.bytes.data(), f.bytes.size());
        benchmark::DoNotOptimize(ok);
        if (!ok) state.SkipWithError("verify failed");
    }
    Finish(state, before);
}

void BM_CodecRead(benchmark::State& state)
{
    Fixture& f = Shared();
    Lap best;
    Season loaded;
    // Last stays null until the first pass. Later passes read into a season that has been read
    // before, so the allocations reported are an average over both cases.
    loaded.m_pBest = &best;
    SaveSystem::BinaryObjectCodec codec(f.table);
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        uint32_t bits = codec.Read(Season::GetMetaClass(), &loaded, f.bytes.data(), f.bytes.size());
        benchmark::DoNotOptimize(bits);
        if (bits) state.SkipWithError("read failed");
    }
    Finish(state, before);
}

} // namespace

BENCHMARK(BM_CodecWrite);
BENCHMARK(BM_CodecVerify);
BENCHMARK(BM_CodecRead);
BENCHMARK_MAIN();
