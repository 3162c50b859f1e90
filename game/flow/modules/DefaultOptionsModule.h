// The player's options as the menus and the race reach them: the HUD and video switches and
// the gamma of the "Options" record, each setter marking the record changed only when the
// value differs (the save system saves the options when it is marked).
#pragma once
#include <cstdint>

#include "game/flow/machine/Module.h"

namespace GameData {
class Options;
}

class IOptionsModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIOptionsModuleTypeDescriptor;
    virtual void SetRallyInfo(bool v) = 0;
    virtual void SetDirectionalAssistance(int32_t v) = 0;
    virtual void SetStageTime(bool v) = 0;
    virtual void SetSplitTimeBar(bool v) = 0;
    virtual void SetOpponentGaps(bool v) = 0;
    virtual void SetDamageIndicator(bool v) = 0;
    virtual void SetGauge(bool v) = 0;
    virtual void SetKMSpeedUnitActive(bool v) = 0;
    virtual void SetOpponentsPhantoms(bool v) = 0;
    virtual void SetSemaphore(bool v) = 0;
    virtual void SetYourGap(bool v) = 0;
    virtual void SetRewindEffectBar(bool v) = 0;
    virtual void SetGamma(float v) = 0;
    virtual bool GetRallyInfo() const = 0;
    virtual int32_t GetDirectionalAssistance() const = 0;
    virtual bool GetStageTime() const = 0;
    virtual bool GetSplitTimeBar() const = 0;
    virtual bool GetOpponentGaps() const = 0;
    virtual bool GetDamageIndicator() const = 0;
    virtual bool GetGauge() const = 0;
    virtual bool GetKMSpeedUnitActive() const = 0;
    virtual bool GetOpponentsPhantoms() const = 0;
    virtual bool GetSemaphore() const = 0;
    virtual bool GetYourGap() const = 0;
    virtual bool GetRewindEffectBar() const = 0;
    virtual float GetGamma() const = 0;
    virtual int32_t GetSelectedCamera(int32_t slot) const = 0;
    virtual void SetSelectedCamera(int32_t slot, int32_t camera) = 0;
    virtual bool IsChanged() const = 0;
};

// Bound to the options record the main-menu configuration holds (not owned). Without a
// record the setters change nothing and the getters answer the record's defaults.
class DefaultOptionsModule : public IOptionsModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"DefaultOptionsModule", &IOptionsModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }

    explicit DefaultOptionsModule(GameData::Options* options = nullptr) : m_pOptions(options) {}
    void Bind(GameData::Options* options) { m_pOptions = options; }

    void SetRallyInfo(bool v) override;
    void SetDirectionalAssistance(int32_t v) override;
    void SetStageTime(bool v) override;
    void SetSplitTimeBar(bool v) override;
    void SetOpponentGaps(bool v) override;
    void SetDamageIndicator(bool v) override;
    void SetGauge(bool v) override;
    void SetKMSpeedUnitActive(bool v) override;
    void SetOpponentsPhantoms(bool v) override;
    void SetSemaphore(bool v) override;
    void SetYourGap(bool v) override;
    void SetRewindEffectBar(bool v) override;
    // Also the process-wide gamma the race cameras' after-effects read.
    void SetGamma(float v) override;
    bool GetRallyInfo() const override;
    int32_t GetDirectionalAssistance() const override;
    bool GetStageTime() const override;
    bool GetSplitTimeBar() const override;
    bool GetOpponentGaps() const override;
    bool GetDamageIndicator() const override;
    bool GetGauge() const override;
    bool GetKMSpeedUnitActive() const override;
    bool GetOpponentsPhantoms() const override;
    bool GetSemaphore() const override;
    bool GetYourGap() const override;
    bool GetRewindEffectBar() const override;
    float GetGamma() const override;
    // -1 for a slot outside the record's.
    int32_t GetSelectedCamera(int32_t slot) const override;
    void SetSelectedCamera(int32_t slot, int32_t camera) override;
    bool IsChanged() const override;

    // The gamma last set through any options module; 1 before.
    static float GetProcessGamma();

private:
    GameData::Options* m_pOptions;
};
