// The start count-down as the rest of the program reads it (cameras, HUD start lights).
#pragma once
#include "game/race/RaceState.h"

class AbsSemaphoreRaceState : public RaceState {
public:
    // The configured lengths of the steps from the first to the one before the start.
    virtual void GetStepDurations(ZUN::CGrowableArray<float>& durations) const = 0;
    virtual bool IsStartReached() const = 0;

    float GetElapsed() const { return m_fElapsed; }
    float GetStepLength() const { return m_fStepLength; }
    int GetStepNumber() const { return m_iStepNumber; }
    int GetStartStepNumber() const { return m_iStartStepNumber; }

protected:
    float m_fElapsed = 0.0f;
    float m_fStepLength = 0.0f;
    int m_iStepNumber = 0;
    int m_iStartStepNumber = 0;
};
