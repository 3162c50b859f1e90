// The online game mode's state: published while it lives, its race results of 16 records
// handed to its stage container, and a finished race recorded into the series only in the
// series modes.
#include <gtest/gtest.h>

#include "game/gamedata/containers/OnlineSingleStageConfig.h"
#include "libs/db/OnlineConfig.h"
#include "libs/genericlib/MetadataRegistryContext.h"

using GameData::OLSingleStageItemResult;
using GameData::OnlineSingleStageConfig;

namespace {

// Sets the online mode for the test's lifetime.
struct OnlineMode {
    explicit OnlineMode(int32_t mode) : saved(DB::GetOnlineConfig().m_iOnlineMode) { DB::GetOnlineConfig().m_iOnlineMode = mode; }
    ~OnlineMode() { DB::GetOnlineConfig().m_iOnlineMode = saved; }
    int32_t saved;
};

// Three players: 1 unfinished, 2 on 80 s, 3 on 75 s.
void RunRace(OnlineSingleStageConfig& config)
{
    GameData::OLRaceResults& r = config.GetResults();
    const float totals[] = {-1.0f, 80.0f, 75.0f};
    for (uint64_t id = 1; id <= 3; ++id) {
        GameData::OLPlayerData p;
        p.m_uiPlayerId = id;
        ASSERT_TRUE(r.AddParticipantResult(p));
        auto* item = static_cast<OLSingleStageItemResult*>(r.GetResult(uint32_t(id - 1)));
        item->GetLapResults().SetTotalLapTime(totals[id - 1]);
        item->GetLapResults().SetDistanceToEnd(id == 1 ? 300.0f : 0.0f);
    }
}

uint64_t IdAt(const GameData::EventResult& r, uint32_t i)
{
    return static_cast<OLSingleStageItemResult*>(r.GetResult(i))->GetPlayer().m_uiPlayerId;
}

} // namespace

TEST(OnlineSingleStageConfig, IsPublishedWhileItLivesWithSixteenRecordsForItsContainer)
{
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    ASSERT_NE(registry, nullptr);
    {
        OnlineSingleStageConfig config;
        const ZUN::RegistryBinding* b = registry->Find(OnlineSingleStageConfig::kPublishedName);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->pObject, &config);
        EXPECT_EQ(config.GetResults().GetCacheCount(), 16u);
        EXPECT_EQ(config.GetContainer().GetResults(), &config.GetResults());
        EXPECT_EQ(config.GetTrackKey(), &config.GetPlayerChoice().m_oTrackKey);
        EXPECT_EQ(config.GetChampionship().GetCurrentRaceIndex(), -1);

        RunRace(config);
        ASSERT_TRUE(config.ResetRace());
        EXPECT_EQ(config.GetResults().GetCount(), 0u);
        EXPECT_EQ(config.GetResults().GetCacheCount(), 16u);
        EXPECT_EQ(config.GetContainer().GetResults(), &config.GetResults());
    }
    EXPECT_EQ(registry->Find(OnlineSingleStageConfig::kPublishedName), nullptr);
}

TEST(OnlineSingleStageConfig, RecordsARaceInItsFinishingOrderOnlyInTheSeriesModes)
{
    struct Case {
        int32_t mode;
        bool recorded;
    };
    for (const Case c : {Case{100, false}, Case{101, false}, Case{102, true}, Case{103, true}, Case{104, true},
                         Case{105, false}}) {
        OnlineMode mode(c.mode);
        OnlineSingleStageConfig config;
        GameData::OLChampionship& series = config.GetChampionship();
        series.Setup(2, 0, true, GameData::OLChampionship::kRuleChampionship);
        series.SetCurrentRaceToFirst();
        RunRace(config);
        config.RecordRaceResults();
        EXPECT_EQ(IdAt(config.GetResults(), 0), 3u) << c.mode;
        EXPECT_EQ(IdAt(config.GetResults(), 2), 1u) << c.mode;
        EXPECT_EQ(series.GetRace(0)->m_uiCount, c.recorded ? 3u : 0u) << c.mode;
        EXPECT_EQ(series.HasResultsChanged(), c.recorded) << c.mode;
        if (c.recorded) EXPECT_EQ(series.GetRace(0)->m_aRows[0].GetPlayer().m_uiPlayerId, 3u);
    }
}
