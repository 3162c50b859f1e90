// Smoothing a vehicle's shown pose.
#include "libs/gamelib/GraphicsInterpolator.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "libs/gamelib/PoseMath.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/Vehicle.h"

ZUN_METADATA_DEFINE(CXR_GraphicsInterpolator::State, "State")
{
    using S = CXR_GraphicsInterpolator::State;
    c.Member("currentPos", &S::currentPos);
    c.Member("targetPos", &S::targetPos);
    c.Member("alpha", &S::alpha);
}

ZUN_METADATA_DEFINE(CXR_GraphicsInterpolator::Properties, "Properties")
{
    using P = CXR_GraphicsInterpolator::Properties;
    c.Member("MIN_DESIRED_TIME", &P::MIN_DESIRED_TIME);
    c.Member("MAX_DESIRED_TIME", &P::MAX_DESIRED_TIME);
    c.Member("SMOOTH_DIST_LIMIT_LOW", &P::SMOOTH_DIST_LIMIT_LOW);
    c.Member("SMOOTH_DIST_LIMIT_HIGH", &P::SMOOTH_DIST_LIMIT_HIGH);
    c.Member("MIN_DESIRED_DIST", &P::MIN_DESIRED_DIST);
    c.Member("MAX_DESIRED_DIST", &P::MAX_DESIRED_DIST);
    c.Member("LIN_ALPHA_INC_MOD", &P::LIN_ALPHA_INC_MOD);
    c.Member("LIN_ALPHA_DEC_MOD", &P::LIN_ALPHA_DEC_MOD);
    c.Member("QUAT_ALPHA", &P::QUAT_ALPHA);
}

ZUN_METADATA_DEFINE(CXR_GraphicsInterpolator, "Interpolator")
{
    c.Member("m_vLocalVehiclePos", &CXR_GraphicsInterpolator::m_vLocalVehiclePos);
    c.Member("m_vError", &CXR_GraphicsInterpolator::m_vError);
}

namespace {

// Incremented before use, so the first interpolator is number 1; being atomic, it gives distinct
// numbers even when objects are constructed on several threads.
std::atomic<uint32_t> s_instances{0};

// The share of the position error that fades per call.
constexpr float kErrorFade = 0.075f;

using PoseMath::Row;

// Works on a copy with the translation row cleared, and normalises the result because the
// conjugate and the arc cosine in Interpolate rely on unit quaternions.
ZUN::GQuaternion OrientationOf(const ZUN::GMatrix& m)
{
    ZUN::GMatrix rotation = m;
    rotation.m[3][0] = rotation.m[3][1] = rotation.m[3][2] = 0.0f;
    ZUN::GQuaternion q;
    D3DXQuaternionRotationMatrix(&q, &rotation);
    D3DXQuaternionNormalize(&q, &q);
    return q;
}

} // namespace

CXR_GraphicsInterpolator::Properties& CXR_GraphicsInterpolator::GetProperties()
{
    // One object serves all callers and is returned by mutable reference, so a changed value takes
    // effect at the next call of every interpolator.
    static Properties s_properties;
    return s_properties;
}

CXR_GraphicsInterpolator::CXR_GraphicsInterpolator() : m_uiInstance(++s_instances) { m_mShown.SetIdentity(); }

// Without a vehicle just the error is cleared. The active flag, the timer and the rotation rate
// limit survive a reset in either case.
void CXR_GraphicsInterpolator::Reset(const Physics::Vehicle* vehicle)
{
    m_vError = {};
    if (!vehicle) return;
    m_vShownPosition = vehicle->m_oReference.m_vPos;
    m_qShownOrientation = vehicle->m_oReference.m_qOrientation;
    m_vLastShownPosition = m_vLastSimulatedPosition = m_vShownPosition;
}

void CXR_GraphicsInterpolator::SetActive(bool on)
{
    const Properties& p = GetProperties();
    // The clamp must precede the switch, since the activation time is taken from the timer. With
    // the default limits a timer of 5 s gives 0.6 and one of 0.1 s gives 0.3. Switching on while
    // already active does no more than clamp.
    m_fTimer = std::min(m_fTimer, p.MAX_DESIRED_TIME);
    if (on && !m_bActive) {
        m_fActivationTime = std::max(m_fTimer, p.MIN_DESIRED_TIME);
        m_fTimer = 0.0f;
    }
    m_bActive = on;
}

// Errors add up with what has not faded yet; an Interpolate call while inactive discards the sum.
void CXR_GraphicsInterpolator::AddPositionError(const ZUN::GVector3& error) { m_vError = m_vError + error; }

void CXR_GraphicsInterpolator::Interpolate(ZUN::GMatrix& out, const ZUN::GMatrix& simulated,
                                           const Physics::Vehicle* vehicle, float step)
{
    // Following the simulated pose while inactive means that smoothing, once switched on, starts
    // from the pose last shown.
    if (!m_bActive || !vehicle) {
        out = simulated;
        m_vShownPosition = Row(simulated, 3);
        m_qShownOrientation = OrientationOf(simulated);
        m_vError = {};
        m_vLastShownPosition = m_vLastSimulatedPosition = m_vShownPosition;
        return;
    }
    m_fTimer += step;

    // The shown rotation turns towards the simulated one, at most by the rate limit, which
    // follows the angle still to turn.
    const ZUN::GQuaternion target = OrientationOf(simulated);
    ZUN::GQuaternion inverse, relative;
    // For a unit quaternion the conjugate is the inverse, so the product is the turn still
    // missing. The absolute w picks the shorter way round, as q and -q are the same rotation, and
    // the test against 1 keeps rounding from giving acos a value outside its range.
    D3DXQuaternionConjugate(&inverse, &m_qShownOrientation);
    D3DXQuaternionMultiply(&relative, &inverse, &target);
    const float w = std::fabs(relative.w);
    const float angle = w >= 1.0f ? 0.0f : 2.0f * std::acos(w);
    // Averaging with the previous limit softens sudden changes of speed. With a step of 0.04,
    // QUAT_ALPHA 0.07, 0.35 rad to turn and an old limit of 0.03, the new limit is 0.015 + 0.1 =
    // 0.115 rad, so the slerp covers about a third of the turn.
    m_fRotationRateLimit = 0.5f * m_fRotationRateLimit + 0.5f * (step / GetProperties().QUAT_ALPHA * angle);
    if (angle > m_fRotationRateLimit && angle > 0.0f)
        D3DXQuaternionSlerp(&m_qShownOrientation, &m_qShownOrientation, &target, m_fRotationRateLimit / angle);
    else
        m_qShownOrientation = target;
    D3DXQuaternionNormalize(&m_qShownOrientation, &m_qShownOrientation);

    // The fade counts calls, not seconds: an error of 1 m is 0.925 m after one call and about 0.46
    // m after ten.
    m_vError = m_vError * (1.0f - kErrorFade);
    const ZUN::GVector3 simulatedPosition = Row(simulated, 3);
    m_vShownPosition = simulatedPosition + m_vError;
    D3DXMatrixRotationQuaternion(&out, &m_qShownOrientation);
    out.m[3][0] = m_vShownPosition.x;
    out.m[3][1] = m_vShownPosition.y;
    out.m[3][2] = m_vShownPosition.z;
    const ZUN::GVector3& local = vehicle->m_vCM;
    // The rows of out are the shown axes, so out has to be filled before m_vCM can be turned into
    // world space and taken off the shown position.
    m_vLocalVehiclePos = m_vShownPosition - (Row(out, 0) * local.x + Row(out, 1) * local.y + Row(out, 2) * local.z);
    m_mShown = out;
    m_vLastShownPosition = m_vShownPosition;
    m_vLastSimulatedPosition = simulatedPosition;
}
