// The office's characters, team properties and research look-ups.
#include "game/gamedata/career/CareerOffice.h"

#include "game/gamedata/playermade/FixedText.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/career/CareerSettings.h"
#include "libs/db/career/CareerShopRecords.h"
#include "platform/engine/String.h"

namespace GameData {

// Answers questions about the career team and changes its state: character names, staff skills and
// costs, research and car upgrades. The staff sums walk the member ids kept in Staffs and look
// each one up in the database table that belongs to its category. The research calls first find
// the department's slots and then pass the work on to them. UpgradeCar finds the car through
// FindCarState and takes level limits and related cars from the database.
ZUN_METADATA_DEFINE(CareerOffice::CustomCharacterInfo, "GameData::CustomCharacterInfo")
{
    // The display name is not registered; it is derived from Name and Surname and has to be
    // rebuilt with RefreshDisplayName once they are filled in.
    c.Member("Name", &CareerOffice::CustomCharacterInfo::Name);
    c.Member("Surname", &CareerOffice::CustomCharacterInfo::Surname);
    c.Member("Nationality", &CareerOffice::CustomCharacterInfo::Nationality);
    c.Member("IsMan", &CareerOffice::CustomCharacterInfo::IsMan);
}

// Saved in this order: cars, research, staff, then the two characters.
ZUN_METADATA_DEFINE(CareerOffice, "GameData::CareerOffice")
{
    // m_aiPropertyBonus is not among the registered members.
    c.Member("CareerCarsState", &CareerOffice::CarsState);
    c.Member("ResearchContainer", &CareerOffice::ResearchContainer);
    c.Member("Staffs", &CareerOffice::Staffs);
    c.Member("TeamManagerInfo", &CareerOffice::TeamManagerInfo);
    c.Member("ChiefEngineerInfo", &CareerOffice::ChiefEngineerInfo);
}

// Passing false for refresh lets a caller set both names and rebuild once; until then
// GetDisplayName still gives the earlier text.
void CareerOffice::CustomCharacterInfo::SetName(std::u16string_view name, bool refresh)
{
    CopyFixedText(Name, name);
    if (refresh) RefreshDisplayName();
}

void CareerOffice::CustomCharacterInfo::SetSurname(std::u16string_view surname, bool refresh)
{
    CopyFixedText(Surname, surname);
    if (refresh) RefreshDisplayName();
}

void CareerOffice::CustomCharacterInfo::RefreshDisplayName()
{
    // A name of 10 characters fills its array and leaves no room for a closing zero, so the arrays
    // are read through bounded views, not as zero-terminated strings.
    const std::u16string_view name = FixedTextView(Name);
    const std::u16string_view surname = FixedTextView(Surname);
    ZUN::TWString shown;
    // The test also protects name[0]. When either name is empty, the empty text is still set
    // below, so an earlier display name does not linger.
    if (!name.empty() && !surname.empty()) {
        shown.push_back(name[0]);
        shown.append(u". ").append(surname);
    }
    m_DisplayName.SetText(std::u16string_view(shown));
}

// Needed after the name arrays were written directly instead of through the setters.
void CareerOffice::RefreshCharacterNames()
{
    TeamManagerInfo.RefreshDisplayName();
    ChiefEngineerInfo.RefreshDisplayName();
}

namespace {

// The member record of a category: staff for the office, mechanics for the garage.
const DB::CareerStaffMember* FindMember(const ZUN::CObjectId& category, const ZUN::CObjectId& member)
{
    // The category alone decides which table is searched. Callers skip a null result, so an id
    // without a record adds nothing to their sums.
    if (member.IsEmpty()) return nullptr;
    if (category.IsEqual(DB::kOfficeId)) return DB::FindCareerStaffMember(member);
    if (category.IsEqual(DB::kGarageId)) return DB::FindCareerMechanic(member);
    return nullptr;
}

int32_t SkillOf(const DB::CareerStaffMember& m, CareerOffice::TeamProperty property)
{
    switch (property) {
    case CareerOffice::kFirstProperty: return m.m_iFirstSkill;
    case CareerOffice::kSecondProperty: return m.m_iSecondSkill;
    case CareerOffice::kThirdProperty: return m.m_iThirdSkill;
    }
    // Reached only by a value outside the three enumerators, which a cast from an integer can
    // produce.
    return 0;
}

// The category's head in the career defaults: the team manager or the chief engineer.
const DB::CareerStaffMember* HeadOf(const ZUN::CObjectId& category)
{
    // The result points into the settings record itself; it is not a copy.
    const DB::CareerSettings* settings = DB::GetCareerSettings();
    if (!settings) return nullptr;
    if (category.IsEqual(DB::kOfficeId)) return &settings->m_TeamManager;
    if (category.IsEqual(DB::kGarageId)) return &settings->m_ChiefEngineer;
    return nullptr;
}

bool IsTeamCategory(const ZUN::CObjectId& category)
{
    return category.IsEqual(DB::kOfficeId) || category.IsEqual(DB::kGarageId);
}

} // namespace

// Adds up three sources: with a bonus of 2, a head with skill 5 and members with 3 and 4, the
// property is 14.
int32_t CareerOffice::GetTeamProperty(const ZUN::CObjectId& category, TeamProperty property) const
{
    // The range test keeps the index within the three bonuses, since the enumeration can hold any
    // int32_t.
    if (!IsTeamCategory(category) || property < kFirstProperty || property > kThirdProperty) return 0;
    int32_t sum = m_aiPropertyBonus[property];
    if (const DB::CareerStaffMember* head = HeadOf(category)) sum += SkillOf(*head, property);
    if (const CareerStaff* staff = Staffs.FindCategory(category))
        for (const ZUN::CObjectId& id : staff->Members)
            if (const DB::CareerStaffMember* m = FindMember(category, id)) sum += SkillOf(*m, property);
    return sum;
}

// Counts only the hired members; the category's head, though part of GetTeamProperty, adds no cost
// here.
int32_t CareerOffice::GetWageBill(const ZUN::CObjectId& category) const
{
    int32_t sum = 0;
    if (const CareerStaff* staff = IsTeamCategory(category) ? Staffs.FindCategory(category) : nullptr)
        for (const ZUN::CObjectId& id : staff->Members)
            if (const DB::CareerStaffMember* m = FindMember(category, id)) sum += m->m_iCost;
    return sum;
}

// Reads the database only, so the member need not belong to the team.
int32_t CareerOffice::GetMemberSkillSum(const ZUN::CObjectId& category, const ZUN::CObjectId& member)
{
    const DB::CareerStaffMember* m = FindMember(category, member);
    return m ? m->m_iFirstSkill + m->m_iSecondSkill + m->m_iThirdSkill : 0;
}

size_t CareerOffice::GetResearchSlotCount(const ZUN::CObjectId& department) const
{
    const CareerResearchSlots* slots = ResearchContainer.FindDepartment(department);
    return slots ? slots->ResearchSlots.Count() : 0;
}

// The pointer leads into the department's slot array, which SetUpResearchDepartment resizes, so it
// should not be kept across that call.
CareerResearchSlot* CareerOffice::GetResearchSlot(const ZUN::CObjectId& department, size_t index)
{
    CareerResearchSlots* slots = ResearchContainer.FindDepartment(department);
    return slots && index < slots->ResearchSlots.Count() ? &slots->ResearchSlots[index] : nullptr;
}

// The index is written only when the result is true.
bool CareerOffice::FindFreeResearchSlot(const ZUN::CObjectId& department, size_t& index) const
{
    const CareerResearchSlots* slots = ResearchContainer.FindDepartment(department);
    return slots && slots->FindFreeSlot(index);
}

// An unknown department or one without a free slot is passed over silently; a caller that must
// know asks FindFreeResearchSlot first.
void CareerOffice::StartDepartmentResearch(const ZUN::CObjectId& department, const ZUN::CObjectId& itemType,
                                           const ZUN::CObjectId& itemId, int32_t weeks,
                                           const ZUN::CObjectId& extraParam)
{
    if (CareerResearchSlots* slots = ResearchContainer.FindDepartment(department))
        slots->StartResearchInFreeSlot(itemType, itemId, weeks, extraParam);
}

// The array has its full set-up length; only the first GetLatestResearchedCount entries hold
// finished items.
const ZUN::CGrowableArray<CareerResearchInfo>* CareerOffice::GetLatestResearchedItems(
    const ZUN::CObjectId& department) const
{
    const CareerResearchSlots* slots = ResearchContainer.FindDepartment(department);
    return slots ? &slots->LatestResearchedItems : nullptr;
}

int32_t CareerOffice::GetLatestResearchedCount(const ZUN::CObjectId& department) const
{
    const CareerResearchSlots* slots = ResearchContainer.FindDepartment(department);
    return slots ? slots->LatestResearchedItemsCount : 0;
}

// Only the count goes back to 0. The old entries stay in the array until later research overwrites
// them.
void CareerOffice::ClearLatestResearched(const ZUN::CObjectId& department)
{
    if (CareerResearchSlots* slots = ResearchContainer.FindDepartment(department))
        slots->LatestResearchedItemsCount = 0;
}

namespace {

UpgradeState* FindUpgrade(SingleCarState& car, const ZUN::CObjectId& upgrade)
{
    for (UpgradeState& state : car.UpgradeStates.m_aUpgradeState)
        if (state.m_oUpgradeId.IsEqual(upgrade)) return &state;
    return nullptr;
}

} // namespace

// A car kept directly under the id wins; the database is asked only when there is none.
SingleCarState* CareerOffice::FindCarState(const ZUN::CObjectId& vehicle)
{
    for (SingleCarState& car : CarsState.m_aCareerCarsState)
        if (car.m_oVehicleId.IsEqual(vehicle)) return &car;
    // Shared upgrades name the cars by their vehicle records.
    if (const DB::CareerVehicle* linked = DB::FindCareerVehicleByLinkedId(vehicle)) {
        for (SingleCarState& car : CarsState.m_aCareerCarsState)
            if (car.m_oVehicleId.IsEqual(linked->GetId())) return &car;
    }
    return nullptr;
}

void CareerOffice::UpgradeCar(const ZUN::CObjectId& vehicle, const ZUN::CObjectId& upgrade)
{
    SingleCarState* car = FindCarState(vehicle);
    UpgradeState* state = car ? FindUpgrade(*car, upgrade) : nullptr;
    // A state implies a car, so the car can be read here. Its own id is used because the vehicle
    // passed in may be the linked record's id.
    const DB::CareerVehicle* record = state ? DB::FindCareerVehicle(car->m_oVehicleId) : nullptr;
    if (!record) return;
    const int32_t highest = DB::GetCareerUpgradeMaxLevel(record->m_oCategory, upgrade);
    // With a highest level of 3, level 2 becomes 3 and level 3 stays.
    if (uint32_t(state->Level) < uint32_t(highest)) ++state->Level;
    const DB::CareerSettings* settings = DB::GetCareerSettings();
    // From here on only cars of the common-upgrades category continue, whether or not the level
    // above was raised.
    if (!settings || !record->m_oCategory.IsEqual(settings->m_oCommonUpgradesCategory)) return;
    ZUN::CGrowableArray<ZUN::CObjectId> shared;
    DB::CollectCareerVehicleSiblings(shared, record->GetId());
    for (const ZUN::CObjectId& other : shared) {
        SingleCarState* sibling = FindCarState(other);
        // Cars the team doesn't have and cars without the upgrade are skipped. Comparing the
        // pointers keeps the car itself from gaining a second level should it be in the list.
        if (UpgradeState* s = sibling && sibling != car ? FindUpgrade(*sibling, upgrade) : nullptr) ++s->Level;
    }
}

} // namespace GameData
