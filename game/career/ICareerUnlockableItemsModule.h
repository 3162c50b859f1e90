// What the player has unlocked and what of it is new, and the grants through which the
// career hands out money, reputation, tokens and respect. Every unlock a grant makes is
// listed among the pending prizes the prizes page shows.
#pragma once
#include <cstdint>

#include "game/career/CareerModuleTypes.h"
#include "game/flow/machine/Module.h"
#include "libs/genericlib/SortedIdMap.h"

namespace DB {
struct CareerReward;
}
namespace GameData {
class CareerUnlockInfo;
}

class ICareerUnlockableItemsModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = CareerTypes::kICareerUnlockableItemsModule;
    // The kinds of unlockable item.
    enum Kind : int32_t {
        kRaceProgram = 0,
        kColor = 1,
        kLivery = 2,
        kEvent = 3,
        kSponsor = 4,
        kMechanic = 5,
        kStaffMember = 6,
        kCar = 7,
    };
    // The module's "new" marks, one per kind and four summaries.
    enum NewFlag : int32_t { kNewShop = 8, kNewSponsorsOrTeams = 9, kNewMechanicsMark = 10, kNewQelTeams = 11 };
    static constexpr int32_t kNewFlagCount = 12;

    // Money and reputation (capped), the sponsors' experience, the reward's tokens and
    // what the reputation passed unlocks; then the statistics are refreshed and the
    // achievements told.
    virtual void GrantReward(const DB::CareerReward& reward, const ZUN::CObjectId& mainSponsor,
                             const ZUN::CObjectId& sideSponsor) = 0;
    // The same, then the money and reputation listed as a prize earned by `source`.
    virtual void GrantSourcedReward(const DB::CareerReward& reward, const ZUN::CObjectId& source, int32_t sourceValue,
                                    const ZUN::CObjectId& mainSponsor, const ZUN::CObjectId& sideSponsor) = 0;
    // Respect per maker; the championship teams the new respect opens are unlocked.
    virtual void AddManufacturerRespect(const SortedIdMap<int32_t>& gains) = 0;

    // Whether the item's requirements are met (tokens, reputation, the office's PR).
    virtual bool IsItemUnlocked(int32_t kind, const ZUN::CObjectId& item) const = 0;
    virtual bool IsTeamUnlocked(const ZUN::CObjectId& team) const = 0;
    // An event that needs PR is open once researched.
    virtual bool IsEventUnlocked(const ZUN::CObjectId& event) const = 0;
    virtual bool IsSponsorAvailable(const ZUN::CObjectId& sponsor) const = 0;
    virtual bool IsNew(int32_t kind, const ZUN::CObjectId& item) const = 0;
    virtual bool IsQelTeamNew(const ZUN::CObjectId& team) const = 0;
    // A race programme stays new; `ClearAllNew` clears it.
    virtual void ClearNew(int32_t kind, const ZUN::CObjectId& item) = 0;
    virtual bool ClearAllNew(int32_t kind) = 0;
    virtual void ClearAllNewFlags() = 0;
    virtual void RecomputeNewFlags() = 0;
    virtual bool GetNewFlag(int32_t flag) const = 0;
    virtual void ClearNewFlag(int32_t flag) = 0;
    virtual bool ClearQelTeamNew(const ZUN::CObjectId& team) = 0;

    virtual const GameData::CareerUnlockInfo* GetPendingPrizes() const = 0;
    virtual void ClearPendingPrizes() = 0;
    virtual void ClearMoneyPrizes() = 0;
    // Flag 9 and flag 10.
    virtual bool HasNewItems() const = 0;
    virtual bool HasNewGarageItems() const = 0;
};
