// The file layer's costs: reading every entry of a large archive through buffered files
// against reading the same bytes from loose files (the ratio is reported as a counter), and
// an open by name through the archives' name index.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "libs/iolib/EnFile.h"
#include "libs/iolib/FileLayer.h"
#include "libs/iolib/FilesHolder.h"
#include "libs/iolib/MixWriter.h"
#include "libs/iolib/MixerFileSystem.h"
#include "libs/iolib/MixerRTLib.h"
#include "platform/engine/FilePaths.h"
#include "cmake/TestTempFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 2000;
constexpr size_t kFileSize = 16 * 1024;

std::string EntryName(int i) { return "Data\\Set" + std::to_string(i % 40) + "\\file" + std::to_string(i) + ".bin"; }

// One installation shared by all benchmarks: the same files loose and packed.
struct Install {
    fs::path root;
    Install()
    {
        root = fs::path(QelTest::TempFolder()) /
               ("iolib_bench_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(root / "loose");
        CMixWriter w;
        std::vector<uint8_t> content(kFileSize);
        for (int i = 0; i < kFiles; ++i) {
            for (size_t k = 0; k < content.size(); ++k) content[k] = uint8_t(k * 31 + size_t(i));
            w.AddFile(EntryName(i), content, false);
            std::string rel = EntryName(i);
            for (char& c : rel)
                if (c == '\\') c = '/';
            fs::path p = root / "loose" / rel;
            fs::create_directories(p.parent_path());
            std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(content.data()), std::streamsize(content.size()));
        }
        std::vector<uint8_t> archive = w.Build();
        std::ofstream(root / "Data.mix", std::ios::binary).write(reinterpret_cast<const char*>(archive.data()), std::streamsize(archive.size()));
        ZUN::SetInstallRoot(root.c_str());
        CMixerFileSystem::CreateInstance();
    }
    ~Install() { fs::remove_all(root); }
};

Install& GetInstall()
{
    static Install s;
    return s;
}

double g_archiveSeconds = 0;
double g_looseSeconds = 0;

int64_t ReadAll(const std::string& prefix, int source, std::vector<uint8_t>& buf)
{
    int64_t total = 0;
    for (int i = 0; i < kFiles; ++i) {
        CEnFile f;
        if (!f.Open((prefix + EntryName(i)).c_str(), "rb", source, true)) continue;
        total += f.Read(buf.data(), 1, int64_t(buf.size()));
    }
    return total;
}

// Reads every file once per iteration from one place; the seconds an iteration took go to
// `seconds`, for the ratio of the two places.
void ReadEveryFile(benchmark::State& state, const std::string& prefix, int source, double& seconds)
{
    GetInstall();
    std::vector<uint8_t> buf(kFileSize);
    int64_t bytes = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) bytes += ReadAll(prefix, source, buf);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
    state.SetBytesProcessed(bytes);
}

void BM_ReadEntriesFromArchive(benchmark::State& state)
{
    ReadEveryFile(state, "", kFileSourceArchives, g_archiveSeconds);
}
BENCHMARK(BM_ReadEntriesFromArchive)->Unit(benchmark::kMillisecond);

void BM_ReadSameBytesFromLooseFiles(benchmark::State& state)
{
    ReadEveryFile(state, "loose\\", kFileSourceDisk, g_looseSeconds);
    if (g_archiveSeconds > 0) state.counters["archive_to_loose_ratio"] = g_archiveSeconds / g_looseSeconds;
}
BENCHMARK(BM_ReadSameBytesFromLooseFiles)->Unit(benchmark::kMillisecond);

// An open by name: the open archives' name index, the entry wrapper and a cache.
void BM_OpenByNameThroughIndex(benchmark::State& state)
{
    GetInstall();
    int i = 0;
    for (auto _ : state) {
        CEnFile f;
        benchmark::DoNotOptimize(f.Open(EntryName(i).c_str(), "rb", kFileSourceArchives, true));
        i = (i + 997) % kFiles;
    }
}
BENCHMARK(BM_OpenByNameThroughIndex);

// The index look-up alone in an index of 10000 names (the names are made before timing),
// asked as the layer asks: in another letter case and with '/' separators. The goal is
// under 200 ns a look-up, allocating nothing.
void BM_NameIndexLookup(benchmark::State& state)
{
    std::vector<MixEntry> entries(CFilesHolder::kMaxFiles / 2);
    ScopedCriticalSection g(CMixerRTLib::TableLock());
    CFilesHolder index;
    std::vector<std::string> asked;
    for (size_t k = 0; k < entries.size(); ++k) {
        index.AddFile(EntryName(int(k)), &entries[k]);
        std::string name = EntryName(int(k));
        for (char& c : name) c = c == '\\' ? '/' : char(std::tolower(static_cast<unsigned char>(c)));
        asked.push_back(name);
    }
    int i = 0;
    size_t found = 0;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        const MixEntry* e = index.FindFile(asked[size_t(i)]);
        benchmark::DoNotOptimize(e);
        found += e == &entries[size_t(i)] ? 1 : 0;
        i = (i + 997) % int(entries.size());
    }
    ReportAllocations(state, before);
    if (int64_t(found) != int64_t(state.iterations())) state.SkipWithError("a name was not found");
}
BENCHMARK(BM_NameIndexLookup);

} // namespace

BENCHMARK_MAIN();
