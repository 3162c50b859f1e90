/*
 * Looks up, adds and removes track stretches at the place of the followed car. Bind has to come
 * first, because it gives the base mapper its spline and stores the context. Locate turns the
 * target's spline follower into a distance and a side, and the lookup and the removal pass that
 * pair to the mapper. With no car on a spline, the lookup falls back to the default range and the
 * edits at the car do nothing.
 */
#include "libs/cameralib/targets/SplineParameterSpecializer.h"

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/cameralib/targets/BaseTarget.h"
#include "libs/collisionlib/AbstractCurveFollower.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/Hash.h"

namespace cameralib {

ZUN_METADATA_DEFINE(SplineParameterSpecializer::SpecialCollisionRange, "CamSpecialCollisionRange")
{
    c.Parent<curvelib::SplineRangeMapper::Range>().StructId(ZUN::Hash64("SpecialCollisionRange"));
    c.Member("m_CollisionCateogory", &SpecialCollisionRange::m_CollisionCateogory);
    c.Member("m_fCollisionNearPlaneMargin", &SpecialCollisionRange::m_fCollisionNearPlaneMargin);
    // Editing stubs the data tools list; placing a stretch by hand goes through the
    // specializer's actions.
    c.Action("SetStartHere", &SpecialCollisionRange::EditNothing);
    c.Action("SetEndHere", &SpecialCollisionRange::EditNothing);
    c.Action("Remove", &SpecialCollisionRange::EditNothing);
}

ZUN_METADATA_DEFINE(SplineParameterSpecializer, "SplineParameterSpecializer")
{
    c.Parent<curvelib::SplineRangeMapper>().StructId(ZUN::Hash64("SplineParameterSpecializer"));
    c.Member("m_DefaultRange", &SplineParameterSpecializer::m_DefaultRange);
    c.Action("AddRangeHere", &SplineParameterSpecializer::AddRangeHere);
    c.Action("RemoveCurrentRange", &SplineParameterSpecializer::RemoveCurrentRange);
    c.Action("RemoveAllRanges", &SplineParameterSpecializer::RemoveAllRanges);
}

ZUN::CObjectId SplineParameterSpecializer::SpecialCollisionRange::GetClassId() const
{
    // Same text as the one hashed for StructId above; the two have to stay in step.
    return ZUN::CObjectId("SpecialCollisionRange");
}

ZUN::CObjectId SplineParameterSpecializer::GetClassId() const { return ZUN::CObjectId("SplineParameterSpecializer"); }

void SplineParameterSpecializer::Bind(const CXR_SampledSpline* spline, CameraContext* context)
{
    SetSpline(spline);
    // Only the pointer is kept and it is read again on each lookup, so a change of target needs no
    // new Bind, but the context must outlive its use here.
    m_pContext = context;
}

bool SplineParameterSpecializer::Locate(float& distance, int& side) const
{
    if (!m_pContext || !m_pContext->target) return false;
    const auto* follower = m_pContext->target->GetSplineFollower();
    if (!follower) return false;
    const ZUN::GVector3 t = RowOf(*m_pContext->target->GetMatrix(0), 3);
    const ZUN::GVector3 across = CrossOf(follower->m_vAxis1, follower->m_vAxis2);
    // The sign of the car's offset from the follower's point, measured along the cross product of
    // the two axes, decides the side: -2 gives 1, 0.5 gives -1, and exactly 0 counts as 1.
    side = (t - follower->m_vPoint).Dot(across) <= 0.0f ? 1 : -1;
    distance = follower->m_fDistance;
    return true;
}

SplineParameterSpecializer::SpecialCollisionRange* SplineParameterSpecializer::GetCurrentRange()
{
    float distance = 0.0f;
    int side = 0;
    // The cast also yields null for a range of another class, so such a range ends in the default
    // just as a miss does.
    if (Locate(distance, side))
        if (auto* range = dynamic_cast<SpecialCollisionRange*>(FindRange(distance, side))) return range;
    // Points at the member itself: the caller must not free it, and a change made through it shows
    // in each later fallback.
    return &m_DefaultRange;
}

void SplineParameterSpecializer::AddRangeHere()
{
    float distance = 0.0f;
    int side = 0;
    if (!Locate(distance, side)) return;
    // The stretch covers the 10 units from the car: its points lie on the spline there,
    // since the mapper derives every stretch from its two points.
    const CXR_SampledSpline* spline = GetSpline();
    auto* range = MemNew<SpecialCollisionRange>();
    if (!range) return;
    range->m_CollisionCateogory = ZUN::CObjectId("NoClamp");
    range->m_fCollisionNearPlaneMargin = 0.0f;
    if (spline && spline->GetSampleCount() > 0) {
        const float length = spline->GetLength();
        // Samples are looked up by length minus distance, so the two measures run in opposite
        // directions. With a length of 1000 and the car at 200, the start is sought at 800 and the
        // end at 790.
        const int start = spline->FindSampleByDistance(length - distance);
        const int end = spline->FindSampleByDistance(length - (distance + 10.0f));
        // A negative index means no sample was found, and the point then keeps its initial value.
        if (start >= 0) range->vStartPoint = spline->GetSample(start).m_vPosition;
        if (end >= 0) range->vEndPoint = spline->GetSample(end).m_vPosition;
    }
    range->fStartPos = distance;
    range->fLength = 10.0f;
    AddRange(range);
}

void SplineParameterSpecializer::RemoveCurrentRange()
{
    float distance = 0.0f;
    int side = 0;
    if (Locate(distance, side)) RemoveRange(distance, side);
}

void SplineParameterSpecializer::RemoveAllRanges() { ClearRanges(); }

} // namespace cameralib
