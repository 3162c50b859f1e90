// The car set-up box: the sliders a participant moves for one vehicle, each scaling
// properties of the vehicle's physics record. The descriptions come from the settings
// catalogue; a participant's state is one position per slider.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"

class BoxSettings {
public:
    class Setting {
    public:
        // One property a slider scales: a member path into the physics record, and the
        // factors at the slider's two ends.
        struct PhysicsProperty {
            ZUN::TString id;
            float leftMultiplier = 1.0f;
            float rightMultiplier = 1.0f;
            ZUN_METADATA_DECLARE(PhysicsProperty);
        };
        // One slider: positions run from 0 to numValues.
        struct Properties {
            ZUN::CObjectId id;
            uint32_t numValues = 0;
            ZUN::CGrowableArray<PhysicsProperty> PhysicsParameter;
            ZUN_METADATA_DECLARE(Properties);
        };

        Setting() = default;
        explicit Setting(const Properties* properties) : m_pProperties(properties) {}

        // Stores the position, never above the slider's highest.
        void SetValue(uint32_t position);
        uint32_t GetValue() const { return m_currentValue; }
        const Properties* GetProperties() const { return m_pProperties; }
        // Where the position lies between the two ends, 0 to 1 (0 for a slider without
        // positions).
        float GetFraction() const;

        uint32_t m_currentValue = 0;
        ZUN_METADATA_DECLARE(Setting);

    private:
        const Properties* m_pProperties = nullptr;
    };

    // One set-up description: the sliders of a vehicle, in display order.
    struct Properties {
        ZUN::CObjectId id;
        ZUN::CGrowableArray<BoxSettings::Setting::Properties> Setting;
        ZUN_METADATA_DECLARE(Properties);
    };

    BoxSettings() = default;
    // One slider at position 0 per slider of the description.
    explicit BoxSettings(const Properties* properties);
    ~BoxSettings();
    BoxSettings(const BoxSettings&) = delete;
    BoxSettings& operator=(const BoxSettings&) = delete;

    // The first slider of that id, or null.
    Setting* FindSetting(uint64_t id) const;
    const Properties* GetProperties() const { return m_pProperties; }
    size_t GetCount() const { return m_settings.Count(); }
    Setting* GetSetting(size_t index) const { return index < m_settings.Count() ? m_settings[index] : nullptr; }

    ZUN::CGrowableArray<Setting*> m_settings; // owned
    ZUN_METADATA_DECLARE(BoxSettings);

private:
    const Properties* m_pProperties = nullptr;
};
