// Typed record copies out of query results.
#include "game/dataviews/QueryRecordGetters.h"

#include "libs/genericlib/MetadataClass.h"

namespace DataView {

namespace {

template <typename T>
T CopyFirstResult(const MetadataQuery& source, const char* path)
{
    // The temporary results go when this returns, whether the copy succeeds or throws.
    MetadataQuery found;
    if (!path || !source.Select(path, found) || found.GetCount() == 0) return T();
    const ZUN::Metadata::Class* cls = found.GetResults().GetItemClass();
    // A path to another kind of value must not be read as this record.
    if (!cls || !cls->IsA(T::GetMetaClass())) return T();
    const void* first = found.GetItem(0);
    if (!first) return T();
    return T(*static_cast<const T*>(first));
}

} // namespace

OptionsList GetOptionsList(const MetadataQuery& source, const char* path)
{
    return CopyFirstResult<OptionsList>(source, path);
}

OLSectorsStandings GetOLSectorsStandings(const MetadataQuery& source, const char* path)
{
    return CopyFirstResult<OLSectorsStandings>(source, path);
}

} // namespace DataView
