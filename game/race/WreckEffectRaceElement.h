// The wreck sequence: when the race macro controller starts it, the race is wound back a few
// seconds and replayed slowing down to a crawl and back up along the slow-down curve while
// the player's input is blocked; the end is told to every registered handler.
#pragma once
#include <cstdint>

#include "game/race/RaceElement.h"
#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/String.h"

class RaceStepController;
namespace cameralib {
class CXR_Camera;
}
namespace Replay {
class RewindModeLogic;
}

class WreckEffectRaceElement : public RaceElement {
public:
    struct Config : RaceElement::Config {
        uint64_t GetClassId() const override;
        RaceElement* CreateElement() const override;

        float BackInTimeSeconds = 2.0f;
        // The time factor at the bottom of the curve.
        float CrashSpeed = 0.1f;
        float FirstDuration = 1.0f;
        float StillDuration = 2.0f;
        float SecondDuration = 1.0f;
        float FirstExponent = 2.0f;
        float SecondExponent = 2.0f;
        // The camera shown during the sequence; none when empty.
        ZUN::TString CameraName;
        ZUN_METADATA_DECLARE(Config);
    };

    struct EndSequenceParams {
        WreckEffectRaceElement* element = nullptr;
    };
    class EndHandler {
    public:
        virtual ~EndHandler() = default;
        virtual void OnWreckSequenceEnd(const EndSequenceParams& params) = 0;
    };

    // The sequence runs on updates, not on time: one thirtieth of a second each.
    static constexpr float kUpdateLength = 0.03333333507180214f;

    ~WreckEffectRaceElement() override;

    void Enter(const RaceTransitionContext& context) override;
    void Update(float dt) override;
    void Exit(const RaceTransitionContext& context) override;

    // Nothing while a sequence runs.
    void Start();
    bool IsRunning() const { return m_fRemaining >= 0.0f; }
    float GetRemaining() const { return m_fRemaining; }

    void AddEndHandler(EndHandler* handler);
    void RemoveEndHandler(EndHandler* handler);

private:
    const Config& Settings() const;
    void End();
    // Makes the camera set of that name current in every set holding it, remembering the
    // camera shown before (nothing for an empty name or one the race's cameras lack).
    void ShowWreckCamera(const ZUN::TString& name);
    // The camera shown before the sequence is current again.
    void RestoreCamera();

    EndSequenceParams m_params;
    ZUN::CGrowableArray<EndHandler*> m_handlers; // not owned
    // -1 while idle.
    float m_fRemaining = -1.0f;
    Replay::RewindModeLogic* m_pRewind = nullptr;
    // The recording stepper, whose time factor the sequence plays.
    RaceStepController* m_pRecordingStepper = nullptr;
    // The camera current before the sequence showed its own (null: none was switched).
    cameralib::CXR_Camera* m_pCameraBefore = nullptr;
};
