// The list every database record kind is kept in: packages in id order (or in the order
// a predicate gives), each package's records in file order. A record's running index
// counts the packages in order, then its package's records; the first record in that order
// answers for its id, so a record read twice keeps answering with its first copy. Look-ups
// by id go through an index of the ids, sorted and rebuilt whenever a package is read or
// removed; each id holds its first record there.
//
// A record type R is default-constructible and has
//     void LoadFromXml(const CXR_XmlElement* element);   // fills the record from its element
//     const ZUN::CObjectId& GetId() const;                // its key
#pragma once
#include <algorithm>
#include <cstddef>

#include "libs/db/IDataContentList.h"
#include "libs/genericlib/Functor.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/SortedIdMap.h"

namespace DB {

// Orders two package ids (true when the first goes before the second).
using PackageOrder = ZUN::GRetFunctorBase<bool, ZUN::CObjectId, ZUN::CObjectId>;

// One package of a list: its id and its entries (record pointers, or ids for id lists).
template <typename E>
struct DataContentPackage {
    ZUN::CObjectId id;
    ZUN::CGrowableArray<E> items;
};

// What the packages of any list share: finding, creating, ordering and walking them.
template <typename E>
class DataContentPackages {
public:
    size_t GetPackageCount() const { return m_packages.Count(); }
    const DataContentPackage<E>& GetPackage(size_t i) const { return m_packages[i]; }
    // The order of packages; null keeps them in ascending id order.
    void SetOrder(PackageOrder* order) { m_order = order; }

    // Entries over all packages.
    size_t GetItemCount() const
    {
        size_t n = 0;
        for (const auto& p : m_packages) n += p.items.Count();
        return n;
    }
    // The entry at a running index; null past the end.
    const E* GetEntryAt(size_t index) const
    {
        for (const auto& p : m_packages) {
            if (index < p.items.Count()) return &p.items[index];
            index -= p.items.Count();
        }
        return nullptr;
    }
    // The first entry (in walk order) the test accepts, with its running index and package.
    template <typename Test>
    const E* FindEntry(Test&& test, size_t* runningIndex = nullptr, const ZUN::CObjectId** package = nullptr) const
    {
        size_t index = 0;
        for (const auto& p : m_packages)
            for (const E& e : p.items) {
                if (test(e)) {
                    if (runningIndex) *runningIndex = index;
                    if (package) *package = &p.id;
                    return &e;
                }
                ++index;
            }
        return nullptr;
    }

protected:
    DataContentPackages() = default;
    ~DataContentPackages() = default;
    DataContentPackages(const DataContentPackages&) = delete;
    DataContentPackages& operator=(const DataContentPackages&) = delete;

    // The package with that id, created empty when absent (null when out of memory).
    DataContentPackage<E>* FindOrAddPackage(const ZUN::CObjectId& id)
    {
        size_t i = IndexOfPackage(id);
        if (i < m_packages.Count()) return &m_packages[i];
        // Without an order the packages stay sorted by id; with one, the sort after the
        // load places it.
        size_t at = m_packages.Count();
        if (!m_order) {
            at = 0;
            while (at < m_packages.Count() && m_packages[at].id.IsLess(id)) ++at;
        }
        return m_packages.InsertAt(at, DataContentPackage<E>{id, {}});
    }
    size_t IndexOfPackage(const ZUN::CObjectId& id) const
    {
        for (size_t i = 0; i < m_packages.Count(); ++i)
            if (m_packages[i].id.IsEqual(id)) return i;
        return m_packages.Count();
    }
    void SortPackages()
    {
        if (!m_order) return;
        std::sort(m_packages.begin(), m_packages.end(),
                  [this](const DataContentPackage<E>& a, const DataContentPackage<E>& b) { return (*m_order)(a.id, b.id); });
    }

    ZUN::CGrowableArray<DataContentPackage<E>> m_packages;
    PackageOrder* m_order = nullptr;
};

template <typename R>
class TDataContentList : public IDataContentList, public DataContentPackages<R*> {
public:
    explicit TDataContentList(const char16_t* tag) : m_tag(tag) {}
    ~TDataContentList() override
    {
        for (auto& p : this->m_packages) DestroyRecords(p);
    }

    void ReadPackage(const CXR_XmlElement* root, const ZUN::CObjectId& packageId) override
    {
        size_t before = this->m_packages.Count();
        ForEachRecordElement(root, m_tag, [&](const CXR_XmlElement* element) {
            R* record = MemNew<R>();
            if (!record) return;
            record->LoadFromXml(element);
            DataContentPackage<R*>* package = this->FindOrAddPackage(packageId);
            if (!package || !package->items.PushBack(record)) MemDeleteObject(record);
        });
        if (this->m_packages.Count() != before) this->SortPackages();
        RebuildIdIndex();
    }
    void UnloadPackage(const ZUN::CObjectId& packageId) override
    {
        size_t i = this->IndexOfPackage(packageId);
        if (i >= this->m_packages.Count()) return;
        DestroyRecords(this->m_packages[i]);
        this->m_packages.RemoveAt(i);
        RebuildIdIndex();
    }

    // The record at a running index; null past the end.
    R* GetItem(size_t index) const
    {
        R* const* e = this->GetEntryAt(index);
        return e ? *e : nullptr;
    }
    // The first record with that key; null when none.
    R* FindItem(const ZUN::CObjectId& id) const
    {
        IdEntry found;
        return FindFirst(id, found) ? found.record : nullptr;
    }
    // The running index of the first record with that key; 0 (the first record's) when none.
    size_t GetItemIndex(const ZUN::CObjectId& id) const
    {
        IdEntry found;
        return FindFirst(id, found) ? found.runningIndex : 0;
    }
    // The id of the package holding the first record with that key; the empty id when none.
    const ZUN::CObjectId& FindItemPackage(const ZUN::CObjectId& id) const
    {
        IdEntry found;
        return FindFirst(id, found) ? this->m_packages[found.package].id : GetSharedEmptyId();
    }
    // The first record the test accepts, in walk order; null when none.
    template <typename Test>
    R* FindItemIf(Test&& test) const
    {
        R* const* e = this->FindEntry([&](R* r) { return test(*r); });
        return e ? *e : nullptr;
    }

private:
    struct IdEntry {
        ZUN::CObjectId id;
        R* record = nullptr;
        size_t runningIndex = 0;
        size_t package = 0;
    };

    // The first record in walk order with that id: from the index, or by the walk when the
    // index could not be built (out of memory).
    bool FindFirst(const ZUN::CObjectId& id, IdEntry& found) const
    {
        if (m_bIdIndexBuilt) {
            const IdEntry* e = LowerBoundById(m_aIdIndex.begin(), m_aIdIndex.end(), id,
                                              [](const IdEntry& x) -> const ZUN::CObjectId& { return x.id; });
            if (e == m_aIdIndex.end() || !e->id.IsEqual(id)) return false;
            found = *e;
            return true;
        }
        size_t index = 0;
        const ZUN::CObjectId* package = nullptr;
        R* const* e = this->FindEntry([&](R* r) { return r->GetId().IsEqual(id); }, &index, &package);
        if (!e) return false;
        found = IdEntry{id, *e, index, this->IndexOfPackage(*package)};
        return true;
    }

    // Every record's id with its place, in id order; of equal ids only the first in walk
    // order stays (a stable sort keeps walk order among equals).
    void RebuildIdIndex()
    {
        m_bIdIndexBuilt = false;
        m_aIdIndex.Clear();
        if (!m_aIdIndex.Reserve(this->GetItemCount())) return;
        size_t index = 0;
        for (size_t p = 0; p < this->m_packages.Count(); ++p)
            for (R* r : this->m_packages[p].items) m_aIdIndex.PushBack(IdEntry{r->GetId(), r, index++, p});
        std::stable_sort(m_aIdIndex.begin(), m_aIdIndex.end(),
                         [](const IdEntry& a, const IdEntry& b) { return a.id.IsLess(b.id); });
        IdEntry* last = std::unique(m_aIdIndex.begin(), m_aIdIndex.end(),
                                    [](const IdEntry& a, const IdEntry& b) { return a.id.IsEqual(b.id); });
        m_aIdIndex.Resize(size_t(last - m_aIdIndex.begin()));
        m_bIdIndexBuilt = true;
    }

    static void DestroyRecords(DataContentPackage<R*>& p)
    {
        for (R*& r : p.items) {
            MemDeleteObject(r);
            r = nullptr;
        }
        p.items.Clear();
    }

    const char16_t* m_tag;
    ZUN::CGrowableArray<IdEntry> m_aIdIndex;
    bool m_bIdIndexBuilt = false;
};

} // namespace DB
