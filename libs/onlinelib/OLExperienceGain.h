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
