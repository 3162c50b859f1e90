// What the career unlocked for the player and by which objective: race programmes, colours,
// liveries, events, vehicles, championship teams, credits rewards, office and garage slots
// and employees. Each list has a fixed number of entries and a count of those in use; the
// career pages list the used ones.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

namespace GameData {

struct CareerUnlockInfoDBItem {
    ZUN::CObjectId ItemID;
    ZUN::CObjectId ObjectiveID;
    int32_t ObjectiveRandomSeed = 0;
    ZUN_METADATA_DECLARE(CareerUnlockInfoDBItem);
};

struct CareerUnlockInfoCredits {
    int32_t Credits = 0;
    int32_t Reputation = 0;
    ZUN::CObjectId ObjectiveID;
    int32_t ObjectiveRandomSeed = 0;
    ZUN_METADATA_DECLARE(CareerUnlockInfoCredits);
};

// An office or garage slot, or an employee level; no objective for a new element.
struct CareerUnlockInfoEmployees {
    int32_t Level = 0;
    ZUN::CObjectId ObjectiveID;
    int32_t ObjectiveRandomSeed = 0;
    ZUN_METADATA_DECLARE(CareerUnlockInfoEmployees);
};

struct CareerUnlockInfoQELTeam {
    ZUN::CObjectId TeamID;
    ZUN_METADATA_DECLARE(CareerUnlockInfoQELTeam);
};

class CareerUnlockInfo {
public:
    // The database item kinds `AppendDBItem` and `GetDBItem` take; other kinds do nothing.
    enum DBItemKind : int32_t {
        kRaceProgram = 0,
        kColor = 1,
        kLivery = 2,
        kEvent = 3,
        kVehicle = 7,
    };

    explicit CareerUnlockInfo(size_t capacity = 30);

    // Every list gets n entries (new ones default); the used counts stay, so a smaller n can
    // leave a count beyond its list until `ClearCounts`.
    void Reserve(size_t n);
    void ClearCounts();
    // Nothing counted but vehicles and credits.
    bool IsEmpty() const;

    void AppendQelTeam(const ZUN::CObjectId& team);
    void AppendCredits(int32_t credits, int32_t reputation, const ZUN::CObjectId& objective, int32_t seed);
    void AppendOfficeSlot(int32_t level, const ZUN::CObjectId& objective, int32_t seed);
    void AppendOfficeEmployee(int32_t level, const ZUN::CObjectId& objective, int32_t seed);
    void AppendGarageSlot(int32_t level, const ZUN::CObjectId& objective, int32_t seed);
    void AppendGarageEmployee(int32_t level, const ZUN::CObjectId& objective, int32_t seed);
    // The entry holding the item: an item already in the list (used or not) answers its
    // entry unchanged; null for another kind or a full list.
    const CareerUnlockInfoDBItem* AppendDBItem(int32_t kind, const ZUN::CObjectId& item, const ZUN::CObjectId& objective,
                                               int32_t seed);

    // Used entries only; null past the used count.
    const CareerUnlockInfoDBItem* GetDBItem(int32_t kind, size_t index) const;
    const CareerUnlockInfoQELTeam* GetQelTeam(size_t index) const;
    const CareerUnlockInfoCredits* GetCredits(size_t index) const;
    const CareerUnlockInfoEmployees* GetOfficeSlot(size_t index) const;
    const CareerUnlockInfoEmployees* GetOfficeEmployee(size_t index) const;
    const CareerUnlockInfoEmployees* GetGarageSlot(size_t index) const;
    const CareerUnlockInfoEmployees* GetGarageEmployee(size_t index) const;
    int32_t GetDBItemCount(int32_t kind) const;

    ZUN::CGrowableArray<CareerUnlockInfoDBItem> RacePrograms;
    ZUN::CGrowableArray<CareerUnlockInfoDBItem> Colors;
    ZUN::CGrowableArray<CareerUnlockInfoDBItem> Liveries;
    ZUN::CGrowableArray<CareerUnlockInfoDBItem> Events;
    ZUN::CGrowableArray<CareerUnlockInfoDBItem> Vehicles;
    ZUN::CGrowableArray<CareerUnlockInfoQELTeam> QELTeams;
    ZUN::CGrowableArray<CareerUnlockInfoCredits> CreditsEarned;
    ZUN::CGrowableArray<CareerUnlockInfoEmployees> OfficeSlots;
    ZUN::CGrowableArray<CareerUnlockInfoEmployees> OfficeEmployees;
    ZUN::CGrowableArray<CareerUnlockInfoEmployees> GarageSlots;
    ZUN::CGrowableArray<CareerUnlockInfoEmployees> GarageEmployees;
    int32_t RaceProgramsCount = 0;
    int32_t ColorsCount = 0;
    int32_t LiveriesCount = 0;
    int32_t EventsCount = 0;
    int32_t VehiclesCount = 0;
    int32_t QELTeamsCount = 0;
    int32_t CreditsCount = 0;
    int32_t OfficeSlotsCount = 0;
    int32_t OfficeEmployeesCount = 0;
    int32_t GarageSlotsCount = 0;
    int32_t GarageEmployeesCount = 0;
    ZUN_METADATA_DECLARE(CareerUnlockInfo);

private:
    // The list and count of a database item kind; false for another kind.
    bool ListOf(int32_t kind, ZUN::CGrowableArray<CareerUnlockInfoDBItem>*& list, int32_t*& count);
};

} // namespace GameData
