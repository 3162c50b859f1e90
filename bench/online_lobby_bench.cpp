// The lobby's players list in a full lobby: a frame of the players table reads sixteen rows,
// five texts and five pictures each, through the standings order, from the one-row cache;
// after the first frame nothing is allocated.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "game/online/models/PTK_OLPlayersListModel.h"
#include "game/online/models/RemappingModelBase.h"
#include "game/online/session/OnlineSession.h"
#include "libs/network/base/NetworkMemoryPool.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/text/TextEntry.h"

namespace {

void BM_LobbyPlayersFrame(benchmark::State& state)
{
    NET::InitNetworkMemoryPool(0x200000);
    ONLINE::CXR_OnlineSession::RegisterWithManager();
    auto owned = std::make_unique<SessionTest::ScriptedMatchMaker>();
    SessionTest::ScriptedMatchMaker* mm = owned.get();
    mm->host = true;
    for (uint64_t id = 1; id <= 16; ++id) mm->AddPlayer(id, id == 1, id == 1, false, int32_t(id * 10));
    ONLINE::CXR_OnlineManager* manager = ONLINE::CreateOnlineManager(std::move(owned));
    if (!manager) std::abort();
    mm->state = ONLINE::OnlineManagerBase::kMMCreating;
    manager->OnStateChanged(mm->state);
    mm->state = ONLINE::OnlineManagerBase::kMMLobby;
    manager->OnStateChanged(mm->state);
    ONLINE::OnlineSessionBase* session = manager->GetSession();
    if (!session) std::abort();
    for (size_t i = 1; i < mm->players.size(); ++i) session->OnNetPlayerJoined(mm->players[i]);
    PTK_OLPlayersListModel players(manager);
    RemappingModelBase rows;
    rows.SetModel(&players);
    TextLib::TextEntry texts[PTK_OLPlayersListModel::kTextColumns];
    ZUN::CObjectId picture;
    auto frame = [&] {
        int32_t shown = 0;
        for (int32_t row = 0; row <= rows.GetLast(); ++row) {
            for (uint32_t c = 0; c < PTK_OLPlayersListModel::kTextColumns; ++c) shown += rows.GetText(row, c, &texts[c]);
            for (uint32_t c = 0; c < 5; ++c) shown += rows.GetImage(row, c, &picture);
        }
        return shown;
    };
    // The first frame makes the room every later one reuses.
    if (frame() == 0) state.SkipWithError("no row was shown");
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        players.Invalidate();
        benchmark::DoNotOptimize(frame());
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * 16);
    ONLINE::DestroyOnlineManager();
}
BENCHMARK(BM_LobbyPlayersFrame);

} // namespace

BENCHMARK_MAIN();
