/*
 * Keeps one row of the player's online statistics and carries it between the service, the races
 * and the game's own records. RequestStats() hands the read to the fetcher, which answers later
 * through TakeFetchedRow() or FetchFailed(); both set m_bLoaded, and that flag blocks further
 * requests until RequestOwnStats() clears it. MergeRace() adds a race's points to the local row,
 * which a fetched row then replaces or only partly updates. OnLoginComplete() passes the row on to
 * the registered statistics container and to the achievements.
 */
#include "game/flow/modules/PlayerStatsModule.h"

#include "game/gamedata/stats/GameStatsRecords.h"
#include "libs/db/Database.h"
#include "libs/db/ExperienceGain.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/db/StageRecords.h"
#include "libs/onlinelib/OnlineManager.h"
#include "platform/engine/Hash.h"
#include "platform/engine/String.h"

namespace {

GameStats::StatsContainer* RegisteredStatsContainer()
{
    static constexpr uint64_t kStatsContainerKey = ZUN::Hash64("StatsContainer");
    dblib::GameStatsRegistry* registry = dblib::GetGameStatsRegistry();
    // The cast is unchecked: whatever is registered under this key has to be a
    // GameStats::StatsContainer. Callers must expect null when there is no registry.
    return registry ? static_cast<GameStats::StatsContainer*>(registry->Find(kStatsContainerKey)) : nullptr;
}

} // namespace

// A row passed in is used in place and stays the caller's; otherwise the module makes its own.
// m_pOwnRow must stay declared before m_pRow, because m_pRow is initialised from it.
PlayerStatsModule::PlayerStatsModule(GameData::OLPlayerShortStats* row, ONLINE::CXR_OnlineManager* manager)
    : m_pOwnRow(row ? nullptr : std::make_unique<GameData::OLPlayerShortStats>()),
      m_pRow(row ? row : m_pOwnRow.get()),
      m_pManager(manager)
{
}

PlayerStatsModule::~PlayerStatsModule() = default;

ONLINE::CXR_OnlineManager* PlayerStatsModule::Manager() const
{
    return m_pManager ? m_pManager : ONLINE::CXR_OnlineManager::GetInstance();
}

void PlayerStatsModule::RequestStats(uint64_t profileId)
{
    if (m_bLoaded) return;
    // Nothing can read the row: the player goes on with the row he has.
    if (!m_pFetcher || !m_pFetcher->Fetch(profileId)) m_bLoaded = true;
}

void PlayerStatsModule::RequestOwnStats()
{
    // Cleared first, or RequestStats() would return at once. Without a manager the id is 0, which
    // PlayerStatsFetcher refuses, so the row counts as loaded straight away.
    m_bLoaded = false;
    const ONLINE::CXR_OnlineManager* manager = Manager();
    RequestStats(manager ? manager->GetProfileId() : 0);
}

void PlayerStatsModule::OnLoginComplete()
{
    // A row the service never confirmed would only put zeros over the game's statistics.
    if (m_pRow->m_bValid) CopyRow();
    PublishToAchievements();
}

void PlayerStatsModule::MergeRace(const DB::ExperienceGainList& gains, const DB::Category* category, bool superSpecial)
{
    GameData::OLPlayerShortStats& row = *m_pRow;
    row.AddStatInt32("OverallPoints", gains.GetTotalPoints(false));
    // Super special points go to their own column and never to a class column. Without a category,
    // or with one that has no column, an ordinary race raises the overall points alone.
    if (superSpecial) row.AddStatInt32("SSS_POINTS", gains.GetTotalPoints(true));
    else if (const char* column = category ? GameData::ClassPointsColumn(category->GetId()) : nullptr)
        row.AddStatInt32(column, gains.GetCategoryPoints(category, false));
    row.MarkUpdated();
}

void PlayerStatsModule::TakeFetchedRow(const GameData::OLPlayerShortStats& fetched)
{
    GameData::OLPlayerShortStats& row = *m_pRow;
    // An invalid row leaves the statistics untouched, but the name and profile id are still filled
    // in and the listeners still told.
    if (fetched.m_bValid) {
        if (row.NeedsRefresh()) {
            // The service's row is the newer one: it is taken whole, its merge time kept.
            const uint64_t updated = row.m_uiUpdateTime;
            row = fetched;
            row.m_uiUpdateTime = updated;
        } else {
            // A race added lately is not in the service's row yet: only its place is news.
            row.SetStatUInt32("OverallPosition", fetched.GetStatValue("OverallPosition"));
            row.m_iPosition = fetched.m_iPosition;
        }
        row.MarkFetched();
    }
    if (const ONLINE::CXR_OnlineManager* manager = Manager()) {
        row.SetName(std::u16string_view(ZUN::Utf8ToUtf16(manager->GetNickname())));
        row.m_uiProfileId = manager->GetProfileId();
    }
    // Set before the notice, so a listener that calls RequestStats() from it does not start
    // another read.
    m_bLoaded = true;
    Notify(kEventStatsLoaded, 0);
}

// The row stays as it was, and unlike TakeFetchedRow() no kEventStatsLoaded is sent.
void PlayerStatsModule::FetchFailed() { m_bLoaded = true; }

void PlayerStatsModule::CopyRow() const
{
    GameStats::StatsContainer* container = RegisteredStatsContainer();
    if (!container) return;
    const GameData::OLPlayerShortStats& row = *m_pRow;
    GameStats::GenericStats& general = container->GetActiveStats().HallOfFameStats.General;
    // The row's values replace the container's instead of adding to them, so copying the same row
    // twice does no harm.
    general.DistanceRun = int32_t(row.GetStatValue("DISTANCE"));
    general.RacedTime = int32_t(row.GetStatValue("RACING_TIME"));
    general.GreenSectors = int32_t(row.GetStatValue("GREEN_SECTORS"));
    general.RacedStages = int32_t(row.GetStatValue("STAGES_RACED"));
    general.RacedSSStages = int32_t(row.GetStatValue("SSS_RACED"));
    general.WonStages = int32_t(row.GetStatValue("STAGES_WON"));
    general.WonSSStages = int32_t(row.GetStatValue("SSS_WON"));
    // Jumps are kept in the row as hundredths: 1234 becomes 12.34.
    general.HighestJump = float(row.GetStatValue("HIGHEST_JUMP")) / 100.0f;
    general.LongestJump = float(row.GetStatValue("LONGEST_JUMP")) / 100.0f;
}

void PlayerStatsModule::PublishToAchievements() const
{
    const GameData::OLPlayerShortStats& row = *m_pRow;
    if (!row.m_bValid) return;
    if (GameStats::StatsContainer* container = RegisteredStatsContainer()) {
        const DB::OnlineRanks& ranks = DB::GetOnlineConfig().m_Ranks;
        GameStats::AchievementStats& achievements = container->m_oAchievementStats;
        // The flag picks the ranking: false for the overall points, true for the super special
        // ones.
        achievements.m_iOnlineRankLevel = ranks.GetRankLevel(int32_t(row.GetStatValue("OverallPoints")), false);
        achievements.m_iOnlineSSSRankLevel = ranks.GetRankLevel(int32_t(row.GetStatValue("SSS_POINTS")), true);
        achievements.m_iOnlineSecondsRaced = int32_t(row.GetStatValue("RACING_TIME"));
    }
    // The events follow the container's update, so whatever reacts to them can read the new
    // levels. They are sent even when no container is registered.
    if (dblib::UnlockableMng* unlockables = DB::GetAchievements())
        for (const char* event : {"OL_NEW_RANK", "OL_NEW_SSS_RANK", "OL_TIME_SPENT"}) unlockables->NotifyEvent(event, true);
}
