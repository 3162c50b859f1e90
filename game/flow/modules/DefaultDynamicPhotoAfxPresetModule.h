// The player's own photo after-effect presets, published to the database's look-ups for as long as the
// module lives.
#pragma once
#include "game/flow/machine/Module.h"

namespace GameData {
class DynamicPhotoAfxPresetAddon;
}

class IDynamicPhotoAfxPresetModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIDynamicPhotoAfxPresetModuleTypeDescriptor;
    virtual GameData::DynamicPhotoAfxPresetAddon* GetPhotoAfxPresets() const = 0;
};

class DefaultDynamicPhotoAfxPresetModule : public IDynamicPhotoAfxPresetModule {
public:
    // Holds the records (not owned) and publishes them; a null holder publishes nothing.
    explicit DefaultDynamicPhotoAfxPresetModule(GameData::DynamicPhotoAfxPresetAddon* records);
    // Withdraws what it published, so that no look-up reaches a holder gone.
    ~DefaultDynamicPhotoAfxPresetModule() override;
    DefaultDynamicPhotoAfxPresetModule(const DefaultDynamicPhotoAfxPresetModule&) = delete;
    DefaultDynamicPhotoAfxPresetModule& operator=(const DefaultDynamicPhotoAfxPresetModule&) = delete;

    // Known by its interface's name.
    static constexpr ZUN::TypeDescriptor kOwn{"IDynamicPhotoAfxPresetModule", &IDynamicPhotoAfxPresetModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    GameData::DynamicPhotoAfxPresetAddon* GetPhotoAfxPresets() const override { return m_records; }

private:
    GameData::DynamicPhotoAfxPresetAddon* m_records;
};
