// The packages a database list is grouped in: each package's id and its entries, found,
// created, ordered and walked the same way by every list.
#pragma once
#include <algorithm>
#include <cstddef>

#include "libs/genericlib/Functor.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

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

} // namespace DB
