// Smooths the pose a vehicle is shown at when its simulated pose jumps (a vehicle whose
// state comes from a peer): the shown rotation turns towards the simulated one at a rate
// that follows the angle, and a position error laid on the simulated position fades.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"

namespace Physics {
class Vehicle;
}

class CXR_GraphicsInterpolator {
public:
    // What a blend between two positions is at.
    struct State {
        ZUN::GVector3 currentPos;
        ZUN::GVector3 targetPos;
        float alpha = 0.0f;
        ZUN_METADATA_DECLARE(State);
    };
    // The tuning every interpolator shares.
    struct Properties {
        float MIN_DESIRED_TIME = 0.3f;
        float MAX_DESIRED_TIME = 0.6f;
        float SMOOTH_DIST_LIMIT_LOW = 9.0f;
        float SMOOTH_DIST_LIMIT_HIGH = 3600.0f;
        float MIN_DESIRED_DIST = 0.67f;
        float MAX_DESIRED_DIST = 2.1f;
        float LIN_ALPHA_INC_MOD = 0.57f;
        float LIN_ALPHA_DEC_MOD = 0.23f;
        float QUAT_ALPHA = 0.07f;
        ZUN_METADATA_DECLARE(Properties);
    };
    static Properties& GetProperties();

    CXR_GraphicsInterpolator();

    // The shown pose becomes the vehicle's simulated one; no error left.
    void Reset(const Physics::Vehicle* vehicle);
    void SetActive(bool on);
    bool IsActive() const { return m_bActive; }
    // The matrix to show the vehicle with, for a step of `step` seconds. Inactive, or
    // without a vehicle, it is the simulated matrix (and the interpolator is reset).
    void Interpolate(ZUN::GMatrix& out, const ZUN::GMatrix& simulated, const Physics::Vehicle* vehicle,
                     float step = 0.04f);
    // Lays an offset on the shown position that then fades (a correction from a peer).
    void AddPositionError(const ZUN::GVector3& error);

    const ZUN::GVector3& GetShownPosition() const { return m_vShownPosition; }
    const ZUN::GQuaternion& GetShownOrientation() const { return m_qShownOrientation; }
    float GetRotationRateLimit() const { return m_fRotationRateLimit; }
    float GetTimer() const { return m_fTimer; }
    float GetActivationTime() const { return m_fActivationTime; }
    uint32_t GetInstanceNumber() const { return m_uiInstance; }

    ZUN::GVector3 m_vLocalVehiclePos;
    ZUN::GVector3 m_vError;
    ZUN_METADATA_DECLARE(CXR_GraphicsInterpolator);

private:
    ZUN::GVector3 m_vShownPosition;
    ZUN::GQuaternion m_qShownOrientation = ZUN::GQuaternion::IDENTITY;
    float m_fRotationRateLimit = 0.03f;
    bool m_bActive = false;
    ZUN::GMatrix m_mShown;
    float m_fActivationTime = 0.3f;
    float m_fTimer = 0.0f;
    ZUN::GVector3 m_vLastShownPosition;
    ZUN::GVector3 m_vLastSimulatedPosition;
    uint32_t m_uiInstance = 0;
};
