// One rule of the experience a player earns or loses at the end of an online race: it
// appends zero or more gains to the race's list. The online game-mode controller owns one
// object of each rule and applies them in order; the rules reach the race through it.
#pragma once
#include <cstdint>

namespace DB {
class Category;
class ExperienceGainList;
class OnlineRanks;
} // namespace DB

namespace ONLINE {

class UnfinishedRaceRecords;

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
