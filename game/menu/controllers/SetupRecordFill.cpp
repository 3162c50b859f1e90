/*
 * Copies database objects into the records of the set-up pages. The functions taking ids only look
 * the objects up and pass on the pointers, null included, so the null checks sit in the functions
 * taking pointers. For presets, IsPresetShown is the single filter: FindShownPreset counts through
 * it and FillPresetList builds on that, which keeps list positions and rows in agreement.
 */
#include "game/menu/controllers/SetupRecordFill.h"

#include "game/components/SettingsPropertiesCatalog.h"
#include "game/flow/modules/DefaultGlobalDynamicPresetModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "libs/db/IdealSettings.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"

namespace SetupRecordFill {

void FillVehicleProperty(DataView::VehicleProperty& record, const DB::VehicleProperty* property, int32_t range)
{
    // Returning before the first write matters to FillVehiclePropertyList, which sets key and
    // range beforehand and relies on them surviving a null property.
    if (!property) return;
    record.Key = property->m_oId;
    record.Name = property->m_Name;
    record.Description = property->m_Description;
    record.Range = range;
    record.LeftDescription = property->m_LeftDescription;
    record.RightDescription = property->m_RightDescription;
    record.ShortLeftDescription = property->m_ShortLeftDescription;
    record.ShortRightDescription = property->m_ShortRightDescription;
}

void FillVehiclePropertyById(DataView::VehicleProperty& record, const ZUN::CObjectId& property)
{
    FillVehicleProperty(record, DB::FindVehicleProperty(property), kSelectedPropertyRange);
}

void FillVehiclePropertyList(DataView::VehiclePropertiesSet& list, const ZUN::CObjectId& vehicle)
{
    // Cleared before the lookups, so a car that is not found does not keep the previous car's
    // sliders.
    list.Property.Clear();
    const DB::Vehicle* car = DB::FindVehicle(vehicle);
    if (!car) return;
    const SettingsPropertiesCatalog* catalogue = SettingsPropertiesCatalog::GetInstance();
    // The catalogue is searched by the car's box settings id, not by the vehicle id.
    const BoxSettings::Properties* setup = catalogue ? catalogue->FindProperty(car->m_oBoxSettings.Get64()) : nullptr;
    if (!setup || !list.Property.Resize(setup->Setting.Count())) return;
    for (size_t i = 0; i < setup->Setting.Count(); ++i) {
        const BoxSettings::Setting::Properties& slider = setup->Setting[i];
        DataView::VehicleProperty& record = list.Property[i];
        // A slider the property table does not describe still gets its row, by its id.
        record.Key = slider.id;
        record.Range = int32_t(slider.numValues);
        FillVehicleProperty(record, DB::FindVehicleProperty(slider.id), int32_t(slider.numValues));
    }
}

void FillTyre(DataView::Tyre& record, const DB::Tyre* tyre, const DB::TyreManufacturer* maker)
{
    if (!tyre) return;
    record.Key = tyre->m_oId;
    record.Description = tyre->m_Description;
    record.Icon = tyre->m_szIcon.c_str();
    if (maker) record.Manufacturer = maker->m_szIcon.c_str();
}

void FillTyreByIds(DataView::Tyre& record, const ZUN::CObjectId& tyre, const ZUN::CObjectId& maker)
{
    FillTyre(record, DB::FindTyre(tyre), DB::FindTyreManufacturer(maker));
}

void FillPlayerTyre(DataView::Tyre& record, const IPlayerChoices& choices)
{
    // Slot 0 is read whatever the current slot is, unlike GetPlayerVehicle, which follows the
    // current slot when there are several players.
    const DB::IPilot* driver = DB::FindPilot(choices.GetPilotKey(0));
    if (!driver) return;
    const DB::Tyre* tyre = DB::FindTyreForStage(choices.GetTrackKey(), driver->GetId());
    if (!tyre) {
        // Only the two images are reset; key and description keep their earlier values.
        record.Icon = nullptr;
        record.Manufacturer = nullptr;
        return;
    }
    // The maker comes from the driver, not from the tyre found for the stage.
    FillTyreByIds(record, tyre->m_oId, driver->GetTyreManufacturer());
}

void FillPreset(DataView::Preset& record, const DB::IIdealSettings* preset, const IGlobalDynamicPresetModule* presets)
{
    if (!preset) return;
    record.Key = preset->GetId();
    record.Name = preset->GetName();
    record.Description = preset->GetDescription();
    // Both flags are looked up with record.Key, so the key has to be assigned before them.
    record.Overwriteable = presets && presets->IsCustom(record.Key);
    record.Empty = presets && presets->IsEmpty(record.Key);
    record.New = false;
    // Without this, settings of a preset shown earlier in the same record would remain beside the
    // new ones. If a preset holds a key twice, the later pair wins.
    record.Settings.Clear();
    for (size_t i = 0; i < preset->GetSettingCount(); ++i)
        if (const DB::IIdealSettingPair* pair = preset->GetSetting(i))
            record.Settings.InsertOrAssign(pair->GetKey(), uint32_t(pair->GetValue()));
}

void FillPresetById(DataView::Preset& record, const ZUN::CObjectId& preset, const IGlobalDynamicPresetModule* presets)
{
    FillPreset(record, DB::FindIdealSettings(preset), presets);
}

bool IsPresetShown(const DB::IIdealSettings& preset, const IGlobalDynamicPresetModule* presets, bool customOnly)
{
    if (!presets) return !customOnly;
    if (!customOnly) return !presets->IsEmpty(preset.GetId());
    return presets->IsCustom(preset.GetId());
}

const DB::IIdealSettings* FindShownPreset(size_t position, const IGlobalDynamicPresetModule* presets, bool customOnly)
{
    size_t k = 0;
    for (size_t i = 0; i < DB::GetIdealSettingsCount(); ++i) {
        const DB::IIdealSettings* preset = DB::GetIdealSettings(i);
        if (!preset || !IsPresetShown(*preset, presets, customOnly)) continue;
        // k advances only for shown presets. If the first and third presets are shown and the
        // second is hidden, position 0 gives the first and position 1 the third.
        if (k++ == position) return preset;
    }
    return nullptr;
}

// Counts by asking for positions 0, 1, 2 and so on until null comes back, then asks again for each
// row. Each request scans the database from its start, so the work grows faster than the number of
// presets.
void FillPresetList(DataView::PresetsList& list, const IGlobalDynamicPresetModule* presets, bool customOnly)
{
    list.Preset.Clear();
    size_t count = 0;
    while (FindShownPreset(count, presets, customOnly)) ++count;
    if (!list.Preset.Resize(count)) return;
    for (size_t k = 0; k < count; ++k) {
        FillPreset(list.Preset[k], FindShownPreset(k, presets, customOnly), presets);
        // Numbers start at 1 and skip hidden presets, so the position for FindShownPreset is
        // Number - 1.
        list.Preset[k].Number = int32_t(k + 1);
    }
}

ZUN::CObjectId GetPlayerVehicle(const IPlayerChoices& choices)
{
    // A lone player uses slot 0 regardless of GetCurrentSlot; with two players and current slot 1,
    // the second pilot's roster entry is read.
    const int32_t slot = choices.GetNumPlayers() > 1 ? choices.GetCurrentSlot() : 0;
    const DB::Vehicle* car = DB::GetRosterEntryVehicle(choices.GetCurrentRosterKey(), choices.GetPilotKey(slot));
    return car ? car->m_oId : ZUN::CObjectId();
}

} // namespace SetupRecordFill
