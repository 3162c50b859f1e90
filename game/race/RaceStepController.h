// What steps a running race: it turns the frame's variable time into whole fixed steps of the
// race and then runs the race's once-a-frame update. The time factor slows the race down or
// speeds it up (replay speeds, rewind, the wreck effect) for everything that follows the race.
#pragma once

class CAbsRace;

class RaceStepController {
public:
    explicit RaceStepController(CAbsRace* race) : m_pRace(race) {}
    virtual ~RaceStepController() = default;
    RaceStepController(const RaceStepController&) = delete;
    RaceStepController& operator=(const RaceStepController&) = delete;

    // One frame: time is the running time, dt the frame's elapsed time, both in seconds.
    virtual void Update(float time, float dt) = 0;
    // The fixed steps the accumulated time allows, then the race's frame update.
    virtual void RunSteps(float time, float dt) = 0;
    // One fixed step; complete tells whether the race counts the step as whole.
    virtual void Step(bool& complete) = 0;
    virtual void AfterSteps() {}
    // fraction: the part of a step left over, in [0, 1); stepped: a step ran this frame.
    virtual void Interpolate(float fraction, bool stepped) {}

    float GetTimeFactor() const { return m_fTimeFactor; }
    // Stored as given: the wreck effect plays its own curve below the replay speeds' floor.
    void SetTimeFactorUnclamped(float factor) { m_fTimeFactor = factor; }
    CAbsRace* GetRace() const { return m_pRace; }

protected:
    CAbsRace* m_pRace;
    float m_fTimeFactor = 1.0f;
};
