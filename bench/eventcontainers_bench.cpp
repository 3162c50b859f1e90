// When the only player retires in the first stage of a rally, the other six stages are
// simulated at once for the whole field before the next screen. Goal: a rally of 7 stages
// and 21 drivers in under 1 ms.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <cstdio>
#include <string>

#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/containers/RallyContainer.h"
#include "game/gamedata/containers/RallyStandings.h"
#include "game/gamedata/history/EventHistory.h"
#include "game/gamedata/history/EventHistoryItem.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/Opponents.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

void BM_RallySimulatedAfterFirstStageRetirement(benchmark::State& state)
{
    // Paths below the whole disk as the installation root.
    ZUN::SetInstallRoot("/");
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    const std::string files = std::string(QEL_SAMPLE_FILES).substr(1);
    DB::Database* db = DB::LoadGameDatabase((files + "Data/DB/").c_str(), files.c_str());
    GameData::Opponents* opponents = GameData::Opponents::GetInstance();
    ZUN::TString error;
    if (!db || !opponents->LoadFile((files + "Data/OpponentsConfig.xml").c_str(), &error)) {
        state.SkipWithError("the sample game cannot be loaded");
        return;
    }
    GameData::PlayerChoice choice;
    choice.m_oTeamCategoryKey = ZUN::CObjectId("QEL");
    GameData::RaceOptions raceOptions;
    GameData::RallyContainer::Config config;
    for (int32_t i = 0; i < 7; ++i) config.AddStage(ZUN::CObjectId(i % 2 ? "TRACK_TEST_DOWN" : "TRACK_TEST_UP"));
    GameData::EventHistory history(7);
    history.AddSingleStageRow(GameData::kSingleStageContainerType.GetId(), 7);
    for (int32_t i = 0; i < 7; ++i) history.SetHistoryItem(i, GameData::kSingleStageContainerType.GetId())->SetRandomSeed(i + 1);
    GameData::HistoryItems items;
    history.GetHistoryItems(items);
    GameData::EventResult& first = items[0]->GetResults();
    const ParticipantId player(DB::GetPlayerConfigByNumber(0));
    for (int32_t d = 0; d < 21; ++d) {
        char name[32];
        std::snprintf(name, sizeof(name), "DRIVER_%02d", d);
        const ZUN::CObjectId driver = d == 0 ? ZUN::CObjectId("PILOT_AUBERT") : ZUN::CObjectId(name);
        const ParticipantId participant = d == 0 ? player : ParticipantId(driver);
        CAbsVehicleResults drive;
        drive.fRaceTime = 300.0f + float(d);
        drive.bFinish = d != 0;
        first.AddResult(participant, driver);
        first.SetResult(participant, driver, drive, false);
    }
    GameData::EventResult rally;
    rally.CreateRallyItems(21);
    GameData::PlayerChoiceInformations info;
    info.m_pPlayerChoice = &choice;
    info.m_pRaceOptions = &raceOptions;
    info.m_pEventConfig = &config;
    for (auto _ : state) {
        for (int32_t s = 1; s < 7; ++s) items[s]->GetResults().Clear(false);
        GameData::SimulateRallyStages(info, items, 1, 7);
        GameData::RallyStandings(items, 6, rally);
        benchmark::DoNotOptimize(rally.GetResult(0));
    }
    DB::DestroyDatabase();
}
BENCHMARK(BM_RallySimulatedAfterFirstStageRetirement)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
