// A race element that slows the race's physics down to a standstill and back (at the finish,
// for instance), telling its observers which phase it is in: 1 slowing, 2 still,
// 3 recovering, 4 when it is left.
#pragma once
#include <cstdint>

#include "game/race/RaceElement.h"
#include "libs/genericlib/IObject.h"

class PhysicsSimulation;

class SlowDownRaceElement : public RaceElement, public IObject {
public:
    struct Config : RaceElement::Config {
        uint64_t GetClassId() const override;
        RaceElement* CreateElement() const override;

        float FirstDuration = 1.0f;
        float StillDuration = 2.0f;
        float SecondDuration = 1.0f;
        float FirstExponent = 2.0f;
        float SecondExponent = 2.0f;
        // The fraction of the normal speed at the bottom of the curve.
        float MinRaceSpeed = 0.0f;
        ZUN_METADATA_DECLARE(Config);
    };

    // Where the curve stands t seconds in: 1 slowing, 2 still, 3 recovering, 4 back to normal.
    struct CurvePoint {
        float s;
        int step;
    };
    // The shared speed curve of the slow-down and the wreck effect: from 1 down to 0 over the
    // first duration, 0 for the still duration, back up to 1 over the second; each ramp
    // bent by its exponent.
    static CurvePoint SpeedCurve(float first, float still, float second, float firstExponent, float secondExponent,
                                 float t);

    void Enter(const RaceTransitionContext& context) override;
    void Update(float dt) override;
    void Exit(const RaceTransitionContext& context) override;

    int GetPhase() const { return m_iPhase; }
    float GetElapsed() const { return m_fElapsed; }
    float GetSavedTimeStep() const { return m_fSavedTimeStep; }

private:
    const Config& Settings() const;

    float m_fElapsed = 0.0f;
    float m_fSavedTimeStep = 0.0f;
    PhysicsSimulation* m_pSimulation = nullptr;
    int32_t m_iPhase = 0;
};
