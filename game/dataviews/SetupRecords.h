// The records of the car set-up pages and the repair page: presets with their settings,
// the tyre, the tunable properties, the set-up view switches, and the damages, conditions,
// time limit and penalty of a repair.
#pragma once
#include <cstdint>
#include <optional>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/SortedIdMap.h"
#include "libs/text/TextEntry.h"
#include "platform/engine/Variant.h"

namespace DataView {

// A car set-up preset: its settings by setting id, and whether the player may write over it.
struct Preset {
    ZUN::CObjectId Key;
    TextLib::TextEntry Name;
    TextLib::TextEntry Description;
    int32_t Number = 0;
    SortedIdMap<uint32_t> Settings;
    bool Overwriteable = false;
    bool Empty = false;
    bool New = false;
    ZUN_METADATA_DECLARE(Preset);
};

struct PresetsList {
    ZUN::CGrowableArray<DataView::Preset> Preset;
    ZUN_METADATA_DECLARE(PresetsList);
};

struct Tyre {
    ZUN::CObjectId Key;
    TextLib::TextEntry Description;
    const char* Icon = nullptr;
    const char* Manufacturer = nullptr;
    ZUN_METADATA_DECLARE(Tyre);
};

// A tunable property of the car and its range.
struct VehicleProperty {
    ZUN::CObjectId Key;
    TextLib::TextEntry Name;
    TextLib::TextEntry Description;
    int32_t Range = 0;
    // The edit box's end labels and the row's two value labels (not bound by name).
    TextLib::TextEntry LeftDescription;
    TextLib::TextEntry RightDescription;
    TextLib::TextEntry ShortLeftDescription;
    TextLib::TextEntry ShortRightDescription;
    ZUN_METADATA_DECLARE(VehicleProperty);
};

struct VehiclePropertiesSet {
    ZUN::CGrowableArray<DataView::VehicleProperty> Property;
    ZUN_METADATA_DECLARE(VehiclePropertiesSet);
};

// The set-up page's view switches.
struct CarSettingsViewConfiguration {
    bool ShowEditSetting = false;
    bool FocusOnTableButtons = false;
    bool ShowCompareBars = false;
    bool ConfirmedSettingChanges = false;
    ZUN_METADATA_DECLARE(CarSettingsViewConfiguration);
};

// A row's new value as the set-up page's "UPDATE_SETTING" carries it in its event value:
// the property's id in hexadecimal, a comma and the value ("9f1c...,7").
struct SettingChange {
    ZUN::CObjectId key;
    int32_t value = 0;
    static ZUN::GVariant Encode(const ZUN::CObjectId& key, int32_t value);
    // Empty for a value of another form.
    static std::optional<SettingChange> Decode(const ZUN::GVariant& value);
};

// One damage of a car area on the repair page; named by its damage model key.
struct CarDamage {
    const char* Key = nullptr;
    TextLib::TextEntry DamageName;
    TextLib::TextEntry DamageDesc;
    bool Repaired = false;
    float TimeToRepair = 0.0f;
    ZUN_METADATA_DECLARE(CarDamage);
};

struct CarDamageList {
    ZUN::CGrowableArray<DataView::CarDamage> Damage;
    ZUN_METADATA_DECLARE(CarDamageList);
};

struct CarCondition {
    const char* Area = nullptr;
    float Status = 0.0f;
    ZUN_METADATA_DECLARE(CarCondition);
};

struct CarConditionList {
    ZUN::CGrowableArray<DataView::CarCondition> Condition;
    ZUN_METADATA_DECLARE(CarConditionList);
};

struct CarDamageArea {
    const char* Key = nullptr;
    DataView::CarDamageList Damages;
    ZUN_METADATA_DECLARE(CarDamageArea);
};

struct CarDamageAreaList {
    ZUN::CGrowableArray<DataView::CarDamageArea> Area;
    ZUN_METADATA_DECLARE(CarDamageAreaList);
};

// The repair page: the time limit and penalty, the condition bars and the damaged areas.
struct CarDamages {
    float TimeLimit = 0.0f;
    float PenaltyTime = 0.0f;
    bool PenaltyLimitReached = false;
    DataView::CarConditionList OverallConditions;
    DataView::CarConditionList IconAreaConditions;
    DataView::CarDamageAreaList Areas;
    ZUN_METADATA_DECLARE(CarDamages);
};
} // namespace DataView
