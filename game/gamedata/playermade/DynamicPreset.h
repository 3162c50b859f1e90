// A car set-up preset the player keeps (one of his ten slots), or the working copy of any
// preset a page or a game mode holds. It answers the database's preset interface, so the
// set-up pages treat it like a stock preset.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/gamedata/playermade/CustomIdealSettingPair.h"
#include "libs/genericlib/GrowableArray.h"

namespace GameData {

class DynamicPreset : public DB::IIdealSettings {
public:
    // The player's name of a preset holds at most this many characters.
    static constexpr size_t kMaxName = 31;

    struct DynamicPresetData {
        ZUN::CObjectId m_oKey;
        TextLib::TextEntry m_Name;
        TextLib::TextEntry m_Description;
        ZUN::CGrowableArray<CustomIdealSettingPair> m_aSettings;
        bool m_bEmpty = false;

        ZUN_METADATA_DECLARE(DynamicPresetData);
    };

    DynamicPreset();
    explicit DynamicPreset(const DB::IIdealSettings& source);
    DynamicPreset(const DynamicPreset& other);
    DynamicPreset& operator=(const DynamicPreset& other);

    void LoadFromXml(const CXR_XmlElement*) override {}
    size_t GetSettingCount() const override { return m_Data.m_aSettings.Count(); }
    const DB::IIdealSettingPair* GetSetting(size_t index) const override
    {
        return index < m_Data.m_aSettings.Count() ? &m_Data.m_aSettings[index] : nullptr;
    }
    const TextLib::TextEntry& GetDescription() const override { return m_Data.m_Description; }
    const TextLib::TextEntry& GetName() const override { return m_Data.m_Name; }
    const ZUN::CObjectId& GetId() const override { return m_Data.m_oKey; }

    // Takes another preset whole: its id, texts and parameters; the name it shows becomes
    // this preset's name, and a preset that shows no name counts as empty.
    DynamicPreset& AssignFrom(const DB::IIdealSettings& source);
    // The parameters only: as many as the source has, each key and value in order.
    void CopySettingsFrom(const DB::IIdealSettings& source);
    // Names the preset: the given name, or the localised default name when none is given.
    void Initialize(const ZUN::CObjectId& id, const char16_t* name = nullptr);
    void SetEmpty(bool empty);
    bool IsEmpty() const { return m_Data.m_bEmpty; }
    // The player changed the set-up: shown as a custom set-up and no longer empty.
    void MarkCustomised();
    // Sets the value of the first parameter with that id; false (nothing changed) when the
    // preset has none.
    bool SetSettingValue(const ZUN::CObjectId& id, int32_t value);
    bool Equals(const DynamicPreset& other) const;
    bool Differs(const DynamicPreset& other) const { return !Equals(other); }
    const char16_t* GetPlayerName() const { return m_szName; }

    DynamicPresetData m_Data;
    char16_t m_szName[kMaxName + 1] = {};

    // Decides what the two texts show from the id, the empty flag and the name (after a
    // load, the texts are not saved).
    void UpdateTexts();

    ZUN_METADATA_DECLARE(DynamicPreset);

private:
    void SetPlayerName(const char16_t* name);
};

} // namespace GameData
