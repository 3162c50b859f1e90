// Per-player statistics of a game mode's stages.
#include "game/gamedata/stats/QelGameStats.h"

#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(QelGameStats::PlayerGameStats, "PlayerGameStats")
{
    c.Member("DrivingStyle", &PlayerGameStats::DrivingStyle);
    c.Member("HasCustomCarSettings", &PlayerGameStats::HasCustomCarSettings);
    c.Member("SpecialStageStats", &PlayerGameStats::SpecialStageStats);
}

ZUN_METADATA_DEFINE(QelGameStats::GameStatsInfo, "GameStatsInfo")
{
    c.Member("GameStats", &GameStatsInfo::GameStats);
    c.Member("NumPlayers", &GameStatsInfo::NumPlayers);
    c.Member("StageWinnerPlayerIndex", &GameStatsInfo::StageWinnerPlayerIndex);
}

QelGameStats::QelGameStats()
{
    m_info.GameStats.Resize(kPlayers);
    // The registry is given the address of m_info, so the record must be withdrawn before this
    // object goes.
    GetGlobalMetadataRegistry()->InsertObject(kRegistryName, &m_info);
}

QelGameStats::~QelGameStats()
{
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    const ZUN::RegistryBinding* bound = registry->Find(kRegistryName);
    // Comparing the address keeps a newer object's record in place when it was published under the
    // same name.
    if (bound && bound->pObject == &m_info) registry->Unregister(kRegistryName);
}

void QelGameStats::Attach(IModeInfo* mode)
{
    m_pMode = mode;
    // Reset asks m_pMode whose turn it is, so the mode has to be stored first.
    Reset();
}

QelGameStats::PlayerGameStats* QelGameStats::CurrentEntry(int32_t* count)
{
    int32_t players = 0;
    int32_t current = 0;
    if (!m_pMode || !m_pMode->GetPlayers(players, current)) return nullptr;
    // Written before the range check, so the caller learns the count even when null comes back for
    // the entry.
    if (count) *count = players;
    // A turn past the entries has nowhere to write.
    if (current < 0 || size_t(current) >= m_info.GameStats.Count()) return nullptr;
    return &m_info.GameStats[size_t(current)];
}

void QelGameStats::Reset()
{
    m_info.NumPlayers = 0;
    m_info.StageWinnerPlayerIndex = -1;
    int32_t players = 0;
    int32_t current = 0;
    // The count and the winner are already cleared by now, whoever's turn it is. With current at
    // 2, the return keeps all four entries, including the stages of players 0 and 1.
    if (!m_pMode || !m_pMode->GetPlayers(players, current) || current != 0) return;
    for (PlayerGameStats& entry : m_info.GameStats) {
        entry.SpecialStageStats.Clear();
        entry.DrivingStyle = ZUN::CObjectId().Get64();
        entry.HasCustomCarSettings = false;
    }
}

void QelGameStats::CaptureSetup()
{
    int32_t players = 0;
    int32_t current = 0;
    if (!m_pMode || !m_pMode->GetPlayers(players, current)) return;
    // Stored before the entry is looked up: with five players and current at 4, NumPlayers becomes
    // 5 though no entry is written.
    m_info.NumPlayers = players;
    PlayerGameStats* entry = CurrentEntry();
    if (!entry) return;
    entry->DrivingStyle = m_pMode->GetDrivingStyle().Get64();
    entry->HasCustomCarSettings = m_pMode->DrivesOwnCarSetup(current);
}

// Position 1 gives flag 1; any other position gives 0, which leaves the stage winner as it stood.
void QelGameStats::OnEndRace(int32_t position, bool /*crossedFinishLine*/) { CaptureStats(position == 1 ? 1 : 0); }

int32_t QelGameStats::CaptureStats(int32_t flag)
{
    static constexpr uint64_t kStatsContainerKey = ZUN::Hash64("StatsContainer");
    dblib::GameStatsRegistry* registry = dblib::GetGameStatsRegistry();
    // The cast is unchecked, so whatever is filed under this key must be a StatsContainer.
    auto* stats = registry ? static_cast<GameStats::StatsContainer*>(registry->Find(kStatsContainerKey)) : nullptr;
    if (!stats) return 0;
    int32_t players = 0;
    int32_t current = 0;
    if (!m_pMode || !m_pMode->GetPlayers(players, current)) return 0;
    PlayerGameStats* entry = CurrentEntry();
    if (!entry) return 0;
    entry->SpecialStageStats = stats->Race;
    // Set after every early return, so a failed capture can't name a winner.
    if (flag == 1) m_info.StageWinnerPlayerIndex = current;
    return 1;
}
