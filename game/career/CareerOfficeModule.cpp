/*
 * Runs the career's two departments, the office (sponsors and events) and the garage (car
 * upgrades), on top of the career record and the database tables. Staff skills drive everything
 * else: the first total opens items, the second shortens research and the third opens research
 * slots. Hiring, firing and dismissing therefore read the first total before and after the change
 * and hand both to OnLevelChange, which moves the "new" marks, refreshes the statistics and sends
 * the unlock check. Paying wages can dismiss people and so ends in the same path.
 */
#include "game/career/CareerOfficeModule.h"

#include <climits>

#include "game/career/ICareerCars.h"
#include "game/career/ICareerStats.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/flow/machine/MacroController.h"
#include "game/gamedata/containers/CareerConfig.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Database.h"
#include "libs/db/career/CareerOfficeRecords.h"
#include "libs/db/career/CareerSettings.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/db/progression/UnlockableMng.h"

using GameData::CareerIds::kEvent;
using GameData::CareerIds::kGarage;
using GameData::CareerIds::kNew;
using GameData::CareerIds::kOffice;
using GameData::CareerIds::kResearched;
using GameData::CareerIds::kSponsor;
using GameData::CareerIds::kUpgrade;

namespace {

const DB::CareerStaffMember* FindPerson(const ZUN::CObjectId& category, const ZUN::CObjectId& member)
{
    if (member.IsEmpty()) return nullptr;
    if (category.IsEqual(kOffice)) return DB::FindCareerStaffMember(member);
    if (category.IsEqual(kGarage)) return DB::FindCareerMechanic(member);
    return nullptr;
}

// The order matters to BuildDismissalCandidates, which lists the office's people before the
// garage's.
const ZUN::CObjectId kDepartments[] = {kOffice, kGarage};

// The unlockable-items module's event told after every level change.
constexpr const char* kUnlockCheckEvent = "CAREER_UNLOCKABLE_CHECK";

} // namespace

CareerOfficeModule::CareerOfficeModule()
{
    const DB::CareerSettings* settings = DB::GetCareerSettings();
    // The year is counted in whole update steps and the remainder is dropped: with 7 days a step,
    // 365 / 7 gives 52. GetHireCost uses this count to lower the price over the year.
    const int32_t step = settings ? settings->m_iUpdatesDaysStep : 7;
    // A step of 0 days (or fewer) would divide by zero: it reads as one day.
    m_stepsPerYear = 365u / uint32_t(step > 0 ? step : 1);
}

ICareerCars* CareerOfficeModule::Cars() const { return GetHandler() ? GetHandler()->GetModule<ICareerCars>() : nullptr; }

// Tells which department researches a kind of item. An unknown kind gives an empty id, which
// IsInResearch takes as "not in research".
ZUN::CObjectId CareerOfficeModule::CategoryOfKind(const ZUN::CObjectId& kind)
{
    if (kind.IsEqual(kSponsor) || kind.IsEqual(kEvent)) return kOffice;
    if (kind.IsEqual(kUpgrade)) return kGarage;
    return ZUN::CObjectId();
}

// A true answer proves that the vehicle has a database record and that its category offers the
// upgrade. Callers rely on this when they use the result of FindCareerVehicle without a null test.
// On false, current is not written and highest may hold a value of 0 or less, so neither should be
// read.
bool CareerOfficeModule::UpgradeLevels(const ZUN::CObjectId& upgrade, const ZUN::CObjectId& vehicle, int32_t& current,
                                       int32_t& highest) const
{
    const ICareerCars* cars = Cars();
    const DB::CareerVehicle* record = vehicle.IsEmpty() ? nullptr : DB::FindCareerVehicle(vehicle);
    if (!cars || !record) return false;
    // A category offers an upgrade when it lists a level table of it.
    highest = DB::GetCareerUpgradeMaxLevel(record->m_oCategory, upgrade);
    if (highest <= 0) return false;
    current = cars->GetUpgradeLevel(vehicle, upgrade);
    return true;
}

// A sponsor is unlocked when each token it depends on that the database knows is unlocked, so one
// without tokens is open from the start. An event only needs a minimum PR above 0; one with 0 is
// never offered for negotiation. An upgrade only has to be offered for the car's category, and the
// garage's skill is not looked at here.
bool CareerOfficeModule::IsItemUnlocked(const ZUN::CObjectId& kind, const ZUN::CObjectId& item,
                                        const ZUN::CObjectId& vehicle) const
{
    if (kind.IsEqual(kSponsor)) {
        const DB::CareerSponsor* sponsor = DB::FindCareerSponsor(item);
        if (!sponsor || !m_pCareer) return false;
        for (const ZUN::CObjectId& token : sponsor->m_aTokenDependency) {
            // A token the database does not know holds nothing back, as for the other unlocks.
            if (!DB::FindCareerToken(token)) continue;
            const int32_t index = int32_t(DB::GetCareerTokenIndex(token));
            if (!m_pCareer->UnlockableTokensStatus.Get(GameData::CareerIds::kUnlocked, index)) return false;
        }
        return true;
    }
    if (kind.IsEqual(kEvent)) {
        const DB::CareerEvent* event = DB::FindCareerEvent(item);
        return event && event->m_iMinimumPR > 0;
    }
    if (kind.IsEqual(kUpgrade)) {
        int32_t current = 0, highest = 0;
        return UpgradeLevels(item, vehicle, current, highest);
    }
    return false;
}

// Both tests are needed: the highest level bounds the climb, and the entry for current + 1 must
// exist, since a table may list levels with a gap. At level 1 of 3, the entry for level 2 is
// looked up.
bool CareerOfficeModule::HasNextUpgradeLevel(const ZUN::CObjectId& kind, const ZUN::CObjectId& item,
                                             const ZUN::CObjectId& vehicle) const
{
    int32_t current = 0, highest = 0;
    if (!kind.IsEqual(kUpgrade) || !UpgradeLevels(item, vehicle, current, highest)) return false;
    const DB::CareerVehicle* record = DB::FindCareerVehicle(vehicle);
    return current < highest && DB::FindCareerUpgradeLevelEntry(record->m_oCategory, item, current + 1);
}

// Sponsors and events share one rule: unlocked, not in research, not yet obtained, and a minimum
// PR within the office's first skill total. An upgrade is judged on its next level only: at level
// 1 of 3, the garage's first total has to reach the skill points that level 2 asks for. Money
// plays no part here; StartResearch tests the cost.
bool CareerOfficeModule::CanStartResearch(const ZUN::CObjectId& kind, const ZUN::CObjectId& item,
                                          const ZUN::CObjectId& vehicle) const
{
    const ZUN::CObjectId none;
    auto negotiable = [&](int32_t minimumPr) {
        return IsItemUnlocked(kind, item, none) && !IsInResearch(kind, item, none) && !IsItemObtained(kind, item, none) &&
               uint32_t(minimumPr) <= uint32_t(GetSkillTotal1(kOffice));
    };
    if (kind.IsEqual(kSponsor)) {
        const DB::CareerSponsor* sponsor = DB::FindCareerSponsor(item);
        return sponsor && negotiable(sponsor->m_iMinimumPR);
    }
    if (kind.IsEqual(kEvent)) {
        // An event behind a reputation threshold is never negotiated.
        const DB::CareerEvent* event = DB::FindCareerEvent(item);
        return event && event->m_iMinimumReputation == 0 && negotiable(event->m_iMinimumPR);
    }
    if (kind.IsEqual(kUpgrade)) {
        int32_t current = 0, highest = 0;
        if (!UpgradeLevels(item, vehicle, current, highest) || current >= highest) return false;
        const DB::CareerUpgradeLevel* next =
            DB::FindCareerUpgradeLevelEntry(DB::FindCareerVehicle(vehicle)->m_oCategory, item, current + 1);
        return next && GetSkillTotal1(kGarage) >= next->m_iUnlockSkillPoint;
    }
    return false;
}

// An empty vehicle matches the item in any busy slot, which is how sponsors and events are asked
// for. With a vehicle given, the slot's ExtraParam has to name the same car.
bool CareerOfficeModule::IsInResearch(const ZUN::CObjectId& kind, const ZUN::CObjectId& item,
                                      const ZUN::CObjectId& vehicle) const
{
    const ZUN::CObjectId category = CategoryOfKind(kind);
    if (category.IsEmpty()) return false;
    const int32_t count = GetResearchSlotCount(category);
    for (int32_t i = 0; i < count; ++i) {
        if (!IsResearchSlotBusy(category, i)) continue;
        CareerResearchSlotInfo info;
        GetResearchSlotInfo(category, i, info);
        if (!info.ItemId.IsEqual(item)) continue;
        // A slot developing the upgrade for another car does not end the walk: a later slot
        // may hold it for this one, and a second research of one level must not start.
        if (vehicle.IsEmpty() || vehicle.IsEqual(info.ExtraParam)) return true;
    }
    return false;
}

// Sponsors and events are obtained once their researched flag is set, and the record is looked up
// first so that no index is taken for an unknown id. An upgrade counts only at its highest level:
// level 2 of 3 is still not obtained, which leaves it open to further research.
bool CareerOfficeModule::IsItemObtained(const ZUN::CObjectId& kind, const ZUN::CObjectId& item,
                                        const ZUN::CObjectId& vehicle) const
{
    if (!m_pCareer) return false;
    if (kind.IsEqual(kSponsor)) {
        if (!DB::FindCareerSponsor(item)) return false;
        return m_pCareer->SponsorsState.Get(kResearched, int32_t(DB::GetCareerSponsorIndex(item)));
    }
    if (kind.IsEqual(kEvent)) {
        if (!DB::FindCareerEvent(item)) return false;
        return m_pCareer->EventsState.Get(kResearched, int32_t(DB::GetCareerEventIndex(item)));
    }
    if (kind.IsEqual(kUpgrade)) {
        int32_t current = 0, highest = 0;
        return UpgradeLevels(item, vehicle, current, highest) && current == highest;
    }
    return false;
}

void CareerOfficeModule::GetSeasonMechanics(ZUN::CGrowableArray<ZUN::CObjectId>& out) const
{
    out.Clear();
    if (m_pCareer)
        for (const ZUN::CObjectId& id : m_pCareer->m_SeasonMechanicsList) out.PushBack(id);
}

void CareerOfficeModule::GetSeasonStaff(ZUN::CGrowableArray<ZUN::CObjectId>& out) const
{
    out.Clear();
    if (m_pCareer)
        for (const ZUN::CObjectId& id : m_pCareer->m_SeasonStaffList) out.PushBack(id);
}

// --- Research slots

int32_t CareerOfficeModule::GetResearchSlotCount(const ZUN::CObjectId& category) const
{
    return m_pCareer ? int32_t(m_pCareer->m_CareerOffice.GetResearchSlotCount(category)) : 0;
}

int32_t CareerOfficeModule::GetFreeResearchSlotCount(const ZUN::CObjectId& category) const
{
    // A slot counts as free only when it is both idle and opened by the department's third skill
    // total, so a locked idle slot is left out.
    int32_t free = 0;
    for (int32_t i = 0; i < GetResearchSlotCount(category); ++i)
        if (!IsResearchSlotBusy(category, i) && !IsResearchSlotLocked(category, i)) ++free;
    return free;
}

bool CareerOfficeModule::IsResearchSlotBusy(const ZUN::CObjectId& category, int32_t index) const
{
    if (!m_pCareer || index < 0) return false;
    const GameData::CareerResearchSlot* slot = m_pCareer->m_CareerOffice.GetResearchSlot(category, size_t(index));
    return slot && slot->IsBusy();
}

bool CareerOfficeModule::IsResearchSlotLocked(const ZUN::CObjectId& category, int32_t index) const
{
    // The index starts at 0 while the table gives a count: with 2 usable slots, indexes 0 and 1
    // are open and index 2 is locked, as 3 > 2. The sum is done in 64 bits so that the largest
    // index cannot overflow.
    const int32_t usable = DB::GetCareerResearchSlotCount(category, GetSkillTotal3(category));
    return int64_t(index) + 1 > int64_t(usable);
}

// Unlike IsInResearch, this compares the extra parameter exactly, so an empty one does not match a
// slot that names a car. The info is overwritten slot by slot during the walk; after a false
// answer it may hold the last slot read and should not be used.
bool CareerOfficeModule::FindResearch(const ZUN::CObjectId& category, const ZUN::CObjectId& item,
                                      const ZUN::CObjectId& extra, CareerResearchSlotInfo& info) const
{
    for (int32_t i = 0; i < GetResearchSlotCount(category); ++i) {
        GetResearchSlotInfo(category, i, info);
        if (info.ItemId.IsEqual(item) && info.ExtraParam.IsEqual(extra)) return true;
    }
    return false;
}

void CareerOfficeModule::GetResearchSlotInfo(const ZUN::CObjectId& category, int32_t index,
                                             CareerResearchSlotInfo& info) const
{
    const GameData::CareerResearchSlot* slot =
        m_pCareer && index >= 0 ? m_pCareer->m_CareerOffice.GetResearchSlot(category, size_t(index)) : nullptr;
    // With no such slot the info keeps what the caller put in it, so a caller that reuses one
    // object would see the previous slot's values.
    if (!slot) return;
    info.ItemType = slot->ResearchedItemType;
    info.ItemId = slot->ResearchedItemId;
    info.ExtraParam = slot->ExtraParam;
    info.CurrentWeek = slot->CurrentWeek;
    info.WeeksLeft = slot->GetWeeksLeft();
    info.TotalWeek = slot->TotalWeek;
}

// The item's research time is reduced by the department's second skill total but never falls below
// one week: 6 weeks with a total of 2 gives 4, and with a total of 9 gives 1. For an upgrade the
// time is that of the level after the current one. The starting value of -1 marks an item without
// a record, which also ends as one week.
int32_t CareerOfficeModule::GetResearchDuration(const ZUN::CObjectId& category, const ZUN::CObjectId& kind,
                                                const ZUN::CObjectId& item, const ZUN::CObjectId& vehicle) const
{
    int32_t base = -1;
    if (kind.IsEqual(kSponsor)) {
        if (const DB::CareerSponsor* sponsor = DB::FindCareerSponsor(item)) base = sponsor->m_iResearchTime;
    } else if (kind.IsEqual(kEvent)) {
        if (const DB::CareerEvent* event = DB::FindCareerEvent(item)) base = event->m_iResearchTime;
    } else if (kind.IsEqual(kUpgrade)) {
        int32_t current = 0, highest = 0;
        if (UpgradeLevels(item, vehicle, current, highest))
            if (const DB::CareerUpgradeLevel* next =
                    DB::FindCareerUpgradeLevelEntry(DB::FindCareerVehicle(vehicle)->m_oCategory, item, current + 1))
                base = next->m_iResearchTime;
    }
    if (base < 0) return 1;
    const int32_t weeks = base - GetSkillTotal2(category);
    return weeks > 0 ? weeks : 1;
}

const ZUN::CGrowableArray<GameData::CareerResearchInfo>*
CareerOfficeModule::GetLatestResearchedItems(const ZUN::CObjectId& category) const
{
    return m_pCareer ? m_pCareer->m_CareerOffice.GetLatestResearchedItems(category) : nullptr;
}

int32_t CareerOfficeModule::GetLatestResearchedCount(const ZUN::CObjectId& category) const
{
    return m_pCareer ? m_pCareer->m_CareerOffice.GetLatestResearchedCount(category) : 0;
}

void CareerOfficeModule::ClearAllLatestResearchedCounts()
{
    ClearLatestResearchedCount(kOffice);
    ClearLatestResearchedCount(kGarage);
}

void CareerOfficeModule::ClearLatestResearchedCount(const ZUN::CObjectId& category)
{
    if (m_pCareer) m_pCareer->m_CareerOffice.ClearLatestResearched(category);
}

// Each refusal comes before the money is spent, so a failed start changes nothing. Only garage
// upgrades cost money, at the price of the next level; sponsors and events take just a slot and
// time. The skill and unlock rules of CanStartResearch are not repeated here, so a caller that
// needs them has to ask that method first.
void CareerOfficeModule::StartResearch(const ZUN::CObjectId& category, const ZUN::CObjectId& kind,
                                       const ZUN::CObjectId& item, const ZUN::CObjectId& vehicle)
{
    if (!m_pCareer) return;
    size_t free = 0;
    if (!m_pCareer->m_CareerOffice.FindFreeResearchSlot(category, free) || IsResearchSlotLocked(category, int32_t(free)))
        return;
    const int32_t weeks = GetResearchDuration(category, kind, item, vehicle);
    if (category.IsEqual(kGarage) && kind.IsEqual(kUpgrade)) {
        int32_t current = 0, highest = 0;
        if (!UpgradeLevels(item, vehicle, current, highest)) return;
        const DB::CareerUpgradeLevel* next =
            DB::FindCareerUpgradeLevelEntry(DB::FindCareerVehicle(vehicle)->m_oCategory, item, current + 1);
        if (!next || uint32_t(m_pCareer->PlayerState.Money) < uint32_t(next->m_iCost)) return;
        m_pCareer->PlayerState.SpendMoney(uint32_t(next->m_iCost));
    }
    m_pCareer->m_CareerOffice.StartDepartmentResearch(category, kind, item, weeks, vehicle);
}

// The level is passed on as the table's own index. OnLevelChange files marks under the record's
// level less one, so the mark of level 3 is cleared with 2.
void CareerOfficeModule::ClearNewUpgradeMark(const ZUN::CObjectId& vehicle, const ZUN::CObjectId& upgrade, int32_t level)
{
    if (!m_pCareer || !DB::FindCareerVehicle(vehicle)) return;
    m_pCareer->NewUpgradeTable.Set(int32_t(DB::GetCareerVehicleIndex(vehicle)), upgrade, level, false);
}

// Walks category, upgrade table, level and vehicle just as the garage part of OnLevelChange does,
// but without its skill, research or ownership tests, so it reaches every mark that part can set.
// If the way marks are indexed changes there, it has to change here too.
void CareerOfficeModule::ClearAllNewUpgradeMarks()
{
    if (!m_pCareer) return;
    for (size_t c = 0; c < DB::GetCareerCategoryUpgradeCount(); ++c) {
        const DB::CareerCategoryUpgrade* record = DB::GetCareerCategoryUpgrade(c);
        if (!record) continue;
        for (const ZUN::CObjectId& table : record->m_aUpgrades) {
            const DB::CareerUpgradeLevels* levels = DB::FindCareerUpgradeLevel(table);
            if (!levels) continue;
            for (const DB::CareerUpgradeLevel* level : levels->m_aLevels)
                for (size_t v = 0; v < DB::GetCareerVehicleCount(); ++v) {
                    const DB::CareerVehicle* vehicle = DB::GetCareerVehicle(v);
                    if (vehicle && vehicle->m_oCategory.IsEqual(record->m_oCategory))
                        m_pCareer->NewUpgradeTable.Set(int32_t(v), levels->m_oUpgrade, level->m_iLevel - 1, false);
                }
        }
    }
}

// --- Member slots and skills

int32_t CareerOfficeModule::GetMemberSlotCount(const ZUN::CObjectId& category) const
{
    return m_pCareer ? int32_t(m_pCareer->m_CareerOffice.Staffs.GetMemberCount(category)) : 0;
}

// The slot tables are numbered from 1, so index 0 looks up slot number 1. A reputation equal to
// the slot's minimum opens it. Unlike an unnumbered slot, an unknown department or an absent
// career record answers "not locked", which is why callers also test the slot count.
bool CareerOfficeModule::IsMemberSlotLocked(const ZUN::CObjectId& category, int32_t index) const
{
    if (!m_pCareer) return false;
    const DB::CareerEmployeeSlots* slots = nullptr;
    if (category.IsEqual(kOffice))
        slots = DB::FindCareerOfficeSlotByNumber(index + 1);
    else if (category.IsEqual(kGarage))
        slots = DB::FindCareerGarageSlotByNumber(index + 1);
    else
        return false;
    // A slot the table does not number is never opened.
    return !slots || m_pCareer->PlayerState.Reputation < slots->m_iMinimumReputation;
}

bool CareerOfficeModule::IsMemberSlotEmpty(const ZUN::CObjectId& category, int32_t index) const
{
    return GetMember(category, index).IsEmpty();
}

// A negative index or an absent record gives an empty id, so IsMemberSlotEmpty answers true for
// them as well as for a vacant slot.
ZUN::CObjectId CareerOfficeModule::GetMember(const ZUN::CObjectId& category, int32_t index) const
{
    if (!m_pCareer || index < 0) return ZUN::CObjectId();
    return m_pCareer->m_CareerOffice.Staffs.GetMember(category, size_t(index));
}

// The three totals have separate uses in this class: the first is compared with the thresholds of
// items, the second is taken off research time, and the third decides how many research slots are
// open. Only a change of the first is reported to OnLevelChange.
int32_t CareerOfficeModule::GetSkillTotal1(const ZUN::CObjectId& category) const
{
    return m_pCareer ? m_pCareer->m_CareerOffice.GetTeamProperty(category, GameData::CareerOffice::kFirstProperty) : 0;
}

int32_t CareerOfficeModule::GetSkillTotal2(const ZUN::CObjectId& category) const
{
    return m_pCareer ? m_pCareer->m_CareerOffice.GetTeamProperty(category, GameData::CareerOffice::kSecondProperty) : 0;
}

int32_t CareerOfficeModule::GetSkillTotal3(const ZUN::CObjectId& category) const
{
    return m_pCareer ? m_pCareer->m_CareerOffice.GetTeamProperty(category, GameData::CareerOffice::kThirdProperty) : 0;
}

int32_t CareerOfficeModule::GetOverallSkill(const ZUN::CObjectId& category) const
{
    return GetSkillTotal1(category) + GetSkillTotal2(category) + GetSkillTotal3(category);
}

// The position indexes the bonus array directly, so the caller must pass a valid place in it.
void CareerOfficeModule::IncreaseBonus(int32_t position)
{
    if (m_pCareer) ++m_pCareer->m_CareerOffice.m_aiPropertyBonus[position];
}

// --- Hiring and wages

bool CareerOfficeModule::IsMemberHired(const ZUN::CObjectId& category, const ZUN::CObjectId& member) const
{
    for (int32_t i = 0; i < GetMemberSlotCount(category); ++i)
        if (GetMember(category, i).IsEqual(member)) return true;
    return false;
}

// Looks at reputation only, and an exact match is enough. The slot, its lock and the money are
// tested by HireMember.
bool CareerOfficeModule::CanHireMember(const ZUN::CObjectId& category, const ZUN::CObjectId& member) const
{
    const DB::CareerStaffMember* person = FindPerson(category, member);
    return person && m_pCareer && person->m_iMinimumReputation <= m_pCareer->PlayerState.Reputation;
}

// An unknown department or an absent record leaves the list as it was and returns its present
// count; otherwise the list is emptied and refilled. INT32_MIN as the lower bound means that there
// is no minimum, so everyone up to the player's reputation is included.
int32_t CareerOfficeModule::GetHireableMembers(const ZUN::CObjectId& category,
                                               ZUN::CGrowableArray<ZUN::CObjectId>& out) const
{
    if (!m_pCareer || (!category.IsEqual(kOffice) && !category.IsEqual(kGarage))) return int32_t(out.Count());
    out.Clear();
    const int32_t reputation = m_pCareer->PlayerState.Reputation;
    if (category.IsEqual(kGarage))
        DB::GetCareerMechanicsByReputation(out, INT32_MIN, reputation);
    else
        DB::GetCareerStaffMembersByReputation(out, INT32_MIN, reputation);
    return int32_t(out.Count());
}

// All refusals come before the money is spent. The first skill total must be read before the slot
// changes hands, because OnLevelChange works from the difference between the two values; read
// afterwards, both would be equal and no mark would move.
bool CareerOfficeModule::HireMember(const ZUN::CObjectId& category, int32_t index, const ZUN::CObjectId& member)
{
    if (!m_pCareer || index < 0 || index >= GetMemberSlotCount(category) || IsMemberSlotLocked(category, index) ||
        !FindPerson(category, member))
        return false;
    const int32_t cost = GetHireCost(category, member);
    if (m_pCareer->PlayerState.Money < cost) return false;
    m_pCareer->PlayerState.SpendMoney(uint32_t(cost));
    const int32_t before = GetSkillTotal1(category);
    m_pCareer->m_CareerOffice.Staffs.Hire(category, member, size_t(index));
    OnLevelChange(category, before, GetSkillTotal1(category));
    return true;
}

bool CareerOfficeModule::FireMember(const ZUN::CObjectId& category, int32_t index)
{
    if (!m_pCareer || index < 0 || index >= GetMemberSlotCount(category) || IsMemberSlotLocked(category, index))
        return false;
    const int32_t before = GetSkillTotal1(category);
    m_pCareer->m_CareerOffice.Staffs.FireAt(category, size_t(index));
    OnLevelChange(category, before, GetSkillTotal1(category));
    return true;
}

// Finds the person by id rather than by slot and, unlike FireMember, does not refuse a locked
// slot. PaySalaries depends on this, since its candidates are gathered without looking at locks.
void CareerOfficeModule::DismissMember(const ZUN::CObjectId& category, const ZUN::CObjectId& member)
{
    if (!m_pCareer || !IsMemberHired(category, member)) return;
    const int32_t before = GetSkillTotal1(category);
    m_pCareer->m_CareerOffice.Staffs.FireMember(category, member);
    OnLevelChange(category, before, GetSkillTotal1(category));
}

int32_t CareerOfficeModule::GetFiredMemberCount() const
{
    return m_pCareer ? m_pCareer->m_CareerOffice.GetFiredMemberTotal() : 0;
}

// The price falls step by step over the career year and is cut down to a whole number. With 7-day
// steps the year has 52: after 182 days 26 steps are gone, 26 are left, and a price of 1000
// becomes 500. After 364 days all 52 are gone and the hire is free. An unknown person also costs
// 0, so HireMember checks that the person exists before it asks for the price.
int32_t CareerOfficeModule::GetHireCost(const ZUN::CObjectId& category, const ZUN::CObjectId& member) const
{
    const DB::CareerStaffMember* person = FindPerson(category, member);
    if (!person || !m_pCareer) return 0;
    const DB::CareerSettings* settings = DB::GetCareerSettings();
    const int32_t year = settings ? settings->m_iCareerYear : 0;
    const int32_t step = settings && settings->m_iUpdatesDaysStep > 0 ? settings->m_iUpdatesDaysStep : 1;
    const GameData::DynamicDate& today = m_pCareer->CurrentDate;
    // Before the career year the whole price; past its last step nothing (the share left
    // would wrap to a huge number).
    if (int32_t(today.m_usYear) < year || m_stepsPerYear == 0) return person->m_iCost;
    const uint64_t elapsed = today.GetDaysSince(year) / uint64_t(step);
    if (elapsed >= m_stepsPerYear) return 0;
    const uint32_t left = m_stepsPerYear - uint32_t(elapsed);
    const float ratio = float(left) / float(m_stepsPerYear);
    return int32_t(ratio * float(person->m_iCost));
}

// The answer is the requirement of the first person listed above the player's reputation, so it
// depends on the order in which the database query fills the list. An unknown department leaves
// the list empty. On false, the output is not written.
bool CareerOfficeModule::GetNextMemberReputation(const ZUN::CObjectId& category, int32_t& reputation) const
{
    if (!m_pCareer) return false;
    ZUN::CGrowableArray<ZUN::CObjectId> above;
    if (category.IsEqual(kGarage))
        DB::GetCareerMechanicsAboveReputation(above, m_pCareer->PlayerState.Reputation);
    else if (category.IsEqual(kOffice))
        DB::GetCareerStaffMembersAboveReputation(above, m_pCareer->PlayerState.Reputation);
    const DB::CareerStaffMember* first = above.Empty() ? nullptr : FindPerson(category, above[0]);
    if (!first) return false;
    reputation = first->m_iMinimumReputation;
    return true;
}

int32_t CareerOfficeModule::GetTotalSalaries() const
{
    return m_pCareer ? m_pCareer->m_CareerOffice.GetWageBill(kOffice) + m_pCareer->m_CareerOffice.GetWageBill(kGarage)
                     : 0;
}

bool CareerOfficeModule::CanPaySalaries() const
{
    return m_pCareer && int64_t(m_pCareer->PlayerState.Money) >= int64_t(GetTotalSalaries());
}

// Vacant slots have no person and are skipped. The salary entered is the record's full cost, not
// the reduced price of GetHireCost, and the skill is the sum of all three.
CareerDismissalCandidates CareerOfficeModule::BuildDismissalCandidates() const
{
    CareerDismissalCandidates list;
    for (const ZUN::CObjectId& category : kDepartments)
        for (int32_t i = 0; i < GetMemberSlotCount(category); ++i) {
            const ZUN::CObjectId member = GetMember(category, i);
            const DB::CareerStaffMember* person = FindPerson(category, member);
            if (!person) continue;
            list.Add({member, category, person->m_iCost,
                      person->m_iFirstSkill + person->m_iSecondSkill + person->m_iThirdSkill, true});
        }
    return list;
}

// When the money falls short, people are dismissed one at a time in the order SelectNext chooses,
// until the rest can be paid. With 100 in hand and wages of 160, losing salaries of 40 and then 30
// leaves 90, and the loop stops and pays 90. Each dismissal goes through OnLevelChange, so marks
// may be withdrawn along the way.
void CareerOfficeModule::PaySalaries()
{
    if (!m_pCareer) return;
    int64_t wages = GetTotalSalaries();
    if (int64_t(m_pCareer->PlayerState.Money) < wages) {
        CareerDismissalCandidates list = BuildDismissalCandidates();
        for (int32_t next = list.SelectNext(); next >= 0; next = list.SelectNext()) {
            const CareerDismissalCandidates::Entry gone = *list.GetEntry(size_t(next));
            DismissMember(gone.Category, gone.Member);
            wages -= gone.Salary;
            // The entry has to leave the list, or SelectNext could choose the same person again
            // and the salary would be taken off twice.
            list.RemoveAt(size_t(next));
            if (int64_t(m_pCareer->PlayerState.Money) >= wages) break;
        }
    }
    // Those who stay are paid (the money stops at 0).
    if (wages > 0) m_pCareer->PlayerState.SpendMoney(uint32_t(wages));
}

// Rehearses the loop of PaySalaries without dismissing anyone, so the two have to choose and stop
// in the same way. True means that somebody is still employed afterwards: with 10 in hand and a
// single member at 20, the wages drop to 0 but the list is empty, and the answer is false. If the
// wages can be paid at once the answer is true, even with no staff.
bool CareerOfficeModule::CanPaySalariesAfterDismissals() const
{
    if (!m_pCareer) return false;
    int64_t wages = GetTotalSalaries();
    if (int64_t(m_pCareer->PlayerState.Money) >= wages) return true;
    CareerDismissalCandidates list = BuildDismissalCandidates();
    for (int32_t next = list.SelectNext(); next >= 0; next = list.SelectNext()) {
        wages -= list.GetEntry(size_t(next))->Salary;
        list.RemoveAt(size_t(next));
        if (int64_t(m_pCareer->PlayerState.Money) >= wages) break;
    }
    return !list.Empty();
}

// --- Level changes

void CareerOfficeModule::SetNewMark(const ZUN::CObjectId& kind, const ZUN::CObjectId& item, bool on)
{
    if (kind.IsEqual(kEvent))
        m_pCareer->EventsState.Set(kNew, int32_t(DB::GetCareerEventIndex(item)), on);
    else
        m_pCareer->SponsorsState.Set(kNew, int32_t(DB::GetCareerSponsorIndex(item)), on);
}

// Handles a rise and a fall with the same walk: items whose threshold lies between the two totals
// gain their "new" mark on a rise and lose it on a fall. Equal totals end at once, without the
// refresh or the unlock check. The new total must already be in the record, because the statistics
// are refreshed from here.
void CareerOfficeModule::OnLevelChange(const ZUN::CObjectId& category, int32_t oldLevel, int32_t newLevel)
{
    if (!m_pCareer || oldLevel == newLevel) return;
    const bool rising = oldLevel < newLevel;
    const int32_t lo = rising ? oldLevel : newLevel;
    const int32_t hi = rising ? newLevel : oldLevel;
    const ZUN::CObjectId none;
    ICareerUnlockableItemsModule* unlocks = GetHandler() ? GetHandler()->GetModule<ICareerUnlockableItemsModule>() : nullptr;
    // Items already being negotiated or obtained keep their marks as they are, on a rise and on a
    // fall alike.
    auto offers = [&](const ZUN::CObjectId& kind, const ZUN::CObjectId& item) {
        return IsItemUnlocked(kind, item, none) && !IsInResearch(kind, item, none) && !IsItemObtained(kind, item, none);
    };

    if (category.IsEqual(kOffice)) {
        ZUN::CGrowableArray<ZUN::CObjectId> items;
        DB::GetCareerEventsByPR(items, lo, hi);
        for (const ZUN::CObjectId& event : items)
            if (offers(kEvent, event)) SetNewMark(kEvent, event, rising);
        items.Clear();
        DB::GetCareerSponsorsByPR(items, lo, hi);
        for (const ZUN::CObjectId& sponsor : items) {
            if (offers(kSponsor, sponsor)) SetNewMark(kSponsor, sponsor, rising);
            if (rising && unlocks) unlocks->RecomputeNewFlags();
        }
    } else if (category.IsEqual(kGarage)) {
        for (size_t c = 0; c < DB::GetCareerCategoryUpgradeCount(); ++c) {
            const DB::CareerCategoryUpgrade* record = DB::GetCareerCategoryUpgrade(c);
            if (!record) continue;
            for (const ZUN::CObjectId& table : record->m_aUpgrades) {
                const DB::CareerUpgradeLevels* levels = DB::FindCareerUpgradeLevel(table);
                if (!levels) continue;
                for (const DB::CareerUpgradeLevel* level : levels->m_aLevels) {
                    // The lower bound is excluded and the upper one included. Going from 10 to 15
                    // marks levels that need 11 to 15 points; going back from 15 to 10 clears
                    // exactly those, and a level needing 10 is untouched both ways.
                    if (level->m_iUnlockSkillPoint <= lo || level->m_iUnlockSkillPoint > hi) continue;
                    if (IsUpgradeInResearchForCategory(record->m_oCategory, levels->m_oUpgrade) ||
                        IsUpgradeObtainedForCategory(record->m_oCategory, levels->m_oUpgrade))
                        continue;
                    for (size_t v = 0; v < DB::GetCareerVehicleCount(); ++v) {
                        const DB::CareerVehicle* vehicle = DB::GetCareerVehicle(v);
                        // The mark goes to each car of the category, bought or not, under the
                        // level less one: level 1 is filed at 0.
                        if (vehicle && vehicle->m_oCategory.IsEqual(record->m_oCategory))
                            m_pCareer->NewUpgradeTable.Set(int32_t(v), levels->m_oUpgrade, level->m_iLevel - 1, rising);
                    }
                }
            }
        }
    }
    // This comes after the marks are written, so that the refresh and the unlock check see the
    // finished state.
    if (ICareerStats* stats = GetHandler() ? GetHandler()->GetModule<ICareerStats>() : nullptr) stats->Refresh();
    if (dblib::UnlockableMng* achievements = DB::GetAchievements()) achievements->NotifyEvent(kUnlockCheckEvent, true);
}

// Asks the given query about the upgrade for each bought car of the category and stops at the
// first no. With no bought car in the category the answer is true, so OnLevelChange then skips the
// upgrade and sets no mark for it.
bool CareerOfficeModule::EveryBoughtCarOfCategory(const ZUN::CObjectId& category, const ZUN::CObjectId& upgrade,
                                                  ItemQuery query) const
{
    for (size_t v = 0; m_pCareer && v < DB::GetCareerVehicleCount(); ++v) {
        const DB::CareerVehicle* vehicle = DB::GetCareerVehicle(v);
        if (!vehicle || !vehicle->m_oCategory.IsEqual(category) ||
            !m_pCareer->VehiclesState.Get(GameData::CareerIds::kBought, int32_t(v)))
            continue;
        if (!(this->*query)(kUpgrade, upgrade, vehicle->GetId())) return false;
    }
    return true;
}

bool CareerOfficeModule::IsUpgradeInResearchForCategory(const ZUN::CObjectId& category,
                                                        const ZUN::CObjectId& upgrade) const
{
    return EveryBoughtCarOfCategory(category, upgrade, &CareerOfficeModule::IsInResearch);
}

bool CareerOfficeModule::IsUpgradeObtainedForCategory(const ZUN::CObjectId& category,
                                                      const ZUN::CObjectId& upgrade) const
{
    return EveryBoughtCarOfCategory(category, upgrade, &CareerOfficeModule::IsItemObtained);
}

// Goes through the staff categories by position rather than through the two departments, so any
// category the record holds is counted. Empty ids are vacant slots.
bool CareerOfficeModule::HasAnyStaffMember() const
{
    if (!m_pCareer) return false;
    const GameData::CareerStaffs& staffs = m_pCareer->m_CareerOffice.Staffs;
    for (size_t c = 0; c < staffs.GetCategoryCount(); ++c)
        for (const ZUN::CObjectId& id : staffs.GetCategoryAt(c)->Members)
            if (!id.IsEmpty()) return true;
    return false;
}
