// Reflection of the small records the event containers share: driver tuples and the
// result generator's tables.
#include "game/gamedata/events/DriverTuple.h"
#include "game/gamedata/events/ResultGeneratorConfig.h"

// Registers, field by field and by name, the driver tuple and the records of the result generator.
// The generator's records nest: a ChampionshipTable holds driver rows and RallyTables, a
// RallyTable holds driver rows and SStageTables, and an SStageTable holds driver rows alone.
// GeneratorConfig is the input side and GeneratorResults wraps the one championship that comes
// out. The generator's classes turn saving off before they list their members, while DriverTuple
// keeps the default.
ZUN_METADATA_DEFINE(GameData::DriverTuple, "GameData::DriverTuple")
{
    c.Member("Category", &GameData::DriverTuple::Category);
    c.Member("Driver", &GameData::DriverTuple::Driver);
}

namespace RG = GameData::ResultGeneratorConfig;

// The generator's tables are data for tools; no save holds them.

ZUN_METADATA_DEFINE(RG::PlayerSkills, "GameData::ResultGeneratorConfig::PlayerSkills")
{
    // Set class by class: each nested record makes this call for itself and does not lean on the
    // record that holds it.
    c.SavedByDefault(false);
    c.Member("RallyIndex", &RG::PlayerSkills::RallyIndex);
    c.Member("StageIndex", &RG::PlayerSkills::StageIndex);
    // Both indices start at 0, so an entry nobody filled looks like one for rally 0, stage 0 with
    // skill 0.0.
    c.Member("PlayerSkill", &RG::PlayerSkills::PlayerSkill);
}

ZUN_METADATA_DEFINE(RG::SStageTableItem, "GameData::ResultGeneratorConfig::SStageTableItem")
{
    c.SavedByDefault(false);
    c.Member("Pilot", &RG::SStageTableItem::Pilot);
    c.Member("Sector1", &RG::SStageTableItem::Sector1);
    c.Member("Sector2", &RG::SStageTableItem::Sector2);
    c.Member("Sector3", &RG::SStageTableItem::Sector3);
    c.Member("Sector4", &RG::SStageTableItem::Sector4);
    c.Member("Time", &RG::SStageTableItem::Time);
    // A flag of its own, because the times start at 0.0 and a zero time alone does not tell a
    // retirement from an unfilled row.
    c.Member("Retired", &RG::SStageTableItem::Retired);
}

ZUN_METADATA_DEFINE(RG::SStageTable, "GameData::ResultGeneratorConfig::SStageTable")
{
    c.SavedByDefault(false);
    // The table carries no stage id; which stage it describes follows only from its place in
    // RallyTable::Stages.
    c.Member("Stage", &RG::SStageTable::Stage);
}

ZUN_METADATA_DEFINE(RG::RallyTableItem, "GameData::ResultGeneratorConfig::RallyTableItem")
{
    c.SavedByDefault(false);
    c.Member("Pilot", &RG::RallyTableItem::Pilot);
    using R = RG::RallyTableItem;
    // The stages are seven separate floats, not an array, so an eighth would need a field in the
    // struct and a line here.
    c.Member("Stage1", &R::Stage1);
    c.Member("Stage2", &R::Stage2);
    c.Member("Stage3", &R::Stage3);
    c.Member("Stage4", &R::Stage4);
    c.Member("Stage5", &R::Stage5);
    c.Member("Stage6", &R::Stage6);
    c.Member("Stage7", &R::Stage7);
    c.Member("Time", &RG::RallyTableItem::Time);
    c.Member("PowerStagePoints", &RG::RallyTableItem::PowerStagePoints);
    c.Member("Retired", &RG::RallyTableItem::Retired);
}

ZUN_METADATA_DEFINE(RG::RallyTable, "GameData::ResultGeneratorConfig::RallyTable")
{
    c.SavedByDefault(false);
    c.Member("Rally", &RG::RallyTable::Rally);
    // This array can grow freely, while a driver's row has just seven stage columns; nothing here
    // ties the two counts together.
    c.Member("Stages", &RG::RallyTable::Stages);
}

ZUN_METADATA_DEFINE(RG::ChampionshipTableItem, "GameData::ResultGeneratorConfig::ChampionshipTableItem")
{
    c.SavedByDefault(false);
    c.Member("Pilot", &RG::ChampionshipTableItem::Pilot);
    using R = RG::ChampionshipTableItem;
    // These columns are whole points, unlike the float times in the stage columns of a rally row.
    c.Member("Rally1", &R::Rally1);
    c.Member("Rally2", &R::Rally2);
    c.Member("Rally3", &R::Rally3);
    c.Member("Rally4", &R::Rally4);
    c.Member("Rally5", &R::Rally5);
    c.Member("Rally6", &R::Rally6);
    c.Member("Rally7", &R::Rally7);
    c.Member("Rally8", &R::Rally8);
    c.Member("Rally9", &R::Rally9);
    c.Member("Rally10", &R::Rally10);
    c.Member("Rally11", &R::Rally11);
    c.Member("Rally12", &R::Rally12);
    c.Member("Rally13", &R::Rally13);
    c.Member("Rally14", &R::Rally14);
    c.Member("Points", &RG::ChampionshipTableItem::Points);
}

ZUN_METADATA_DEFINE(RG::ChampionshipTable, "GameData::ResultGeneratorConfig::ChampionshipTable")
{
    c.SavedByDefault(false);
    c.Member("Championship", &RG::ChampionshipTable::Championship);
    c.Member("Rallies", &RG::ChampionshipTable::Rallies);
}

ZUN_METADATA_DEFINE(RG::GeneratorConfig, "GameData::ResultGeneratorConfig::GeneratorConfig")
{
    c.SavedByDefault(false);
    c.Member("PlayerChoice", &RG::GeneratorConfig::PlayerChoice);
    c.Member("RaceOptions", &RG::GeneratorConfig::RaceOptions);
    c.Member("Options", &RG::GeneratorConfig::Options);
    // A plain array of 100 entries inside the record, so its length is fixed and unfilled entries
    // are present with their defaults.
    c.Member("PlayerSkills", &RG::GeneratorConfig::PlayerSkills);
}

ZUN_METADATA_DEFINE(RG::GeneratorResults, "GameData::ResultGeneratorConfig::GeneratorResults")
{
    c.SavedByDefault(false);
    c.Member("Championship", &RG::GeneratorResults::Championship);
}
