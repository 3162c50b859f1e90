/*
 * Scans an id array from the front, so it needs no sorted order.
 */
#include "libs/genericlib/SortedIdMap.h"

size_t FindObjectIdInArray(const ZUN::CGrowableArray<ZUN::CObjectId>& ids, const ZUN::CObjectId& id)
{
    for (size_t i = 0; i < ids.Count(); ++i)
        if (ids[i].IsEqual(id)) return i;
    return ids.Count();
}
