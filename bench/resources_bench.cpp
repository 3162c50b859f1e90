// The worker's round trip for an empty work, one synchronisation running a batch of
// posted thread commands, a collection pass over a full file cache, and the largest world
// archives the reader takes loaded through the file cache.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "cmake/TestTempFolder.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/ResourcesManager.h"
#include "game3d/resources/SetManager.h"
#include "libs/xmllib/XmlMng.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/zunutils/ThreadCommandManager.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/SystemInfo.h"
#include "platform/render/Archive.h"
#include "platform/render/Mesh.h"
#include "platform/render/TextureDecode.h"
#include "platform/render/WorldManager.h"

namespace {

constexpr uint64_t kEmptyWork = 0x454D505459574B31ull;

struct Counter {
    std::atomic<int> done{0};
};

class EmptyWork : public WorkWP<int, Counter> {
public:
    uint64_t GetTypeId() const override { return kEmptyWork; }

protected:
    bool DoWork() override
    {
        GetTarget()->done.fetch_add(1, std::memory_order_release);
        return true;
    }
};
const ZUN::TRegistrar<WorkBase, EmptyWork, uint64_t> s_empty(kEmptyWork);

// Works queued by the main side and run to completion on the worker, a batch of 1,000 at
// a time: the throughput a loading screen gets from it.
void BM_WorksToCompletion(benchmark::State& state)
{
    ZUN::CThreadManager engine;
    WorkingThread worker;
    worker.Start(&engine);
    Counter counter;
    int param = 0;
    int expected = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            worker.AddWork(WorkingThread::WorkRequest<int, Counter>{kEmptyWork, &counter, &param, 0, nullptr});
        }
        expected += 1000;
        while (counter.done.load(std::memory_order_acquire) != expected) {}
    }
    worker.Stop();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_WorksToCompletion)->UseRealTime();

class NopCommand : public CThreadCommand {
public:
    bool Execute() override { return true; }
};

// Posting 10,000 commands and running them at one synchronisation.
void BM_SyncCommands(benchmark::State& state)
{
    ThreadCommandManager manager;
    const int list = kPostRunOnce;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) manager.Post(MemNew<NopCommand>(), list);
        manager.Synchronize();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SyncCommands);

} // namespace


namespace {

// A collection over a full cache: 200 files of 50 textures each, 20 of them removed while
// a resource still holds their textures, so every pass indexes them all and frees nothing.
void BM_CollectFileCache(benchmark::State& state)
{
    constexpr int kFiles = 200;
    constexpr int kObjects = 50;
    constexpr int kReleased = 20;
    ResourcesManager manager;
    manager.Initialize(nullptr, kFiles);
    std::vector<ZUN::ITexture*> outsideHolds;
    std::vector<ResourcesManager::FileHandle> handles;
    for (int f = 0; f < kFiles; ++f) {
        ZUN::CWorld* world = ZUN::CWorldManager::Create(ResourcesManager::kFileWorldClassId);
        for (int o = 0; o < kObjects; ++o) {
            ZUN::ITexture* t = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
            world->GetTextureManager().Add(t);
            if (f < kReleased) outsideHolds.push_back(t);
            else ZUN::ObjectRef::Release(t);
        }
        handles.push_back(manager.AddFileWorld(world, ("Data\\File" + std::to_string(f) + ".bin").c_str()));
    }
    for (int f = 0; f < kReleased; ++f) manager.RemoveFile(handles[size_t(f)]);
    for (auto _ : state) benchmark::DoNotOptimize(manager.Collect());
    state.counters["objects/s"] =
        benchmark::Counter(double(kFiles * kObjects), benchmark::Counter::kIsIterationInvariantRate);
    for (ZUN::ITexture* t : outsideHolds) ZUN::ObjectRef::Release(t);
}
BENCHMARK(BM_CollectFileCache);

// The archives are written under a folder of this process, made the installation root.
class ArchiveFolder {
public:
    ArchiveFolder()
    {
        m_root = std::filesystem::path(QelTest::TempFolder()) / "archives";
        std::filesystem::create_directories(m_root);
        ZUN::SetInstallRoot(m_root.string().c_str());
    }
    ~ArchiveFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    void Write(const char* name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(m_root / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

private:
    std::filesystem::path m_root;
};

// Loads the archive through the resources manager once per iteration (the world let go
// between loads, outside the time).
void LoadRepeatedly(benchmark::State& state, const char* name)
{
    ResourcesManager manager;
    manager.Initialize(nullptr, 200);
    for (auto _ : state) {
        std::string error;
        const ResourcesManager::FileHandle handle = manager.LoadWorldFile(name, false, &error);
        if (handle.IsInvalid()) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        manager.RemoveFile(handle);
        state.ResumeTiming();
    }
}

// 100,000 objects: all at the top (0), in chains as deep as the reader allows (1), or
// in chains carrying as many distinctly named properties as an object may hold, to the
// size of a 10 MB file (2). A load holds the resources manager's load lock, so every other
// load of the game waits for it: each must stay well under a second.
void BM_LoadLargeWorldArchive(benchmark::State& state)
{
    const int shape = int(state.range(0));
    ZUN::Archive::Contents contents;
    const size_t count = shape == 2 ? 10u * 1024 * 1024 / (256 * 40) : 100000;
    contents.objects.resize(count);
    for (size_t i = 0; i < count; ++i) {
        ZUN::Archive::ObjectRecord& o = contents.objects[i];
        o.name = "Object" + std::to_string(i);
        o.matrix.m[0][0] = o.matrix.m[1][1] = o.matrix.m[2][2] = o.matrix.m[3][3] = 1.0f;
        o.parent = shape != 0 && i % ZUN::Archive::kMaxDepth != 0 ? int32_t(i) - 1 : -1;
        if (shape == 2) {
            o.properties.resize(ZUN::Archive::kMaxProperties);
            for (size_t p = 0; p < o.properties.size(); ++p)
                o.properties[p] = {"Property" + std::to_string(p) + "_" + std::to_string(i), "1"};
        }
    }
    const std::vector<uint8_t> bytes = ZUN::Archive::Write(contents);
    ArchiveFolder folder;
    folder.Write("Large.bin", bytes);
    LoadRepeatedly(state, "Large.bin");
    state.counters["objects"] = double(count);
    state.counters["MB"] = double(bytes.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadLargeWorldArchive)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// One mesh of 2^20 vertices (position, normal, texture coordinates: 32 bytes each) and
// 2^21 triangles of 32-bit indices, about 56 MB, loaded through the resources manager: read,
// checked (every index below the vertex count) and made into buffers. Goal: 200 MB/s.
void BM_LoadMillionVertexArchive(benchmark::State& state)
{
    ZUN::Archive::Contents contents;
    ZUN::Archive::MeshRecord mesh;
    mesh.name = "Terrain";
    mesh.primitiveType = ZUN::CMesh::kTriangleList;
    mesh.layout = {{0, ZUN::CVertexDeclaration::kTypeFloat3, ZUN::CVertexDeclaration::kUsagePosition, 0},
                   {12, ZUN::CVertexDeclaration::kTypeFloat3, ZUN::CVertexDeclaration::kUsageNormal, 0},
                   {24, ZUN::CVertexDeclaration::kTypeFloat2, ZUN::CVertexDeclaration::kUsageTexCoord, 0}};
    mesh.vertexCount = ZUN::Archive::kMaxVertices;
    mesh.vertices.resize(size_t(mesh.vertexCount) * 32);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) mesh.vertices[i] = uint8_t(i * 7);
    mesh.indexSize = 4;
    mesh.indexCount = 3u << 21;
    mesh.indices.resize(size_t(mesh.indexCount) * 4);
    for (uint32_t i = 0; i < mesh.indexCount; ++i) {
        const uint32_t v = (i * 2654435761u) % mesh.vertexCount;
        std::memcpy(&mesh.indices[size_t(i) * 4], &v, 4);
    }
    contents.meshes.push_back(std::move(mesh));
    ZUN::Archive::ObjectRecord o;
    o.name = "Ground";
    o.matrix.m[0][0] = o.matrix.m[1][1] = o.matrix.m[2][2] = o.matrix.m[3][3] = 1.0f;
    o.meshes = {0};
    contents.objects.push_back(o);
    const std::vector<uint8_t> bytes = ZUN::Archive::Write(contents);
    ArchiveFolder folder;
    folder.Write("Million.bin", bytes);
    LoadRepeatedly(state, "Million.bin");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["MB"] = benchmark::Counter(double(bytes.size()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadMillionVertexArchive)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// A damaged archive is refused before it holds the load lock long: a vertex count of 4 GiB
// and an index past the vertices, each refused with the reason. Goal: under 1 ms each.
void BM_RefuseDamagedGeometry(benchmark::State& state)
{
    ZUN::Archive::Contents contents;
    ZUN::Archive::MeshRecord mesh;
    mesh.name = "Broken";
    mesh.primitiveType = ZUN::CMesh::kTriangleList;
    mesh.layout = {{0, ZUN::CVertexDeclaration::kTypeFloat3, ZUN::CVertexDeclaration::kUsagePosition, 0}};
    mesh.vertexCount = 3;
    mesh.vertices.resize(36);
    mesh.indexSize = 2;
    mesh.indexCount = 3;
    mesh.indices = {0, 0, 1, 0, 3, 0}; // the third names a fourth vertex
    contents.meshes.push_back(mesh);
    std::vector<uint8_t> pastVertices = ZUN::Archive::Write(contents);
    std::vector<uint8_t> hugeCount = pastVertices;
    // The vertex count stands 4 bytes before the first vertex, after the one-element layout.
    const uint8_t layout[] = {1, ZUN::CVertexDeclaration::kTypeFloat3, ZUN::CVertexDeclaration::kUsagePosition, 0};
    const size_t at = size_t(std::search(hugeCount.begin(), hugeCount.end(), std::begin(layout), std::end(layout)) -
                             hugeCount.begin()) + sizeof layout;
    for (size_t i = 0; i < 4; ++i) hugeCount[at + i] = 0xFF;
    const std::vector<uint8_t>* inputs[] = {&pastVertices, &hugeCount};
    size_t refused = 0;
    for (auto _ : state) {
        for (const std::vector<uint8_t>* input : inputs) {
            ZUN::Archive::Contents out;
            std::string error;
            refused += ZUN::Archive::Parse(input->data(), input->size(), out, &error) ? 0 : 1;
        }
    }
    if (refused != 2 * size_t(state.iterations())) state.SkipWithError("a damaged archive was taken");
}
BENCHMARK(BM_RefuseDamagedGeometry)->Unit(benchmark::kMicrosecond);

// DXT5 blocks decoded to 8-bit colour, as a backend without block compression does for
// every texture it uploads. Goal: 100 million texels a second.
void BM_DecodeDxt5(benchmark::State& state)
{
    const uint32_t edge = 1024;
    std::vector<uint8_t> blocks(size_t(ZUN::TextureLevelBytes(ZUN::kFormatDXT5, edge, edge)));
    for (size_t i = 0; i < blocks.size(); ++i) blocks[i] = uint8_t(i * 2654435761u >> 13);
    std::vector<uint8_t> rgba(size_t(edge) * edge * 4);
    for (auto _ : state) {
        ZUN::TextureDecode(ZUN::kFormatDXT5, edge, edge, blocks.data(), blocks.size(), rgba.data());
        benchmark::DoNotOptimize(rgba.data());
    }
    state.counters["texels/s"] =
        benchmark::Counter(double(edge) * edge, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DecodeDxt5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

namespace {

// Two resource sets of 100 files-only resources sharing 50 (or the count given), switched
// back and forth: the
// main side's part (resolving, keeping, releasing, queueing, then taking the completions
// in the dispatcher's hook); the worker's builds run while the clock is paused.
class SwitchingSets {
public:
    explicit SwitchingSets(int shared = 50)
    {
        const std::string folder = QelTest::TempFolder();
        // Description files are read from inside the installation.
        ZUN::SetInstallRoot(folder.c_str());
        const std::string types = "BenchTypes.xml";
        const std::string sets = "BenchSets.xml";
        std::ofstream(folder + types) << "<Resources><Resource Type=\"Prop\" Params=\"Name\"/></Resources>";
        std::ofstream(folder + sets) << "<SetData><ResourceSet Id=\"A\"><Resource Type=\"Prop\" Multiplicity=\"0..100\"/>"
                               "</ResourceSet><ResourceSet Id=\"B\"><Resource Type=\"Prop\" Multiplicity=\"0..100\"/>"
                               "</ResourceSet></SetData>";
        const uint32_t saved = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        graphics.Initialize(types.c_str(), nullptr);
        manager.Initialize(sets.c_str(), &graphics, &engine);
        GetXmlManager()->SetOptions(saved);
        for (int i = 0; i < 200 - shared; ++i) {
            ResourceManagement::ResourceParams p;
            p.AddParam(ZUN::CObjectId("Name"), "Prop" + std::to_string(i));
            if (i < 100) listA.push_back({ZUN::CObjectId("Prop"), p});
            if (i >= 100 - shared) listB.push_back({ZUN::CObjectId("Prop"), p});
        }
    }
    ~SwitchingSets() { worker.Stop(); }
    void WaitForWorker()
    {
        while (worker.GetQueuedCount() || worker.IsBusy()) ZUN::Sleep(0);
    }

    ZUN::CThreadManager engine;
    WorkingThread worker;
    ResourceManagement::QEL_GraphicResourceManager graphics;
    ResourceManagement::SetManager manager{&worker};
    ResourceManagement::SetParameterList listA, listB;
};

void BM_RequestSetSwitch(benchmark::State& state)
{
    SwitchingSets s(int(state.range(0)));
    if (!s.graphics.IsInitialized()) {
        state.SkipWithError(s.graphics.GetInitializeError().c_str());
        return;
    }
    s.manager.RequestSet(ZUN::CObjectId("A"), s.listA);
    s.WaitForWorker();
    s.engine.RunFrame();
    bool toB = true;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        s.manager.RequestSet(ZUN::CObjectId(toB ? "B" : "A"), toB ? s.listB : s.listA);
        state.PauseTiming();
        s.WaitForWorker();
        state.ResumeTiming();
        s.engine.RunFrame();
        toB = !toB;
    }
    ReportAllocations(state, before);
    std::vector<ResourceManagement::ResourceId> tracked;
    state.counters["tracked"] = double(s.manager.GetTrackedResources(ZUN::CObjectId("Prop"), tracked));
}
// The argument is the count of resources both sets hold: kept ones should cost no
// allocation, so 100 (all kept) should allocate a small fixed count per switch.
BENCHMARK(BM_RequestSetSwitch)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
