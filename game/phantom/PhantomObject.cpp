/*
 * Holds a ghost's pose and turns it into progress along the track's spline. The pose comes from
 * the factory or from a member fallback, so the state pointer is never null after construction.
 * Setting a pose does not move the follower: that waits for Update or UpdateProgress, and of these
 * two only UpdateProgress counts laps.
 */
#include "game/phantom/PhantomObject.h"

#include "game/phantom/PhantomStateFactory.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/genericlib/Memory.h"

PhantomObject::PhantomObject(PhantomStateFactory* factory)
{
    m_results.Clear();
    m_pState = factory ? factory->Create() : nullptr;
    m_bOwnsState = m_pState != nullptr;
    if (!m_pState) m_pState = &m_oFallback;
    m_pState->Reset();
}

PhantomObject::~PhantomObject()
{
    // The fallback pose is a member, so only a pose made by the factory is freed.
    if (m_bOwnsState) MemDeleteObject(m_pState);
}

void PhantomObject::AttachTrail(const PhantomSplineBuilder* trail)
{
    m_pTrail = trail;
    m_events.NotifyAll(&PhantomEventsObserver::OnTrailAttached, m_participant);
}

void PhantomObject::SetPose(const ZUN::GVector3& position, const ZUN::GQuaternion& rotation)
{
    m_pState->position = position;
    m_pState->rotation = rotation;
}

void PhantomObject::StartFollower(const CXR_SampledSpline* spline, float reference)
{
    m_fReference = reference;
    m_bReferenceSet = true;
    if (spline)
        m_follower.Reset(spline, m_pState->position);
    else
        m_follower.Construct();
}

void PhantomObject::Update()
{
    if (m_follower.GetSpline()) m_follower.Update(m_pState->position);
}

void PhantomObject::PlaceOnTrack(const CXR_SampledSpline* spline, const ZUN::GVector3& position, float reference)
{
    m_iLaps = spline && spline->IsClosed() ? -1 : 0;
    if (spline)
        m_follower.Reset(spline, position);
    else
        m_follower.Construct();
    SetReference(reference);
}

float PhantomObject::GetDistanceFromReference() const
{
    const float d = m_follower.GetDistanceFromStart();
    const CXR_SampledSpline* spline = m_follower.GetSpline();
    if (m_fReference == 0.0f || !spline) return d;
    // With length 1000 and reference 900, distance 950 gives 50 and distance 100 gives 100 - (900
    // - 1000) = 200; exactly 900 gives 1000, the end of a lap.
    return d > m_fReference ? d - m_fReference : d - (m_fReference - spline->GetLength());
}

void PhantomObject::UpdateProgress()
{
    const CXR_SampledSpline* spline = m_follower.GetSpline();
    if (!spline) return;
    // Read before the follower moves, as the lap test compares both sides of the step: with length
    // 1000, 998 then 3 adds a lap.
    const float d0 = GetDistanceFromReference();
    m_follower.Update(m_pState->position, 10);
    const float d1 = GetDistanceFromReference();
    const float length = spline->GetLength();
    if (d0 > length - 5.0f && d1 < 5.0f)
        ++m_iLaps;
    else if (d1 > length - 5.0f && d0 < 5.0f)
        --m_iLaps;
}
