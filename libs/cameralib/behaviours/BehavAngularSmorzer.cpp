/*
 * Smooths the eye's offset from the car, not its world position, so the car's own travel adds no
 * lag. Each stage feeds the next: the roll settles the up vector, the turn uses it as its axis,
 * and the tilt works on the turned offset. The results are kept for the next frame, and activation
 * requests a restart from the live values.
 */
#include "libs/cameralib/behaviours/BehavAngularSmorzer.h"

#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraMaths.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavAngularSmorzer::SXR_Params, "cameralib::CXR_BehavAngularSmorzerSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavAngularSmorzerClassId());
    c.Member("m_fXFactor", &SXR_Params::m_fXFactor);
    c.Member("m_fYFactor", &SXR_Params::m_fYFactor);
    c.Member("m_fZFactor", &SXR_Params::m_fZFactor);
    c.Member("m_fMaxYAngle", &SXR_Params::m_fMaxYAngle);
}

const uint64_t* CXR_BehavAngularSmorzer::SXR_Params::GetClassId() const { return &BehavAngularSmorzerClassId(); }

void CXR_BehavAngularSmorzer::Apply(CameraContext& context)
{
    const SXR_Params& p = Params();
    const float dt = context.gameTimeStep;
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    context.GetTargetMatrix(m);
    const ZUN::GVector3 t = RowOf(m, 3);
    const ZUN::GVector3 s = context.position - t;
    // Seeding from the live values keeps the first frame from swinging in from an old camera
    // position.
    if (m_bRestart) {
        m_lastUp = UnitOrLast(context.up, m_lastUnitUp);
        m_lastRelative = s;
        m_bRestart = false;
    }

    // Roll of the up vector about the view.
    if (p.m_fZFactor >= 1.0f) {
    } else if (p.m_fZFactor > 0.0010000000474974513f) {
        // Only rates between the two limits trail the roll; at 1 or more context.up passes through
        // and m_lastUp isn't updated.
        const ZUN::GVector3 view = UnitOrLast(context.interest - context.position, m_lastView);
        const ZUN::GVector3 up = UnitOrLast(context.up, m_lastUnitUp);
        m_lastUp = RotateAboutAxisInterpolate(TrailShare(p.m_fZFactor, dt), m_lastUp, up, view);
        context.up = m_lastUp;
    } else {
        context.up = {0, 1, 0};
    }

    // Turn about the up axis, the height kept as it was.
    const ZUN::GVector3 e = UnitOrLast(context.up, m_lastUnitUp);
    ZUN::GVector3 h = TurnTowards(TrailShare(p.m_fYFactor, dt), m_lastRelative, s, e);

    // At most the limit away from straight behind the car, in the car's horizontal plane.
    context.GetTargetMatrix(m);
    // The offset is split along the car's axes so the limit acts on the heading alone. With a
    // limit of 60, an angle of -75 becomes -60, while the height and horizontal distance stay.
    const float lx = h.Dot(RowOf(m, 0)), ly = h.Dot(RowOf(m, 1)), lz = h.Dot(RowOf(m, 2));
    const float across = std::sqrt(lx * lx + lz * lz);
    const float angle = AngleBetween2D({lx, lz}, {0.0f, -across});
    const float limit = p.m_fMaxYAngle * 0.01745329238474369f;
    if (std::fabs(angle) > limit) {
        const ZUN::GVector2 n = Rotate2D({0.0f, -across}, angle < 0.0f ? -limit : limit);
        h = WorldDirection(m, {n.x, ly, n.y});
    }
    // Written before the tilt because the side axis below is taken from the view at the turned
    // position.
    context.position = h + t;

    // Tilt about the side axis towards the live elevation at the turned heading.
    const ZUN::GVector3 w = Normalized(CrossOf(e, UnitOrLast(context.interest - context.position, m_lastView)));
    const ZUN::GVector3 tilted = TiltTowards(TrailShare(p.m_fXFactor, dt), h, s, e, w);
    context.position = tilted + t;
    // Stored after the tilt, so the next turn continues from this frame's final offset.
    m_lastRelative = tilted;
}

} // namespace cameralib
