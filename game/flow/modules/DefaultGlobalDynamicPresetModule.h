// The player's own set-up presets, published to the database's preset look-ups for as long
// as the module lives.
#pragma once
#include <cstddef>

#include "game/flow/machine/Module.h"
#include "game/gamedata/playermade/DynamicPresetAddon.h"
#include "libs/genericlib/ObjectId.h"

class IGlobalDynamicPresetModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIGlobalDynamicPresetModuleTypeDescriptor;
    virtual GameData::DynamicPresetAddon* GetPresets() const = 0;
    // Whether the player's preset of that index exists.
    virtual bool HasPreset(size_t index) const = 0;
    // The empty flag of the player's preset of that index; false when there is none.
    virtual bool IsPresetEmpty(size_t index) const = 0;

    // What the set-up pages ask by preset id, all through GetPresets (false, null or
    // nothing without a holder):
    // the preset is one of the player's slots;
    bool IsCustom(const ZUN::CObjectId& id) const
    {
        const GameData::DynamicPresetAddon* presets = GetPresets();
        return presets && presets->Find(id);
    }
    // the player's slot of that id holds nothing;
    bool IsEmpty(const ZUN::CObjectId& id) const
    {
        const GameData::DynamicPresetAddon* presets = GetPresets();
        const GameData::DynamicPreset* preset = presets ? presets->Find(id) : nullptr;
        return preset && preset->IsEmpty();
    }
    // a player's slot that holds a preset (the one the player may delete);
    bool IsDeletable(const ZUN::CObjectId& id) const { return IsCustom(id) && !IsEmpty(id); }
    // the slot of that id is free to take a preset;
    bool HasRoom(const ZUN::CObjectId& slot) const { return IsEmpty(slot); }
    // the preset is copied into the player's slot of its id, no longer empty; the stored
    // preset, or null when no slot has that id;
    const GameData::DynamicPreset* Store(const GameData::DynamicPreset& preset)
    {
        GameData::DynamicPresetAddon* presets = GetPresets();
        GameData::DynamicPreset* slot = presets ? presets->Find(preset.GetId()) : nullptr;
        if (!slot) return nullptr;
        *slot = preset;
        slot->SetEmpty(false);
        return slot;
    }
    // the player's slot of that id is emptied; false when there is no such slot.
    bool Delete(const ZUN::CObjectId& id)
    {
        GameData::DynamicPresetAddon* presets = GetPresets();
        GameData::DynamicPreset* slot = presets ? presets->Find(id) : nullptr;
        if (!slot) return false;
        slot->SetEmpty(true);
        return true;
    }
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
