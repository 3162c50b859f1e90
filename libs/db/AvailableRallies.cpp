// The available rallies: one id per "Rally" element, taken from the element's text.
#include "libs/db/AvailableRallies.h"

#include "libs/genericlib/SortedIdMap.h"
#include "libs/xmllib/XmlElement.h"

namespace DB {

void AvailableRallies::ReadPackage(const CXR_XmlElement* root, const ZUN::CObjectId& packageId)
{
    // A package is added only together with its first id, so a document without usable rallies
    // adds none. Sorting waits for the end of the walk and runs only if a package was added; more
    // ids for a known package do not change the packages' order.
    size_t before = m_packages.Count();
    ForEachRecordElement(root, u"Rally", [&](const CXR_XmlElement* element) {
        // A "Rally" element without text names no rally.
        const CXR_XmlElement* text = element->GetFirstChild();
        if (!text || !text->IsText()) return;
        ZUN::CObjectId id(ZUN::Utf16ToUtf8(text->GetText()));
        if (DataContentPackage<ZUN::CObjectId>* package = FindOrAddPackage(packageId)) package->items.PushBack(id);
    });
    if (m_packages.Count() != before) SortPackages();
}

void AvailableRallies::UnloadPackage(const ZUN::CObjectId& packageId)
{
    size_t i = IndexOfPackage(packageId);
    // An index that is not below the count means the package is unknown, and nothing is removed.
    if (i < m_packages.Count()) m_packages.RemoveAt(i);
}

const ZUN::CObjectId& AvailableRallies::GetIdAt(size_t index) const
{
    const ZUN::CObjectId* id = GetEntryAt(index);
    return id ? *id : GetSharedEmptyId();
}

bool AvailableRallies::Selected(const ZUN::CObjectId& package, const ZUN::CGrowableArray<ZUN::CObjectId>& packages,
                                bool exclude) const
{
    bool listed = FindObjectIdInArray(packages, package) < packages.Count();
    // With an empty list, exclude set selects each package and exclude clear selects none.
    return listed != exclude;
}

size_t AvailableRallies::GetIdCount(const ZUN::CGrowableArray<ZUN::CObjectId>& packages, bool exclude) const
{
    size_t n = 0;
    for (const auto& p : m_packages)
        if (Selected(p.id, packages, exclude)) n += p.items.Count();
    return n;
}

const ZUN::CObjectId& AvailableRallies::GetIdAt(size_t index, const ZUN::CGrowableArray<ZUN::CObjectId>& packages,
                                                bool exclude) const
{
    // The index runs over the selected packages as if their ids were one list: with 3 and 4 ids,
    // index 5 passes the first package, becomes 2 and gives the third id of the second. GetIdCount
    // applies the same test, so its result is the bound for the index.
    for (const auto& p : m_packages) {
        if (!Selected(p.id, packages, exclude)) continue;
        if (index < p.items.Count()) return p.items[index];
        index -= p.items.Count();
    }
    return GetSharedEmptyId();
}

} // namespace DB
