// The offline start count-down: timed steps, the trackside lights and clock, and the hand
// over to the racing state ("Game") when the start step is reached. The state must be
// named "SemaphoreCounting".
#pragma once
#include <cstdint>
#include <string>

#include "game/race/AbsSemaphoreRaceState.h"

class SemaphoreRaceState : public AbsSemaphoreRaceState {
public:
    struct SXR_SemaphoreState {
        bool FakeState = false;
        float Duration = 0.0f;
        float MinRandomDuration = 0.0f;
        float MaxRandomDuration = 0.0f;
        char GoToLabel[260] = {};
        ZUN_METADATA_DECLARE(SXR_SemaphoreState);
    };

    struct Config : RaceState::Config {
        uint64_t GetClassId() const override;
        RaceElement* CreateElement() const override;
        // Empty when the steps can run: "InitialState" indexes them and "StartRaceState"
        // lies between it and the last step; otherwise what is wrong.
        std::string CheckSteps() const;
        float GetDuration(int step) const;

        ZUN::CGrowableArray<SXR_SemaphoreState> State;
        int32_t InitialState = 0;
        int32_t StartRaceState = 0;
        ZUN_METADATA_DECLARE(Config);
    };

    void Init(const RaceElement::Config* config, CAbsRace* race) override;
    void Enter(const RaceTransitionContext& context) override;
    void PrePhysicsUpdate(const RaceStepContext& context) override;
    void GetStepDurations(ZUN::CGrowableArray<float>& durations) const override;
    bool IsStartReached() const override { return m_iCurrentStep == m_iStartStep; }

    // Puts the count-down back to a saved moment (clock as hours * 3600 + minutes * 60 + s).
    void ResumeAt(float remaining, int stepIndex, uint32_t clockSeconds);
    float GetRemaining() const { return m_fRemaining; }
    int GetCurrentStep() const { return m_iCurrentStep; }
    uint32_t GetClockSeconds() const { return uint32_t(m_iClockHours * 3600 + m_iClockMinutes * 60 + m_iClockSeconds); }
    bool IsClockPresent() const { return m_bClockPresent; }
    // The configured steps (0 before Init).
    int GetStepCount() const { return m_pConfig ? int(GetSemaphoreConfig().State.Count()) : 0; }

protected:
    const Config& GetSemaphoreConfig() const { return *static_cast<const Config*>(m_pConfig); }
    void SetStep(int index);
    void Tick();
    void Advance();
    void ShowClock();
    void TickClock();
    void StartClock();
    void StartLightsUpTo(int step, bool onlyCurrent);

    bool m_bOnline = false;
    int m_iClockHours = 0;
    int m_iClockMinutes = 0;
    int m_iClockSeconds = 0;
    float m_fRemaining = 0.0f;
    int m_iStepCount = 0;
    int m_iCurrentStep = 0;
    int m_iStartStep = 0;
    bool m_bClockPresent = false;
};
