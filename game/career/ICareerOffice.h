// The racing team's people and research work: the office ("OFFICE": staff, negotiations
// with sponsors and event organisers) and the garage ("GARAGE": mechanics, car upgrades).
// Each department has member slots whose people add up to its three skill totals, and
// research slots that work on one sponsor, event or upgrade each. Item kinds are the ids
// "Sponsor", "Event" and "Upgrade"; departments the ids "OFFICE" and "GARAGE"; a vehicle is
// a career vehicle's key or the empty id.
#pragma once
#include <cstdint>

#include "game/career/CareerModuleTypes.h"
#include "game/flow/machine/Module.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

namespace GameData {
struct CareerResearchInfo;
}

// What a research slot holds, as the office pages show it.
struct CareerResearchSlotInfo {
    ZUN::CObjectId ItemType;
    ZUN::CObjectId ItemId;
    ZUN::CObjectId ExtraParam;
    int32_t CurrentWeek = 0;
    int32_t WeeksLeft = 0;
    int32_t TotalWeek = 0;
};

class ICareerOffice : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = CareerTypes::kICareerOffice;

    // --- Negotiable items
    // Sponsor: every token it depends on is unlocked; Event: it asks some PR; Upgrade: the
    // vehicle's category offers it.
    virtual bool IsItemUnlocked(const ZUN::CObjectId& kind, const ZUN::CObjectId& item,
                                const ZUN::CObjectId& vehicle) const = 0;
    virtual bool HasNextUpgradeLevel(const ZUN::CObjectId& kind, const ZUN::CObjectId& item,
                                     const ZUN::CObjectId& vehicle) const = 0;
    virtual bool CanStartResearch(const ZUN::CObjectId& kind, const ZUN::CObjectId& item,
                                  const ZUN::CObjectId& vehicle) const = 0;
    // A busy slot of the kind's department works on the item (for that vehicle unless the
    // vehicle is empty).
    virtual bool IsInResearch(const ZUN::CObjectId& kind, const ZUN::CObjectId& item,
                              const ZUN::CObjectId& vehicle) const = 0;
    virtual bool IsItemObtained(const ZUN::CObjectId& kind, const ZUN::CObjectId& item,
                                const ZUN::CObjectId& vehicle) const = 0;

    // --- The season's people on offer
    virtual void GetSeasonMechanics(ZUN::CGrowableArray<ZUN::CObjectId>& out) const = 0;
    virtual void GetSeasonStaff(ZUN::CGrowableArray<ZUN::CObjectId>& out) const = 0;

    // --- Research slots
    virtual int32_t GetResearchSlotCount(const ZUN::CObjectId& category) const = 0;
    virtual int32_t GetFreeResearchSlotCount(const ZUN::CObjectId& category) const = 0;
    virtual bool IsResearchSlotBusy(const ZUN::CObjectId& category, int32_t index) const = 0;
    // The slots past what the department's third skill total opens are locked.
    virtual bool IsResearchSlotLocked(const ZUN::CObjectId& category, int32_t index) const = 0;
    virtual bool FindResearch(const ZUN::CObjectId& category, const ZUN::CObjectId& item,
                              const ZUN::CObjectId& extra, CareerResearchSlotInfo& info) const = 0;
    virtual void GetResearchSlotInfo(const ZUN::CObjectId& category, int32_t index,
                                     CareerResearchSlotInfo& info) const = 0;
    // Weeks: the item's research time less the department's second skill total, at least 1.
    virtual int32_t GetResearchDuration(const ZUN::CObjectId& category, const ZUN::CObjectId& kind,
                                        const ZUN::CObjectId& item, const ZUN::CObjectId& vehicle) const = 0;
    // Null for an unknown department.
    virtual const ZUN::CGrowableArray<GameData::CareerResearchInfo>*
    GetLatestResearchedItems(const ZUN::CObjectId& category) const = 0;
    virtual int32_t GetLatestResearchedCount(const ZUN::CObjectId& category) const = 0;
    virtual void ClearAllLatestResearchedCounts() = 0;
    virtual void ClearLatestResearchedCount(const ZUN::CObjectId& category) = 0;
    // In the first free unlocked slot; an upgrade's level is paid first (nothing without the
    // money).
    virtual void StartResearch(const ZUN::CObjectId& category, const ZUN::CObjectId& kind, const ZUN::CObjectId& item,
                               const ZUN::CObjectId& vehicle) = 0;
    virtual void ClearNewUpgradeMark(const ZUN::CObjectId& vehicle, const ZUN::CObjectId& upgrade, int32_t level) = 0;
    virtual void ClearAllNewUpgradeMarks() = 0;

    // --- Member slots and skills
    virtual int32_t GetMemberSlotCount(const ZUN::CObjectId& category) const = 0;
    // Locked while the player's reputation is below what the slot's number asks.
    virtual bool IsMemberSlotLocked(const ZUN::CObjectId& category, int32_t index) const = 0;
    virtual bool IsMemberSlotEmpty(const ZUN::CObjectId& category, int32_t index) const = 0;
    virtual ZUN::CObjectId GetMember(const ZUN::CObjectId& category, int32_t index) const = 0;
    // PR or research, negotiation or development, efficiency or ability: the members' skill,
    // the department head's and the office's bonus.
    virtual int32_t GetSkillTotal1(const ZUN::CObjectId& category) const = 0;
    virtual int32_t GetSkillTotal2(const ZUN::CObjectId& category) const = 0;
    virtual int32_t GetSkillTotal3(const ZUN::CObjectId& category) const = 0;
    virtual int32_t GetOverallSkill(const ZUN::CObjectId& category) const = 0;

    // --- Hiring and wages
    virtual bool IsMemberHired(const ZUN::CObjectId& category, const ZUN::CObjectId& member) const = 0;
    virtual bool CanHireMember(const ZUN::CObjectId& category, const ZUN::CObjectId& member) const = 0;
    // The people the player's reputation reaches, by reputation; answers their count.
    virtual int32_t GetHireableMembers(const ZUN::CObjectId& category, ZUN::CGrowableArray<ZUN::CObjectId>& out) const = 0;
    // Into an unlocked slot when the money covers the hire cost, which is then paid; an
    // occupant is let go first. The department's level change follows.
    virtual bool HireMember(const ZUN::CObjectId& category, int32_t index, const ZUN::CObjectId& member) = 0;
    virtual bool FireMember(const ZUN::CObjectId& category, int32_t index) = 0;
    virtual int32_t GetFiredMemberCount() const = 0;
    // The yearly price for what is left of the career year.
    virtual int32_t GetHireCost(const ZUN::CObjectId& category, const ZUN::CObjectId& member) const = 0;
    // The lowest reputation above the player's at which the department offers someone new.
    virtual bool GetNextMemberReputation(const ZUN::CObjectId& category, int32_t& reputation) const = 0;
    virtual int32_t GetTotalSalaries() const = 0;
    // Pays the wages; when the money is short, people are let go until it covers the rest,
    // which is then paid.
    virtual void PaySalaries() = 0;
    virtual bool CanPaySalaries() const = 0;
    // Whether somebody would still be under contract once the wages are settled.
    virtual bool CanPaySalariesAfterDismissals() const = 0;
    virtual void IncreaseSkillBonus1() = 0;
    virtual void IncreaseSkillBonus2() = 0;
    virtual void IncreaseSkillBonus3() = 0;
    virtual void DismissMember(const ZUN::CObjectId& category, const ZUN::CObjectId& member) = 0;
};
