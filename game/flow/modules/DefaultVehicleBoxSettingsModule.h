// The race's hold on the player car's set-up box: the menus' chosen slider positions are
// applied to the settings bound for the race.
#pragma once
#include <cstdint>
#include <span>

#include "game/flow/machine/Module.h"
#include "libs/genericlib/ObjectId.h"

class BoxSettings;

class IVehicleBoxSettingsModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIVehicleBoxSettingsModuleTypeDescriptor;
    struct SettingValue {
        ZUN::CObjectId id;
        uint32_t value = 0;
    };
    // Binds the settings (not owned; null unbinds).
    virtual void SetBoxSettings(BoxSettings* settings) = 0;
    // Every pair whose id the bound settings hold sets that slider; the other pairs, and
    // every pair without settings, change nothing.
    virtual void ApplySettings(std::span<const SettingValue> values) = 0;
};

class DefaultVehicleBoxSettingsModule : public IVehicleBoxSettingsModule {
public:
    // Known by its interface's name.
    static constexpr ZUN::TypeDescriptor kOwn{"IVehicleBoxSettingsModule", &IVehicleBoxSettingsModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void SetBoxSettings(BoxSettings* settings) override { m_settings = settings; }
    BoxSettings* GetBoxSettings() const { return m_settings; }
    void ApplySettings(std::span<const SettingValue> values) override;

private:
    BoxSettings* m_settings = nullptr;
};
