// What the career records add to the general record readers: numbers, flags and ids given
// as attributes of the record's own element, and small lists embedded in a holder's element
// (always filled into the one package "DEFAULT_PACKAGE_ID").
#pragma once
#include <cstdint>

#include "libs/db/IDataContentList.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Memory.h"

namespace DB {

// The package every embedded career list is filled into.
inline constexpr ZUN::CObjectId DefaultPackageId{"DEFAULT_PACKAGE_ID"};

// An integer attribute read as C's decimal conversion does: optional sign, the leading
// digits, 0 when there are none. False, and nothing changed, when the attribute is missing.
bool ReadCareerIntAttribute(int32_t* out, const CXR_XmlElement* element, const char16_t* name);
// A float attribute as decimal text (0 when it holds no number; not finite is refused).
bool ReadCareerFloatAttribute(float* out, const CXR_XmlElement* element, const char16_t* name);
// "yes"/"true" and "no"/"false" in any letter case; any other text leaves the value and
// answers false, like a missing attribute.
bool ReadCareerBoolAttribute(bool* out, const CXR_XmlElement* element, const char16_t* name);

// Fills an embedded list from a container element: each child named exactly as the list's
// records becomes a record of the package "DEFAULT_PACKAGE_ID". A container without such a
// child adds no package; one met twice adds to the same package.
inline void FillEmbeddedList(IDataContentList& list, const CXR_XmlElement* container)
{
    list.ReadPackage(container, DefaultPackageId);
}

// Frees the sub-records a career record owns.
template <typename R>
void DestroyCareerRecords(ZUN::CGrowableArray<R*>& records)
{
    for (R*& r : records) {
        MemDeleteObject(r);
        r = nullptr;
    }
    records.Clear();
}

} // namespace DB
