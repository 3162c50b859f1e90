// Replay playback after the race, for the replay pages: play, pause, forward and backward at
// a chosen speed, jumps of whole seconds, and a start from the beginning. The replay itself
// lives in the recording step controller.
#pragma once
#include <cstdint>
#include <string>

#include "game/flow/machine/IReplayModule.h"

class VCR;
namespace Input {
class InputItemContainer;
}

class ReplayModule : public IReplayModule {
public:
    static constexpr ZUN::TypeDescriptor kType{"ReplayModule", &IReplayModule::kType};
    static constexpr const char* kActionsFile = "Data\\ReplayActions.xml";

    explicit ReplayModule(VCR* vcr, const char* actionsFile = kActionsFile);
    ~ReplayModule() override;
    ReplayModule(const ReplayModule&) = delete;
    ReplayModule& operator=(const ReplayModule&) = delete;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The page's input items; null when the file did not load (GetActionsError says why).
    Input::InputItemContainer* GetActions() const { return m_pActions; }
    const std::string& GetActionsError() const { return m_actionsError; }

    void Play() override;
    void Pause() override;
    // x: the speed control's travel, 0 to 1 (half is the normal speed).
    void PlayBackward(float x) override;
    void PlayForward(float x) override;
    // Whole seconds, landing just after a key frame so the frame shows at once.
    void SkipBack(uint32_t seconds);
    void SkipForward(uint32_t seconds) override;
    void SkipBackward(uint32_t seconds) override { SkipBack(seconds); }
    uint32_t GetPosition() const override { return GetPlaybackFrame(); }
    uint32_t GetLength() const override { return GetLastFrame(); }
    // The race clock the replay shows has started.
    bool IsTimingStarted() const override;
    // The race's cameras (nothing without them).
    void NextCamera() override;
    ZUN::CObjectId GetCurrentCameraName() const override;
    Input::InputItemContainer* GetInputActions() const override { return m_pActions; }
    void StartReplay();
    bool IsPlaying() const override;
    bool IsReplayFinished() const;
    bool IsInPlaybackMode() const;
    uint32_t GetLastFrame() const;
    uint32_t GetPlaybackFrame() const;

    // Replay frames a second: one frame is one race step.
    static uint32_t FramesPerSecond();
    // Where a jump back of n frames from frame c lands, key frames every k frames.
    static uint32_t SkipBackTarget(uint32_t c, uint32_t n, uint32_t k);
    static uint32_t SkipForwardTarget(uint32_t c, uint32_t n, uint32_t k, uint32_t last);

private:
    // Live: the race runs on as shown. Held: the display holds still while the replay is
    // paused or driven at another speed.
    void SetLive(bool live);

    Input::InputItemContainer* m_pActions = nullptr;
    std::string m_actionsError;
    VCR* m_pVcr;
};
