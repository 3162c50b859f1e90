// Building the race-end statistics write.
#include "libs/onlinelib/RankWriteStatsHelper.h"

#include "libs/db/ExperienceGain.h"
#include "libs/network/service/GS_Stats.h"
#include "libs/network/statistics/AtlasRuleset.h"
#include "libs/onlinelib/StatKeys.h"

namespace ONLINE {

namespace {

// Looked up again on each call, so nothing is cached from a time before the ruleset was there; -1
// stands for no ruleset.
int32_t PlayerTableId()
{
    const NET::AtlasRuleset* ruleset = NET::CGS_Stats::GetRuleset();
    return ruleset ? ruleset->GetPlayerTableId() : -1;
}

int32_t GameTableId()
{
    const NET::AtlasRuleset* ruleset = NET::CGS_Stats::GetRuleset();
    return ruleset ? ruleset->GetGameTableId() : -1;
}

uint32_t Hundredths(float value, uint32_t max) { return StatKeys::Clamp(value * 100.0f, 0, max, true); }

} // namespace

// A string cannot hold null, so the flag remembers whether there was a category. The key lookups
// get a null pointer when there was none, not an empty name.
RankWriteStatsHelper::RankWriteStatsHelper(const char* category, std::string stageName, bool superSpecialTrack,
                                           int32_t onlineMode)
    : m_sCategory(category ? category : ""), m_bHasCategory(category != nullptr), m_sStageName(std::move(stageName)),
      m_bSuperSpecialTrack(superSpecialTrack), m_iOnlineMode(onlineMode)
{
}

void RankWriteStatsHelper::SetMatchAttributes(const MatchAttributes* attributes)
{
    // Null clears only the flag; the old attributes stay stored, but BuildWriteRequest does not
    // read them while the flag is false.
    m_bHasAttributes = attributes != nullptr;
    if (attributes) m_oAttributes = *attributes;
}

void RankWriteStatsHelper::AddPlayerValue(NET::StatsWriteRequest& writer, uint64_t playerId, int32_t keyId,
                                          int32_t value)
{
    // Key id 0 is no field: written, it would land on whatever the service files under 0.
    if (value == 0 || keyId == 0) return;
    writer.AddValue(NET::CWriteStatField(PlayerTableId(), playerId, keyId, NET::NetAttribute(value)));
}

void RankWriteStatsHelper::WriteStatFields(NET::StatsWriteRequest& writer, const std::vector<Statistic>& statistics,
                                           uint64_t playerId, const char* category)
{
    // Given a category, a nonzero DISTANCE goes out under the category's key and the
    // all-categories key, while GREEN_SECTORS, marked global-only, goes out under the latter
    // alone.
    for (const Statistic& s : statistics) {
        if (!s.m_bGlobalOnly)
            AddPlayerValue(writer, playerId, StatKeys::GetKeyId(category, s.m_szName), int32_t(s.m_uiValue));
        AddPlayerValue(writer, playerId, StatKeys::GetKeyId(nullptr, s.m_szName), int32_t(s.m_uiValue));
    }
}

void RankWriteStatsHelper::FillRaceStatistics(const std::vector<RaceResultEntry>& results,
                                              const RaceStatistics& statistics, size_t row, bool completed,
                                              bool superSpecialNotCompleted)
{
    // The list describes one row at a time, so GatherRaceResults must write it out before the next
    // local row refills it. The entries keep bare name pointers, which is fine for the string
    // literals used here.
    m_aStatistics.clear();
    // A win needs the first row, finished and still connected. A completed race at row 1 gives 0
    // won and 1 raced; superSpecialNotCompleted gives 1 for both, whatever the row.
    const bool won = completed && row == 0 && !results.empty() && !results[0].m_bDisconnected && results[0].m_bFinished;
    const uint32_t stagesWon = (won || superSpecialNotCompleted) ? 1 : 0;
    const uint32_t stagesRaced = (completed || superSpecialNotCompleted) ? 1 : 0;
    if (m_bSuperSpecialTrack) {
        m_aStatistics.push_back({"SSS_WON", stagesWon, false});
        m_aStatistics.push_back({"SSS_RACED", stagesRaced, false});
    }
    m_aStatistics.push_back({"STAGES_WON", stagesWon, false});
    m_aStatistics.push_back({"STAGES_RACED", stagesRaced, false});
    m_aStatistics.push_back({"RACING_TIME", StatKeys::Clamp(statistics.m_fRaceTime, 0, kMaxRacingTime, false), false});
    m_aStatistics.push_back({"DISTANCE", StatKeys::Clamp(statistics.m_fDistance, 0, kMaxDistance, true), false});
    m_aStatistics.push_back({"GREEN_SECTORS", StatKeys::Clamp(statistics.m_uiGreenSectors, 0, kMaxGreenSectors, true), true});
    m_aStatistics.push_back({"USED_RESPAWNS", StatKeys::Clamp(statistics.m_uiRespawns, 0, kMaxRespawns, false), true});
    m_aStatistics.push_back({"HIGHEST_JUMP", Hundredths(statistics.m_fHighestJump, kMaxHighestJump), true});
    m_aStatistics.push_back({"LONGEST_JUMP", Hundredths(statistics.m_fLongestJump, kMaxLongestJump), true});
    m_aStatistics.push_back({"LONGEST_SKID", Hundredths(statistics.m_fLongestSkid, kMaxLongestSkid), true});
}

void RankWriteStatsHelper::GatherRaceResults(const std::vector<RaceResultEntry>& results,
                                             const RaceStatistics& statistics, const DB::ExperienceGainList& gains,
                                             bool completed, bool superSpecialNotCompleted)
{
    // Starting from a fresh request keeps a second call from adding to the values of the first.
    // SetCategories must have run before this, or no points per category are written.
    m_oRequest = NET::StatsWriteRequest();
    m_oRequest.SetValue(0);
    const char* category = m_bHasCategory ? m_sCategory.c_str() : nullptr;
    for (size_t i = 0; i < results.size(); ++i) {
        const RaceResultEntry& row = results[i];
        // The order of these three tests matters. An excluded row is dropped before its
        // disconnection can set the game status, while a remote player's disconnection still sets
        // it although his row is then skipped.
        if (row.m_bExcluded) continue;
        if (row.m_bDisconnected) m_oRequest.SetValue(1);
        if (!row.m_bLocal) continue;
        FillRaceStatistics(results, statistics, i, completed, superSpecialNotCompleted);
        NET::StatsPlayerEntry entry;
        entry.m_uiPlayerId = row.m_uiPlayerId;
        // Disconnection outranks the placing: a disconnected row 0 gives 4, a connected row 0
        // gives 0 and a connected row 3 gives 2.
        entry.m_iKind = row.m_bDisconnected ? 4 : (i > 0 ? 2 : 0);
        entry.SetName(row.m_sName.c_str());
        m_oRequest.AddPlayer(entry);
        const uint64_t id = row.m_uiPlayerId;
        AddPlayerValue(id, StatKeys::GetKeyId(nullptr, "POINTS"), gains.GetTotalPoints(false));
        // Points are written for every category of the table, whereas the race statistics further
        // down go under the race's own category. The name and record pointers in m_aCategories
        // must still be valid here.
        for (const StatsCategory& c : m_aCategories)
            AddPlayerValue(id, StatKeys::GetKeyId(c.m_szName, "POINTS"), gains.GetCategoryPoints(c.m_pCategory, false));
        if (m_bSuperSpecialTrack) {
            AddPlayerValue(id, StatKeys::GetKeyId(nullptr, "SSS_POINTS"), gains.GetTotalPoints(true));
            for (const StatsCategory& c : m_aCategories)
                AddPlayerValue(id, StatKeys::GetKeyId(c.m_szName, "SSS_POINTS"), gains.GetCategoryPoints(c.m_pCategory, true));
        }
        WriteStatFields(m_oRequest, m_aStatistics, id, category);
        // The counters for the mode and the stage grow by 1 only for a player who set a time and
        // stayed connected; his points and statistics above do not depend on this.
        if (row.m_bHasTime && !row.m_bDisconnected) {
            static const char* const kModeKeys[] = {"KEY_MODE_ONLINE_SINGLE_STAGE", "KEY_MODE_ONLINE_SINGLE_RALLY",
                                                    "KEY_MODE_ONLINE_CHAMPIONSHIP", "KEY_MODE_ONLINE_SSSTAGE"};
            // The range test guards the array index: mode 103 picks entry 2, the championship key,
            // and a mode outside 101 to 104 writes no mode counter.
            if (m_iOnlineMode >= 101 && m_iOnlineMode <= 104)
                AddPlayerValue(id, StatKeys::GetKeyIdByName(kModeKeys[m_iOnlineMode - 101]), 1);
            const int32_t trackKey = StatKeys::GetTrackKeyId(m_sStageName);
            if (trackKey != 0) AddPlayerValue(id, trackKey, 1);
        }
    }
}

const char* RankWriteStatsHelper::GetLengthKeyName(int32_t onlineMode, int32_t stageCount)
{
    if (onlineMode == 102) {
        static const char* const kRally[] = {"KEY_G_RALLY_LENGTH_2", "KEY_G_RALLY_LENGTH_3", "KEY_G_RALLY_LENGTH_4",
                                             "KEY_G_RALLY_LENGTH_5", "KEY_G_RALLY_LENGTH_6"};
        // The table starts at two stages, so a count of 4 picks entry 2, KEY_G_RALLY_LENGTH_4.
        // Counts outside 2 to 6 take the length 1 key.
        return stageCount >= 2 && stageCount <= 6 ? kRally[stageCount - 2] : "KEY_G_RALLY_LENGTH_1";
    }
    if (onlineMode == 103) {
        // Championship lengths fall into bands named by their upper end: 6 or 7 stages count as
        // length 7, and 10 to 13 as length 13. Counts outside the bands take the length 1 key.
        if (stageCount >= 2 && stageCount <= 3) return "KEY_G_CHAMPIONSHIP_LENGTH_3";
        if (stageCount >= 4 && stageCount <= 5) return "KEY_G_CHAMPIONSHIP_LENGTH_5";
        if (stageCount >= 6 && stageCount <= 7) return "KEY_G_CHAMPIONSHIP_LENGTH_7";
        if (stageCount >= 8 && stageCount <= 9) return "KEY_G_CHAMPIONSHIP_LENGTH_9";
        if (stageCount >= 10 && stageCount <= 13) return "KEY_G_CHAMPIONSHIP_LENGTH_13";
        return "KEY_G_CHAMPIONSHIP_LENGTH_1";
    }
    return "";
}

// The gathered request is copied and left unchanged, so building twice gives the same values and
// whatever out held is lost. GatherRaceResults has to run first for the player's part to be
// present.
void RankWriteStatsHelper::BuildWriteRequest(NET::StatsWriteRequest& out) const
{
    out = m_oRequest;
    const int32_t table = GameTableId();
    auto add = [&](int32_t keyId) {
        // Game values are counters of 1 filed under player id 0 in the game table. Key id 0 names
        // no field and is skipped here, since this path does not go through AddPlayerValue.
        if (keyId != 0) out.AddValue(NET::CWriteStatField(table, 0, keyId, NET::NetAttribute(int32_t(1))));
    };
    add(StatKeys::GetKeyIdByName("KEY_G_GAMES_PLAYED"));
    add(StatKeys::GetCategoryKeyId(m_bHasCategory ? m_sCategory.c_str() : nullptr));
    add(StatKeys::GetRallyKeyId(m_sStageName));
    // The three values above are written even without attributes; the mode and length keys below
    // are left out along with the password and policy ones.
    if (!m_bHasAttributes) return;
    add(StatKeys::GetKeyIdByName(m_oAttributes.m_bPrivate ? "KEY_G_PASSWORD_YES" : "KEY_G_PASSWORD_NO"));
    static const char* const kPolicies[] = {"KEY_G_SEL_POLICY_RANDOM", "KEY_G_SEL_POLICY_VOTING", "KEY_G_SEL_POLICY_HOST"};
    // The policy indexes the array directly, so a value outside 0 to 2 must be kept away from it
    // and adds no field.
    if (m_oAttributes.m_iPolicy >= 0 && m_oAttributes.m_iPolicy <= 2)
        add(StatKeys::GetKeyIdByName(kPolicies[m_oAttributes.m_iPolicy]));
    static const char* const kModes[] = {"KEY_G_SINGLE_STAGE", "KEY_G_SINGLE_RALLY", "KEY_G_CHAMPIONSHIP", "KEY_G_SSSTAGE"};
    if (m_iOnlineMode >= 101 && m_iOnlineMode <= 104) add(StatKeys::GetKeyIdByName(kModes[m_iOnlineMode - 101]));
    const char* length = GetLengthKeyName(m_iOnlineMode, m_oAttributes.m_iStageCount);
    // An empty name means that the mode has no length key, as for 101 and 104.
    if (*length) add(StatKeys::GetKeyIdByName(length));
}

} // namespace ONLINE
