// The rally overview page's table filled again as the page does on every visit: a rally of 7
// stages run by 21 drivers, each column the standings after one stage computed from the
// stages' stored results, with each driver's stage time, rally time, penalty and trend, on
// the sample installation's database. Goal: at least 2,000 fills a second, and no
// allocation after the first fill. And the online championship's overview page: 16 players
// over 13 races, each row's points race by race. Goal: at least 20,000 fills a second, no
// allocation after the first.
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
#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLRaceResults.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"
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

constexpr uint32_t kOnlinePlayers = 16;
constexpr uint32_t kOnlineRaces = 13;

void OnlineChampionshipOverviewFill(benchmark::State& state)
{
    ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    if (!DB::LoadGameDatabase(QEL_SAMPLE_FILES "Data/DB/")) {
        state.SkipWithError("the sample database cannot be read");
        return;
    }
    {
        // Thirteen races of sixteen, the order changing from race to race.
        auto series = std::make_unique<GameData::OLChampionship>();
        series->SetLocalParticipant(1);
        series->Setup(kOnlineRaces, 0, true, GameData::OLChampionship::kRuleChampionship);
        series->SetCurrentRaceToFirst();
        GameData::OLRaceResults race;
        race.CreateOLSingleStageItems(kOnlinePlayers);
        for (uint32_t r = 0; r < kOnlineRaces; ++r) {
            series->SetRaceDescription(r, GameData::OLRaceDescription{ZUN::CObjectId("TRACK_TEST_UP"),
                                                                      ZUN::CObjectId("RALLY_SAMPLE")});
            if (r) series->AdvanceRace();
            race.Clear(false);
            for (uint32_t p = 0; p < kOnlinePlayers; ++p) {
                GameData::OLPlayerData player;
                player.m_uiPlayerId = 1 + (p * 5 + r * 3) % kOnlinePlayers;
                player.m_bIsLocal = player.m_uiPlayerId == 1;
                player.SetName(u"Bench player");
                race.AddParticipantResult(player);
                auto* item = static_cast<GameData::OLSingleStageItemResult*>(race.GetResult(race.GetCount() - 1));
                item->GetLapResults().SetTotalLapTime(300.0f + float(p));
            }
            series->OnRaceFinished(race);
        }
        DataViewFiller::OLMatch match;
        match.mode = 103;
        match.series = series.get();
        DataView::OLChampionshipStandingsOverview overview;
        // The first fill sizes what the page keeps.
        DataViewFiller::FillOLChampionshipStandingsOverview(overview, match);
        if (overview.Results.Result.Count() != kOnlinePlayers ||
            overview.Results.Result[0].Points.Point.Count() != kOnlineRaces) {
            state.SkipWithError("the overview does not have every player's points of every race");
            return;
        }
        const uint64_t before = AllocationsSoFar();
        for (auto _ : state) {
            DataViewFiller::FillOLChampionshipStandingsOverview(overview, match);
            benchmark::DoNotOptimize(overview.Results.Result[0].TotalPoints);
        }
        ReportAllocations(state, before);
        state.counters["fills/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    DB::DestroyDatabase();
}
BENCHMARK(OnlineChampionshipOverviewFill);

} // namespace

BENCHMARK_MAIN();
