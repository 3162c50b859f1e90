// An online series run race by race for the results and standings pages' tests: `raceCount`
// races under the rule, the given races run, each finishing in the order of its ids one
// second apart, the player `local` this machine's.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLRaceResults.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "game/menu/controllers/DataViewFiller.h"

namespace SeriesRunTest {

struct SeriesRun {
    SeriesRun(uint64_t local, uint32_t raceCount, uint32_t rule, const std::vector<std::vector<uint64_t>>& races)
    {
        series.SetLocalParticipant(local);
        series.Setup(raceCount, 0, true, rule);
        series.SetCurrentRaceToFirst();
        for (size_t i = 0; i < races.size(); ++i) {
            if (i) series.AdvanceRace();
            RunRace(local, races[i]);
        }
    }
    // The current race run: its players finish in the order given, one second apart.
    void RunRace(uint64_t local, const std::vector<uint64_t>& order)
    {
        result.Clear(false);
        if (result.GetMaxDim() == 0) EXPECT_TRUE(result.CreateOLSingleStageItems(16));
        for (size_t p = 0; p < order.size(); ++p) {
            GameData::OLPlayerData player;
            player.m_uiPlayerId = order[p];
            player.SetName(u"Player");
            player.m_bIsLocal = order[p] == local;
            EXPECT_TRUE(result.AddParticipantResult(player));
            auto* item = static_cast<GameData::OLSingleStageItemResult*>(result.GetResult(result.GetCount() - 1));
            item->GetLapResults().SetTotalLapTime(100.0f + float(p));
            item->SetFinished(true);
            item->GetPlayer() = player;
        }
        series.OnRaceFinished(result);
    }
    DataViewFiller::OLMatch Match(int32_t mode) const
    {
        DataViewFiller::OLMatch m;
        m.mode = mode;
        m.series = &series;
        return m;
    }
    GameData::OLChampionship series;
    GameData::OLRaceResults result;
};

} // namespace SeriesRunTest
