// The catalogue records as the menus see them: members in the order listed, none saved,
// no instancer, no actions.
#include "game/dataviews/CatalogueRecords.h"

namespace MenuCatalogue {

// The string is the name a member is looked up by and the pointer is where its value lives, so a
// C++ field can be renamed freely while its string stays the same.
ZUN_METADATA_DEFINE(CarDamage, "CarDamage")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("iType", &CarDamage::iType);
    c.Member("bDamaged", &CarDamage::bDamaged);
    c.Member("bRepaired", &CarDamage::bRepaired);
}

// Each area is a fixed array registered as one member, so its length is part of the member's type
// and changing it in the struct changes what is registered here. The 18 areas hold 58 entries
// together, from two for the gearbox up to nine for the chassis.
ZUN_METADATA_DEFINE(CarDamages, "CarDamages")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Engine", &CarDamages::Engine);
    c.Member("Gearbox", &CarDamages::Gearbox);
    c.Member("WheelsFL", &CarDamages::WheelsFL);
    c.Member("WheelsFR", &CarDamages::WheelsFR);
    c.Member("WheelsRL", &CarDamages::WheelsRL);
    c.Member("WheelsRR", &CarDamages::WheelsRR);
    c.Member("BrakesFL", &CarDamages::BrakesFL);
    c.Member("BrakesFR", &CarDamages::BrakesFR);
    // Brakes and suspension list RR before RL, while the wheels list RL before RR. The struct
    // declares them in the same order, so code that walks corners by position cannot use one order
    // for all three groups.
    c.Member("BrakesRR", &CarDamages::BrakesRR);
    c.Member("BrakesRL", &CarDamages::BrakesRL);
    c.Member("Cooling", &CarDamages::Cooling);
    c.Member("SuspensionFL", &CarDamages::SuspensionFL);
    c.Member("SuspensionFR", &CarDamages::SuspensionFR);
    c.Member("SuspensionRR", &CarDamages::SuspensionRR);
    c.Member("SuspensionRL", &CarDamages::SuspensionRL);
    c.Member("Steering", &CarDamages::Steering);
    c.Member("Electronics", &CarDamages::Electronics);
    c.Member("Chassis", &CarDamages::Chassis);
}

// Both texts are plain pointers that start null, so a reader has to expect null in a record that
// was not filled in.
ZUN_METADATA_DEFINE(Component, "Component")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &Component::Key);
    c.Member("DamageName", &Component::DamageName);
    c.Member("RepairingPriority", &Component::RepairingPriority);
    c.Member("RepairingTime", &Component::RepairingTime);
}

ZUN_METADATA_DEFINE(ComponentArea, "ComponentArea")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &ComponentArea::Key);
    // Inside ComponentArea the name Component means the array, not the record type. That is why
    // the struct writes its element type with the namespace in front; the other lists named after
    // their element do the same.
    c.Member("Component", &ComponentArea::Component);
}

// The outermost of three levels: the list holds areas, and each area holds its own components.
ZUN_METADATA_DEFINE(ComponentAreaList, "ComponentAreaList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("ComponentArea", &ComponentAreaList::ComponentArea);
}

// Not listed on its own but held by value inside CarInfo, as its Power member.
ZUN_METADATA_DEFINE(PowerData, "PowerData")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("CV", &PowerData::CV);
    c.Member("RPM", &PowerData::RPM);
}

ZUN_METADATA_DEFINE(CarInfo, "CarInfo")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Logo", &CarInfo::Logo);
    c.Member("Model", &CarInfo::Model);
    c.Member("MaxSpeedBar", &CarInfo::MaxSpeedBar);
    c.Member("AccelerationBar", &CarInfo::AccelerationBar);
    c.Member("HandlingBar", &CarInfo::HandlingBar);
    // A whole nested record, so CV and RPM are reached through Power and are not members of
    // CarInfo itself.
    c.Member("Power", &CarInfo::Power);
    c.Member("Traction", &CarInfo::Traction);
}

// Used twice in each Pilot, for the driver and the co-driver, so a member added here appears in
// both.
ZUN_METADATA_DEFINE(PilotInfo, "PilotInfo")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Name", &PilotInfo::Name);
    c.Member("Nationality", &PilotInfo::Nationality);
}

ZUN_METADATA_DEFINE(Pilot, "Pilot")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("TeamName", &Pilot::TeamName);
    c.Member("Picture", &Pilot::Picture);
    c.Member("CarIcon", &Pilot::CarIcon);
    c.Member("MainPilot", &Pilot::MainPilot);
    c.Member("CoPilot", &Pilot::CoPilot);
    c.Member("SpecialStageWins", &Pilot::SpecialStageWins);
    c.Member("RallyWins", &Pilot::RallyWins);
    c.Member("ChampionshipWins", &Pilot::ChampionshipWins);
    // The car is held by value, so each pilot carries a separate copy; the engine speed is reached
    // as CarData, then Power, then RPM.
    c.Member("CarData", &Pilot::CarData);
}

ZUN_METADATA_DEFINE(PilotList, "PilotList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Pilot", &PilotList::Pilot);
}

// Identified by its texts alone: unlike the category that holds it, this record has no Key.
ZUN_METADATA_DEFINE(EligibleCar, "EligibleCar")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Car", &EligibleCar::Car);
    c.Member("Logo", &EligibleCar::Logo);
}

ZUN_METADATA_DEFINE(Category, "Category")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    // This key is text, as in Component and ComponentArea, while stages, rallies, ranks,
    // objectives and skills use a 64-bit number. Code that handles keys cannot treat the two kinds
    // alike.
    c.Member("Key", &Category::Key);
    c.Member("Name", &Category::Name);
    c.Member("Picture", &Category::Picture);
    c.Member("EligibleCar", &Category::EligibleCar);
}

ZUN_METADATA_DEFINE(CategoryList, "CategoryList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Category", &CategoryList::Category);
}

ZUN_METADATA_DEFINE(Stage, "Stage")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    // An unsigned 64-bit key that starts at 0, so a record nobody filled in has key 0.
    c.Member("Key", &Stage::Key);
    c.Member("Name", &Stage::Name);
    c.Member("Difficulty", &Stage::Difficulty);
    c.Member("Image", &Stage::Image);
}

ZUN_METADATA_DEFINE(Rally, "Rally")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &Rally::Key);
    c.Member("Name", &Rally::Name);
    c.Member("Logo", &Rally::Logo);
    c.Member("Difficulty", &Rally::Difficulty);
    c.Member("Surface", &Rally::Surface);
    c.Member("Preview", &Rally::Preview);
    // The stages belong to their rally, and there is no separate list of stages among these
    // records.
    c.Member("Stage", &Rally::Stage);
}

ZUN_METADATA_DEFINE(RallyList, "RallyList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Rally", &RallyList::Rally);
}

// Holds a plain number that starts at 0, neither a Rally nor its 64-bit Key.
ZUN_METADATA_DEFINE(RallySelection, "RallySelection")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("RallyNumber", &RallySelection::RallyNumber);
}

// The key comes first, as in the other keyed records, followed by the icon and the name, both null
// until filled.
ZUN_METADATA_DEFINE(Rank, "Rank")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &Rank::Key);
    c.Member("Icon", &Rank::Icon);
    c.Member("Name", &Rank::Name);
}

ZUN_METADATA_DEFINE(RankList, "RankList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Rank", &RankList::Rank);
}

// "Class" names the reflection's own class of classes; two classes cannot share a name.
ZUN_METADATA_DEFINE(Class, "ObjectivesClass")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &Class::Key);
    c.Member("LevelNum", &Class::LevelNum);
    c.Member("Points", &Class::Points);
    // A float, unlike the whole-number LevelNum and Points beside it.
    c.Member("Percentage", &Class::Percentage);
}

ZUN_METADATA_DEFINE(ObjectivesCategory, "ObjectivesCategory")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &ObjectivesCategory::Key);
    // The member keeps the plain name "Class" although its element type is registered as
    // "ObjectivesClass": member names only have to differ within their own record.
    c.Member("Class", &ObjectivesCategory::Class);
    c.Member("TextName", &ObjectivesCategory::TextName);
    c.Member("Icon", &ObjectivesCategory::Icon);
    // Stored separately from the Percentage of each class; nothing in these records computes one
    // from the other.
    c.Member("GlobalPercentage", &ObjectivesCategory::GlobalPercentage);
}

ZUN_METADATA_DEFINE(ObjectivesCategoryList, "ObjectivesCategoryList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("ObjectivesCategory", &ObjectivesCategoryList::ObjectivesCategory);
}

// One level of a skill, pairing a key with the threshold that belongs to it.
ZUN_METADATA_DEFINE(LevelData, "LevelData")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &LevelData::Key);
    c.Member("Threshold", &LevelData::Threshold);
}

ZUN_METADATA_DEFINE(Skill, "Skill")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &Skill::Key);
    c.Member("IconName", &Skill::IconName);
    // Here the member is not named after its element type: "Level" is an array of LevelData
    // records.
    c.Member("Level", &Skill::Level);
}

// The top of another three-level chain: the list holds skills, and each skill holds its levels.
ZUN_METADATA_DEFINE(SkillsList, "SkillsList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Skill", &SkillsList::Skill);
}
} // namespace MenuCatalogue
