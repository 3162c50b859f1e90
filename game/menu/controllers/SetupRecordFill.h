// How the car set-up pages turn the database, the player's presets and his choices into the
// records they show: the tunable properties of a car, the tyre fitted for the stage, one
// preset and the list of presets. What the database does not hold leaves a record as it was
// (a list empty, images null).
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/dataviews/SetupRecords.h"

class IGlobalDynamicPresetModule;
class IPlayerChoices;
namespace DB {
class IIdealSettings;
struct Tyre;
struct TyreManufacturer;
struct VehicleProperty;
} // namespace DB

namespace SetupRecordFill {

// The range a property is shown with when it is looked up alone (the advanced page's
// selected property), whatever the car's own range.
inline constexpr int32_t kSelectedPropertyRange = 10;

// Nothing for a null property.
void FillVehicleProperty(DataView::VehicleProperty& record, const DB::VehicleProperty* property, int32_t range);
void FillVehiclePropertyById(DataView::VehicleProperty& record, const ZUN::CObjectId& property);
// The sliders of the car's set-up description in their order; empty for a car the database
// or the settings catalogue does not hold.
void FillVehiclePropertyList(DataView::VehiclePropertiesSet& list, const ZUN::CObjectId& vehicle);
// Nothing for a null tyre; the maker's image only when the maker is given.
void FillTyre(DataView::Tyre& record, const DB::Tyre* tyre, const DB::TyreManufacturer* maker);
void FillTyreByIds(DataView::Tyre& record, const ZUN::CObjectId& tyre, const ZUN::CObjectId& maker);
// The tyre the first player's driver is given on the chosen stage's rally; nothing without
// his driver record, both images null when the rally or the assignment is missing.
void FillPlayerTyre(DataView::Tyre& record, const IPlayerChoices& choices);
// Nothing for a null preset. Without a module the preset is neither the player's nor empty.
void FillPreset(DataView::Preset& record, const DB::IIdealSettings* preset, const IGlobalDynamicPresetModule* presets);
void FillPresetById(DataView::Preset& record, const ZUN::CObjectId& preset, const IGlobalDynamicPresetModule* presets);
// Whether the preset is listed: listing all shows every preset but the empty player slots;
// the player's-only list shows the player's slots, empty ones too. Without a module every
// preset is listed when listing all, none otherwise.
bool IsPresetShown(const DB::IIdealSettings& preset, const IGlobalDynamicPresetModule* presets, bool customOnly);
// The preset shown at that position of the list (database order, shown ones counted); null
// past the list.
const DB::IIdealSettings* FindShownPreset(size_t position, const IGlobalDynamicPresetModule* presets, bool customOnly);
// The shown presets in database order, numbered from 1 among the shown ones.
void FillPresetList(DataView::PresetsList& list, const IGlobalDynamicPresetModule* presets, bool customOnly);
// The vehicle the current player drives (the roster entry of his driver); the empty id when
// the database holds none.
ZUN::CObjectId GetPlayerVehicle(const IPlayerChoices& choices);

} // namespace SetupRecordFill
