// The in-race rewind, for the rewind page: winds the running race back through its recent
// history at a speed that eases towards a target, and resumes from the moment chosen.
#pragma once
#include <cstdint>
#include <string>

#include "game/flow/machine/IRewindModule.h"
#include "game3d/graphic_component/dressing/GameConfig.h"

class CXR_SoundLib;
class RororSfxHelper;
class VCR;
namespace Input {
class InputItemContainer;
}
namespace Replay {
class RewindModeLogic;
}

class RewindModule : public IRewindModule {
public:
    static constexpr ZUN::TypeDescriptor kType{"RewindModule", &IRewindModule::kType};
    static constexpr const char* kActionsFile = "Data\\RewindActions.xml";
    // Half travel of the speed control: the normal speed.
    static constexpr float kNormalSpeed = 0.5f;
    // Closer than this counts as reached.
    static constexpr float kSpeedTolerance = 0.01f;

    explicit RewindModule(VCR* vcr, const char* actionsFile = kActionsFile);
    ~RewindModule() override;
    RewindModule(const RewindModule&) = delete;
    RewindModule& operator=(const RewindModule&) = delete;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    Input::InputItemContainer* GetActions() const { return m_pActions; }
    const std::string& GetActionsError() const { return m_actionsError; }

    // Eases the speed down to a standstill; smoothing is the share of the gap closed each frame.
    void SetSpeedImmediate(float smoothing);
    void StartRewind();
    void StopRewind();
    bool HasRecordedData() const;
    uint32_t GetRewindsUsed() const;
    // speed: signed control travel, below 0 backwards.
    void SetTargetSpeed(float speed, float smoothing) override;
    void Brake(float ramp) override { SetSpeedImmediate(ramp); }
    uint32_t GetPosition() const override { return GetRewindPosition(); }
    uint32_t GetLength() const override { return GetAvailableFrames(); }
    // The race's cameras select their next camera (nothing without them).
    void NextCamera() override;
    Input::InputItemContainer* GetInputActions() const override { return m_pActions; }
    uint32_t GetAvailableFrames() const;
    uint32_t GetRewindPosition() const;
    void Update(float time, float dt);
    bool IsSpeedChanging() const;
    // Creates the rewind sound on the library once (nothing without a library) with the
    // rewind sound values of the game configuration, or `config` when given, and the speed
    // window of the time factor. True when this call created it.
    bool CreateSound(CXR_SoundLib* library, const CXR_GameConfig::SXR_RewindAudio* config = nullptr);
    RororSfxHelper* GetSound() const { return m_pSound; }

    bool IsRewinding() const { return m_bRewinding != 0; }
    float GetTargetSpeed() const { return m_fTargetSpeed; }
    float GetCurrentSpeed() const { return m_fCurrentSpeed; }

private:
    void SetPlayerControls(bool enabled);
    // Sets the race settings' rewinding flag.
    void SetSettingsRewinding(bool on);
    // Sets the race camera manager's rewind mark.
    void SetCamerasRewinding(bool on);

    Input::InputItemContainer* m_pActions = nullptr;
    std::string m_actionsError;
    VCR* m_pVcr;
    Replay::RewindModeLogic* m_pRewind;
    RororSfxHelper* m_pSound = nullptr;
    uint8_t m_bRewinding = 0;
    float m_fTargetSpeed = kNormalSpeed;
    float m_fCurrentSpeed = kNormalSpeed;
    float m_fSmoothing = 0.8f;
};
