// The records of the vehicles, drivers, co-drivers, teams, nations and categories that the
// set-up pages list and the result pages show; images by name, texts as text entries.
#pragma once
#include <cstdint>

#include "game/dataviews/DataViewStates.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/text/TextEntry.h"

namespace DataView {

struct Nation {
    ZUN::CObjectId Key;
    TextLib::TextEntry Name;
    const char* Logo = nullptr;
    const char* BigLogo = nullptr;
    bool New = false;
    bool InUse = false;
    ZUN_METADATA_DECLARE(Nation);
};

struct LiveryIconList {
    ZUN::CGrowableArray<const char*> LiveryIcon;
    ZUN_METADATA_DECLARE(LiveryIconList);
};

struct Manufacturer {
    ZUN::CObjectId Key;
    // The maker's pictures, read by the pages from the record, never by path.
    const char* Logo = nullptr;
    const char* LogoBig = nullptr;
    const char* LogoPic = nullptr;
    const char* SelectionIcon = nullptr;
    ZUN_METADATA_DECLARE(Manufacturer);
};

struct PowerData {
    int32_t CV = 0;
    int32_t RPM = 0;
    ZUN_METADATA_DECLARE(PowerData);
};

// A car category as the set-up pages show it: its names, logos, lock and the brands of its cars.
struct Category {
    ZUN::CObjectId Key;
    TextLib::TextEntry Name;
    TextLib::TextEntry Description;
    const char* Logo = nullptr;
    const char* MiniLogo = nullptr;
    ZUN::CGrowableArray<DataView::Manufacturer> EligibleCarBrandList;
    bool Enabled = false;
    bool IsDerived = false;
    bool New = false;
    ZUN::CObjectId ParentKey;
    ItemState State = DEFAULT;
    // The category's left and right logos: read from the record, never by path.
    const char* LogoLeft = nullptr;
    const char* LogoRight = nullptr;
    ZUN_METADATA_DECLARE(Category);
};

// A car as the set-up pages show it: logos, performance bars, engine power and the player's hold on it.
struct Vehicle {
    ZUN::CObjectId Key;
    const char* Icon = nullptr;
    const char* Logo = nullptr;
    const char* LogoBig = nullptr;
    const char* LogoPic = nullptr;
    TextLib::TextEntry Name;
    TextLib::TextEntry Description;
    const char* TyresLogo = nullptr;
    float MaxSpeedBar = 0.0f;
    float MaxSpeedBarLimit = 0.0f;
    float AccelerationBar = 0.0f;
    float AccelerationBarLimit = 0.0f;
    float HandlingBar = 0.0f;
    float HandlingBarLimit = 0.0f;
    float OverallBar = 0.0f;
    float OverallBarLimit = 0.0f;
    DataView::PowerData Power;
    TextLib::TextEntry Traction;
    int32_t Price = 0;
    ItemState State = DEFAULT;
    bool New = false;
    bool InUse = false;
    bool Bought = false;
    // The car's category card: not a member, the pages read it from the record.
    DataView::Category Category;
    ZUN_METADATA_DECLARE(Vehicle);
};

// Registered at start-up; no page holds one.
struct VehicleList {
    ZUN::CGrowableArray<DataView::Vehicle> Vehicle;
    ZUN_METADATA_DECLARE(VehicleList);
};



// Registered at start-up; no page holds one.
struct CategoryList {
    ZUN::CGrowableArray<DataView::Category> Category;
    ZUN_METADATA_DECLARE(CategoryList);
};

// A driver with team, nation, co-driver, car and wins: every result row, challenge and driver choice holds one.
struct Driver {
    ZUN::CObjectId Key;
    TextLib::TextEntry TeamName;
    int32_t RaceNumber = 0;
    TextLib::TextEntry Name;
    DataView::Nation Nation;
    TextLib::TextEntry CoDriverName;
    DataView::Nation CoDriverNation;
    const char* Preview = nullptr;
    int32_t SpecialStageWins = 0;
    int32_t RallyWins = 0;
    int32_t ChampionshipWins = 0;
    DataView::Vehicle Car;
    bool Enabled = false;
    TextLib::TextEntry Trivia;
    int32_t Number = 0;
    ZUN_METADATA_DECLARE(Driver);
};

struct DriverList {
    ZUN::CGrowableArray<DataView::Driver> Driver;
    ZUN_METADATA_DECLARE(DriverList);
};

struct DriverChoice {
    DataView::Driver Driver;
    int32_t PlayerNumber = 0;
    ZUN_METADATA_DECLARE(DriverChoice);
};

struct DriverChoiceList {
    ZUN::CGrowableArray<DataView::DriverChoice> DriverChoice;
    ZUN_METADATA_DECLARE(DriverChoiceList);
};

struct DriverNumber {
    int32_t Value = 0;
    bool New = false;
    bool InUse = false;
    ZUN_METADATA_DECLARE(DriverNumber);
};

// Registered at start-up; no page holds one.
struct DriverNumberList {
    ZUN::CGrowableArray<DataView::DriverNumber> DriverNumber;
    ZUN_METADATA_DECLARE(DriverNumberList);
};

struct Team {
    ZUN::CObjectId Key;
    TextLib::TextEntry Name;
    const char* Icon = nullptr;
    const char* Preview = nullptr;
    DataView::Nation Nation;
    DataView::DriverList DriverList;
    DataView::LiveryIconList LiveryIconList;
    ZUN_METADATA_DECLARE(Team);
};

// Registered at start-up; no page holds one.
struct TeamList {
    ZUN::CGrowableArray<DataView::Team> Team;
    ZUN_METADATA_DECLARE(TeamList);
};

// A driving style the player can pick.
struct Style {
    ZUN::CObjectId Key;
    TextLib::TextEntry Name;
    TextLib::TextEntry Description;
    const char* Preview = nullptr;
    bool Enabled = false;
    int32_t Value = 0;
    ZUN_METADATA_DECLARE(Style);
};

struct StyleList {
    ZUN::CGrowableArray<DataView::Style> Style;
    ZUN_METADATA_DECLARE(StyleList);
};
} // namespace DataView
