// The player's own game styles, published to the database's look-ups for as long as the
// module lives.
#pragma once
#include "game/flow/machine/Module.h"

namespace GameData {
class DynamicGameStyleAddon;
}

class IDynamicGameStyleModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIDynamicGameStyleModuleTypeDescriptor;
    virtual GameData::DynamicGameStyleAddon* GetGameStyles() const = 0;
};

class DefaultDynamicGameStyleModule : public IDynamicGameStyleModule {
public:
    // Holds the records (not owned) and publishes them; a null holder publishes nothing.
    explicit DefaultDynamicGameStyleModule(GameData::DynamicGameStyleAddon* records);
    // Withdraws what it published, so that no look-up reaches a holder gone.
    ~DefaultDynamicGameStyleModule() override;
    DefaultDynamicGameStyleModule(const DefaultDynamicGameStyleModule&) = delete;
    DefaultDynamicGameStyleModule& operator=(const DefaultDynamicGameStyleModule&) = delete;

    // Known by its interface's name.
    static constexpr ZUN::TypeDescriptor kOwn{"IDynamicGameStyleModule", &IDynamicGameStyleModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    GameData::DynamicGameStyleAddon* GetGameStyles() const override { return m_records; }

private:
    GameData::DynamicGameStyleAddon* m_records;
};
