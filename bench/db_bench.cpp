// The database's start-up read and its look-ups. A list of 2,000 tracks is read from its
// binary image: goal, within 3 times the bare load of the image (the records' reading
// adds at most twice what the XML layer costs). The look-ups menus and races make by id go
// through the list's sorted id index: goal, within 10 times a look-up by running index (the
// walk over the records, the last row, is the reference it replaces). Look-ups by folded id
// walk the list. None allocates.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "bench/BenchXml.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "libs/db/Queries.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "cmake/TestTempFolder.h"

namespace {

constexpr int kTracks = 2000;

std::string TrackKey(int i) { return "TRACK_" + std::to_string(i); }

// "DB_Tracks.xml" with its image beside it, as the game's data has.
const std::string& TracksFolder()
{
    static std::string folder;
    if (!folder.empty()) return folder;
    std::filesystem::path dir = std::filesystem::path(QelTest::TempFolder()) / "db_bench";
    std::filesystem::create_directories(dir);
    std::string path = (dir / "DB_Tracks.xml").string();
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tracks>\n";
    for (int i = 0; i < kTracks; ++i) {
        char line[768];
        std::snprintf(line, sizeof line,
                      "  <Track key=\"%s\"><GameSpyName>stage_%d</GameSpyName><Texts entry=\"TRACK_NAME\" row=\"%d\"/>"
                      "<Description entry=\"TRACK_DESC\" row=\"%d\"/><Difficulty>%d</Difficulty>"
                      "<Picture>Track_%d.dds</Picture><Length>%d</Length><MapFile>Data\\Tracks\\T%d\\T%d</MapFile>"
                      "<MapScaleX>1.5</MapScaleX><MapScaleY>1.5</MapScaleY><Background>bg_a.dds</Background>"
                      "<Terrain Key=\"GRAVEL\"><Percentage>80</Percentage></Terrain>"
                      "<Terrain Key=\"TARMAC\"><Percentage>20</Percentage></Terrain><Tyre>TYRE_GRAVEL</Tyre></Track>\n",
                      TrackKey(i).c_str(), i, i, i, i % 5, i, 10000 + i, i, i);
        xml += line;
    }
    xml += "</Tracks>\n";
    WriteXmlWithImage(path, xml);
    folder = dir.string() + "/";
    return folder;
}

void BM_TracksImageBareLoad(benchmark::State& state)
{
    ZUN::SetInstallRoot("/");
    const std::string path = TracksFolder() + "DB_Tracks.xml";
    GetXmlManager()->SetOptions(0);
    for (auto _ : state) {
        CXR_XmlDoc* doc = GetXmlManager()->Open(path.c_str(), true);
        benchmark::DoNotOptimize(GetXmlManager()->LoadDocument(doc, false));
        GetXmlManager()->Close(doc);
    }
}
BENCHMARK(BM_TracksImageBareLoad)->Unit(benchmark::kMicrosecond);

void BM_TrackListFromImage(benchmark::State& state)
{
    ZUN::SetInstallRoot("/");
    const std::string path = TracksFolder() + "DB_Tracks.xml";
    GetXmlManager()->SetOptions(0);
    for (auto _ : state) {
        DB::TrackList tracks;
        benchmark::DoNotOptimize(tracks.LoadPackage(path.c_str(), DB::DefaultContentId, nullptr));
        if (tracks.GetItemCount() != size_t(kTracks)) state.SkipWithError("the tracks did not load");
    }
}
BENCHMARK(BM_TrackListFromImage)->Unit(benchmark::kMicrosecond);

// A database holding the 2,000 tracks, for the look-ups.
DB::Database& TrackDatabase()
{
    static DB::Database* db = [] {
        ZUN::SetInstallRoot("/");
        GetXmlManager()->SetOptions(0);
        DB::Database* d = DB::CreateDatabase(TracksFolder().c_str());
        d->LoadList(d->m_TrackList, "DB_Tracks.xml");
        return d;
    }();
    return *db;
}

// 0: by id, 1: by running index, 2: by folded id, 3: by id walking the records in order;
// keys spread over the whole list.
void BM_TrackLookup(benchmark::State& state)
{
    TrackDatabase();
    ZUN::CObjectId ids[64];
    for (int i = 0; i < 64; ++i) ids[i] = ZUN::CObjectId(TrackKey(i * kTracks / 64 + 7));
    const int kind = int(state.range(0));
    size_t next = 0;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        const DB::Track* t = nullptr;
        const ZUN::CObjectId& id = ids[next];
        if (kind == 0) t = DB::FindTrack(id);
        else if (kind == 1) t = DB::GetTrack(next * kTracks / 64 + 7);
        else if (kind == 2) t = DB::FindTrackByHash32(id.Hash32(), true);
        else t = TrackDatabase().m_TrackList.FindItemIf([&](const DB::Track& r) { return r.GetId().IsEqual(id); });
        benchmark::DoNotOptimize(t);
        next = (next + 1) & 63;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    ReportAllocations(state, before);
}
BENCHMARK(BM_TrackLookup)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

} // namespace

BENCHMARK_MAIN();
