// The rally overview page's table filled again as the page does on every visit: a rally of 7
// stages run by 21 drivers, each column the standings after one stage computed from the
// stages' stored results, with each driver's stage time, rally time, penalty and trend, on
// the sample installation's database. Goal: at least 2,000 fills a second, and no
// allocation after the first fill.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/gamedata/containers/RallyStandings.h"
#include "game/gamedata/history/EventHistoryItems.h"
#include "game/gamedata/results/ParticipantId.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "game/menu/controllers/DataViewFiller.h"
#include "libs/db/Database.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

constexpr int kStages = 7;
constexpr int kDrivers = 21;

ParticipantId Driver(int i) { return ParticipantId(ZUN::CObjectId(("BENCH_DRIVER_" + std::to_string(i)).c_str())); }

// A rally whose seven stages are run: every driver's time differs from stage to stage, so
// the order (and the trends) change between the columns.
struct SevenStageRally : IInRaceResultsCalculator {
    GameData::SingleStageHistoryItem stages[kStages];
    SevenStageRally()
    {
        for (int s = 0; s < kStages; ++s)
            for (int d = 0; d < kDrivers; ++d) {
                const int driver = (d * 5 + s * 3) % kDrivers;
                GameData::EventResult& r = stages[s].GetResults();
                r.AddResult(Driver(driver), Driver(driver).GetId());
                auto* item = static_cast<GameData::SingleStageItemResults*>(r.FindResult(Driver(driver)));
                item->GetLapResults().SetTotalLapTime(300.0f + float(d) * 1.5f + float(s));
                item->SetPenaltyTime(d % 4 == 0 ? 10.0f : 0.0f);
            }
    }
    bool Build(InRaceResultsModule& module, GameData::EventContainer*) override
    {
        InRaceResultsModule::StageNode* node = module.AppendStage(ZUN::CObjectId("RallyContainer"));
        if (!node) return false;
        node->raceCount = kStages;
        node->standings = &GameData::RallyStandings;
        for (GameData::SingleStageHistoryItem& s : stages) node->races.PushBack(&s);
        node->total.CreateRallyItems(kDrivers);
        GameData::RallyStandings(node->races, kStages - 1, node->total);
        node->stagedIndex = kStages - 1;
        node->staged = true;
        return true;
    }
};

void RallyOverviewFill(benchmark::State& state)
{
    ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    if (!DB::LoadGameDatabase(QEL_SAMPLE_FILES "Data/DB/")) {
        state.SkipWithError("the sample database cannot be read");
        return;
    }
    {
        InRaceResultsModule results;
        results.SetCalculator(std::make_unique<SevenStageRally>());
        results.BuildResults();
        results.CommitStagedResults();
        DefaultPlayerChoicesModule choices;
        choices.SetRally(ZUN::CObjectId("RALLY_SAMPLE"));
        DataViewFiller filler;
        DataView::RallyStandingsOverview overview;
        const ZUN::CObjectId roster;
        // The first fill sizes what the page keeps.
        filler.FillRallyStandingsOverview(overview, results, roster, choices);
        if (overview.Standings.Standing.Count() != size_t(kStages) ||
            overview.Standings.Standing[kStages - 1].Results.Result.Count() != size_t(kDrivers)) {
            state.SkipWithError("the overview does not have a column of every driver per stage");
            return;
        }
        const uint64_t before = AllocationsSoFar();
        for (auto _ : state) {
            filler.FillRallyStandingsOverview(overview, results, roster, choices);
            benchmark::DoNotOptimize(overview.Standings.Standing[0].Results.Result[0].RallyTime);
        }
        ReportAllocations(state, before);
        state.counters["fills/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    DB::DestroyDatabase();
}
BENCHMARK(RallyOverviewFill);

} // namespace

BENCHMARK_MAIN();
