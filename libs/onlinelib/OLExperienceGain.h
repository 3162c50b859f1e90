// One rule of the experience a player earns or loses at the end of an online race: it
// appends zero or more gains to the race's list. The online game-mode controller owns one
// object of each rule and applies them in order; the rules reach the race through it.
#pragma once
#include <cstdint>
#include <vector>

namespace DB {
class Category;
struct ExperienceGain;
class ExperienceGainList;
class OnlineRanks;
} // namespace DB

namespace ONLINE {

class UnfinishedRaceRecords;

// One row of the race's results, in finishing order, as the rules read it.
struct OLRaceResult {
    bool m_bLocal = false;
    bool m_bSpecialOpponent = false;
    bool m_bDisconnected = false;
    bool m_bFinished = false;
    float m_fTime = 0.0f; // seconds, for a finish
};

// The online series the race belongs to, as the rally and championship rules read it.
struct OLSeriesStanding {
    // 0: a rally's points, 1: a championship's, 2: a series without points.
    int32_t m_iPointsRule = 2;
    int32_t m_iRaceCount = 0;
    int32_t m_iCurrentRace = 0;
    // The local player's place (0 first) in the standings the rule reads (the current
    // race's block for a rally, the championship's own for a championship) and how many
    // stand there; -1 when he is not listed.
    int32_t m_iLocalPosition = -1;
    int32_t m_iStandingCount = 0;
};

// What the rules read of the race and the player.
class OLExperienceOwner {
public:
    virtual ~OLExperienceOwner() = default;
    // The online ranks table (points per position, bonuses, disconnection values).
    virtual const DB::OnlineRanks* GetOnlineRanks() const = 0;
    // The local player's "OverallPoints" in his short statistics.
    virtual int32_t GetOverallPoints() const = 0;
    virtual const UnfinishedRaceRecords* GetUnfinishedRaceRecords() const = 0;
    // The database category of an id; null for none or an unknown one.
    virtual const DB::Category* FindCategory(uint64_t categoryId) const = 0;
    // The results of the race's event, and whether the event is a super special stage.
    virtual const std::vector<OLRaceResult>& GetRaceResults() const = 0;
    virtual bool IsSuperSpecialStageEvent() const = 0;
    // The named bonus of the ranks table ("SimpleExperience"); an empty gain when none.
    virtual DB::ExperienceGain GetNamedBonus(const char* name) const = 0;
    // The series state of the race; false when the race has none.
    virtual bool GetSeriesStanding(OLSeriesStanding& out) const { return false; }
    // The race's green sectors; false when the game statistics keep no container.
    virtual bool GetGreenSectorCount(uint32_t& out) const { return false; }
    // The local player's points in his session game data ("SSS_POINTS" for a super special
    // stage, else "OverallPoints"); false without a session whose local player has a
    // record and game data.
    virtual bool GetLocalGameDataPoints(bool superSpecial, int32_t& out) const { return false; }
};

class OLExperienceGain {
public:
    virtual ~OLExperienceGain() = default;
    virtual void Apply(DB::ExperienceGainList& list) = 0;

    void SetOwner(const OLExperienceOwner* owner) { m_pOwner = owner; }

protected:
    const OLExperienceOwner* m_pOwner = nullptr;
};

} // namespace ONLINE
