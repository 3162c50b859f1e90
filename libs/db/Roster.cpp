// Reading, merging and looking up rosters.
#include "libs/db/Roster.h"

#include "libs/db/Queries.h"
#include "libs/db/XmlRecordReaders.h"

namespace DB {

namespace {

// Borrowed, not owned: whoever registers an entry must clear it with null before the entry dies,
// because roster look-ups dereference it. One pointer serves all threads.
const RosterEntry* s_playerEntry = nullptr;

} // namespace

const RosterEntry& GetSharedEmptyRosterEntry()
{
    static const RosterEntry s_empty;
    return s_empty;
}

void SetPlayerRosterEntry(const RosterEntry* entry) { s_playerEntry = entry; }
const RosterEntry* GetPlayerRosterEntry() { return s_playerEntry; }

GroupedEntryList::~GroupedEntryList()
{
    for (auto& group : m_aGroups)
        for (RosterEntry* e : group.items) MemDeleteObject(e);
}

size_t GroupedEntryList::GetCount(bool includePlayer) const
{
    size_t n = 0;
    for (const auto& group : m_aGroups) n += group.items.Count();
    return n + (includePlayer && s_playerEntry ? 1 : 0);
}

// Takes each passed group's count off i. With groups of 3 and 2 entries, i = 4 becomes 1 and gives
// the second group's last entry; i = 5 ends at 0, the player's place; i = 6 ends at 1 and gets the
// empty entry.
const RosterEntry& GroupedEntryList::GetAt(size_t i) const
{
    for (const auto& group : m_aGroups) {
        if (i < group.items.Count()) return *group.items[i];
        i -= group.items.Count();
    }
    return i == 0 && s_playerEntry ? *s_playerEntry : GetSharedEmptyRosterEntry();
}

bool GroupedEntryList::AddEntry(const ZUN::CObjectId& packageId, const RosterEntry& entry)
{
    // Stops at the first group whose id is not less, so a new group goes in there and the
    // ascending order holds.
    size_t at = 0;
    while (at < m_aGroups.Count() && m_aGroups[at].id.IsLess(packageId)) ++at;
    if (at == m_aGroups.Count() || !m_aGroups[at].id.IsEqual(packageId))
        if (!m_aGroups.InsertAt(at, DataContentPackage<RosterEntry*>{packageId, {}})) return false;
    // Each entry lives on the heap, so references handed out by GetAt and FindEntry survive growth
    // of the arrays, though not RemoveGroup.
    RosterEntry* copy = MemNew<RosterEntry>(entry);
    if (!copy) return false;
    if (m_aGroups[at].items.PushBack(copy)) return true;
    MemDeleteObject(copy);
    return false;
}

void GroupedEntryList::RemoveGroup(const ZUN::CObjectId& packageId)
{
    for (size_t i = 0; i < m_aGroups.Count(); ++i) {
        if (!m_aGroups[i].id.IsEqual(packageId)) continue;
        for (RosterEntry* e : m_aGroups[i].items) MemDeleteObject(e);
        // AddEntry keeps one group per package id, so the first match is the only one and the loop
        // can end right after changing the array.
        m_aGroups.RemoveAt(i);
        return;
    }
}

void Roster::Load(const CXR_XmlElement* element, const ZUN::CObjectId& packageId)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        if (XmlReadIdIfNamed(&m_oCategory, c, u"Category") || !XmlIsNamed(c, u"Item")) return;
        RosterEntry entry;
        // Only the driver is needed for the duplicate check, which compares addresses: the shared
        // empty entry is a single object that stands for "not found".
        XmlReadIdAttribute(&entry.m_oDriver, c, u"Driver");
        // A driver is in a roster once: later files and packs do not change his car.
        if (&FindEntry(entry.m_oDriver) != &GetSharedEmptyRosterEntry()) return;
        XmlReadIdAttribute(&entry.m_oVehicle, c, u"Vehicle");
        AddEntry(packageId, entry);
    });
}

const RosterEntry& Roster::FindEntry(const ZUN::CObjectId& driverId) const
{
    for (const auto& group : m_aGroups)
        for (const RosterEntry* e : group.items)
            if (e->m_oDriver.IsEqual(driverId)) return *e;
    // Asked after the groups, so the roster's own car for a driver wins over the player's
    // registered one.
    if (s_playerEntry && s_playerEntry->m_oDriver.IsEqual(driverId)) return *s_playerEntry;
    return GetSharedEmptyRosterEntry();
}

RosterMng::~RosterMng()
{
    for (auto& p : m_packages)
        for (Roster* r : p.items) MemDeleteObject(r);
}

void RosterMng::ReadPackage(const CXR_XmlElement* root, const ZUN::CObjectId& packageId)
{
    ForEachChildElement(root, [&](const CXR_XmlElement* element) {
        ZUN::CObjectId id;
        if (!XmlIsNamed(element, u"Roster") || !XmlReadIdAttribute(&id, element, u"Key")) return;
        // A known roster stays under the package that first defined it; the new drivers go into
        // its group for this package.
        if (Roster* known = Find(id)) {
            known->Load(element, packageId);
            return;
        }
        Roster* roster = MemNew<Roster>();
        if (!roster) return;
        roster->Load(element, packageId);
        DataContentPackage<Roster*>* package = FindOrAddPackage(packageId);
        if (!package || !package->items.PushBack(roster)) MemDeleteObject(roster);
    });
}

void RosterMng::RemovePackage(const ZUN::CObjectId& packageId)
{
    // A pack may have added drivers to rosters held by other packages, so every roster is visited
    // first; then the rosters held by this package go, with whatever entries they still have.
    for (auto& p : m_packages)
        for (Roster* r : p.items) r->RemovePackage(packageId);
    size_t i = IndexOfPackage(packageId);
    if (i >= m_packages.Count()) return;
    for (Roster* r : m_packages[i].items) MemDeleteObject(r);
    m_packages.RemoveAt(i);
}

Roster* RosterMng::Find(const ZUN::CObjectId& id) const
{
    Roster* const* r = FindEntry([&](const Roster* roster) { return roster->m_oId.IsEqual(id); });
    return r ? *r : nullptr;
}

Roster* RosterMng::GetRosterAt(size_t n) const
{
    Roster* const* r = GetEntryAt(n);
    return r ? *r : nullptr;
}

void RosterMng::CollectRosterPackages(const ZUN::CObjectId& id, ZUN::CGrowableArray<ZUN::CObjectId>& out) const
{
    for (const auto& p : m_packages)
        for (const Roster* r : p.items) {
            if (!r->m_oId.IsEqual(id)) continue;
            // The holder comes first, and again as a group when it added entries: a roster held by
            // A with groups A and B gives A, A, B.
            out.PushBack(p.id);
            for (size_t g = 0; g < r->GetGroupCount(); ++g) out.PushBack(r->GetGroup(g).id);
        }
    out.PushBack(GetSharedEmptyId());
}

bool OfficialRosters::Load(const char* path, ZUN::TString* error)
{
    // Cleared here too, because Read does not run when the file cannot be loaded.
    m_aPairs.Clear();
    return ReadXmlFile(path, error, [&](const CXR_XmlElement* root) { Read(root); });
}

void OfficialRosters::Read(const CXR_XmlElement* root)
{
    m_aPairs.Clear();
    ForEachChildElement(root, [&](const CXR_XmlElement* element) {
        if (!XmlIsNamed(element, u"Roster")) return;
        Pair pair;
        XmlReadIdAttribute(&pair.m_oRoster, element, u"key");
        XmlReadIdAttribute(&pair.m_oCategory, element, u"category");
        m_aPairs.PushBack(pair);
    });
}

// The answer points into the table, so it is good only until the next Load or Read.
const ZUN::CObjectId* OfficialRosters::FindRosterIdOfCategory(const ZUN::CObjectId& categoryId) const
{
    for (const Pair& pair : m_aPairs)
        if (pair.m_oCategory.IsEqual(categoryId)) return &pair.m_oRoster;
    return nullptr;
}

Roster* OfficialRosters::FindRosterOfCategory(const ZUN::CObjectId& categoryId) const
{
    const ZUN::CObjectId* roster = FindRosterIdOfCategory(categoryId);
    return roster ? FindRoster(*roster) : nullptr;
}

} // namespace DB
