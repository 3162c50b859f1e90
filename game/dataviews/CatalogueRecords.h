// The catalogue records registered with the menu records under bare names: damage
// components and the car's damage state, pilots with their car data, categories with their
// eligible cars, rallies with their stages, ranks, objective categories and skills. Their
// C++ names live in a namespace of their own, since other classes share them. No page holds
// the top-level ones; their classes are registered only.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

namespace MenuCatalogue {

// One damage entry of a car area.
struct CarDamage {
    int32_t iType = 0;
    bool bDamaged = false;
    bool bRepaired = false;
    ZUN_METADATA_DECLARE(CarDamage);
};

// The damage state of the car's 18 areas, a fixed number of entries each.
struct CarDamages {
    MenuCatalogue::CarDamage Engine[7] = {};
    MenuCatalogue::CarDamage Gearbox[2] = {};
    MenuCatalogue::CarDamage WheelsFL[3] = {};
    MenuCatalogue::CarDamage WheelsFR[3] = {};
    MenuCatalogue::CarDamage WheelsRL[3] = {};
    MenuCatalogue::CarDamage WheelsRR[3] = {};
    MenuCatalogue::CarDamage BrakesFL[3] = {};
    MenuCatalogue::CarDamage BrakesFR[3] = {};
    MenuCatalogue::CarDamage BrakesRR[3] = {};
    MenuCatalogue::CarDamage BrakesRL[3] = {};
    MenuCatalogue::CarDamage Cooling[3] = {};
    MenuCatalogue::CarDamage SuspensionFL[2] = {};
    MenuCatalogue::CarDamage SuspensionFR[2] = {};
    MenuCatalogue::CarDamage SuspensionRR[2] = {};
    MenuCatalogue::CarDamage SuspensionRL[2] = {};
    MenuCatalogue::CarDamage Steering[3] = {};
    MenuCatalogue::CarDamage Electronics[2] = {};
    MenuCatalogue::CarDamage Chassis[9] = {};
    ZUN_METADATA_DECLARE(CarDamages);
};

// A damage component with its repair priority and time.
struct Component {
    const char* Key = nullptr;
    const char* DamageName = nullptr;
    int32_t RepairingPriority = 0;
    int32_t RepairingTime = 0;
    ZUN_METADATA_DECLARE(Component);
};

struct ComponentArea {
    const char* Key = nullptr;
    ZUN::CGrowableArray<MenuCatalogue::Component> Component;
    ZUN_METADATA_DECLARE(ComponentArea);
};

struct ComponentAreaList {
    ZUN::CGrowableArray<MenuCatalogue::ComponentArea> ComponentArea;
    ZUN_METADATA_DECLARE(ComponentAreaList);
};

struct PowerData {
    int32_t CV = 0;
    int32_t RPM = 0;
    ZUN_METADATA_DECLARE(PowerData);
};

struct CarInfo {
    const char* Logo = nullptr;
    const char* Model = nullptr;
    int32_t MaxSpeedBar = 0;
    int32_t AccelerationBar = 0;
    int32_t HandlingBar = 0;
    MenuCatalogue::PowerData Power;
    int32_t Traction = 0;
    ZUN_METADATA_DECLARE(CarInfo);
};

struct PilotInfo {
    const char* Name = nullptr;
    const char* Nationality = nullptr;
    ZUN_METADATA_DECLARE(PilotInfo);
};

struct Pilot {
    const char* TeamName = nullptr;
    const char* Picture = nullptr;
    const char* CarIcon = nullptr;
    MenuCatalogue::PilotInfo MainPilot;
    MenuCatalogue::PilotInfo CoPilot;
    int32_t SpecialStageWins = 0;
    int32_t RallyWins = 0;
    int32_t ChampionshipWins = 0;
    MenuCatalogue::CarInfo CarData;
    ZUN_METADATA_DECLARE(Pilot);
};

struct PilotList {
    ZUN::CGrowableArray<MenuCatalogue::Pilot> Pilot;
    ZUN_METADATA_DECLARE(PilotList);
};

struct EligibleCar {
    const char* Car = nullptr;
    const char* Logo = nullptr;
    ZUN_METADATA_DECLARE(EligibleCar);
};

struct Category {
    const char* Key = nullptr;
    const char* Name = nullptr;
    const char* Picture = nullptr;
    ZUN::CGrowableArray<MenuCatalogue::EligibleCar> EligibleCar;
    ZUN_METADATA_DECLARE(Category);
};

struct CategoryList {
    ZUN::CGrowableArray<MenuCatalogue::Category> Category;
    ZUN_METADATA_DECLARE(CategoryList);
};

struct Stage {
    uint64_t Key = 0;
    const char* Name = nullptr;
    int32_t Difficulty = 0;
    const char* Image = nullptr;
    ZUN_METADATA_DECLARE(Stage);
};

struct Rally {
    uint64_t Key = 0;
    const char* Name = nullptr;
    const char* Logo = nullptr;
    int32_t Difficulty = 0;
    const char* Surface = nullptr;
    const char* Preview = nullptr;
    ZUN::CGrowableArray<MenuCatalogue::Stage> Stage;
    ZUN_METADATA_DECLARE(Rally);
};

struct RallyList {
    ZUN::CGrowableArray<MenuCatalogue::Rally> Rally;
    ZUN_METADATA_DECLARE(RallyList);
};

struct RallySelection {
    int32_t RallyNumber = 0;
    ZUN_METADATA_DECLARE(RallySelection);
};

struct Rank {
    uint64_t Key = 0;
    const char* Icon = nullptr;
    const char* Name = nullptr;
    ZUN_METADATA_DECLARE(Rank);
};

struct RankList {
    ZUN::CGrowableArray<MenuCatalogue::Rank> Rank;
    ZUN_METADATA_DECLARE(RankList);
};

// A class of an objectives category.
struct Class {
    uint64_t Key = 0;
    int32_t LevelNum = 0;
    int32_t Points = 0;
    float Percentage = 0.0f;
    ZUN_METADATA_DECLARE(Class);
};

struct ObjectivesCategory {
    uint64_t Key = 0;
    ZUN::CGrowableArray<MenuCatalogue::Class> Class;
    const char* TextName = nullptr;
    const char* Icon = nullptr;
    float GlobalPercentage = 0.0f;
    ZUN_METADATA_DECLARE(ObjectivesCategory);
};

struct ObjectivesCategoryList {
    ZUN::CGrowableArray<MenuCatalogue::ObjectivesCategory> ObjectivesCategory;
    ZUN_METADATA_DECLARE(ObjectivesCategoryList);
};

struct LevelData {
    uint64_t Key = 0;
    int32_t Threshold = 0;
    ZUN_METADATA_DECLARE(LevelData);
};

struct Skill {
    uint64_t Key = 0;
    const char* IconName = nullptr;
    ZUN::CGrowableArray<MenuCatalogue::LevelData> Level;
    ZUN_METADATA_DECLARE(Skill);
};

struct SkillsList {
    ZUN::CGrowableArray<MenuCatalogue::Skill> Skill;
    ZUN_METADATA_DECLARE(SkillsList);
};
} // namespace MenuCatalogue
