// The race options the menus set (driving aids, opponents' level, damage): the
// "RaceOptions" record of the main-menu configuration, each setter marking it changed only
// when the value differs. The look-to-apex switch also reaches the camera settings.
#pragma once
#include <cstdint>

#include "game/flow/machine/Module.h"
#include "libs/genericlib/ObjectId.h"

class ICamSettingsModule;
namespace GameData {
class RaceOptions;
}

class IRaceOptionsModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIRaceOptionsModuleTypeDescriptor;
    // The running race takes the options: the first local player's car drives with their
    // aids laid over its configuration's, and the race's cameras take the camera settings.
    // Nothing without a current race.
    virtual void ApplyToRace() = 0;
    // The style's aids, when the database holds the style; false otherwise, nothing changed.
    virtual bool SelectDrivingStyle(const ZUN::CObjectId& style) = 0;
    // The style's id alone, as the record's rules allow it.
    virtual void SetDrivingStyle(const ZUN::CObjectId& style) = 0;
    // The options' driving style; the empty id without options.
    virtual ZUN::CObjectId GetDrivingStyle() const = 0;
    virtual void SetDamageMultiplier(const ZUN::CObjectId& id) = 0;
    virtual void SetBrakeAssistance(int32_t v) = 0;
    virtual void SetBrakeHelp(bool v) = 0;
    virtual void SetTractionHelp(bool v) = 0;
    virtual void SetESC(bool v) = 0;
    virtual void SetAutomaticTransmission(bool v) = 0;
    virtual void SetRewindEffect(int32_t v) = 0;
    virtual void SetLookToApex(bool v) = 0;
    virtual void SetOpponentsLevel(int32_t v) = 0;
    // The record's values; without a record those a new record starts with.
    virtual ZUN::CObjectId GetDamageMultiplier() const = 0;
    virtual int32_t GetBrakeAssistance() const = 0;
    virtual bool GetBrakeHelp() const = 0;
    virtual bool GetTractionHelp() const = 0;
    virtual bool GetESC() const = 0;
    virtual bool GetAutomaticTransmission() const = 0;
    virtual int32_t GetRewindEffect() const = 0;
    virtual bool GetLookToApex() const = 0;
    virtual int32_t GetOpponentsLevel() const = 0;
    virtual bool IsChanged() const = 0;
};

class DefaultRaceOptionsModule : public IRaceOptionsModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"DefaultRaceOptionsModule", &IRaceOptionsModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }

    // Neither is owned; null: the setters change nothing there.
    DefaultRaceOptionsModule(GameData::RaceOptions* options, ICamSettingsModule* cameras)
        : m_pOptions(options), m_pCameras(cameras)
    {
    }

    void ApplyToRace() override;
    bool SelectDrivingStyle(const ZUN::CObjectId& style) override;
    void SetDrivingStyle(const ZUN::CObjectId& style) override;
    ZUN::CObjectId GetDrivingStyle() const override;
    void SetDamageMultiplier(const ZUN::CObjectId& id) override;
    void SetBrakeAssistance(int32_t v) override;
    void SetBrakeHelp(bool v) override;
    void SetTractionHelp(bool v) override;
    void SetESC(bool v) override;
    void SetAutomaticTransmission(bool v) override;
    void SetRewindEffect(int32_t v) override;
    void SetLookToApex(bool v) override;
    void SetOpponentsLevel(int32_t v) override;
    ZUN::CObjectId GetDamageMultiplier() const override;
    int32_t GetBrakeAssistance() const override;
    bool GetBrakeHelp() const override;
    bool GetTractionHelp() const override;
    bool GetESC() const override;
    bool GetAutomaticTransmission() const override;
    int32_t GetRewindEffect() const override;
    bool GetLookToApex() const override;
    int32_t GetOpponentsLevel() const override;
    bool IsChanged() const override;

private:
    GameData::RaceOptions* m_pOptions;
    ICamSettingsModule* m_pCameras;
};
