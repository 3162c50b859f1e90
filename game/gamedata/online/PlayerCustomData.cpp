/*
 * Describes the saved online-play structures to the metadata system and implements the two
 * fixed-size tables among them, ghost times by stage and drivers by category. The constructors
 * size the arrays, lookups scan them from the front, and a write reuses the matching slot or the
 * first free one. The setters never free a slot, so the used ones stay packed at the front.
 */
#include "game/gamedata/online/PlayerCustomData.h"

ZUN_METADATA_DEFINE(GameData::LastUploadRecord, "GameData::LastUploadRecord")
{
    c.Member("TrackID", &GameData::LastUploadRecord::TrackID);
    c.Member("Time", &GameData::LastUploadRecord::Time);
}

ZUN_METADATA_DEFINE(GameData::PlayerUploadedRecords, "GameData::PlayerUploadedRecords")
{
    c.Member("Records", &GameData::PlayerUploadedRecords::Records);
}

ZUN_METADATA_DEFINE(GameData::PlayerCustomData, "GameData::PlayerCustomData")
{
    c.Member("UploadedGhost", &GameData::PlayerCustomData::UploadedGhost);
}

ZUN_METADATA_DEFINE(GameData::OlSelectedDrivers, "GameData::OlSelectedDrivers")
{
    c.Member("DriversArray", &GameData::OlSelectedDrivers::DriversArray);
}

ZUN_METADATA_DEFINE(GameData::OLCustomData, "GameData::OLCustomData")
{
    c.Member("OlSelectedDrivers", &GameData::OLCustomData::OlSelectedDrivers);
}

namespace GameData {

PlayerUploadedRecords::PlayerUploadedRecords() { Records.Resize(kRecords); }

LastUploadRecord PlayerUploadedRecords::GetRecord(uint64_t track) const
{
    for (const LastUploadRecord& record : Records)
        if (record.TrackID == track) return record;
    // An unknown stage yields 3600, so a first ghost of less than an hour counts as better.
    return LastUploadRecord(track);
}

void PlayerUploadedRecords::SetRecord(uint64_t track, float time)
{
    for (LastUploadRecord& record : Records) {
        // Passes over the records of other stages and stops at a match or a free one. Slots fill
        // from the front, so a stage's own record is met before a free slot and is not stored
        // twice.
        if (record.TrackID != 0 && record.TrackID != track) continue;
        record.TrackID = track;
        record.Time = time;
        return;
    }
}

OlSelectedDrivers::OlSelectedDrivers() { DriversArray.Resize(kCategories); }

ZUN::CObjectId OlSelectedDrivers::GetDriver(const ZUN::CObjectId& category) const
{
    for (const DriverTuple& tuple : DriversArray)
        if (tuple.Category.Get64() == category.Get64()) return tuple.Driver;
    return ZUN::CObjectId();
}

void OlSelectedDrivers::SetDriver(const ZUN::CObjectId& category, const ZUN::CObjectId& driver)
{
    for (DriverTuple& tuple : DriversArray) {
        // The same scan as in SetRecord, with an empty category marking an unused tuple.
        if (!tuple.Category.IsEmpty() && tuple.Category.Get64() != category.Get64()) continue;
        tuple.Category = category;
        tuple.Driver = driver;
        return;
    }
}

} // namespace GameData
