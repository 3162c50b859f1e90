/*
 * Delays the vertical motion of the eye and look-at points and passes x and z through. On a
 * restart Apply records both points and their offsets from the car. Each frame it then moves the
 * last heights towards the live ones, clamps them around the car's present height and stores the
 * results as the start for the next frame.
 */
#include "libs/cameralib/behaviours/BehavLinearSmorzer.h"

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraMaths.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavLinearSmorzer::SXR_Params, "cameralib::CXR_BehavLinearSmorzerSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavLinearSmorzerClassId());
    c.Member("m_fVerticalFactor", &SXR_Params::m_fVerticalFactor);
    c.Member("m_fVerticalLowerLimit", &SXR_Params::m_fVerticalLowerLimit);
    c.Member("m_fVerticalUpperLimit", &SXR_Params::m_fVerticalUpperLimit);
    c.Member("m_fInterestFactor", &SXR_Params::m_fInterestFactor);
    c.Member("m_fInterestLowerLimit", &SXR_Params::m_fInterestLowerLimit);
    c.Member("m_fInterestUpperLimit", &SXR_Params::m_fInterestUpperLimit);
    c.Member("m_fStartPositionHeight", &SXR_Params::m_fStartPositionHeight);
    c.Member("m_fStartInterestHeight", &SXR_Params::m_fStartInterestHeight);
}

const uint64_t* CXR_BehavLinearSmorzer::SXR_Params::GetClassId() const { return &BehavLinearSmorzerClassId(); }

namespace {

// The height kept within [base + lower, base + upper].
float Bounded(float y, float base, float lower, float upper)
{
    // With base 5 and limits -10 and 10, a height of 18 becomes 15 and a height of -7 becomes -5.
    if (y - base > upper) return base + upper;
    if (y - base < lower) return base + lower;
    return y;
}

} // namespace

void CXR_BehavLinearSmorzer::Apply(CameraContext& context)
{
    const SXR_Params& p = Params();
    ZUN::GVector3 eye = context.position, look = context.interest;
    const float dt = context.gameTimeStep;
    ZUN::GMatrix frame = ZUN::GMatrix::IDENTITY;
    if (m_bRestart) {
        context.GetTargetMatrix(frame);
        const ZUN::GVector3 t = RowOf(frame, 3);
        // With the last heights equal to the live ones, the follow step starts without a gap after
        // a cut instead of gliding over from the old view.
        m_lastPosition = eye;
        m_positionOffset = eye - t;
        m_lastInterest = look;
        m_interestOffset = look - t;
        m_bRestart = false;
    }
    // The exact comparison works because -1000000 has an exact float value. A height that is set
    // replaces the offset taken at the restart.
    const float eyeHeight = p.m_fStartPositionHeight != kUnsetHeight ? p.m_fStartPositionHeight : m_positionOffset.y;
    const float lookHeight =
        p.m_fStartInterestHeight != kUnsetHeight ? p.m_fStartInterestHeight : m_interestOffset.y;
    eye.y = SqrtLagFollow(m_lastPosition.y, eye.y, p.m_fVerticalFactor * dt);
    look.y = SqrtLagFollow(m_lastInterest.y, look.y, p.m_fInterestFactor * dt);

    context.GetTargetMatrix(frame);
    const float ty = frame.m[3][1];
    // The limits come after the lag so that they win over it: a fast drop of the car drags the
    // points along at the edge of the band. The clamped heights are the ones stored, so the next
    // lag starts from inside it.
    eye.y = Bounded(eye.y, ty + eyeHeight, p.m_fVerticalLowerLimit, p.m_fVerticalUpperLimit);
    look.y = Bounded(look.y, ty + lookHeight, p.m_fInterestLowerLimit, p.m_fInterestUpperLimit);
    context.position = eye;
    context.interest = look;
    m_lastPosition = eye;
    m_lastInterest = look;
}

} // namespace cameralib
