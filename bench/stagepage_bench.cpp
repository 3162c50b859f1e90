// The stage page's highlight moving over the sample rally's stages, sent by the page to its
// controller as the page's menu bar sends it: each move reads the stage's record table and
// the player's statistics (20 categories of 50 stages each, ten records per stage), puts
// the record into every stage's description, fills the statistics record, and has the page
// and its information panel read the stage again (the panel's name, length, difficulty and
// surfaces). Goal: at least 20,000 highlights a second, and no allocation after the first
// pass.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/BenchSupport.h"
#include "game/flow/machine/MacroController.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/menu/controllers/StageSelectionController.h"
#include "game/menu/views/StageSelectionView.h"
#include "game/menu/views/tests/StagePanelClipSupport.h"
#include "libs/db/Database.h"
#include "libs/db/StageRecords.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/View.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

constexpr size_t kCategories = 20;
constexpr size_t kStagesPerCategory = 50;

// The player's statistics and the record tables, registered while they live.
struct Statistics {
    Statistics()
    {
        stats.m_OfflineGameStats.Init(kCategories, 8);
        const char* stages[] = {"TRACK_TEST_UP", "TRACK_TEST_SSS", "TRACK_TEST_DOWN"};
        for (size_t c = 0; c < kCategories; ++c) {
            const std::string name = "BENCH_CATEGORY_" + std::to_string(c);
            GameStats::CategoryStats* category =
                stats.m_OfflineGameStats.CategoriesStats.FindOrClaim(ZUN::CObjectId(name.c_str()).Get64(), true);
            for (size_t s = 0; category && s < kStagesPerCategory; ++s) {
                const std::string stage = s < 3 ? stages[s] : "BENCH_STAGE_" + std::to_string(s);
                if (GameStats::TrackStats* track =
                        category->General.Tracks.FindOrClaim(ZUN::CObjectId(stage.c_str()).Get64(), true)) {
                    track->RacedTimes = int32_t(s + 1);
                    track->Won = int32_t(s % 3);
                }
            }
        }
        for (const char* stage : stages) {
            GameStats::SingleTrackRecordStats* table = records.GetTrack(ZUN::CObjectId(stage).Get64());
            for (size_t i = 0; table && i < GameStats::SingleTrackRecordStats::kMaxRecords; ++i) {
                table->Records[i].SetPlayerName(u"Bench driver");
                table->Records[i].UsedCar = ZUN::CObjectId("CAR_ARDENA_A1").Get64();
                table->Records[i].RecordTime = 60.0f + float(i);
            }
        }
        dblib::GetGameStatsRegistry()->Register("GameStats_StatsContainer", &stats, GameStats::StatsContainer::GetMetaClass());
        dblib::GetGameStatsRegistry()->Register("GameStats::TracksRecordStats", &records,
                                                GameStats::TracksRecordStats::GetMetaClass());
    }
    ~Statistics()
    {
        dblib::GetGameStatsRegistry()->Unregister(&records, GameStats::TracksRecordStats::GetMetaClass());
        dblib::GetGameStatsRegistry()->Unregister(&stats, GameStats::StatsContainer::GetMetaClass());
    }
    GameStats::StatsContainer stats;
    GameStats::TracksRecordStats records;
};

void StageHighlight(benchmark::State& state)
{
    ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    if (!DB::LoadGameDatabase(QEL_SAMPLE_FILES "Data/DB/")) {
        state.SkipWithError("the sample database cannot be read");
        return;
    }
    {
        Statistics statistics;
        DefaultPlayerChoicesModule choices;
        choices.SetRally(ZUN::CObjectId("RALLY_SAMPLE"));
        CMacroController owner;
        owner.RegisterModule(&choices);
        ZUN::CXR_MetadataRegistryContext registry;
        // The page with its information panel under it, both talking to the controller.
        Widgets::View page(nullptr, "StageSel", nullptr);
        auto* panel = MemNew<StageSelectionView>(nullptr, "StagePanel", &page);
        panel->AddWidget(StagePanelTest::PanelClip());
        page.AddChildView(panel);
        panel->OnShow();
        StageSelectionController controller(&page, &registry, nullptr, &owner);
        page.SetController(&controller);
        const int32_t stages = int32_t(controller.GetRally().Stages.Stage.Count());
        if (stages == 0) {
            state.SkipWithError("the sample rally has no stages");
            return;
        }
        auto highlight = [&page](int32_t index) {
            page.SendEventToController("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(index));
        };
        // The first pass over every stage sizes what the page keeps.
        for (int32_t i = 0; i < stages; ++i) highlight(i);
        if (panel->GetStage() != &controller.GetRally().Stages.Stage[size_t(stages - 1)]) {
            state.SkipWithError("the panel does not follow the highlight");
            return;
        }
        int32_t next = 0;
        const uint64_t before = AllocationsSoFar();
        for (auto _ : state) {
            highlight(next);
            next = next + 1 < stages ? next + 1 : 0;
            benchmark::DoNotOptimize(controller.GetStats().RacedSpecialStage);
        }
        ReportAllocations(state, before);
        state.counters["highlights/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    DB::DestroyDatabase();
}
BENCHMARK(StageHighlight);

} // namespace

BENCHMARK_MAIN();
