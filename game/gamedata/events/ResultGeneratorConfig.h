// The tables of the result generator: generated championship, rally and stage results by
// driver, described to the reflection runtime so that tools read and write them as data.
// No game mode creates them.
#pragma once
#include <cstdint>

#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/config/RaceOptions.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

namespace GameData::ResultGeneratorConfig {

struct PlayerSkills {
    int32_t RallyIndex = 0;
    int32_t StageIndex = 0;
    float PlayerSkill = 0.0f;
    ZUN_METADATA_DECLARE(PlayerSkills);
};

// One driver's stage: four splits and the time, in seconds.
struct SStageTableItem {
    ZUN::CObjectId Pilot;
    float Sector1 = 0.0f;
    float Sector2 = 0.0f;
    float Sector3 = 0.0f;
    float Sector4 = 0.0f;
    float Time = 0.0f;
    bool Retired = false;
    ZUN_METADATA_DECLARE(SStageTableItem);
};

struct SStageTable {
    ZUN::CGrowableArray<SStageTableItem> Stage;
    ZUN_METADATA_DECLARE(SStageTable);
};

// One driver's rally: up to seven stage times and the total.
struct RallyTableItem {
    float Stage1 = 0.0f, Stage2 = 0.0f, Stage3 = 0.0f, Stage4 = 0.0f, Stage5 = 0.0f, Stage6 = 0.0f, Stage7 = 0.0f;
    ZUN::CObjectId Pilot;
    int32_t PowerStagePoints = 0;
    float Time = 0.0f;
    bool Retired = false;
    ZUN_METADATA_DECLARE(RallyTableItem);
};

struct RallyTable {
    ZUN::CGrowableArray<RallyTableItem> Rally;
    ZUN::CGrowableArray<SStageTable> Stages;
    ZUN_METADATA_DECLARE(RallyTable);
};

// One driver's championship: the points of up to fourteen rallies and the total.
struct ChampionshipTableItem {
    int32_t Rally1 = 0, Rally2 = 0, Rally3 = 0, Rally4 = 0, Rally5 = 0, Rally6 = 0, Rally7 = 0;
    int32_t Rally8 = 0, Rally9 = 0, Rally10 = 0, Rally11 = 0, Rally12 = 0, Rally13 = 0, Rally14 = 0;
    ZUN::CObjectId Pilot;
    int32_t Points = 0;
    ZUN_METADATA_DECLARE(ChampionshipTableItem);
};

struct ChampionshipTable {
    ZUN::CGrowableArray<ChampionshipTableItem> Championship;
    ZUN::CGrowableArray<RallyTable> Rallies;
    ZUN_METADATA_DECLARE(ChampionshipTable);
};

// The choices and options a generation is run with, and the player's skill per stage.
struct GeneratorConfig {
    static constexpr size_t kPlayerSkills = 100;
    GameData::PlayerChoice PlayerChoice;
    GameData::RaceOptions RaceOptions;
    GameData::Options Options;
    ResultGeneratorConfig::PlayerSkills PlayerSkills[kPlayerSkills];
    ZUN_METADATA_DECLARE(GeneratorConfig);
};

struct GeneratorResults {
    ChampionshipTable Championship;
    ZUN_METADATA_DECLARE(GeneratorResults);
};

} // namespace GameData::ResultGeneratorConfig
