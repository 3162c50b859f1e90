// The offline race's stepping with replay and rewind: each fixed step either shows a rewind
// or replay frame or runs the race live while the replay and the rewind history record it.
// The replay and rewind modules drive it; its modes share one mode word.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/flow/race/FixedStepController.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/genericlib/Publisher.h"

namespace Replay {
class ReplayModeLogic;
class RewindModeLogic;
class ReplaySettings;
} // namespace Replay

class VCR : public FixedStepController {
public:
    // The modes from the settings given (owned from here on), or from the installation's
    // replay settings when none are given. Without settings, or when a mode cannot be made,
    // the race steps live only and GetError says why.
    explicit VCR(CAbsRace* race, Replay::ReplaySettings* settings = nullptr);
    ~VCR() override;

    void Step(bool& complete) override;
    void AfterSteps() override {}
    void Interpolate(float fraction, bool stepped) override;

    // Replay speeds run from a crawl to half again the normal speed.
    static constexpr float kMaxTimeFactor = 1.5f;
    static constexpr float kMinTimeFactor = 0.02f;
    void SetTimeFactor(float factor);
    void ResetTimeFactor() { m_fTimeFactor = 1.0f; }
    static float MaxTimeFactor() { return kMaxTimeFactor; }
    static float MinTimeFactor() { return kMinTimeFactor; }
    // A control's travel (0 to 1) as a speed: half travel is the normal speed, full travel
    // the fastest, easing in near both ends.
    static float TimeFactorFromControl(float x);

    void PlayForward();
    void PlayBackward();
    bool IsRecording() const;
    bool IsPlayingForward() const;
    uint32_t GetLastFrame() const;
    uint32_t GetPlaybackFrame() const;
    uint32_t GetKeyFrameInterval() const;
    // Playing backwards, or rewinding the recorded race.
    bool IsBusy() const;
    // Shows a frame of the replay; refused while recording, and while busy in a running race.
    void Seek(uint32_t frame);
    bool IsInPlaybackMode() const { return m_bPlaybackMode; }

    // After the race: the recording played from its start, looping at its end or pausing there.
    void StartReplay(bool fromStart, bool loopAtEnd);
    void RestartReplay();
    void EndReplay();
    bool IsReplayFinished() const { return m_bReplayFinished != 0; }
    // The recording armed again for the race's next start: the rewind history emptied.
    void ResyncObservers();

    Replay::ReplayModeLogic* GetReplayLogic() const { return m_pReplay.get(); }
    Replay::RewindModeLogic* GetRewindLogic() const { return m_pRewind.get(); }
    uint32_t GetModeWord() const { return m_uModeFlags; }
    const std::string& GetError() const { return m_error; }

private:
    // The race's life cycle turns the armed modes on and off.
    class ObserverDelegate : public RaceLifeCycleEventsObserver {
    public:
        explicit ObserverDelegate(VCR* vcr) : m_pVcr(vcr) {}
        void OnCountdownStarted() override;
        void OnRaceBegin() override {}
        void OnRaceStep() override {}
        void OnRaceFrame() override {}
        void OnRaceFinished() override;
        void OnRaceRestart() override;
        void OnFlowRestarted() override;

    private:
        VCR* m_pVcr;
    };

    void ArmRecording();

    Replay::ReplaySettings* m_pSettings = nullptr;
    ObserverDelegate m_delegate{this};
    SubscriberHelper<RaceLifeCycleEventsObserver> m_link{&m_delegate};
    uint32_t m_uFromStart = 1;
    uint32_t m_uModeFlags = 0;
    uint8_t m_bReplayFinished = 0;
    uint8_t m_bLoopAtEnd = 1;
    bool m_bPlaybackMode = false;
    std::unique_ptr<Replay::RewindModeLogic> m_pRewind;
    std::unique_ptr<Replay::ReplayModeLogic> m_pReplay;
    std::string m_error;
};
