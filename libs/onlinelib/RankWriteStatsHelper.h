// The race-end statistics write: the local player's points (the race's experience gains,
// per category), his race statistics and the match's game values become one statistics
// write request for the competition report.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "libs/network/statistics/StatsRequests.h"

namespace DB {
class Category;
class ExperienceGainList;
} // namespace DB

namespace ONLINE {

// One row of the race's results, as the writer needs it.
struct RaceResultEntry {
    uint64_t m_uiPlayerId = 0;
    std::u16string m_sName;
    bool m_bExcluded = false; // either exclusion flag of the participant
    bool m_bDisconnected = false;
    bool m_bLocal = false;
    bool m_bHasTime = false;
    bool m_bFinished = false;
};

// The local player's statistics of the race.
struct RaceStatistics {
    float m_fRaceTime = 0.0f; // seconds
    float m_fDistance = 0.0f;
    uint32_t m_uiGreenSectors = 0;
    uint32_t m_uiRespawns = 0;
    float m_fHighestJump = 0.0f;
    float m_fLongestJump = 0.0f;
    float m_fLongestSkid = 0.0f;
};

// What the match says of itself (the session's match attributes).
struct MatchAttributes {
    bool m_bPrivate = false;
    int32_t m_iPolicy = 0; // 0 random, 1 voting, 2 host
    int32_t m_iStageCount = 1;
};

// A category of the online configuration's table: its database name (for the key names) and
// record (for the gains that name it).
struct StatsCategory {
    const char* m_szName = nullptr;
    const DB::Category* m_pCategory = nullptr;
};

class StatsWritingHelper {
public:
    virtual ~StatsWritingHelper() = default;
    virtual void BuildWriteRequest(NET::StatsWriteRequest& out) const = 0;

protected:
    NET::StatsWriteRequest m_oRequest;
};

class RankWriteStatsHelper : public StatsWritingHelper {
public:
    // Kept only within these ranges (or held to them); a value of 0 is never written.
    static constexpr uint32_t kMaxRacingTime = 3600;
    static constexpr uint32_t kMaxDistance = 30000;
    static constexpr uint32_t kMaxGreenSectors = 10;
    static constexpr uint32_t kMaxRespawns = 20;
    static constexpr uint32_t kMaxHighestJump = 5000;
    static constexpr uint32_t kMaxLongestJump = 40000;
    static constexpr uint32_t kMaxLongestSkid = 50000;

    // The race's category (its database name, null for none) and stage name ("<rally>_<track>").
    RankWriteStatsHelper(const char* category, std::string stageName, bool superSpecialTrack, int32_t onlineMode);

    void SetCategories(const std::vector<StatsCategory>& categories) { m_aCategories = categories; }
    // Without attributes no session values are written.
    void SetMatchAttributes(const MatchAttributes* attributes);

    void GatherRaceResults(const std::vector<RaceResultEntry>& results, const RaceStatistics& statistics,
                           const DB::ExperienceGainList& gains, bool completed, bool superSpecialNotCompleted);
    void BuildWriteRequest(NET::StatsWriteRequest& out) const override;

    // The game status the report ends with: 1 when a participant disconnected.
    int32_t GetGameStatus() const { return m_oRequest.GetValue(); }
    // The statistic values of the local player's race, by name, as they are written.
    struct Statistic {
        const char* m_szName;
        uint32_t m_uiValue;
        bool m_bGlobalOnly;
    };
    const std::vector<Statistic>& GetRaceStatistics() const { return m_aStatistics; }
    // The player's fields of the statistics in the writer: each statistic under its key for
    // the category (its database name; null: none) and under the all-categories key
    // ("KEY_<name>_ALL"), a global-only one under the latter alone. A key the competition
    // tables do not know (id 0) names no field, and a value of 0 is not written.
    static void WriteStatFields(NET::StatsWriteRequest& writer, const std::vector<Statistic>& statistics,
                                uint64_t playerId, const char* category);

    // The match length key of a rally or championship match ("" for other modes).
    static const char* GetLengthKeyName(int32_t onlineMode, int32_t stageCount);

private:
    static void AddPlayerValue(NET::StatsWriteRequest& writer, uint64_t playerId, int32_t keyId, int32_t value);
    void AddPlayerValue(uint64_t playerId, int32_t keyId, int32_t value) { AddPlayerValue(m_oRequest, playerId, keyId, value); }
    void FillRaceStatistics(const std::vector<RaceResultEntry>& results, const RaceStatistics& statistics, size_t row,
                            bool completed, bool superSpecialNotCompleted);

    std::string m_sCategory;
    bool m_bHasCategory;
    std::string m_sStageName;
    bool m_bSuperSpecialTrack;
    int32_t m_iOnlineMode;
    std::vector<StatsCategory> m_aCategories;
    bool m_bHasAttributes = false;
    MatchAttributes m_oAttributes;
    std::vector<Statistic> m_aStatistics;
};

} // namespace ONLINE
