// The car set-up and repair records as the menus see them: members in the order the pages
// list them, none saved, no instancer, no actions.
#include "game/dataviews/SetupRecords.h"

#include <cinttypes>
#include <cstdio>

namespace DataView {

// Ties text names to the fields of the set-up and repair records through member pointers, so that
// a value can be reached by name without knowing the struct. Lists hold records and records hold
// further lists, so a path such as Areas, Area, Damages, Damage leads from the repair page's
// record down to a single damage. Apart from these tables, a pair of functions carries one setting
// change through an event value as text; the two must keep to the same form.
ZUN_METADATA_DEFINE(Preset, "DataView::Preset")
{
    c.NoInstancer();
    // The Member calls below pass only a name and a pointer, so this default is the one they get.
    c.SavedByDefault(false);
    c.Member("Key", &Preset::Key);
    c.Member("Name", &Preset::Name);
    c.Member("Description", &Preset::Description);
    c.Member("Number", &Preset::Number);
    c.Member("Settings", &Preset::Settings);
    c.Member("Overwriteable", &Preset::Overwriteable);
    c.Member("Empty", &Preset::Empty);
    c.Member("New", &Preset::New);
}

ZUN_METADATA_DEFINE(PresetsList, "DataView::PresetsList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Preset", &PresetsList::Preset);
}

ZUN_METADATA_DEFINE(Tyre, "DataView::Tyre")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &Tyre::Key);
    c.Member("Description", &Tyre::Description);
    c.Member("Icon", &Tyre::Icon);
    c.Member("Manufacturer", &Tyre::Manufacturer);
}

ZUN_METADATA_DEFINE(VehicleProperty, "DataView::VehicleProperty")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &VehicleProperty::Key);
    c.Member("Name", &VehicleProperty::Name);
    c.Member("Description", &VehicleProperty::Description);
    c.Member("Range", &VehicleProperty::Range);
}

ZUN_METADATA_DEFINE(VehiclePropertiesSet, "DataView::VehiclePropertiesSet")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Property", &VehiclePropertiesSet::Property);
}

ZUN_METADATA_DEFINE(CarSettingsViewConfiguration, "DataView::CarSettingsViewConfiguration")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("ShowEditSetting", &CarSettingsViewConfiguration::ShowEditSetting);
    c.Member("FocusOnTableButtons", &CarSettingsViewConfiguration::FocusOnTableButtons);
    c.Member("ShowCompareBars", &CarSettingsViewConfiguration::ShowCompareBars);
    c.Member("ConfirmedSettingChanges", &CarSettingsViewConfiguration::ConfirmedSettingChanges);
}

ZUN_METADATA_DEFINE(CarDamage, "DataView::CarDamage")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &CarDamage::Key);
    c.Member("DamageName", &CarDamage::DamageName);
    c.Member("DamageDesc", &CarDamage::DamageDesc);
    c.Member("Repaired", &CarDamage::Repaired);
    c.Member("TimeToRepair", &CarDamage::TimeToRepair);
}

ZUN_METADATA_DEFINE(CarDamageList, "DataView::CarDamageList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Damage", &CarDamageList::Damage);
}

ZUN_METADATA_DEFINE(CarCondition, "DataView::CarCondition")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Area", &CarCondition::Area);
    c.Member("Status", &CarCondition::Status);
}

ZUN_METADATA_DEFINE(CarConditionList, "DataView::CarConditionList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Condition", &CarConditionList::Condition);
}

ZUN_METADATA_DEFINE(CarDamageArea, "DataView::CarDamageArea")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &CarDamageArea::Key);
    // A CarDamageList held by value, so the damages themselves are one level further down, under
    // its member Damage.
    c.Member("Damages", &CarDamageArea::Damages);
}

ZUN_METADATA_DEFINE(CarDamageAreaList, "DataView::CarDamageAreaList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Area", &CarDamageAreaList::Area);
}

ZUN_METADATA_DEFINE(CarDamages, "DataView::CarDamages")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("TimeLimit", &CarDamages::TimeLimit);
    c.Member("PenaltyTime", &CarDamages::PenaltyTime);
    c.Member("PenaltyLimitReached", &CarDamages::PenaltyLimitReached);
    // The overall and the icon conditions share one list type and are told apart only by the name
    // they are bound under.
    c.Member("OverallConditions", &CarDamages::OverallConditions);
    c.Member("IconAreaConditions", &CarDamages::IconAreaConditions);
    c.Member("Areas", &CarDamages::Areas);
}
} // namespace DataView

namespace DataView {

ZUN::GVariant SettingChange::Encode(const ZUN::CObjectId& key, int32_t value)
{
    char text[48];
    // Sixteen zero-padded hex digits, a comma and the signed value: key 0x9f with -3 gives
    // "000000000000009f,-3". The longest text is 16 + 1 + 11 characters and its terminator, 29
    // bytes of the 48.
    std::snprintf(text, sizeof text, "%016" PRIx64 ",%d", key.Get64(), value);
    return ZUN::GVariant::FromText(text);
}

std::optional<SettingChange> SettingChange::Decode(const ZUN::GVariant& value)
{
    // Tested before GetStringRef, so that a variant of another type gives an empty result and is
    // not read as text.
    if (value.GetType() != ZUN::GVariant::kString) return std::nullopt;
    const char* text = value.GetStringRef().c_str();
    uint64_t key = 0;
    int32_t number = 0;
    int used = 0;
    // %n stores the number of characters read but does not count as a conversion, so success is 2.
    // For a 16-digit key and ",7" used is 18 and text[18] is the terminator; with ",7x" it is 'x'
    // and the text is refused. used is looked at only after both numbers were read.
    if (std::sscanf(text, "%16" SCNx64 ",%d%n", &key, &number, &used) != 2 || text[used] != 0) return std::nullopt;
    SettingChange change;
    change.key = ZUN::CObjectId::FromHash(key);
    change.value = number;
    return change;
}

} // namespace DataView
