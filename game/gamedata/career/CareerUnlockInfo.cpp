// The career's unlock lists: appending within each list's fixed size and reading the used
// entries.
#include "game/gamedata/career/CareerUnlockInfo.h"

namespace GameData {

// The strings are separate from the C++ names: renaming a field leaves its registered name as it
// was unless the string is changed too.
ZUN_METADATA_DEFINE(CareerUnlockInfoDBItem, "GameData::CareerUnlockInfoDBItem")
{
    c.Member("ItemID", &CareerUnlockInfoDBItem::ItemID);
    c.Member("ObjectiveID", &CareerUnlockInfoDBItem::ObjectiveID);
    c.Member("ObjectiveRandomSeed", &CareerUnlockInfoDBItem::ObjectiveRandomSeed);
}

ZUN_METADATA_DEFINE(CareerUnlockInfoCredits, "GameData::CareerUnlockInfoCredits")
{
    c.Member("Credits", &CareerUnlockInfoCredits::Credits);
    c.Member("Reputation", &CareerUnlockInfoCredits::Reputation);
    c.Member("ObjectiveID", &CareerUnlockInfoCredits::ObjectiveID);
    c.Member("ObjectiveRandomSeed", &CareerUnlockInfoCredits::ObjectiveRandomSeed);
}

ZUN_METADATA_DEFINE(CareerUnlockInfoEmployees, "GameData::CareerUnlockInfoEmployees")
{
    c.Member("Level", &CareerUnlockInfoEmployees::Level);
    c.Member("ObjectiveID", &CareerUnlockInfoEmployees::ObjectiveID);
    c.Member("ObjectiveRandomSeed", &CareerUnlockInfoEmployees::ObjectiveRandomSeed);
}

ZUN_METADATA_DEFINE(CareerUnlockInfoQELTeam, "GameData::CareerUnlockInfoQELTeam")
{
    c.Member("TeamID", &CareerUnlockInfoQELTeam::TeamID);
}

// Lists and their counts are registered as separate members, so nothing here ties a count to the
// size of its list. NextEntry and UsedEntry therefore compare the two on each access. CreditsCount
// is the count that belongs to CreditsEarned.
ZUN_METADATA_DEFINE(CareerUnlockInfo, "GameData::CareerUnlockInfo")
{
    c.Member("RacePrograms", &CareerUnlockInfo::RacePrograms);
    c.Member("Colors", &CareerUnlockInfo::Colors);
    c.Member("Liveries", &CareerUnlockInfo::Liveries);
    c.Member("Events", &CareerUnlockInfo::Events);
    c.Member("Vehicles", &CareerUnlockInfo::Vehicles);
    c.Member("QELTeams", &CareerUnlockInfo::QELTeams);
    c.Member("CreditsEarned", &CareerUnlockInfo::CreditsEarned);
    c.Member("OfficeSlots", &CareerUnlockInfo::OfficeSlots);
    c.Member("OfficeEmployees", &CareerUnlockInfo::OfficeEmployees);
    c.Member("GarageSlots", &CareerUnlockInfo::GarageSlots);
    c.Member("GarageEmployees", &CareerUnlockInfo::GarageEmployees);
    c.Member("RaceProgramsCount", &CareerUnlockInfo::RaceProgramsCount);
    c.Member("ColorsCount", &CareerUnlockInfo::ColorsCount);
    c.Member("LiveriesCount", &CareerUnlockInfo::LiveriesCount);
    c.Member("EventsCount", &CareerUnlockInfo::EventsCount);
    c.Member("VehiclesCount", &CareerUnlockInfo::VehiclesCount);
    c.Member("QELTeamsCount", &CareerUnlockInfo::QELTeamsCount);
    c.Member("CreditsCount", &CareerUnlockInfo::CreditsCount);
    c.Member("OfficeSlotsCount", &CareerUnlockInfo::OfficeSlotsCount);
    c.Member("OfficeEmployeesCount", &CareerUnlockInfo::OfficeEmployeesCount);
    c.Member("GarageSlotsCount", &CareerUnlockInfo::GarageSlotsCount);
    c.Member("GarageEmployeesCount", &CareerUnlockInfo::GarageEmployeesCount);
}

namespace {

// The next free entry of a list, counted; null when the used count has reached its size.
template <typename T>
T* NextEntry(ZUN::CGrowableArray<T>& list, int32_t& count)
{
    // With 30 entries and a count of 29, this hands out entry 29 and the count becomes 30; the
    // next call returns null and leaves the count at 30.
    if (count < 0 || size_t(count) >= list.Count()) return nullptr;
    return &list[size_t(count++)];
}

// Gives entry `index` only if it lies below both the count and the list size. With a count of 30
// over a list of 10, index 9 is found and index 10 is null. The count must be tested for being
// positive before the cast, since -1 would turn into a huge unsigned bound.
template <typename T>
const T* UsedEntry(const ZUN::CGrowableArray<T>& list, int32_t count, size_t index)
{
    // A count left beyond a shortened list reads only what the list still holds.
    return count > 0 && index < size_t(count) && index < list.Count() ? &list[index] : nullptr;
}

// Shared by the four slot and employee lists. The whole entry is overwritten, so nothing from an
// earlier use remains in it; when the list is full the unlock is dropped without any signal to the
// caller.
void AppendEmployee(ZUN::CGrowableArray<CareerUnlockInfoEmployees>& list, int32_t& count, int32_t level,
                    const ZUN::CObjectId& objective, int32_t seed)
{
    if (CareerUnlockInfoEmployees* e = NextEntry(list, count)) *e = {level, objective, seed};
}

} // namespace

CareerUnlockInfo::CareerUnlockInfo(size_t capacity) { Reserve(capacity); }

// The lists are resized in groups because each braced loop needs pointers of one type; teams and
// credits have entry types of their own. A new list must be added here, or it keeps no room and
// its appends do nothing.
void CareerUnlockInfo::Reserve(size_t n)
{
    for (auto* list : {&RacePrograms, &Colors, &Liveries, &Events, &Vehicles}) list->Resize(n);
    QELTeams.Resize(n);
    CreditsEarned.Resize(n);
    for (auto* list : {&OfficeSlots, &OfficeEmployees, &GarageSlots, &GarageEmployees}) list->Resize(n);
}

// Only the counts go back to zero; the entries keep their contents. The getters return null from
// then on until something is appended again.
void CareerUnlockInfo::ClearCounts()
{
    for (int32_t* count : {&RaceProgramsCount, &ColorsCount, &LiveriesCount, &EventsCount, &VehiclesCount,
                           &QELTeamsCount, &CreditsCount, &OfficeSlotsCount, &OfficeEmployeesCount,
                           &GarageSlotsCount, &GarageEmployeesCount})
        *count = 0;
}

// Looks at the counts alone, so it is true after ClearCounts even though old entries are still
// stored.
bool CareerUnlockInfo::IsEmpty() const
{
    return RaceProgramsCount == 0 && ColorsCount == 0 && LiveriesCount == 0 && EventsCount == 0 &&
           QELTeamsCount == 0 && OfficeSlotsCount == 0 && OfficeEmployeesCount == 0 && GarageSlotsCount == 0 &&
           GarageEmployeesCount == 0;
}

// Does not search for the team first, unlike AppendDBItem: appending the same team twice uses two
// entries.
void CareerUnlockInfo::AppendQelTeam(const ZUN::CObjectId& team)
{
    if (CareerUnlockInfoQELTeam* e = NextEntry(QELTeams, QELTeamsCount)) e->TeamID = team;
}

// Each reward takes its own entry and amounts are not summed: 500 credits followed by 300 make two
// entries, each with its own objective and seed.
void CareerUnlockInfo::AppendCredits(int32_t credits, int32_t reputation, const ZUN::CObjectId& objective, int32_t seed)
{
    if (CareerUnlockInfoCredits* e = NextEntry(CreditsEarned, CreditsCount)) *e = {credits, reputation, objective, seed};
}

void CareerUnlockInfo::AppendOfficeSlot(int32_t level, const ZUN::CObjectId& objective, int32_t seed)
{
    AppendEmployee(OfficeSlots, OfficeSlotsCount, level, objective, seed);
}

void CareerUnlockInfo::AppendOfficeEmployee(int32_t level, const ZUN::CObjectId& objective, int32_t seed)
{
    AppendEmployee(OfficeEmployees, OfficeEmployeesCount, level, objective, seed);
}

void CareerUnlockInfo::AppendGarageSlot(int32_t level, const ZUN::CObjectId& objective, int32_t seed)
{
    AppendEmployee(GarageSlots, GarageSlotsCount, level, objective, seed);
}

void CareerUnlockInfo::AppendGarageEmployee(int32_t level, const ZUN::CObjectId& objective, int32_t seed)
{
    AppendEmployee(GarageEmployees, GarageEmployeesCount, level, objective, seed);
}

// The kind values have a gap: 4 to 6 fall to the default like any other unlisted number. In that
// case `list` and `count` are left untouched, so callers must test the result before dereferencing
// them.
bool CareerUnlockInfo::ListOf(int32_t kind, ZUN::CGrowableArray<CareerUnlockInfoDBItem>*& list, int32_t*& count)
{
    switch (kind) {
    case kRaceProgram: list = &RacePrograms; count = &RaceProgramsCount; return true;
    case kColor: list = &Colors; count = &ColorsCount; return true;
    case kLivery: list = &Liveries; count = &LiveriesCount; return true;
    case kEvent: list = &Events; count = &EventsCount; return true;
    case kVehicle: list = &Vehicles; count = &VehiclesCount; return true;
    default: return false;
    }
}

// Checks the kind, then the room, then duplicates, and only then takes a new entry.
const CareerUnlockInfoDBItem* CareerUnlockInfo::AppendDBItem(int32_t kind, const ZUN::CObjectId& item,
                                                             const ZUN::CObjectId& objective, int32_t seed)
{
    ZUN::CGrowableArray<CareerUnlockInfoDBItem>* list = nullptr;
    int32_t* count = nullptr;
    if (!ListOf(kind, list, count)) return nullptr;
    // Comes before the search, so a full list gives null even for an item it already holds. It
    // also guarantees that NextEntry below succeeds, which is why its result is dereferenced
    // without a test.
    if (*count < 0 || size_t(*count) >= list->Count()) return nullptr;
    // A match keeps the objective and seed of the first unlock; those passed in now are ignored
    // and the count does not move.
    for (const CareerUnlockInfoDBItem& e : *list)
        if (e.ItemID.IsEqual(item)) return &e;
    CareerUnlockInfoDBItem* e = NextEntry(*list, *count);
    *e = {item, objective, seed};
    return e;
}

// ListOf is not const because it hands out writable pointers; the cast lets this const method
// share it, and the list and count are only read here.
const CareerUnlockInfoDBItem* CareerUnlockInfo::GetDBItem(int32_t kind, size_t index) const
{
    ZUN::CGrowableArray<CareerUnlockInfoDBItem>* list = nullptr;
    int32_t* count = nullptr;
    if (!const_cast<CareerUnlockInfo*>(this)->ListOf(kind, list, count)) return nullptr;
    return UsedEntry(*list, *count, index);
}

// Returns the stored count without limiting it to the list size, so after a shrinking Reserve it
// can exceed what GetDBItem will return; loops over it need to handle null. An unknown kind gives
// 0, the same as a known kind with nothing in use.
int32_t CareerUnlockInfo::GetDBItemCount(int32_t kind) const
{
    ZUN::CGrowableArray<CareerUnlockInfoDBItem>* list = nullptr;
    int32_t* count = nullptr;
    return const_cast<CareerUnlockInfo*>(this)->ListOf(kind, list, count) ? *count : 0;
}

// The pointer leads into the list itself, so it shows later changes to that entry and must not be
// kept across a Reserve.
const CareerUnlockInfoQELTeam* CareerUnlockInfo::GetQelTeam(size_t index) const
{
    return UsedEntry(QELTeams, QELTeamsCount, index);
}
const CareerUnlockInfoCredits* CareerUnlockInfo::GetCredits(size_t index) const
{
    return UsedEntry(CreditsEarned, CreditsCount, index);
}
// The slot and employee lists share one entry type, so the compiler would not notice a list paired
// with another list's count. Each getter must name both parts of the same pair, as the matching
// append does.
const CareerUnlockInfoEmployees* CareerUnlockInfo::GetOfficeSlot(size_t index) const
{
    return UsedEntry(OfficeSlots, OfficeSlotsCount, index);
}
const CareerUnlockInfoEmployees* CareerUnlockInfo::GetOfficeEmployee(size_t index) const
{
    return UsedEntry(OfficeEmployees, OfficeEmployeesCount, index);
}
const CareerUnlockInfoEmployees* CareerUnlockInfo::GetGarageSlot(size_t index) const
{
    return UsedEntry(GarageSlots, GarageSlotsCount, index);
}
const CareerUnlockInfoEmployees* CareerUnlockInfo::GetGarageEmployee(size_t index) const
{
    return UsedEntry(GarageEmployees, GarageEmployeesCount, index);
}

} // namespace GameData
