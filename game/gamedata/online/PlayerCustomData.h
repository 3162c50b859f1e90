// What the player's profile remembers of online play between sessions: the time of the ghost
// last uploaded for each stage (a ghost goes up again only when it is better) and the driver
// last chosen for each online category. Both are saved with the main-menu configuration.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/gamedata/events/DriverTuple.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

namespace GameData {

// The time of a stage's last uploaded ghost; a stage id of 0 marks a free record.
struct LastUploadRecord {
    // The time of a stage without an uploaded ghost.
    static constexpr float kNoTime = 3600.0f;
    LastUploadRecord() = default;
    explicit LastUploadRecord(uint64_t track) : TrackID(track) {}
    uint64_t TrackID = 0;
    float Time = kNoTime;
    ZUN_METADATA_DECLARE(LastUploadRecord);
};

struct PlayerUploadedRecords {
    // Records made with the profile: one per stage the game can hold; never more.
    static constexpr size_t kRecords = 142;
    PlayerUploadedRecords();
    // A copy of the stage's record, or a record made for it (an hour) that is not stored.
    LastUploadRecord GetRecord(uint64_t track) const;
    // The stage's record, or the first free one, takes the time; a table full of other
    // stages keeps what it has.
    void SetRecord(uint64_t track, float time);
    ZUN::CGrowableArray<LastUploadRecord> Records;
    ZUN_METADATA_DECLARE(PlayerUploadedRecords);
};

struct PlayerCustomData {
    PlayerUploadedRecords UploadedGhost;
    ZUN_METADATA_DECLARE(PlayerCustomData);
};

struct OlSelectedDrivers {
    // Online categories a profile remembers a driver for.
    static constexpr size_t kCategories = 16;
    OlSelectedDrivers();
    // The driver last chosen for the category; the empty id when none was.
    ZUN::CObjectId GetDriver(const ZUN::CObjectId& category) const;
    // The category's tuple, or the first unused one, takes the driver; sixteen other
    // categories keep what they have.
    void SetDriver(const ZUN::CObjectId& category, const ZUN::CObjectId& driver);
    ZUN::CGrowableArray<DriverTuple> DriversArray;
    ZUN_METADATA_DECLARE(OlSelectedDrivers);
};

struct OLCustomData {
    GameData::OlSelectedDrivers OlSelectedDrivers;
    ZUN_METADATA_DECLARE(OLCustomData);
};

} // namespace GameData
