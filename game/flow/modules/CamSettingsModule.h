// The race cameras' settings the menus choose: the look-to-apex switch of the race options
// arrives here inverted, as the cameras' free-look switch.
#pragma once
#include "game/flow/machine/Module.h"

namespace cameralib {
class CXR_CameraMng;
}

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
    // The race's cameras take the settings: the cockpit cameras look towards the apex unless
    // the free look is on, whatever their files say.
    virtual void ApplyTo(cameralib::CXR_CameraMng& cameras) const = 0;
};

class CamSettingsModule : public ICamSettingsModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"CamSettingsModule", &ICamSettingsModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void SetSettings(const Settings& settings) override { m_settings = settings; }
    void SetLookToApex(bool lookToApex) override { m_settings.freeLook = !lookToApex; }
    const Settings& GetSettings() const override { return m_settings; }
    void ApplyTo(cameralib::CXR_CameraMng& cameras) const override;

private:
    Settings m_settings;
};
