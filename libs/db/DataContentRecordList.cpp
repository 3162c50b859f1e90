// The record lists' shared work, compiled once for every record kind.
#include "libs/db/DataContentRecordList.h"

#include <algorithm>

#include "libs/genericlib/SortedIdMap.h"

namespace DB {

DataContentRecordList::~DataContentRecordList()
{
    // The packages hold untyped pointers, so dropping the arrays alone would not destroy the
    // records.
    for (auto& p : m_packages) DestroyRecords(p);
}

void DataContentRecordList::ReadPackage(const CXR_XmlElement* root, const ZUN::CObjectId& packageId)
{
    size_t before = m_packages.Count();
    ForEachRecordElement(root, m_tag, [&](const CXR_XmlElement* element) {
        void* record = m_kind.create();
        if (!record) return;
        m_kind.load(record, element);
        DataContentPackage<void*>* package = FindOrAddPackage(packageId);
        // The list owns a record only once PushBack succeeds; until then it must be destroyed here
        // or it would leak.
        if (!package || !package->items.PushBack(record)) m_kind.destroy(record);
    });
    // Records added to an existing package leave the package order alone, so only a new package
    // calls for a sort. It must come before the index is rebuilt, because the index stores package
    // positions and running indices.
    if (m_packages.Count() != before) SortPackages();
    RebuildIdIndex();
}

void DataContentRecordList::UnloadPackage(const ZUN::CObjectId& packageId)
{
    size_t i = IndexOfPackage(packageId);
    if (i >= m_packages.Count()) return;
    DestroyRecords(m_packages[i]);
    m_packages.RemoveAt(i);
    // The removal shifts the later packages and their running indices, and the old index still
    // points at destroyed records.
    RebuildIdIndex();
}

void* DataContentRecordList::GetRecordAt(size_t index) const
{
    void* const* e = GetEntryAt(index);
    return e ? *e : nullptr;
}

// From the index, or by the walk when the index could not be built (out of memory).
bool DataContentRecordList::FindFirstRecord(const ZUN::CObjectId& id, void** record, size_t* runningIndex,
                                            size_t* package) const
{
    if (m_bIdIndexBuilt) {
        const IdEntry* e = LowerBoundById(m_aIdIndex.begin(), m_aIdIndex.end(), id,
                                          [](const IdEntry& x) -> const ZUN::CObjectId& { return x.id; });
        // The lower bound is the first id not less than the one sought, which may be a different
        // id, so equality is still tested.
        if (e == m_aIdIndex.end() || !e->id.IsEqual(id)) return false;
        *record = e->record;
        *runningIndex = e->runningIndex;
        *package = e->package;
        return true;
    }
    size_t index = 0;
    const ZUN::CObjectId* packageId = nullptr;
    void* const* e = FindEntry([&](void* r) { return m_kind.idOf(r).IsEqual(id); }, &index, &packageId);
    if (!e) return false;
    *record = *e;
    *runningIndex = index;
    *package = IndexOfPackage(*packageId);
    return true;
}

void DataContentRecordList::RebuildIdIndex()
{
    m_bIdIndexBuilt = false;
    m_aIdIndex.Clear();
    // Room for every record is taken up front. On failure the flag stays false and FindFirstRecord
    // walks the packages instead, with the same result.
    if (!m_aIdIndex.Reserve(GetItemCount())) return;
    size_t index = 0;
    for (size_t p = 0; p < m_packages.Count(); ++p)
        for (void* r : m_packages[p].items) m_aIdIndex.PushBack(IdEntry{m_kind.idOf(r), r, index++, p});
    // With ids B, A, A at running indices 0, 1, 2 the sort gives A1, A2, B0, and dropping equal
    // neighbours leaves A1, B0. An unstable sort could put A2 first and so find a different record
    // than the walk does.
    std::stable_sort(m_aIdIndex.begin(), m_aIdIndex.end(),
                     [](const IdEntry& a, const IdEntry& b) { return a.id.IsLess(b.id); });
    IdEntry* last = std::unique(m_aIdIndex.begin(), m_aIdIndex.end(),
                                [](const IdEntry& a, const IdEntry& b) { return a.id.IsEqual(b.id); });
    m_aIdIndex.Resize(size_t(last - m_aIdIndex.begin()));
    m_bIdIndexBuilt = true;
}

void DataContentRecordList::DestroyRecords(DataContentPackage<void*>& p)
{
    for (void*& r : p.items) {
        m_kind.destroy(r);
        r = nullptr;
    }
    p.items.Clear();
}

} // namespace DB
