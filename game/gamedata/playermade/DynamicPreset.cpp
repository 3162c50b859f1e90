// The player's set-up presets: copying, naming and what their texts show.
#include "game/gamedata/playermade/DynamicPreset.h"

#include "game/gamedata/playermade/DisplayTexts.h"

namespace GameData {

namespace {

// Copies, names and edits set-up presets and decides the texts they show. The player's name is
// kept in m_szName, while m_Data.m_Name and m_Data.m_Description are what the pages display;
// UpdateTexts derives these two from the key, the empty flag and the player's name. Changes to
// those inputs must be followed by UpdateTexts, except in AssignFrom, which takes the source's
// texts as they are.
const char kCustomDescription[] = "SCROLL_BAR_CAR_PRESET_CUSTOM_DESC";

// Points the entry at a dictionary text, row 0, dropping whatever it held.
void ShowText(TextLib::TextEntry& entry, const char* name)
{
    entry.Clear();
    entry.SetFromName(name, 0);
}

} // namespace

ZUN_METADATA_DEFINE(CustomIdealSettingPair, "GameData::CustomIdealSettingPair")
{
    c.Member("Key", &CustomIdealSettingPair::m_oKey);
    c.Member("Value", &CustomIdealSettingPair::m_iValue);
}

ZUN_METADATA_DEFINE(DynamicPreset::DynamicPresetData, "GameData::DynamicPreset::DynamicPresetData")
{
    // The name and description entries are left out on purpose of the reflected form, since
    // UpdateTexts can rebuild them.
    c.Member("Settings", &DynamicPreset::DynamicPresetData::m_aSettings);
    c.Member("Key", &DynamicPreset::DynamicPresetData::m_oKey);
    c.Member("Empty", &DynamicPreset::DynamicPresetData::m_bEmpty);
}

ZUN_METADATA_DEFINE(DynamicPreset, "GameData::DynamicPreset")
{
    c.Member("Data", &DynamicPreset::m_Data);
    c.Member("Name", &DynamicPreset::m_szName);
}

// Goes through SetEmpty because the flag defaults to false and the texts have to follow it.
DynamicPreset::DynamicPreset() { SetEmpty(true); }

DynamicPreset::DynamicPreset(const DB::IIdealSettings& source) { AssignFrom(source); }

DynamicPreset::DynamicPreset(const DynamicPreset& other) : DB::IIdealSettings() { *this = other; }

DynamicPreset& DynamicPreset::operator=(const DynamicPreset& other)
{
    if (&other == this) return *this;
    // Cleared first, since a source without a player's name skips the copy below and the old name
    // would otherwise survive.
    m_szName[0] = 0;
    m_Data.m_oKey = other.m_Data.m_oKey;
    m_Data.m_Name = other.m_Data.m_Name;
    m_Data.m_Description = other.m_Data.m_Description;
    m_Data.m_aSettings = other.m_Data.m_aSettings;
    m_Data.m_bEmpty = other.m_Data.m_bEmpty;
    if (other.m_szName[0]) SetPlayerName(other.m_szName);
    // Comes last because it reads the key, flag and name. For a filled source without a player's
    // name it changes nothing, and the texts copied above stand.
    UpdateTexts();
    return *this;
}

DynamicPreset& DynamicPreset::AssignFrom(const DB::IIdealSettings& source)
{
    if (&source == this) return *this;
    m_szName[0] = 0;
    m_Data.m_oKey = source.GetId();
    m_Data.m_Name = source.GetName();
    m_Data.m_Description = source.GetDescription();
    CopySettingsFrom(source);
    const char16_t* shown = GetDisplayText(m_Data.m_Name);
    // No text and an empty text both count as showing no name.
    m_Data.m_bEmpty = !shown || !*shown;
    if (!m_Data.m_bEmpty) SetPlayerName(shown);
    return *this;
}

void DynamicPreset::CopySettingsFrom(const DB::IIdealSettings& source)
{
    size_t n = source.GetSettingCount();
    if (!m_Data.m_aSettings.Resize(n)) return;
    for (size_t i = 0; i < n; ++i) {
        const DB::IIdealSettingPair* from = source.GetSetting(i);
        // A missing source pair is skipped without shifting the others, so indexes still
        // correspond.
        if (!from) continue;
        m_Data.m_aSettings[i].m_oKey = from->GetKey();
        m_Data.m_aSettings[i].m_iValue = from->GetValue();
    }
}

void DynamicPreset::Initialize(const ZUN::CObjectId& id, const char16_t* name)
{
    m_Data.m_oKey = id;
    // Only a null name falls back to the default; an empty string is kept as an empty name.
    SetPlayerName(name ? name : GetLocalisedText("CUSTOM_PRESET"));
    m_Data.m_Name.SetText(std::u16string_view(m_szName));
    ShowText(m_Data.m_Description, kCustomDescription);
    // The empty flag is not touched, so a preset still marked empty goes on showing the empty-slot
    // text until SetEmpty(false) brings out its name.
    UpdateTexts();
}

void DynamicPreset::SetEmpty(bool empty)
{
    m_Data.m_bEmpty = empty;
    UpdateTexts();
}

void DynamicPreset::MarkCustomised()
{
    ShowText(m_Data.m_Name, "CAR_PRESET_CUSTOM");
    ShowText(m_Data.m_Description, kCustomDescription);
    // This runs UpdateTexts, so a preset with a player's name shows that name again; the custom
    // title set above remains only for one without.
    SetEmpty(false);
}

bool DynamicPreset::SetSettingValue(const ZUN::CObjectId& id, int32_t value)
{
    for (CustomIdealSettingPair& pair : m_Data.m_aSettings) {
        if (!pair.m_oKey.IsEqual(id)) continue;
        pair.m_iValue = value;
        // Happens even if the value is the one already stored.
        MarkCustomised();
        return true;
    }
    return false;
}

bool DynamicPreset::Equals(const DynamicPreset& other) const
{
    if (&other == this) return true;
    const auto& a = m_Data.m_aSettings;
    const auto& b = other.m_Data.m_aSettings;
    if (a.Count() != b.Count()) return false;
    // Pairs are compared by position, so the same parameters in another order count as different.
    for (size_t i = 0; i < a.Count(); ++i)
        if (!a[i].m_oKey.IsEqual(b[i].m_oKey) || a[i].m_iValue != b[i].m_iValue) return false;
    // The shown name is compared, not m_szName itself.
    return m_Data.m_Description.Equals(other.m_Data.m_Description) && m_Data.m_Name.Equals(other.m_Data.m_Name) &&
           m_Data.m_oKey.IsEqual(other.m_Data.m_oKey) && m_Data.m_bEmpty == other.m_Data.m_bEmpty;
}

void DynamicPreset::SetPlayerName(const char16_t* name)
{
    size_t n = 0;
    // Stops at 31 characters, so the terminator fits the 32-element field: a 40-character name
    // keeps its first 31. A null name gives an empty one.
    for (; name && n < kMaxName && name[n]; ++n) m_szName[n] = name[n];
    m_szName[n] = 0;
}

void DynamicPreset::UpdateTexts()
{
    // Tested first, so the working copy with this key shows as a custom set-up even while it is
    // flagged empty.
    if (m_Data.m_oKey.EqualsName("TempPreset")) {
        ShowText(m_Data.m_Name, "CAR_PRESET_CUSTOM");
        ShowText(m_Data.m_Description, kCustomDescription);
    } else if (m_Data.m_bEmpty) {
        // Only the shown text changes; m_szName keeps the player's name for when the slot is
        // filled again.
        ShowText(m_Data.m_Name, "EMPTY_SLOT");
        ShowText(m_Data.m_Description, "EMPTY_STRING");
    } else if (m_szName[0]) {
        m_Data.m_Name.SetText(std::u16string_view(m_szName));
        ShowText(m_Data.m_Description, kCustomDescription);
    }
}

} // namespace GameData
