// The career's look-ups on the database.
#include "libs/db/CareerQueries.h"

#include <algorithm>
#include <cstring>

#include "libs/db/Queries.h"

namespace DB {

namespace {

// The root of nearly every look-up here: the address of one member of the queried database, or
// null when there is none. The result points into the database, so it must not be kept beyond the
// database's life. The helpers below accept that null, which lets the queries chain without checks
// of their own.
template <typename M>
const M* Member(M Database::*member)
{
    Database* db = GetQueriedDatabase();
    return db ? &(db->*member) : nullptr;
}

// The return type is taken from the list's own FindItem, so one template serves each record type
// and still returns null for a missing list.
template <typename L>
auto FindIn(const L* list, const ZUN::CObjectId& id) -> decltype(list->FindItem(id))
{
    return list ? list->FindItem(id) : nullptr;
}

template <typename L>
auto GetIn(const L* list, size_t index) -> decltype(list->GetItem(index))
{
    return list ? list->GetItem(index) : nullptr;
}

// A missing list counts as empty, so a loop bounded by CountIn never reaches the list pointer when
// it is null.
template <typename L>
size_t CountIn(const L* list)
{
    return list ? list->GetItemCount() : 0;
}

// Without a list the index is 0, and CountIn then gives 0 too, so a test of index against count
// still fails.
template <typename L>
size_t IndexIn(const L* list, const ZUN::CObjectId& id)
{
    return list ? list->GetItemIndex(id) : 0;
}

const CareerOfficeSlotsTable* OfficeSlots() { return Member(&Database::m_CareerOfficeSlotsTable); }
// The garage slots are a member of the office slots table, so they are reached through it.
const CareerGarageSlotsTable* GarageSlots()
{
    const CareerOfficeSlotsTable* office = OfficeSlots();
    return office ? &office->m_GarageSlots : nullptr;
}

const CareerCategoryList* Categories()
{
    const CareerSettings* settings = Member(&Database::m_CareerSettings);
    return settings ? &settings->m_CareerCategoryList : nullptr;
}
const CareerHiddenObjectivesTable* HiddenObjectives()
{
    const CareerObjectives* objectives = Member(&Database::m_CareerObjectives);
    return objectives ? &objectives->m_HiddenObjectives : nullptr;
}

// The highest `level` of the records whose `amount` is not above the value, compared
// unsigned; 0 when none.
template <typename L, typename Amount, typename Level>
int32_t HighestReached(const L* list, int32_t value, Amount amount, Level level)
{
    int32_t best = 0;
    bool found = false;
    for (size_t i = 0; i < CountIn(list); ++i) {
        const auto* r = list->GetItem(i);
        // As unsigned, a negative number is above every positive one: a value of -1 reaches each
        // record, while a record with the amount -1 is reached only by the value -1.
        if (uint32_t(amount(*r)) > uint32_t(value)) continue;
        // The first match is taken whatever its level, since a negative level would otherwise lose
        // to the starting 0. The records need no order, as the whole list is scanned.
        if (!found || level(*r) > best) best = level(*r);
        found = true;
    }
    return best;
}

// Appends the ids of the view's records between the bounds without clearing the array. The result
// is therefore the array's whole size, not the number added: 2 ids already there and 3 matches
// give 5. A null view adds nothing.
template <typename R, typename Id>
size_t AppendRange(const CareerView<R>* view, ZUN::CGrowableArray<Id>& out, int32_t lo, int32_t hi)
{
    if (view) view->ForRange(lo, hi, [&](const typename CareerView<R>::Pair& p) { out.PushBack(p.record->GetId()); });
    return out.Count();
}

// Like AppendRange, but hands out each record's quantity instead of its id.
size_t AppendQuantities(const CareerView<CareerEmployeeSlots>* view, ZUN::CGrowableArray<int32_t>& out, int32_t lo,
                        int32_t hi)
{
    if (view)
        view->ForRange(lo, hi, [&](const CareerView<CareerEmployeeSlots>::Pair& p) { out.PushBack(p.record->m_iQuantity); });
    return out.Count();
}

// Like AppendRange with a lower bound only.
template <typename R>
size_t AppendAbove(const CareerView<R>* view, ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t lo)
{
    if (view) view->ForAbove(lo, [&](const typename CareerView<R>::Pair& p) { out.PushBack(p.record->GetId()); });
    return out.Count();
}

// The first upgrade-levels record of the category's upgrades that belongs to the upgrade.
const CareerUpgradeLevels* FindUpgradeLevels(const ZUN::CObjectId& category, const ZUN::CObjectId& upgrade)
{
    const CareerCategoryUpgrade* categoryUpgrade = FindCareerCategoryUpgrade(category);
    if (!categoryUpgrade) return nullptr;
    // The category holds ids of upgrade-levels records, not of upgrades, so each record has to be
    // fetched to see which upgrade it belongs to. Ids without a record are skipped.
    for (const ZUN::CObjectId& id : categoryUpgrade->m_aUpgrades) {
        const CareerUpgradeLevels* levels = FindCareerUpgradeLevel(id);
        if (levels && levels->m_oUpgrade.IsEqual(upgrade)) return levels;
    }
    return nullptr;
}

// The skill points asked for by slot number n + 1: n = 2 reads the slot numbered 3. The sum is
// made in 64 bits, so the largest int32_t does not overflow. The loop has no early exit, so the
// last of several slots with the same number decides; with no match the result is 0.
int32_t ResearchSkillPoints(const ZUN::CObjectId& table, int32_t n)
{
    const CareerResearchSlots* slots = FindIn(Member(&Database::m_CareerResearchesSlotsList), table);
    if (!slots) return 0;
    int32_t points = 0;
    for (const CareerResearchSlot* s : slots->m_aSlots)
        if (int64_t(s->m_iAvailableSlotNumber) == int64_t(n) + 1) points = s->m_iSkillPoint;
    return points;
}

// The quantity is 64 bits wide because two callers pass a count plus one: 2147483647 + 1 stays
// 2147483648 and matches no slot instead of overflowing.
template <typename L>
const CareerEmployeeSlots* SlotByNumber(const L* list, int64_t quantity)
{
    return list ? list->FindItemIf([&](const CareerEmployeeSlots& s) { return s.m_iQuantity == quantity; }) : nullptr;
}

// CollectPilotTierDrivers leaves this id out before it works out places, so it takes no share of
// the percentages.
constexpr ZUN::CObjectId kCustomDriverId{"CUSTOM_DRIVER"};

} // namespace

// The list argument is an expression pasted into the function body, so it is evaluated on each
// call and follows a change of the queried database.
#define QEL_CAREER_FIND(Record, Name, list)                                      \
    const Record* FindCareer##Name(const ZUN::CObjectId& id) { return FindIn(list, id); }
#define QEL_CAREER_GET(Record, Name, list)                                       \
    const Record* GetCareer##Name(size_t index) { return GetIn(list, index); } \
    size_t GetCareer##Name##Count() { return CountIn(list); }
#define QEL_CAREER_INDEX(Name, list) \
    size_t GetCareer##Name##Index(const ZUN::CObjectId& id) { return IndexIn(list, id); }
// Takes the bare name of a Database member and builds the Member call itself. The three macros
// above take a whole expression instead, so they can also serve lists nested in another record,
// such as Categories().
#define QEL_CAREER_ALL(Record, Name, member)                   \
    QEL_CAREER_GET(Record, Name, Member(&Database::member))    \
    QEL_CAREER_INDEX(Name, Member(&Database::member))          \
    const Record* FindCareer##Name(const ZUN::CObjectId& id) { return FindIn(Member(&Database::member), id); }

// One line each defines the public functions for a record type. FindCareerEvent is not among them:
// events get only the index functions here, because the look-up by id is written out below to ask
// the record source first.
QEL_CAREER_ALL(CareerVehicle, Vehicle, m_CareerVehicleList)
QEL_CAREER_ALL(CareerRaceProgram, RaceProgram, m_CareerRaceProgramList)
QEL_CAREER_ALL(CareerColor, Color, m_CareerColorList)
QEL_CAREER_ALL(CareerLivery, Livery, m_CareerLiveryList)
QEL_CAREER_ALL(CareerQELTeamInfo, TeamInfo, m_CareerQELTeamInfoList)
QEL_CAREER_ALL(CareerStaffMember, Mechanic, m_CareerMechanicsList)
QEL_CAREER_ALL(CareerStaffMember, StaffMember, m_CareerStaffMembersList)
QEL_CAREER_ALL(CareerSponsor, Sponsor, m_CareerSponsorList)
QEL_CAREER_GET(CareerEvent, Event, Member(&Database::m_CareerEventList))
QEL_CAREER_INDEX(Event, Member(&Database::m_CareerEventList))
QEL_CAREER_FIND(CareerRespectTable, RespectTable, Member(&Database::m_CareerRespectTableList))
QEL_CAREER_FIND(CareerUpgradeLevels, UpgradeLevel, Member(&Database::m_CareerUpgradeLevelList))
QEL_CAREER_FIND(CareerOrganizationRewards, OrganizationRewards, Member(&Database::m_CareerOrganizationRewardsTable))
QEL_CAREER_FIND(CareerCategory, Category, Categories())
QEL_CAREER_GET(CareerEmployeeSlots, OfficeSlot, OfficeSlots())
QEL_CAREER_GET(CareerEmployeeSlots, GarageSlot, GarageSlots())
QEL_CAREER_GET(CareerTeamLogo, TeamLogo, Member(&Database::m_CareerTeamLogoList))
QEL_CAREER_GET(CareerDriverNumber, DriverNumber, Member(&Database::m_CareerDriverNumberList))
QEL_CAREER_FIND(CareerTutorialStep, FirstSteps, Member(&Database::m_CareerFirstSteps))
size_t GetCareerFirstStepsCount() { return CountIn(Member(&Database::m_CareerFirstSteps)); }
QEL_CAREER_FIND(CareerUpgrade, Upgrade, Member(&Database::m_CareerUpgradeList))
QEL_CAREER_GET(CareerUpgrade, Upgrade, Member(&Database::m_CareerUpgradeList))
QEL_CAREER_FIND(CareerCategoryUpgrade, CategoryUpgrade, Member(&Database::m_CareerCategoryUpgradeList))
QEL_CAREER_GET(CareerCategoryUpgrade, CategoryUpgrade, Member(&Database::m_CareerCategoryUpgradeList))
QEL_CAREER_FIND(CareerKeyRecord, Token, Member(&Database::m_CareerTokenList))
QEL_CAREER_GET(CareerKeyRecord, Token, Member(&Database::m_CareerTokenList))
QEL_CAREER_INDEX(Token, Member(&Database::m_CareerTokenList))
QEL_CAREER_FIND(CareerHiddenObjective, Objective, HiddenObjectives())
QEL_CAREER_GET(CareerHiddenObjective, Objective, HiddenObjectives())
QEL_CAREER_INDEX(Objective, HiddenObjectives())

#undef QEL_CAREER_ALL
#undef QEL_CAREER_INDEX
#undef QEL_CAREER_GET
#undef QEL_CAREER_FIND

// A source set by a tool or test answers instead of the database.
const CareerEvent* FindCareerEvent(const ZUN::CObjectId& id)
{
    const CareerRecordSource* source = GetCareerRecordSource();
    // Once a source is set the database is not asked at all, even when the source has no
    // findEvent: the answer is then null. GetCareerEvent and GetCareerEventCount do not look at
    // the source and keep reading the database.
    if (source) return source->findEvent ? source->findEvent(id) : nullptr;
    return FindIn(Member(&Database::m_CareerEventList), id);
}

const CareerTournament* FindCareerTournament(const ZUN::CObjectId& id)
{
    // The same precedence as in FindCareerEvent. Each callback is tested on its own, so a source
    // with only findEvent answers null for every tournament.
    const CareerRecordSource* source = GetCareerRecordSource();
    if (source) return source->findTournament ? source->findTournament(id) : nullptr;
    return FindIn(Member(&Database::m_CareerTournamentList), id);
}

const CareerSettings* GetCareerSettings() { return Member(&Database::m_CareerSettings); }
const CareerObjectives* GetCareerObjectives() { return Member(&Database::m_CareerObjectives); }

namespace {

// A settings value, or what settings of their own defaults hold.
template <typename T>
T SettingsValue(T CareerSettings::*member)
{
    // Built once per value type, on first use. It gives the getters below a meaningful value
    // without a database, so their callers need no null check. The value is returned as a copy and
    // does not depend on the database afterwards.
    static const CareerSettings defaults;
    const CareerSettings* settings = GetCareerSettings();
    return (settings ? *settings : defaults).*member;
}

} // namespace

int32_t GetCareerUpdatesDaysStep() { return SettingsValue(&CareerSettings::m_iUpdatesDaysStep); }
int32_t GetStartingReputation() { return SettingsValue(&CareerSettings::m_iStartingReputation); }
float GetSideSponsorPercentage() { return SettingsValue(&CareerSettings::m_fSideSponsorPercentage); }
int32_t GetInitialUpgradeValue() { return SettingsValue(&CareerSettings::m_iInitialUpgradeValue); }
ZUN::CObjectId GetCommonUpgradesCategory() { return SettingsValue(&CareerSettings::m_oCommonUpgradesCategory); }

// Returns null without a database, unlike the value getters above, so the caller has to check.
const PilotTierTable* GetPilotTierTable()
{
    const CareerSettings* settings = GetCareerSettings();
    return settings ? &settings->m_PilotTierTable : nullptr;
}

const CareerStaffMember* GetCareerTeamManager()
{
    const CareerSettings* settings = GetCareerSettings();
    return settings ? &settings->m_TeamManager : nullptr;
}

const CareerStaffMember* GetCareerChiefEngineer()
{
    const CareerSettings* settings = GetCareerSettings();
    return settings ? &settings->m_ChiefEngineer : nullptr;
}

const CareerSSSObjective* GetCareerSSSObjective()
{
    const CareerObjectives* objectives = GetCareerObjectives();
    return objectives ? &objectives->m_SSSObjective : nullptr;
}

// Searches by the key of the linked vehicle, not by the career record's own id as
// FindCareerVehicle does. If several records link to the same vehicle, one of them is returned.
const CareerVehicle* FindCareerVehicleByLinkedId(const ZUN::CObjectId& vehicleId)
{
    const CareerVehicleList* list = Member(&Database::m_CareerVehicleList);
    return list ? list->FindItemIf([&](const CareerVehicle& v) { return v.m_oVehicleKey.IsEqual(vehicleId); }) : nullptr;
}

// Goes from the career record to its vehicle and collects the other career vehicles of the same
// manufacturer. What it appends are vehicle keys, not career record ids. If the record, its
// vehicle or the settings are missing, the array stays as it is.
void CollectCareerVehicleSiblings(ZUN::CGrowableArray<ZUN::CObjectId>& out, const ZUN::CObjectId& careerVehicleId)
{
    const CareerVehicle* given = FindCareerVehicle(careerVehicleId);
    const Vehicle* vehicle = given ? FindVehicle(given->m_oVehicleKey) : nullptr;
    const CareerSettings* settings = GetCareerSettings();
    if (!given || !vehicle || !settings) return;
    for (size_t i = 0; i < GetCareerVehicleCount(); ++i) {
        const CareerVehicle* other = GetCareerVehicle(i);
        // The category tested is that of the career record, not of the linked vehicle.
        if (!other || !other->m_oCategory.IsEqual(settings->m_oCommonUpgradesCategory)) continue;
        const Vehicle* linked = FindVehicle(other->m_oVehicleKey);
        // Comparing the linked records drops the given car itself and also any other career record
        // that links to the same vehicle.
        if (!linked || linked == vehicle || !linked->m_oManufacturer.IsEqual(vehicle->m_oManufacturer)) continue;
        bool listed = false;
        // The check covers the whole array, including ids the caller had put there before, so a
        // vehicle linked by two career records is added once.
        for (const ZUN::CObjectId& id : out) listed = listed || id.IsEqual(other->m_oVehicleKey);
        if (!listed) out.PushBack(other->m_oVehicleKey);
    }
}

const CareerQELTeamInfo* FindCareerTeamInfoByLinkedId(const ZUN::CObjectId& vehicleId)
{
    const CareerQELTeamInfoList* list = Member(&Database::m_CareerQELTeamInfoList);
    return list ? list->FindItemIf([&](const CareerQELTeamInfo& t) { return t.m_oVehicle.IsEqual(vehicleId); }) : nullptr;
}

const CareerEmployeeSlots* FindCareerOfficeSlotByNumber(int32_t quantity) { return SlotByNumber(OfficeSlots(), quantity); }
const CareerEmployeeSlots* FindCareerGarageSlotByNumber(int32_t quantity) { return SlotByNumber(GarageSlots(), quantity); }

// The reputation needed for the slot after the given count: a count of 2 looks up the slot with
// quantity 3. The result 0 can mean no such slot as well as a slot that needs no reputation.
int32_t GetCareerOfficeSlotReputation(int32_t count)
{
    const CareerEmployeeSlots* slot = SlotByNumber(OfficeSlots(), int64_t(count) + 1);
    return slot ? slot->m_iMinimumReputation : 0;
}

int32_t GetCareerGarageSlotReputation(int32_t count)
{
    const CareerEmployeeSlots* slot = SlotByNumber(GarageSlots(), int64_t(count) + 1);
    return slot ? slot->m_iMinimumReputation : 0;
}

const CareerObjectivesGroup* FindCareerObjectiveGroup(const ZUN::CObjectId& kind, int32_t number)
{
    const CareerObjectives* objectives = GetCareerObjectives();
    if (!objectives) return nullptr;
    // The kind selects one of four tables and the number a group within it. It stays null for any
    // other kind, which ends the search below.
    const CareerObjectivesSubTable* table = nullptr;
    if (kind.IsEqual(kChampionshipId)) table = &objectives->m_ChampionshipObjectives;
    else if (kind.IsEqual(kRallyId)) table = &objectives->m_RallyObjectives;
    else if (kind.IsEqual(kTournamentId)) table = &objectives->m_TournamentObjectives;
    else if (kind.IsEqual(kStageId)) table = &objectives->m_StageObjectives;
    if (!table) return nullptr;
    return table->FindItemIf([&](const CareerObjectivesGroup& g) { return g.m_iNumber == number; });
}

const CareerBaseObjective* FindCareerObjectiveById(const ZUN::CObjectId& id)
{
    const CareerObjectivesIndex* index = Member(&Database::m_CareerObjectivesIndex);
    // The index stores pointers, so Get returns the address of one. Both levels are tested before
    // the objective itself is returned.
    const CareerBaseObjective* const* found = index ? index->Get(id) : nullptr;
    return found ? *found : nullptr;
}

const ZUN::CGrowableArray<CareerTokenEntry>* GetCareerTokenUsers(const ZUN::CObjectId& token)
{
    const CareerTokenIndex* index = Member(&Database::m_CareerTokenIndex);
    return index ? index->Get(token) : nullptr;
}

bool IsQELCareerRaceProgram(const ZUN::CObjectId& id)
{
    const CareerSettings* settings = GetCareerSettings();
    return settings && settings->m_CareerQELRaceProgramList.FindItem(id);
}

bool IsExcludedCareerRaceProgram(const ZUN::CObjectId& id)
{
    const CareerSettings* settings = GetCareerSettings();
    // Without settings nothing counts as excluded.
    return settings && settings->m_CareerExcludedRaceProgramList.FindItem(id);
}

void CollectCareerRacePrograms(ZUN::CGrowableArray<ZUN::CObjectId>& out)
{
    for (size_t i = 0; i < GetCareerRaceProgramCount(); ++i)
        if (const CareerRaceProgram* program = GetCareerRaceProgram(i); program && !IsExcludedCareerRaceProgram(program->GetId()))
            out.PushBack(program->GetId());
}

namespace {

// Compared with the category of the linked vehicle; the career record has an m_oCategory of its
// own, which is not used here.
const ZUN::CObjectId kQelCategory("QEL");

bool IsQelCareerVehicle(const CareerVehicle* car)
{
    const Vehicle* vehicle = car ? FindVehicle(car->m_oVehicleKey) : nullptr;
    return vehicle && vehicle->m_oCategory.IsEqual(kQelCategory);
}

} // namespace

void CollectQelCareerVehicles(ZUN::CGrowableArray<ZUN::CObjectId>& out)
{
    // A null car fails the test, so GetId is called only on a real record.
    for (size_t i = 0; i < GetCareerVehicleCount(); ++i)
        if (const CareerVehicle* car = GetCareerVehicle(i); IsQelCareerVehicle(car)) out.PushBack(car->GetId());
}

// Uses the same test as CollectQelCareerVehicles, so the count equals the number of ids that
// function appends.
size_t CountQelCareerVehicles()
{
    size_t count = 0;
    for (size_t i = 0; i < GetCareerVehicleCount(); ++i) count += IsQelCareerVehicle(GetCareerVehicle(i)) ? 1 : 0;
    return count;
}

bool IsExcludedCareerEvent(const ZUN::CObjectId& id)
{
    const CareerSettings* settings = GetCareerSettings();
    return settings && settings->IsExcludedEvent(id);
}

int32_t GetCareerReputationLevel(int32_t reputation)
{
    // With levels 1, 2 and 3 at reputation 0, 100 and 300, a reputation of 150 gives level 2.
    // Below the lowest threshold the level is 0.
    return HighestReached(Member(&Database::m_CareerReputationLevelList), reputation,
                          [](const CareerReputationLevel& r) { return r.m_iReputation; },
                          [](const CareerReputationLevel& r) { return r.m_iLevel; });
}

// The reverse of GetCareerReputationLevel: the threshold of exactly this level. A level without a
// record gives 0, which may also be a real threshold.
int32_t GetCareerReputationForLevel(int32_t level)
{
    const CareerReputationLevelList* list = Member(&Database::m_CareerReputationLevelList);
    const CareerReputationLevel* r =
        list ? list->FindItemIf([&](const CareerReputationLevel& x) { return x.m_iLevel == level; }) : nullptr;
    return r ? r->m_iReputation : 0;
}

int32_t GetCareerSponsorLevel(int32_t xp)
{
    // The same rule as for reputation, applied to XP: with levels 1 and 2 at 500 and 2000, an XP
    // of 1999 still gives level 1.
    return HighestReached(Member(&Database::m_CareerSponsorLevelList), xp,
                          [](const CareerSponsorLevel& r) { return r.m_iXP; },
                          [](const CareerSponsorLevel& r) { return r.m_iLevel; });
}

int32_t GetCareerSponsorLevelXp(int32_t level)
{
    const CareerSponsorLevelList* list = Member(&Database::m_CareerSponsorLevelList);
    const CareerSponsorLevel* r =
        list ? list->FindItemIf([&](const CareerSponsorLevel& x) { return x.m_iLevel == level; }) : nullptr;
    return r ? r->m_iXP : 0;
}

// The highest slot number whose skill points are reached. With slots 1, 2 and 3 at 0, 50 and 120
// points, 80 points give 2; ResearchSkillPoints for 2 then gives the 120 needed for the next slot.
int32_t GetCareerResearchSlotCount(const ZUN::CObjectId& table, int32_t skillPoints)
{
    const CareerResearchSlots* slots = FindIn(Member(&Database::m_CareerResearchesSlotsList), table);
    if (!slots) return 0;
    int32_t best = 0;
    bool found = false;
    for (const CareerResearchSlot* s : slots->m_aSlots) {
        // Compared unsigned, as in HighestReached, so negative skill points reach every slot with
        // a non-negative threshold.
        if (uint32_t(s->m_iSkillPoint) > uint32_t(skillPoints)) continue;
        if (!found || s->m_iAvailableSlotNumber > best) best = s->m_iAvailableSlotNumber;
        found = true;
    }
    return best;
}

int32_t GetCareerOfficeResearchSkillPoints(int32_t n) { return ResearchSkillPoints(kOfficeId, n); }
int32_t GetCareerGarageResearchSkillPoints(int32_t n) { return ResearchSkillPoints(kGarageId, n); }

int32_t GetCareerUpgradeMaxLevel(const ZUN::CObjectId& category, const ZUN::CObjectId& upgrade)
{
    const CareerUpgradeLevels* levels = FindUpgradeLevels(category, upgrade);
    if (!levels) return 0;
    int32_t best = 0;
    // The first entry sets the starting value, so the maximum is right even if every level is
    // negative. A record without entries leaves 0, the same result as an unknown category or
    // upgrade.
    for (size_t i = 0; i < levels->m_aLevels.Count(); ++i)
        if (i == 0 || levels->m_aLevels[i]->m_iLevel > best) best = levels->m_aLevels[i]->m_iLevel;
    return best;
}

// Wants the exact level and does not fall back to a lower one. Null stands for an unknown
// category, upgrade or level alike.
const CareerUpgradeLevel* FindCareerUpgradeLevelEntry(const ZUN::CObjectId& category, const ZUN::CObjectId& upgrade,
                                                      int32_t level)
{
    const CareerUpgradeLevels* levels = FindUpgradeLevels(category, upgrade);
    if (!levels) return nullptr;
    for (const CareerUpgradeLevel* l : levels->m_aLevels)
        if (l->m_iLevel == level) return l;
    return nullptr;
}

const CareerReward* GetCareerOrganizationReward(const ZUN::CObjectId& id, size_t index)
{
    if (id.IsEmpty()) return nullptr;
    const CareerOrganizationRewards* rewards = FindCareerOrganizationRewards(id);
    return rewards && index < rewards->m_aRewards.Count() ? rewards->m_aRewards[index] : nullptr;
}

// This and the range queries below differ only in the view they read. Each appends to the caller's
// array and returns its total size, so a caller that wants only new results passes an empty array.
size_t GetCareerRaceProgramsByReputation(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t lo, int32_t hi)
{
    return AppendRange(Member(&Database::m_RaceProgramsByReputation), out, lo, hi);
}
size_t GetCareerColorsByReputation(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t lo, int32_t hi)
{
    return AppendRange(Member(&Database::m_ColorsByReputation), out, lo, hi);
}
size_t GetCareerLiveriesByReputation(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t lo, int32_t hi)
{
    return AppendRange(Member(&Database::m_LiveriesByReputation), out, lo, hi);
}
size_t GetCareerEventsByReputation(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t lo, int32_t hi)
{
    return AppendRange(Member(&Database::m_EventsByReputation), out, lo, hi);
}
// Reads a second view of the events, keyed by PR instead of reputation, so its bounds are on
// another scale than those of GetCareerEventsByReputation.
size_t GetCareerEventsByPR(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t lo, int32_t hi)
{
    return AppendRange(Member(&Database::m_EventsByPR), out, lo, hi);
}
size_t GetCareerVehiclesByReputation(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t lo, int32_t hi)
{
    return AppendRange(Member(&Database::m_VehiclesByReputation), out, lo, hi);
}
size_t GetCareerSponsorsByPR(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t lo, int32_t hi)
{
    return AppendRange(Member(&Database::m_SponsorsByPR), out, lo, hi);
}
size_t GetCareerMechanicsByReputation(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t lo, int32_t hi)
{
    return AppendRange(Member(&Database::m_MechanicsByReputation), out, lo, hi);
}
size_t GetCareerStaffMembersByReputation(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t lo, int32_t hi)
{
    return AppendRange(Member(&Database::m_StaffMembersByReputation), out, lo, hi);
}
size_t GetCareerOfficeSlotQuantitiesByReputation(ZUN::CGrowableArray<int32_t>& out, int32_t lo, int32_t hi)
{
    return AppendQuantities(Member(&Database::m_OfficeSlotsByReputation), out, lo, hi);
}
size_t GetCareerGarageSlotQuantitiesByReputation(ZUN::CGrowableArray<int32_t>& out, int32_t lo, int32_t hi)
{
    return AppendQuantities(Member(&Database::m_GarageSlotsByReputation), out, lo, hi);
}
// Uses the same view as the range query for mechanics, with no upper bound.
size_t GetCareerMechanicsAboveReputation(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t reputation)
{
    return AppendAbove(Member(&Database::m_MechanicsByReputation), out, reputation);
}
size_t GetCareerStaffMembersAboveReputation(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t reputation)
{
    return AppendAbove(Member(&Database::m_StaffMembersByReputation), out, reputation);
}
// Walks the whole view by position, so the ids come in the view's order and not in that of the
// staff member list.
size_t GetCareerStaffMembersSorted(ZUN::CGrowableArray<ZUN::CObjectId>& out)
{
    const CareerView<CareerStaffMember>* view = Member(&Database::m_StaffMembersByReputation);
    if (view)
        for (size_t i = 0; i < view->Count(); ++i) out.PushBack(view->GetAt(i).record->GetId());
    return out.Count();
}
// Finds the thresholds grouped by manufacturer; FindCareerRespectTable, by contrast, looks up a
// respect table record by its own id.
const CareerRespectThresholds* FindRespectTable(const ZUN::CObjectId& manufacturer)
{
    const auto* groups = Member(&Database::m_TeamInfosByManufacturer);
    return groups ? groups->Get(manufacturer) : nullptr;
}
void CollectRespectUnlocks(ZUN::CGrowableArray<ZUN::CObjectId>& out, const ZUN::CObjectId& manufacturer,
                           int32_t before, int32_t after)
{
    // The respect before and after a change are the two bounds, so the ids appended are those
    // whose thresholds lie in between. An unknown manufacturer gives a null view and appends
    // nothing.
    AppendRange(FindRespectTable(manufacturer), out, before, after);
}

// Ranks the roster's drivers by their skill for the stage and appends those whose place falls into
// the tier's band. With 10 candidates and tiers 1 and 2 at 20 and 30 per cent, tier 2 covers
// places above 20 and up to 50 per cent: the third, fourth and fifth driver.
void CollectPilotTierDrivers(ZUN::CGrowableArray<ZUN::CObjectId>& out, const ZUN::CObjectId& stage,
                             const ZUN::CObjectId& roster, int32_t tier)
{
    const Roster* r = FindRoster(roster);
    const CareerSettings* settings = GetCareerSettings();
    if (!r || !settings) return;
    ZUN::CGrowableArray<ZUN::CObjectId> candidates;
    size_t count = r->GetCount(true);
    for (size_t i = 0; i < count; ++i) {
        const ZUN::CObjectId& driver = r->GetAt(i).m_oDriver;
        if (!driver.IsEqual(kCustomDriverId)) candidates.PushBack(driver);
    }
    // The tier's band of places, in per cent of the candidates.
    const PilotTierTable& tiers = settings->m_PilotTierTable;
    // A level without a record has a share of 0: its own band is empty and the bands after it do
    // not shift.
    auto share = [&](int32_t level) {
        const PilotTier* t = tiers.FindItemIf([&](const PilotTier& x) { return x.m_iLevel == level; });
        return t ? float(t->m_iPercentage) : 0.0f;
    };
    float lower = 0.0f;
    // The band starts where the shares of all lower tiers end, so changing one tier's percentage
    // moves every tier above it.
    for (int32_t level = 1; level < tier; ++level) lower += share(level);
    float upper = lower + share(tier);
    // Best first; drivers without skills rank after every driver with them.
    const PilotSkillsList* skills = Member(&Database::m_PilotSkillsList);
    auto skillOf = [&](const ZUN::CObjectId& driver) {
        const PilotSkills* s = skills ? skills->Find(driver) : nullptr;
        return s ? s->GetSkill(stage) : -1.0f;
    };
    // The sort is stable, so drivers with equal skill keep their roster order and the same input
    // always gives the same tiers.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const ZUN::CObjectId& a, const ZUN::CObjectId& b) { return skillOf(a) > skillOf(b); });
    const size_t n = candidates.Count();
    for (size_t m = 0; m < n; ++m) {
        // The place as a percentage, counted from 1, so the last candidate is at exactly 100. In
        // small rosters a tier can be empty: with 3 candidates the best one is at 33.3, beyond a
        // first tier of 20 per cent.
        float v = float(double(m + 1) / double(n) * 100.0);
        // The percentage grows with m, so no later candidate can be inside the band.
        if (v > upper) break;
        // The lower bound is excluded and the upper included, so a driver at exactly 20 per cent
        // belongs to the tier ending there and not also to the next.
        if (lower < v) out.PushBack(candidates[m]);
    }
}

void PickPilotTierDriver(ZUN::CObjectId& out, uint32_t a, const ZUN::CObjectId& stage, const ZUN::CObjectId& roster,
                         int32_t tier)
{
    // A fresh array, because CollectPilotTierDrivers appends: the remainder below must run over
    // this tier's drivers alone. With 3 drivers, a = 7 picks index 1, and the same a picks the
    // same driver again while the data stay unchanged.
    ZUN::CGrowableArray<ZUN::CObjectId> drivers;
    CollectPilotTierDrivers(drivers, stage, roster, tier);
    // An empty tier has no driver to divide among: the empty id.
    out = drivers.Empty() ? ZUN::CObjectId() : drivers[a % drivers.Count()];
}

} // namespace DB
