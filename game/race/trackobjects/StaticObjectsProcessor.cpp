/*
 * Registers objects without track data and lets the base class slide the window of pooled bodies
 * to the key the follower gives.
 */
#include "game/race/trackobjects/StaticObjectsProcessor.h"

void StaticObjectsProcessor::AddObject(CDeformableCollidableObj3d* object, CollidableObjectPropertyMap& properties)
{
    AddEntry(object, properties, false);
}

void StaticObjectsProcessor::Update(CollidableObjectPropertyMap& properties, const CXR_CurveFollower& follower)
{
    // Until the pool has its full count of slots, the window stays where it is.
    if (!m_bActive || m_entries.Count() == 0 || m_slots.Count() == 0 || m_slots.Count() < m_uiPoolSize) return;
    SlideWindow(properties, FollowedKey(follower));
}
