// The player's game options (held once by the main-menu configuration, pointed at by the
// game modes): volumes, HUD and video settings, the steering wheel's response and the
// cameras each player slot selected. A setter marks the options changed only when the
// value differs; the owner clears the mark after loading and after saving.
#pragma once
#include <cstdint>

#include "game/gamedata/config/AudioOptions.h"
#include "game/gamedata/config/VideoOptions.h"
#include "game/gamedata/config/WheelAxisSettings.h"
#include "game/gamedata/config/WheelOptions.h"
#include "libs/savesystem/Serializable.h"

namespace DB {
struct OptionDefaults;
}

namespace GameData {

class Options {
public:
    static constexpr int32_t kPlayerSlots = 4;
    static constexpr int32_t kNoCamera = 0xFFFF;
    // The gamma correction the gamma page shows and steps: -1 to 1.
    static constexpr float kGammaMin = -1.0f;
    static constexpr float kGammaMax = 1.0f;
    // A gamma kept within that range; not a number is 0.
    static float GammaInRange(float v) { return v != v ? 0.0f : v < kGammaMin ? kGammaMin : v > kGammaMax ? kGammaMax : v; }

    // Reads the wheel's ranges from "Data/SteeringWheelAxisConfiguration.xml" (defaults
    // when it cannot be read).
    Options();

    void SetMenuSfx(int32_t v) { Store(m_AudioOptions.m_iMenuSfx, v); }
    void SetRaceSfx(int32_t v) { Store(m_AudioOptions.m_iRaceSfx, v); }
    void SetMusic(int32_t v) { Store(m_AudioOptions.m_iMusic, v); }
    void SetCoDriverVol(int32_t v) { Store(m_AudioOptions.m_iCoDriverVol, v); }
    void SetCoDriverTiming(int32_t v) { Store(m_AudioOptions.m_iCoDriverTiming, v); }
    int32_t GetMenuSfx() const { return m_AudioOptions.m_iMenuSfx; }
    int32_t GetRaceSfx() const { return m_AudioOptions.m_iRaceSfx; }
    int32_t GetMusic() const { return m_AudioOptions.m_iMusic; }
    int32_t GetCoDriverVol() const { return m_AudioOptions.m_iCoDriverVol; }
    int32_t GetCoDriverTiming() const { return m_AudioOptions.m_iCoDriverTiming; }

    // Each wheel setter applies the wheel options after storing.
    void SetAccDeadzone(int32_t v) { StoreWheel(m_WheelOptions.m_iAccDeadzone, v); }
    void SetAccSensitivity(int32_t v) { StoreWheel(m_WheelOptions.m_iAccSensitivity, v); }
    void SetBrakeDeadzone(int32_t v) { StoreWheel(m_WheelOptions.m_iBrakeDeadzone, v); }
    void SetBrakeSensitivity(int32_t v) { StoreWheel(m_WheelOptions.m_iBrakeSensitivity, v); }
    void SetSteeringLinearity(int32_t v) { StoreWheel(m_WheelOptions.m_iSteeringLinearity, v); }
    void SetSteeringDeadzone(int32_t v) { StoreWheel(m_WheelOptions.m_iSteeringDeadzone, v); }
    int32_t GetAccDeadzone() const { return m_WheelOptions.m_iAccDeadzone; }
    int32_t GetAccSensitivity() const { return m_WheelOptions.m_iAccSensitivity; }
    int32_t GetBrakeDeadzone() const { return m_WheelOptions.m_iBrakeDeadzone; }
    int32_t GetBrakeSensitivity() const { return m_WheelOptions.m_iBrakeSensitivity; }
    int32_t GetSteeringLinearity() const { return m_WheelOptions.m_iSteeringLinearity; }
    int32_t GetSteeringDeadzone() const { return m_WheelOptions.m_iSteeringDeadzone; }

    void SetHUDAlpha(int32_t v) { Store(m_VideoOptions.m_iHUDAlpha, v); }
    void SetRallyInfo(bool v) { Store(m_VideoOptions.m_bRallyInfo, v); }
    void SetDirectionalAssistance(int32_t v) { Store(m_VideoOptions.m_iDirectionalAssistance, v); }
    void SetStageTime(bool v) { Store(m_VideoOptions.m_bStageTime, v); }
    void SetSplitTimeBar(bool v) { Store(m_VideoOptions.m_bSplitTimeBar, v); }
    void SetOpponentGaps(bool v) { Store(m_VideoOptions.m_bOpponentGaps, v); }
    void SetDamageIndicator(bool v) { Store(m_VideoOptions.m_bDamageIndicator, v); }
    void SetGauge(bool v) { Store(m_VideoOptions.m_bGauge, v); }
    void SetKMSpeedUnitActive(bool v) { Store(m_VideoOptions.m_bKMSpeedUnitActive, v); }
    void SetOpponentsPhantoms(bool v) { Store(m_VideoOptions.m_bOpponentsPhantoms, v); }
    void SetSemaphore(bool v) { Store(m_VideoOptions.m_bSemaphore, v); }
    void SetYourGap(bool v) { Store(m_VideoOptions.m_bYourGap, v); }
    void SetRewindEffectBar(bool v) { Store(m_VideoOptions.m_bRewindEffectBar, v); }
    // Kept within kGammaMin to kGammaMax.
    void SetGammaCorrectionValue(float v) { Store(m_VideoOptions.m_fGammaCorrectionValue, GammaInRange(v)); }
    int32_t GetHUDAlpha() const { return m_VideoOptions.m_iHUDAlpha; }
    bool GetRallyInfo() const { return m_VideoOptions.m_bRallyInfo; }
    int32_t GetDirectionalAssistance() const { return m_VideoOptions.m_iDirectionalAssistance; }
    bool GetStageTime() const { return m_VideoOptions.m_bStageTime; }
    bool GetSplitTimeBar() const { return m_VideoOptions.m_bSplitTimeBar; }
    bool GetOpponentGaps() const { return m_VideoOptions.m_bOpponentGaps; }
    bool GetDamageIndicator() const { return m_VideoOptions.m_bDamageIndicator; }
    bool GetGauge() const { return m_VideoOptions.m_bGauge; }
    bool GetKMSpeedUnitActive() const { return m_VideoOptions.m_bKMSpeedUnitActive; }
    bool GetOpponentsPhantoms() const { return m_VideoOptions.m_bOpponentsPhantoms; }
    bool GetSemaphore() const { return m_VideoOptions.m_bSemaphore; }
    bool GetYourGap() const { return m_VideoOptions.m_bYourGap; }
    bool GetRewindEffectBar() const { return m_VideoOptions.m_bRewindEffectBar; }
    float GetGammaCorrectionValue() const { return m_VideoOptions.m_fGammaCorrectionValue; }

    // The game settings' controller configurations (not owned): saved and loaded with the
    // options, so the player's reassigned controls go with the progression.
    void SetControllerConfig(SaveSystem::Serializable* config) { m_poControllerConfig = config; }
    SaveSystem::Serializable* GetControllerConfig() const { return m_poControllerConfig; }
    int32_t GetSelectedCamera(int32_t slot) const { return m_aiSelectedCameras[slot]; }

    // Takes the defaults of the database's option record (the opponents' ghosts keep
    // their setting).
    void SetFromDefaults(const DB::OptionDefaults& defaults);
    // Each wheel value divided by 100, clamped to [0, 1] (a negative value counts as a
    // large unsigned one), becomes its axis parameter; then the curves are rebuilt.
    void ApplyWheelOptions();
    // Sends the four volumes and the gamma correction to the registered output.
    void ApplyAudioAndGamma() const;
    // Sends the gamma correction alone.
    void ApplyGamma() const;

    bool IsChanged() const { return m_bChanged; }
    void ClearChanged() { m_bChanged = false; }
    WheelAxisSettings& GetWheelAxisSettings() { return m_WheelAxis; }
    // A second wheel's response: straight, with no dead zones, until someone shapes it.
    WheelAxisSettings& GetSecondWheelAxisSettings() { return m_SecondWheelAxis; }

    AudioOptions m_AudioOptions;
    VideoOptions m_VideoOptions;
    WheelOptions m_WheelOptions;
    SaveSystem::Serializable* m_poControllerConfig = nullptr;
    WheelAxisSettings m_WheelAxis;
    WheelAxisSettings m_SecondWheelAxis;
    bool m_bChanged = false;
    int32_t m_aiSelectedCameras[kPlayerSlots] = {kNoCamera, kNoCamera, kNoCamera, kNoCamera};

    ZUN_METADATA_DECLARE(Options);

private:
    template <typename V>
    void Store(V& field, V value)
    {
        if (field != value) m_bChanged = true;
        field = value;
    }
    void StoreWheel(int32_t& field, int32_t value)
    {
        Store(field, value);
        ApplyWheelOptions();
    }
};

} // namespace GameData
