// The online session's hot paths: a match description written and read back, as the host
// sends it to every player and each joiner reads it.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/BenchSupport.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/variantxml/VariantXmlReader.h"
#include "platform/engine/FilePaths.h"

namespace {

// The shipped "Data\Online.xml" template, read once as the game reads it.
void LoadSampleTemplate()
{
    static const bool loaded = [] {
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
        return VariantXmlReader::GetInstance().Load(ONLINE::MatchData::kFile);
    }();
    if (!loaded) std::abort();
}

void BM_MatchDataWriteRead(benchmark::State& state)
{
    LoadSampleTemplate();
    ONLINE::MatchData sent;
    sent.m_iMatchType = ONLINE::MatchData::kTypeChampionship;
    sent.SetUInt("maxplayers", 8);
    sent.SetUInt("numrallies", 3);
    ONLINE::MatchData received;
    NET::BitStream stream(512);
    // Warm once: the read scratch grows to the tree's size.
    sent.Write(stream);
    stream.SetCursor(0);
    received.Read(stream);
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        stream.Rewind();
        sent.Write(stream);
        stream.SetCursor(0);
        if (!received.Read(stream)) state.SkipWithError("the description did not read back");
        benchmark::DoNotOptimize(received.m_iMatchType);
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatchDataWriteRead);

} // namespace
BENCHMARK_MAIN();
