// The office over the career record: everything it answers or changes lives in the
// career (the office record, the player's money and reputation, the state tables of
// sponsors, events, tokens, upgrades and cars) and in the database's career lists. Hiring,
// firing and dismissals move the department's first skill total; what it newly reaches or
// no longer reaches is marked or unmarked "New" (events and sponsors for the office, upgrade
// levels for the garage).
#pragma once
#include "game/career/CareerDismissalCandidates.h"
#include "game/career/ICareerOffice.h"

namespace GameData {
class CareerConfig;
}
class ICareerCars;

class CareerOfficeModule : public ICareerOffice {
public:
    static constexpr const ZUN::TypeDescriptor& kClassType = CareerTypes::kCareerOfficeModule;

    // The calendar steps of a year from the database's "UpdatesDaysStep" (0 reads as 1).
    CareerOfficeModule();

    void SetCareer(GameData::CareerConfig* career) { m_pCareer = career; }
    uint32_t GetStepsPerYear() const { return m_stepsPerYear; }

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kClassType; }
    bool IsItemUnlocked(const ZUN::CObjectId& kind, const ZUN::CObjectId& item,
                        const ZUN::CObjectId& vehicle) const override;
    bool HasNextUpgradeLevel(const ZUN::CObjectId& kind, const ZUN::CObjectId& item,
                             const ZUN::CObjectId& vehicle) const override;
    bool CanStartResearch(const ZUN::CObjectId& kind, const ZUN::CObjectId& item,
                          const ZUN::CObjectId& vehicle) const override;
    bool IsInResearch(const ZUN::CObjectId& kind, const ZUN::CObjectId& item,
                      const ZUN::CObjectId& vehicle) const override;
    bool IsItemObtained(const ZUN::CObjectId& kind, const ZUN::CObjectId& item,
                        const ZUN::CObjectId& vehicle) const override;
    void GetSeasonMechanics(ZUN::CGrowableArray<ZUN::CObjectId>& out) const override;
    void GetSeasonStaff(ZUN::CGrowableArray<ZUN::CObjectId>& out) const override;
    int32_t GetResearchSlotCount(const ZUN::CObjectId& category) const override;
    int32_t GetFreeResearchSlotCount(const ZUN::CObjectId& category) const override;
    bool IsResearchSlotBusy(const ZUN::CObjectId& category, int32_t index) const override;
    bool IsResearchSlotLocked(const ZUN::CObjectId& category, int32_t index) const override;
    bool FindResearch(const ZUN::CObjectId& category, const ZUN::CObjectId& item, const ZUN::CObjectId& extra,
                      CareerResearchSlotInfo& info) const override;
    void GetResearchSlotInfo(const ZUN::CObjectId& category, int32_t index, CareerResearchSlotInfo& info) const override;
    int32_t GetResearchDuration(const ZUN::CObjectId& category, const ZUN::CObjectId& kind, const ZUN::CObjectId& item,
                                const ZUN::CObjectId& vehicle) const override;
    const ZUN::CGrowableArray<GameData::CareerResearchInfo>*
    GetLatestResearchedItems(const ZUN::CObjectId& category) const override;
    int32_t GetLatestResearchedCount(const ZUN::CObjectId& category) const override;
    void ClearAllLatestResearchedCounts() override;
    void ClearLatestResearchedCount(const ZUN::CObjectId& category) override;
    void StartResearch(const ZUN::CObjectId& category, const ZUN::CObjectId& kind, const ZUN::CObjectId& item,
                       const ZUN::CObjectId& vehicle) override;
    void ClearNewUpgradeMark(const ZUN::CObjectId& vehicle, const ZUN::CObjectId& upgrade, int32_t level) override;
    void ClearAllNewUpgradeMarks() override;
    int32_t GetMemberSlotCount(const ZUN::CObjectId& category) const override;
    bool IsMemberSlotLocked(const ZUN::CObjectId& category, int32_t index) const override;
    bool IsMemberSlotEmpty(const ZUN::CObjectId& category, int32_t index) const override;
    ZUN::CObjectId GetMember(const ZUN::CObjectId& category, int32_t index) const override;
    int32_t GetSkillTotal1(const ZUN::CObjectId& category) const override;
    int32_t GetSkillTotal2(const ZUN::CObjectId& category) const override;
    int32_t GetSkillTotal3(const ZUN::CObjectId& category) const override;
    int32_t GetOverallSkill(const ZUN::CObjectId& category) const override;
    bool IsMemberHired(const ZUN::CObjectId& category, const ZUN::CObjectId& member) const override;
    bool CanHireMember(const ZUN::CObjectId& category, const ZUN::CObjectId& member) const override;
    int32_t GetHireableMembers(const ZUN::CObjectId& category, ZUN::CGrowableArray<ZUN::CObjectId>& out) const override;
    bool HireMember(const ZUN::CObjectId& category, int32_t index, const ZUN::CObjectId& member) override;
    bool FireMember(const ZUN::CObjectId& category, int32_t index) override;
    int32_t GetFiredMemberCount() const override;
    int32_t GetHireCost(const ZUN::CObjectId& category, const ZUN::CObjectId& member) const override;
    bool GetNextMemberReputation(const ZUN::CObjectId& category, int32_t& reputation) const override;
    int32_t GetTotalSalaries() const override;
    void PaySalaries() override;
    bool CanPaySalaries() const override;
    bool CanPaySalariesAfterDismissals() const override;
    void IncreaseSkillBonus1() override { IncreaseBonus(0); }
    void IncreaseSkillBonus2() override { IncreaseBonus(1); }
    void IncreaseSkillBonus3() override { IncreaseBonus(2); }
    void DismissMember(const ZUN::CObjectId& category, const ZUN::CObjectId& member) override;

    // Whether every bought car of the vehicle category researches the upgrade now, or has
    // every level of it (true also when no bought car is of that category).
    bool IsUpgradeInResearchForCategory(const ZUN::CObjectId& category, const ZUN::CObjectId& upgrade) const;
    bool IsUpgradeObtainedForCategory(const ZUN::CObjectId& category, const ZUN::CObjectId& upgrade) const;
    // Some member slot of some department holds somebody.
    bool HasAnyStaffMember() const;

    // The department's people by slot, each with wage and skill sum.
    CareerDismissalCandidates BuildDismissalCandidates() const;
    // What a level move of the department's first skill total opens or closes: "New" set on a
    // rise, cleared on a fall, for the items whose requirement lies between the two levels.
    void OnLevelChange(const ZUN::CObjectId& category, int32_t oldLevel, int32_t newLevel);

private:
    using ItemQuery = bool (CareerOfficeModule::*)(const ZUN::CObjectId& kind, const ZUN::CObjectId& item,
                                                   const ZUN::CObjectId& vehicle) const;
    // The query holds for the upgrade on every bought car of the category.
    bool EveryBoughtCarOfCategory(const ZUN::CObjectId& category, const ZUN::CObjectId& upgrade,
                                  ItemQuery query) const;
    ICareerCars* Cars() const;
    // The department that works on a kind; the empty id for another kind.
    static ZUN::CObjectId CategoryOfKind(const ZUN::CObjectId& kind);
    // The vehicle's current level of the upgrade and the category's highest level; false
    // without the cars module, the vehicle record or the upgrade in its category.
    bool UpgradeLevels(const ZUN::CObjectId& upgrade, const ZUN::CObjectId& vehicle, int32_t& current,
                       int32_t& highest) const;
    void IncreaseBonus(int32_t position);
    void SetNewMark(const ZUN::CObjectId& kind, const ZUN::CObjectId& item, bool on);

    GameData::CareerConfig* m_pCareer = nullptr;
    uint32_t m_stepsPerYear = 0;
};
