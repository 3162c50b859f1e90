// The player's own set-up presets, published to the database's preset look-ups for as long
// as the module lives.
#pragma once
#include <cstddef>

#include "game/flow/machine/Module.h"

namespace GameData {
class DynamicPresetAddon;
}

class IGlobalDynamicPresetModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIGlobalDynamicPresetModuleTypeDescriptor;
    virtual GameData::DynamicPresetAddon* GetPresets() const = 0;
    // Whether the player's preset of that index exists.
    virtual bool HasPreset(size_t index) const = 0;
    // The empty flag of the player's preset of that index; false when there is none.
    virtual bool IsPresetEmpty(size_t index) const = 0;
};

class DefaultGlobalDynamicPresetModule : public IGlobalDynamicPresetModule {
public:
    // Holds the presets (not owned) and publishes them; a null holder publishes nothing.
    explicit DefaultGlobalDynamicPresetModule(GameData::DynamicPresetAddon* presets);
    // Withdraws the presets it published, so that no look-up reaches a holder gone.
    ~DefaultGlobalDynamicPresetModule() override;
    DefaultGlobalDynamicPresetModule(const DefaultGlobalDynamicPresetModule&) = delete;
    DefaultGlobalDynamicPresetModule& operator=(const DefaultGlobalDynamicPresetModule&) = delete;

    // Known by its interface's name.
    static constexpr ZUN::TypeDescriptor kOwn{"IGlobalDynamicPresetModule", &IGlobalDynamicPresetModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    GameData::DynamicPresetAddon* GetPresets() const override { return m_presets; }
    bool HasPreset(size_t index) const override;
    bool IsPresetEmpty(size_t index) const override;

private:
    GameData::DynamicPresetAddon* m_presets;
};
