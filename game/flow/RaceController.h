// The race controller: one exists while a race runs under the director, which hands it
// every frame. So far it keeps the frames it was given; the race's stepping (in-race
// actions, fixed steps, replay and rewind) comes with the race step controllers.
#pragma once
#include <cstdint>

#include "libs/genericlib/IObject.h"

class RaceController : public IObject {
public:
    RaceController();
    ~RaceController() override;
    RaceController(const RaceController&) = delete;
    RaceController& operator=(const RaceController&) = delete;

    // Makes the controller when none exists (and answers the one there is).
    static RaceController* Create();
    // The current race controller; null outside a race.
    static RaceController* GetInstance();

    // One frame of the race: the frame's time and its length, in seconds.
    virtual void UpdateFrame(float time, float dt);

    uint32_t GetFrameCount() const { return m_uiFrames; }
    float GetLastTime() const { return m_fLastTime; }
    float GetLastStep() const { return m_fLastStep; }

private:
    uint32_t m_uiFrames = 0;
    float m_fLastTime = 0.0f;
    float m_fLastStep = 0.0f;
};
