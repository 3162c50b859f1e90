#include "game/phantom/PhantomObject.h"

#include "game/phantom/PhantomStateFactory.h"
#include "libs/genericlib/Memory.h"

PhantomObject::PhantomObject(PhantomStateFactory* factory)
{
    m_pState = factory ? factory->Create() : nullptr;
    m_bOwnsState = m_pState != nullptr;
    if (!m_pState) m_pState = &m_oFallback;
    m_pState->Reset();
}

PhantomObject::~PhantomObject()
{
    if (m_bOwnsState) MemDeleteObject(m_pState);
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
