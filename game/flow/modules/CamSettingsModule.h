// The race cameras' settings the menus choose: the look-to-apex switch of the race options
// arrives here inverted, as the cameras' free-look switch.
#pragma once
#include "game/flow/machine/Module.h"

class ICamSettingsModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kICamSettingsModuleTypeDescriptor;
    struct Settings {
        // The cameras do not turn towards the apex of the coming bend.
        bool freeLook = false;
    };
    virtual void SetSettings(const Settings& settings) = 0;
    virtual void SetLookToApex(bool lookToApex) = 0;
    virtual const Settings& GetSettings() const = 0;
};

class CamSettingsModule : public ICamSettingsModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"CamSettingsModule", &ICamSettingsModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void SetSettings(const Settings& settings) override { m_settings = settings; }
    void SetLookToApex(bool lookToApex) override { m_settings.freeLook = !lookToApex; }
    const Settings& GetSettings() const override { return m_settings; }

private:
    Settings m_settings;
};
