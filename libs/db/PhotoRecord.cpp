/*
 * Fixes the photo table's columns once at construction and lets the search state be cleared
 * without touching them.
 */
#include "libs/db/PhotoRecord.h"

namespace DB {

PhotoRecord::PhotoRecord()
{
    using ZUN::GVariant;
    const NET::NamedVariantArray columns{
        {"recordid", GVariant::FromInt(0)},
        {"ownerid", GVariant::FromInt(0)},
        {"STAT_NICK", GVariant::FromText("")},
        {"STAT_IMAGE_CLIP", GVariant::FromInt(0)},
        {"STAT_IMAGE_THUMB", GVariant::FromInt(0)},
        {"STAT_CREATION", GVariant::FromCalendarTime(kNoCreationTime)},
        {"STAT_PILOT", GVariant::FromInt(0)},
        {"STAT_CAR", GVariant::FromInt(0)},
        {"STAT_LOCATION", GVariant::FromInt(0)},
        {"STAT_IMAGE_THUMB.size", GVariant::FromInt(0)},
    };
    SetColumns(columns);
    // Must follow SetColumns, since the names are taken from the columns just set.
    GetColumnNames(m_fieldNames);
}

void PhotoRecord::Reset()
{
    ClearRecords();
    // With -1, CanStoreAnother answers false until a real limit is set.
    SetRecordLimit(-1);
    m_bSearched = false;
}

} // namespace DB
