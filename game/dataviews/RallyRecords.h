// The records of the events the set-up pages offer and the race menu shows: stages, rallies,
// stage groups and filters, a custom championship's calendar, rally durations, track
// records and stage statistics, the in-race menu's data and the academy's challenges.
#pragma once
#include <cstdint>

#include "game/dataviews/DataViewStates.h"
#include "game/dataviews/OptionRecords.h"
#include "game/dataviews/VehicleRecords.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/text/TextEntry.h"

namespace DataView {

// A surface of a stage with its share; read by the stage panels from the stage, never by path.
struct Terrain {
    ZUN::CObjectId Key;
    TextLib::TextEntry Name;
    const char* Picture = nullptr;
    int32_t Percentage = 0;
    ZUN_METADATA_DECLARE(Terrain);
};

struct Stage {
    ZUN::CObjectId Key;
    ZUN::CObjectId OfficialRally;
    TextLib::TextEntry Name;
    TextLib::TextEntry Description;
    int32_t Difficulty = 0;
    const char* Preview = nullptr;
    const char* Icon = nullptr;
    int32_t Number = 0;
    int32_t Length = 0;
    bool Enabled = false;
    bool HasLocalPhantom = false;
    bool HasOnlinePhantom = false;
    // The stage's surfaces and its pictures: not members, the stage panels and the 3D box
    // read them from the record.
    ZUN::CGrowableArray<Terrain> Terrains;
    ZUN::CGrowableArray<const char*> Images;
    ZUN_METADATA_DECLARE(Stage);
};

struct StageList {
    ZUN::CGrowableArray<DataView::Stage> Stage;
    ZUN_METADATA_DECLARE(StageList);
};

struct Rally {
    ZUN::CObjectId Key;
    TextLib::TextEntry Name;
    TextLib::TextEntry ShortName;
    TextLib::TextEntry Description;
    int32_t Difficulty = 0;
    const char* Surface = nullptr;
    const char* Preview = nullptr;
    const char* Icon = nullptr;
    const char* Logo = nullptr;
    const char* LogoBig = nullptr;
    ZUN::CGrowableArray<ZUN::CObjectId> Groups;
    DataView::Nation Nation;
    DataView::StageList Stages;
    bool Enabled = false;
    // The rally's background and map pictures: not members, the rally panel and the 3D box
    // read them from the record.
    ZUN::CGrowableArray<const char*> Backgrounds;
    ZUN::CGrowableArray<const char*> Maps;
    ZUN_METADATA_DECLARE(Rally);
};

struct RallyList {
    ZUN::CGrowableArray<DataView::Rally> Rally;
    ZUN_METADATA_DECLARE(RallyList);
};

// The super special stage's group: its rally and stages.
struct SSS_Group {
    ZUN::CObjectId Key;
    DataView::Rally Rally;
    DataView::StageList Stages;
    ZUN_METADATA_DECLARE(SSS_Group);
};

struct FilterGroup {
    ZUN::CObjectId Key;
    TextLib::TextEntry Name;
    ZUN_METADATA_DECLARE(FilterGroup);
};

struct FilterGroupList {
    ZUN::CGrowableArray<DataView::FilterGroup> Group;
    ZUN_METADATA_DECLARE(FilterGroupList);
};

// A rally of a custom calendar: which rally, its stages and the custom stage choice.
struct RallyCalendarItem {
    uint32_t CustomStages[7] = {};
    int32_t StageCount = 0;
    DataView::StageList AvailableStages;
    int32_t RallyIndex = 0;
    ZUN::CObjectId RallyId;
    bool UseSuperSpecialStage = false;
    // The card of the rally "RallyId" names: not a member, filled whenever the id is set.
    DataView::Rally Rally;
    ZUN_METADATA_DECLARE(RallyCalendarItem);
};

struct RallyCalendarItemList {
    DataView::RallyCalendarItem Rally[13] = {};
    ZUN_METADATA_DECLARE(RallyCalendarItemList);
};

// A custom championship's calendar: the rallies offered, the ones chosen and the stage-number texts.
struct CalendarSelection {
    DataView::RallyList AvailableRallies;
    DataView::RallyCalendarItemList CustomRallies;
    int32_t NumRallies = 0;
    int32_t NumberStages = 0;
    DataView::OptionsList StageNumberText;
    ZUN_METADATA_DECLARE(CalendarSelection);
};

struct RallyDuration {
    int32_t Value = 0;
    bool New = false;
    ZUN_METADATA_DECLARE(RallyDuration);
};

struct RallyDurationList {
    ZUN::CGrowableArray<DataView::RallyDuration> RallyDuration;
    ZUN_METADATA_DECLARE(RallyDurationList);
};

struct TrackRecord {
    int32_t Position = 0;
    char16_t PlayerName[32] = {};
    TextLib::TextEntry VehicleName;
    const char* CarLogo = nullptr;
    float RecordTime = 0.0f;
    ZUN_METADATA_DECLARE(TrackRecord);
};

struct TrackRecordsList {
    int32_t RallyRacedTimes = 0;
    int32_t RallyNumWon = 0;
    int32_t TrackRacedTimes = 0;
    int32_t TrackNumWon = 0;
    ZUN::CGrowableArray<DataView::TrackRecord> Records;
    ZUN_METADATA_DECLARE(TrackRecordsList);
};

struct GameSpecialStageStats {
    int32_t RacedSpecialStage = 0;
    int32_t VictoriesSpecialStage = 0;
    int32_t RacedRally = 0;
    int32_t VictoriesRally = 0;
    TextLib::TextEntry PlayerName;
    const char* PlayerCarLogo = nullptr;
    TextLib::TextEntry StageRecord;
    ZUN_METADATA_DECLARE(GameSpecialStageStats);
};

// What the in-race menu shows of the driver, the stage and its record.
struct RaceMenu {
    TextLib::TextEntry DriverName;
    int32_t DriverNumber = 0;
    const char* DriverFlag = nullptr;
    DataView::Stage Stage;
    DataView::TrackRecord TrackRecord;
    bool IsCurrentAPowerStage = false;
    const char* StageFlag = nullptr;
    const char* RallyLogoBig = nullptr;
    TextLib::TextEntry ScrollingText;
    const char* ColorName = nullptr;
    ZUN_METADATA_DECLARE(RaceMenu);
};

// An academy challenge with its driver, stage, record and time to beat.
struct Challenge {
    ZUN::CObjectId Key;
    TextLib::TextEntry Name;
    int32_t Index = 0;
    const char* Preview = nullptr;
    const char* PreviewSmall = nullptr;
    const char* PreviewSmallIcon = nullptr;
    const char* Category = nullptr;
    TextLib::TextEntry Description;
    TextLib::TextEntry BalloonDescription;
    TextLib::TextEntry MenuBarDescription;
    DataView::Driver Driver;
    TextLib::TextEntry RallyName;
    DataView::Stage Stage;
    float Record = 0.0f;
    float TimeToBeat = 0.0f;
    int32_t Status = 0;
    bool New = false;
    ItemState State = DEFAULT;
    ZUN_METADATA_DECLARE(Challenge);
};

struct ChallengeList {
    ZUN::CGrowableArray<DataView::Challenge> Challenge;
    ZUN_METADATA_DECLARE(ChallengeList);
};

struct Academy {
    ZUN::CObjectId Key;
    TextLib::TextEntry Text;
    const char* Icon = nullptr;
    bool New = false;
    TextLib::TextEntry MenuBarDescription;
    ItemState State = DEFAULT;
    DataView::ChallengeList ChallengeList;
    ZUN_METADATA_DECLARE(Academy);
};

struct AcademyList {
    ZUN::CGrowableArray<DataView::Academy> Academy;
    ZUN_METADATA_DECLARE(AcademyList);
};
} // namespace DataView
