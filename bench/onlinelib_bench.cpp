// The online session's hot paths: a match description written and read back, as the host
// sends it to every player and each joiner reads it; and the host's session frame in a full
// lobby.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/BenchSupport.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineGameStatsContainer.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineRankStatsRow.h"
#include "game/online/session/OnlineSession.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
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

// The host's frame with 16 players in the lobby: the countdown, a running task and a paced
// send every frame (a late joiner's catch-up), as the online manager steps it.
// The scripted match maker, counting what it is asked to send instead of keeping it.
struct CountingMatchMaker : SessionTest::ScriptedMatchMaker {
    bool SendToPlayer(NET::CGS_NetPlayer*, NET::BitStream&, uint32_t, uint32_t, uint32_t) override { return ++sends, true; }
    bool SendToAll(NET::BitStream&, uint32_t, uint32_t, uint32_t) override { return ++sends, true; }
    uint64_t sends = 0;
};

void BM_SessionFrameSixteenPlayers(benchmark::State& state)
{
    LoadSampleTemplate();
    CountingMatchMaker mm;
    mm.host = true;
    mm.netTime = 1000;
    mm.AddPlayer(0x100, true, true);
    NET::MessageDispatcher dispatcher;
    ONLINE::CXR_OnlineSession::RegisterWithManager();
    ONLINE::CXR_OnlineManager manager(&mm);
    manager.SetDispatcher(&dispatcher);
    mm.state = ONLINE::OnlineManagerBase::kMMCreating;
    manager.OnStateChanged(mm.state);
    mm.state = ONLINE::OnlineManagerBase::kMMLobby;
    manager.OnStateChanged(mm.state);
    auto* session = dynamic_cast<ONLINE::CXR_OnlineSession*>(manager.GetSession());
    if (!session) {
        state.SkipWithError("no session");
        return;
    }
    for (uint64_t id = 0x101; id < 0x110; ++id) manager.OnPlayerJoined(mm.AddPlayer(id));
    session->StartLobbySyncKick();
    uint64_t next = 0x101;
    session->SetPacedSender([](uint64_t, uint32_t& bytes) {
        bytes = 300;
        return true;
    });
    // Warm: the first frames size what the frame reuses.
    for (int i = 0; i < 4; ++i) {
        session->QueuePacedSend(next);
        session->Update(0.6f);
    }
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        mm.netTime += 16;
        session->QueuePacedSend(next);
        next = next == 0x10F ? 0x101 : next + 1;
        session->Update(0.6f);
        benchmark::DoNotOptimize(session->GetBudgetLeft());
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SessionFrameSixteenPlayers);

} // namespace
// A leaderboard page of 128 rows taken into its container, as each page read ends: no
// allocation once the container exists (goal: at least 50,000 fills a second).
void BM_StatsContainerFill128(benchmark::State& state)
{
    NET::StatsResultSet set;
    for (int32_t i = 0; i < 128; ++i) {
        NET::StatsResultRow& row = set.AddRow();
        row.m_iRank = 1 + i;
        row.m_uiPlayerId = uint64_t(5000 + i);
        row.m_sName = u"Driver";
        row.m_aValues.resize(3);
        row.m_aValues[0].SetInt32(100000 - i);
        row.m_aValues[1].SetInt32(i);
        row.m_aValues[2].SetInt32(2 * i);
    }
    set.SetTotalCount(4000);
    ONLINE::OnlineGameStatsContainer<ONLINE::OnlineRankStatsRow> page;
    page.Fill(set, false, 0);
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        page.Fill(set, false, 0);
        benchmark::DoNotOptimize(page.GetRowsHeld());
    }
    if (page.GetRowsHeld() != 128 || page.GetRowCount() != 4000) state.SkipWithError("the page was not filled");
    ReportAllocations(state, before);
}
BENCHMARK(BM_StatsContainerFill128);

BENCHMARK_MAIN();
