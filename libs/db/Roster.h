// The rosters events draw their drivers from: per roster, the drivers with the car each
// drives, grouped by the data-content package that added them, and per car category the
// roster that is its official field ("DB_OfficialRosters.xml"). Downloadable packs may add
// drivers to a roster the game already has; removing the pack takes exactly those away.
#pragma once
#include <cstddef>

#include "libs/db/TDataContentList.h"

namespace DB {

// A driver and the car he drives in a roster (the same id pair serves menus and career code).
struct RosterEntry {
    ZUN::CObjectId m_oDriver;
    ZUN::CObjectId m_oVehicle;
};

// The entry answered where a roster has none: both ids empty.
const RosterEntry& GetSharedEmptyRosterEntry();

// The career registers its player's own entry (his driver and car) while it exists, so
// that every roster also finds the player. Null clears it.
void SetPlayerRosterEntry(const RosterEntry* entry);
const RosterEntry* GetPlayerRosterEntry();

// Entries grouped by the package that added them; groups in ascending package id order,
// each group's entries in file order.
class GroupedEntryList {
public:
    GroupedEntryList() = default;
    ~GroupedEntryList();
    GroupedEntryList(const GroupedEntryList&) = delete;
    GroupedEntryList& operator=(const GroupedEntryList&) = delete;

    // Entries over all groups, and the player's when asked and registered.
    size_t GetCount(bool includePlayer) const;
    // Entry i over the groups; at the total, the player's entry when registered; otherwise
    // the shared empty entry.
    const RosterEntry& GetAt(size_t i) const;
    size_t GetGroupCount() const { return m_aGroups.Count(); }
    const DataContentPackage<RosterEntry*>& GetGroup(size_t i) const { return m_aGroups[i]; }

protected:
    // Appends to the group of a package (created at its sorted place).
    bool AddEntry(const ZUN::CObjectId& packageId, const RosterEntry& entry);
    void RemoveGroup(const ZUN::CObjectId& packageId);

    ZUN::CGrowableArray<DataContentPackage<RosterEntry*>> m_aGroups;
};

class Roster : public GroupedEntryList {
public:
    // Reads one "Roster" element into the roster: its category, and each "Item" whose
    // driver the roster does not hold yet (the first definition of a driver wins).
    void Load(const CXR_XmlElement* element, const ZUN::CObjectId& packageId);
    // Drops the entries a package added.
    void RemovePackage(const ZUN::CObjectId& packageId) { RemoveGroup(packageId); }
    // The driver's entry; else the player's registered entry when it is that driver's;
    // else the shared empty entry.
    const RosterEntry& FindEntry(const ZUN::CObjectId& driverId) const;
    const ZUN::CObjectId& GetId() const { return m_oId; }

    ZUN::CObjectId m_oId;
    ZUN::CObjectId m_oCategory;
};

// The roster list: each package holds the rosters first defined in it. A roster read again
// (in any package) takes the new drivers into the roster already known.
class RosterMng : public IDataContentList, public DataContentPackages<Roster*> {
public:
    RosterMng() = default;
    ~RosterMng() override;

    void ReadPackage(const CXR_XmlElement* root, const ZUN::CObjectId& packageId) override;
    void UnloadPackage(const ZUN::CObjectId& packageId) override { RemovePackage(packageId); }
    // Removes every roster entry the package added, then the rosters only it defined.
    void RemovePackage(const ZUN::CObjectId& packageId);

    // The first roster with that id; null when none.
    Roster* Find(const ZUN::CObjectId& id) const;
    // Roster n over all packages; null past the end.
    Roster* GetRosterAt(size_t n) const;
    // Appends, for every roster with that id, the package holding it and then the packages
    // of its entry groups; last the empty id as the end mark. The output is not cleared.
    void CollectRosterPackages(const ZUN::CObjectId& id, ZUN::CGrowableArray<ZUN::CObjectId>& out) const;
};

// The roster of each car category, replaced as a whole by each read.
class OfficialRosters {
public:
    struct Pair {
        ZUN::CObjectId m_oCategory;
        ZUN::CObjectId m_oRoster;
    };

    // Reads the file; false, with the reason, when it cannot be loaded: the table is then empty.
    bool Load(const char* path, ZUN::TString* error = nullptr);
    // Takes the "Roster" children of a document's root (attributes "key" and "category").
    void Read(const CXR_XmlElement* root);
    // The roster id of the first pair of that category; null when none.
    const ZUN::CObjectId* FindRosterIdOfCategory(const ZUN::CObjectId& categoryId) const;
    // That roster as the database has it; null when no pair or no such roster.
    Roster* FindRosterOfCategory(const ZUN::CObjectId& categoryId) const;
    size_t GetCount() const { return m_aPairs.Count(); }
    const Pair& GetAt(size_t i) const { return m_aPairs[i]; }

private:
    ZUN::CGrowableArray<Pair> m_aPairs;
};

} // namespace DB
