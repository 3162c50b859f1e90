// The career's look-ups on the database: records by id, running index and count, the
// look-ups by threshold (reputation, XP, skill points, slot numbers), the views sorted by
// the reputation or PR a record needs, the token and objectives indexes and the drivers of
// a pilot tier. Like every query, they answer null, 0, false or nothing before the
// database is there and for unknown ids.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/db/Database.h"
#include "libs/db/SpecialIds.h"

namespace DB {

#define QEL_CAREER_FIND(Record, Name) const Record* FindCareer##Name(const ZUN::CObjectId& id);
#define QEL_CAREER_GET(Record, Name)                      \
    const Record* GetCareer##Name(size_t index);          \
    size_t GetCareer##Name##Count();
#define QEL_CAREER_INDEX(Name) size_t GetCareer##Name##Index(const ZUN::CObjectId& id);
#define QEL_CAREER_ALL(Record, Name) QEL_CAREER_FIND(Record, Name) QEL_CAREER_GET(Record, Name) QEL_CAREER_INDEX(Name)

QEL_CAREER_ALL(CareerVehicle, Vehicle)
QEL_CAREER_ALL(CareerEvent, Event)
QEL_CAREER_ALL(CareerRaceProgram, RaceProgram)
QEL_CAREER_ALL(CareerColor, Color)
QEL_CAREER_ALL(CareerLivery, Livery)
QEL_CAREER_ALL(CareerQELTeamInfo, TeamInfo)
QEL_CAREER_ALL(CareerStaffMember, Mechanic)
QEL_CAREER_ALL(CareerStaffMember, StaffMember)
QEL_CAREER_ALL(CareerSponsor, Sponsor)
QEL_CAREER_FIND(CareerTournament, Tournament)
QEL_CAREER_FIND(CareerRespectTable, RespectTable)
QEL_CAREER_FIND(CareerUpgradeLevels, UpgradeLevel)
QEL_CAREER_FIND(CareerOrganizationRewards, OrganizationRewards)
QEL_CAREER_FIND(CareerCategory, Category)
QEL_CAREER_GET(CareerEmployeeSlots, OfficeSlot)
QEL_CAREER_GET(CareerEmployeeSlots, GarageSlot)
QEL_CAREER_GET(CareerTeamLogo, TeamLogo)
QEL_CAREER_GET(CareerDriverNumber, DriverNumber)
QEL_CAREER_FIND(CareerTutorialStep, FirstSteps)
size_t GetCareerFirstStepsCount();
QEL_CAREER_FIND(CareerUpgrade, Upgrade)
QEL_CAREER_GET(CareerUpgrade, Upgrade)
QEL_CAREER_FIND(CareerCategoryUpgrade, CategoryUpgrade)
QEL_CAREER_GET(CareerCategoryUpgrade, CategoryUpgrade)
QEL_CAREER_FIND(CareerKeyRecord, Token)
QEL_CAREER_GET(CareerKeyRecord, Token)
QEL_CAREER_INDEX(Token)
// The hidden objectives.
QEL_CAREER_FIND(CareerHiddenObjective, Objective)
QEL_CAREER_GET(CareerHiddenObjective, Objective)
QEL_CAREER_INDEX(Objective)

#undef QEL_CAREER_ALL
#undef QEL_CAREER_INDEX
#undef QEL_CAREER_GET
#undef QEL_CAREER_FIND

const CareerSettings* GetCareerSettings();
const CareerObjectives* GetCareerObjectives();

// Single values of the career settings, for code that needs one of them: what a database
// without career settings answers is the settings' own default (the calendar step 7, the
// side sponsor's 5 %, the common-upgrades category "QEL") or 0, and null for the records.
int32_t GetCareerUpdatesDaysStep();
int32_t GetStartingReputation();
float GetSideSponsorPercentage();
int32_t GetInitialUpgradeValue();
ZUN::CObjectId GetCommonUpgradesCategory();
const PilotTierTable* GetPilotTierTable();
const CareerStaffMember* GetCareerTeamManager();
const CareerStaffMember* GetCareerChiefEngineer();
// The fixed objective of a super special stage; null without career objectives.
const CareerSSSObjective* GetCareerSSSObjective();

// The first career vehicle whose car record is the id; the first team whose car is it.
const CareerVehicle* FindCareerVehicleByLinkedId(const ZUN::CObjectId& vehicleId);
// The cars an upgrade bought for a career car is carried over to: the other cars of the
// settings' common-upgrades category by the same manufacturer, each once, in running
// order. Nothing for an unknown career car or a car missing from the vehicle list.
void CollectCareerVehicleSiblings(ZUN::CGrowableArray<ZUN::CObjectId>& out, const ZUN::CObjectId& careerVehicleId);
const CareerQELTeamInfo* FindCareerTeamInfoByLinkedId(const ZUN::CObjectId& vehicleId);
// The first slot record with that quantity.
const CareerEmployeeSlots* FindCareerOfficeSlotByNumber(int32_t quantity);
const CareerEmployeeSlots* FindCareerGarageSlotByNumber(int32_t quantity);
// The reputation that opens slot count + 1.
int32_t GetCareerOfficeSlotReputation(int32_t count);
int32_t GetCareerGarageSlotReputation(int32_t count);
// The objective group of a kind ("Championship", "Rally", "Tournament", "Stage") for a
// number of rallies or stages; null for any other kind.
const CareerObjectivesGroup* FindCareerObjectiveGroup(const ZUN::CObjectId& kind, int32_t number);
// Any career objective by id (the objectives index).
const CareerBaseObjective* FindCareerObjectiveById(const ZUN::CObjectId& id);
// The records that depend on a token; null when none does.
const ZUN::CGrowableArray<CareerTokenEntry>* GetCareerTokenUsers(const ZUN::CObjectId& token);
bool IsQELCareerRaceProgram(const ZUN::CObjectId& id);
bool IsExcludedCareerRaceProgram(const ZUN::CObjectId& id);
bool IsExcludedCareerEvent(const ZUN::CObjectId& id);
// The keys of the race programmes the career settings do not exclude, in database order,
// appended to `out`.
void CollectCareerRacePrograms(ZUN::CGrowableArray<ZUN::CObjectId>& out);
// The keys of the career cars whose vehicle is of the championship category "QEL", in
// database order, appended to `out`; a career car without its vehicle is left out.
void CollectQelCareerVehicles(ZUN::CGrowableArray<ZUN::CObjectId>& out);
size_t CountQelCareerVehicles();

// Thresholds: the highest level reached (compared unsigned, as the files hold no negative
// amounts), and the amount of the first record of a level; 0 when none.
int32_t GetCareerReputationLevel(int32_t reputation);
int32_t GetCareerReputationForLevel(int32_t level);
int32_t GetCareerSponsorLevel(int32_t xp);
int32_t GetCareerSponsorLevelXp(int32_t level);
// The most research slots a table opens with that many skill points (every row counts,
// whatever its order); 0 when the table is unknown.
int32_t GetCareerResearchSlotCount(const ZUN::CObjectId& table, int32_t skillPoints);
// The skill points of the last row opening slot n + 1 of the office's or garage's table.
int32_t GetCareerOfficeResearchSkillPoints(int32_t n);
int32_t GetCareerGarageResearchSkillPoints(int32_t n);
// The upgrade levels of an upgrade for a category: the highest level number, and one level.
int32_t GetCareerUpgradeMaxLevel(const ZUN::CObjectId& category, const ZUN::CObjectId& upgrade);
const CareerUpgradeLevel* FindCareerUpgradeLevelEntry(const ZUN::CObjectId& category, const ZUN::CObjectId& upgrade,
                                                      int32_t level);
// The reward at an index of a reward set; null when the set is missing or shorter.
const CareerReward* GetCareerOrganizationReward(const ZUN::CObjectId& id, size_t index);

// Views: the ids of the records whose key k has lo < k <= hi (none when lo >= hi), in key
// order, appended to `out`; the slot views append quantities. Each answers the count of
// `out`. They allocate only when `out` must grow.
size_t GetCareerRaceProgramsByReputation(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t lo, int32_t hi);
size_t GetCareerColorsByReputation(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t lo, int32_t hi);
size_t GetCareerLiveriesByReputation(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t lo, int32_t hi);
size_t GetCareerEventsByReputation(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t lo, int32_t hi);
size_t GetCareerEventsByPR(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t lo, int32_t hi);
size_t GetCareerVehiclesByReputation(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t lo, int32_t hi);
size_t GetCareerSponsorsByPR(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t lo, int32_t hi);
size_t GetCareerMechanicsByReputation(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t lo, int32_t hi);
size_t GetCareerStaffMembersByReputation(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t lo, int32_t hi);
size_t GetCareerOfficeSlotQuantitiesByReputation(ZUN::CGrowableArray<int32_t>& out, int32_t lo, int32_t hi);
size_t GetCareerGarageSlotQuantitiesByReputation(ZUN::CGrowableArray<int32_t>& out, int32_t lo, int32_t hi);
size_t GetCareerMechanicsAboveReputation(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t reputation);
size_t GetCareerStaffMembersAboveReputation(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t reputation);
size_t GetCareerStaffMembersSorted(ZUN::CGrowableArray<ZUN::CObjectId>& out);

// Respect is earned per manufacturer, and what a manufacturer's respect opens is its
// championship teams: the respect table of a manufacturer is its teams (those whose career
// car's vehicle it makes) sorted by the "MinimumRespect" they need; equal needs keep file
// order. Null for a manufacturer without teams.
using CareerRespectThresholds = CareerView<CareerQELTeamInfo>;
const CareerRespectThresholds* FindRespectTable(const ZUN::CObjectId& manufacturer);
// Appends, in table order, the teams of the manufacturer whose need t has
// before < t <= after: what a rise of respect from `before` to `after` opens. Nothing when
// the manufacturer has no table or the respect did not rise.
void CollectRespectUnlocks(ZUN::CGrowableArray<ZUN::CObjectId>& out, const ZUN::CObjectId& manufacturer,
                           int32_t before, int32_t after);

// The drivers of tier `tier` of a roster on a stage: the roster's drivers (and the
// player's, while one is registered; never "CUSTOM_DRIVER") ranked by their skill on the
// stage, best first, the tier taking its share of places after the tiers above it.
void CollectPilotTierDrivers(ZUN::CGrowableArray<ZUN::CObjectId>& out, const ZUN::CObjectId& stage,
                             const ZUN::CObjectId& roster, int32_t tier);
// Driver `a` (modulo the tier's size) of the tier; the empty id when the tier holds none.
void PickPilotTierDriver(ZUN::CObjectId& out, uint32_t a, const ZUN::CObjectId& stage, const ZUN::CObjectId& roster,
                         int32_t tier);

} // namespace DB
