// A whip antenna's tip on two springs: it lags the car's accelerations along the car
// (longitudinal) and across it (lateral), then swings back, and keeps its rod length from
// the base. A jump of the car (a teleport or a respawn) does not excite it.
#pragma once
#include "platform/engine/Math.h"

class AntennaSpring {
public:
    // One axis of the tip's swing.
    struct Axis {
        float upperBound = 0.0f;
        float lowerBound = 0.0f;
        float stiffness = 0.0f;
        float friction = 0.0f;
        float mass = 1.0f;
        float acceleration = 0.0f;
        float velocity = 0.0f;
        float displacement = 0.0f;
        void Set(float bounds, float stiffnessValue, float frictionValue);
        // A displacement beyond a bound stops there and bounces back at 0.3 of the speed.
        void Step(float force, float dt);
    };

    // Both points in the body frame, relative to the centre of mass.
    void SetAnchors(const ZUN::GVector3& base, const ZUN::GVector3& tip);
    void SetMass(float mass);
    void SetLongitudinalAxis(float bounds, float stiffness, float friction) { m_longitudinal.Set(bounds, stiffness, friction); }
    void SetLateralAxis(float bounds, float stiffness, float friction) { m_lateral.Set(bounds, stiffness, friction); }
    // At rest on the body pose: no swing, no remembered motion.
    void Reset(const ZUN::GVector3& position, const ZUN::GMatrix& body);
    void Step(float dt, const ZUN::GVector3& position, const ZUN::GMatrix& body);

    const ZUN::GVector3& GetTipPoint() const { return m_tip; }
    const ZUN::GVector3& GetBaseWorldPoint() const { return m_baseWorld; }
    const Axis& GetLongitudinal() const { return m_longitudinal; }
    const Axis& GetLateral() const { return m_lateral; }
    float GetRodLength() const { return m_fRodLength; }

    // A squared jump of the rest tip in one step at or beyond this is a teleport.
    static constexpr float kTeleportSq = 0.8f;

private:
    ZUN::GVector3 m_base;
    ZUN::GVector3 m_tipLocal;
    float m_fRodLength = 0.0f;
    ZUN::GVector3 m_baseWorld;
    ZUN::GVector3 m_restTip;
    ZUN::GVector3 m_tip;
    ZUN::GVector3 m_restTipVelocity;
    Axis m_longitudinal;
    Axis m_lateral;
};
