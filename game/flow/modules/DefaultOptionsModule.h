// The player's options as the menus and the race reach them: the HUD and video switches and
// the gamma of the "Options" record, each setter marking the record changed only when the
// value differs (the save system saves the options when it is marked).
#pragma once
#include <cstdint>

#include "game/flow/machine/Module.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

class CDUNSettings;
class IGameMapLoader;
namespace GameData {
class Options;
class WheelAxisSettings;
}

// Told when an options page has changed what others show (the HUD, the menu's sounds).
class IOptionsListener {
public:
    virtual ~IOptionsListener() = default;
    virtual void OnOptionsChanged() = 0;
};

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
    virtual void SetGammaCorrection(float v) = 0;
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
    virtual float GetGammaCorrection() const = 0;
    virtual int32_t GetSelectedCamera(int32_t slot) const = 0;
    virtual void SetSelectedCamera(int32_t slot, int32_t camera) = 0;
    // The options' four values kept by position for their callers (the cameras keep each
    // player's chosen camera there); 0xFFFF until set. A position outside the four writes
    // nothing and reads -1.
    virtual void SetIndexedValue(int32_t value, int32_t index) = 0;
    virtual int32_t GetIndexedValue(int32_t index) const = 0;
    // The second wheel's response record; null without options.
    virtual GameData::WheelAxisSettings* GetSecondWheelFilter() = 0;
    virtual bool IsChanged() const = 0;

    // The game style's directional assistance (a database style, else a player-made one);
    // false, nothing changed, for an unknown style.
    virtual bool ApplyGameStyle(const ZUN::CObjectId& style) = 0;
    virtual void AddListener(IOptionsListener* listener) = 0;
    // The first equal entry goes; the others keep their order.
    virtual void RemoveListener(IOptionsListener* listener) = 0;
    virtual void NotifyListeners() = 0;
    // The working copy of the volumes an options page previews: the four volumes are heard
    // at once (the game settings' live volumes), the record keeps its values until
    // CommitAudio; RevertAudio takes the record's values back.
    virtual void SetMenuSfx(int32_t v) = 0;
    virtual void SetRaceSfx(int32_t v) = 0;
    virtual void SetMusic(int32_t v) = 0;
    virtual void SetCoDriverVol(int32_t v) = 0;
    virtual void SetCoDriverTiming(int32_t v) = 0;
    virtual int32_t GetMenuSfx() const = 0;
    virtual int32_t GetRaceSfx() const = 0;
    virtual int32_t GetMusic() const = 0;
    virtual int32_t GetCoDriverVol() const = 0;
    virtual int32_t GetCoDriverTiming() const = 0;
    virtual void CommitAudio() = 0;
    virtual void RevertAudio() = 0;
    // The six wheel values in percent at positions 1 to 6, in the record's order
    // (accelerator dead zone and sensitivity, brake dead zone and sensitivity, steering
    // linearity and dead zone); each setter hands all six to the wheel's input filter.
    virtual void SetWheelValue(int32_t position, int32_t v) = 0;
    virtual int32_t GetWheelValue(int32_t position) const = 0;
    // The six wheel values by their own names, first to sixth (positions 1 to 6).
    void SetWheelValue1(int32_t v) { SetWheelValue(1, v); }
    void SetWheelValue2(int32_t v) { SetWheelValue(2, v); }
    void SetWheelValue3(int32_t v) { SetWheelValue(3, v); }
    void SetWheelValue4(int32_t v) { SetWheelValue(4, v); }
    void SetWheelValue5(int32_t v) { SetWheelValue(5, v); }
    void SetWheelValue6(int32_t v) { SetWheelValue(6, v); }
    int32_t GetWheelValue1() const { return GetWheelValue(1); }
    int32_t GetWheelValue2() const { return GetWheelValue(2); }
    int32_t GetWheelValue3() const { return GetWheelValue(3); }
    int32_t GetWheelValue4() const { return GetWheelValue(4); }
    int32_t GetWheelValue5() const { return GetWheelValue(5); }
    int32_t GetWheelValue6() const { return GetWheelValue(6); }
    // The first wheel's response as the six values make it (its dead zones and curves);
    // null without options.
    virtual GameData::WheelAxisSettings* GetWheelAxisConfiguration() = 0;
    virtual void CopyWheelToWorkingCopy() = 0;
    virtual void ApplyWheelWorkingCopy() = 0;
    // The database's default wheel values (50 each without a database), applied.
    virtual void ResetWheelToDefaults() = 0;
    // The reassigned controls are kept: the game settings are marked for the next save and
    // applied. Nothing without game settings.
    virtual void CommitControllerSettings() = 0;
    // Who reloads a slot's game maps from their scripts (the game settings); null without.
    virtual IGameMapLoader* GetGameMapLoader() = 0;
};

// Bound to the options record the main-menu configuration holds (not owned). Without a
// record the setters change nothing and the getters answer the record's defaults.
class DefaultOptionsModule : public IOptionsModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"DefaultOptionsModule", &IOptionsModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }

    static constexpr int32_t kWheelValues = 6;
    // The record's audio and wheel values become the working copies.
    explicit DefaultOptionsModule(GameData::Options* options = nullptr);
    void Bind(GameData::Options* options) { m_pOptions = options; }
    // The game settings whose live volumes the previewed values reach (not owned; null:
    // none are heard).
    void BindSettings(CDUNSettings* settings) { m_pSettings = settings; }
    void CommitControllerSettings() override;
    IGameMapLoader* GetGameMapLoader() override;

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
    void SetGammaCorrection(float v) override;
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
    float GetGammaCorrection() const override;
    // -1 for a slot outside the record's.
    int32_t GetSelectedCamera(int32_t slot) const override;
    void SetSelectedCamera(int32_t slot, int32_t camera) override;
    void SetIndexedValue(int32_t value, int32_t index) override { SetSelectedCamera(index, value); }
    int32_t GetIndexedValue(int32_t index) const override { return GetSelectedCamera(index); }
    GameData::WheelAxisSettings* GetSecondWheelFilter() override;
    GameData::WheelAxisSettings* GetWheelAxisConfiguration() override;
    bool IsChanged() const override;

    bool ApplyGameStyle(const ZUN::CObjectId& style) override;
    void AddListener(IOptionsListener* listener) override;
    void RemoveListener(IOptionsListener* listener) override;
    void NotifyListeners() override;
    void SetMenuSfx(int32_t v) override;
    void SetRaceSfx(int32_t v) override;
    void SetMusic(int32_t v) override;
    void SetCoDriverVol(int32_t v) override;
    void SetCoDriverTiming(int32_t v) override { m_aiAudio[kCoDriverTiming] = v; }
    int32_t GetMenuSfx() const override { return m_aiAudio[kMenuSfx]; }
    int32_t GetRaceSfx() const override { return m_aiAudio[kRaceSfx]; }
    int32_t GetMusic() const override { return m_aiAudio[kMusic]; }
    int32_t GetCoDriverVol() const override { return m_aiAudio[kCoDriverVol]; }
    int32_t GetCoDriverTiming() const override { return m_aiAudio[kCoDriverTiming]; }
    void CommitAudio() override;
    void RevertAudio() override;
    // Positions 1 to 6; others change nothing and read 0.
    void SetWheelValue(int32_t position, int32_t v) override;
    int32_t GetWheelValue(int32_t position) const override;
    void CopyWheelToWorkingCopy() override;
    void ApplyWheelWorkingCopy() override;
    void ResetWheelToDefaults() override;
    const int32_t* GetWheelWorkingCopy() const { return m_aiWheel; }

    // The gamma last set through any options module or applied from a loaded progression;
    // 1 before.
    static float GetProcessGamma();
    static void SetProcessGamma(float gamma);
    // The game settings keep 0 to 10 for a volume.
    static uint8_t LiveVolume(int32_t v);

private:
    // The working copy in the order of "AudioOptions".
    enum { kMenuSfx, kRaceSfx, kMusic, kCoDriverVol, kCoDriverTiming, kAudioValues };
    void ApplyLiveVolumes();

    GameData::Options* m_pOptions;
    CDUNSettings* m_pSettings = nullptr;
    int32_t m_aiAudio[kAudioValues] = {5, 5, 5, 5, 0};
    int32_t m_aiWheel[kWheelValues] = {50, 50, 50, 50, 50, 50};
    ZUN::CGrowableArray<IOptionsListener*> m_listeners;
};
