/*
 * Turns objects coming, going and starting to move into cloths hung, freed and woken in the
 * manager. Poles in the window are kept in order of arrival, and a new one is matched against them
 * before it joins the list itself. The pointers are borrowed, so a release must reach both the
 * cloths and the list.
 */
#include "game/race/animators/ClothListener.h"

#include "game/race/animators/ClothManager.h"
#include "game/race/animators/SegmentMath.h"
#include "game/race/trackobjects/PoolSlot.h"
#include "libs/collisionlib/PhysicsObject.h"

namespace PhysicsAnimators {

namespace {

ZUN::GVector3 PolePosition(const PoolSlot& pole)
{
    ZUN::GVector3 position;
    ZUN::GQuaternion rotation;
    if (pole.body) pole.body->GetPose(position, rotation);
    return position;
}

int Behaviour(const PoolSlot& pole) { return pole.body ? pole.body->GetCollisionBehaviourType() : 0; }

} // namespace

ClothListener::ClothListener(ClothManager& manager) : m_manager(manager) { m_poles.Reserve(ClothManager::kInstanceCount); }

void ClothListener::OnObjectActivated(Physics::Object* object)
{
    if (!object) return;
    for (size_t i = 0; i < m_manager.GetInstanceCount(); ++i) {
        ClothInstance& cloth = m_manager.GetInstance(i);
        // Wakes every cloth on the body, as one pole may carry several.
        if (cloth.active && ((cloth.poleA && cloth.poleA->body == object) || (cloth.poleB && cloth.poleB->body == object)))
            cloth.simulating = true;
    }
}

void ClothListener::OnObjectActivated(const PoolSlot& slot)
{
    const int behaviour = Behaviour(slot);
    const int32_t kind = ClothManager::KindOfBehaviour(behaviour);
    if (kind < 0) return;
    if (const ClothProperties* properties = m_manager.GetKind(kind)) {
        const ZUN::GVector3 here = PolePosition(slot);
        // The latest pole of the same bits within reach.
        for (size_t i = m_poles.Count(); i-- > 0;) {
            const PoolSlot& other = *m_poles[i];
            // All behaviour bits must be equal, not just those that choose the kind.
            if (&other == &slot || Behaviour(other) != behaviour) continue;
            if (Length(Sub(PolePosition(other), here)) < properties->MaxDistance) {
                // The new pole becomes pole A, whose position sets the number of settling steps.
                // The search stops here even if no cloth could be hung.
                m_manager.CreateCloth(kind, &slot, &other);
                break;
            }
        }
    }
    // Recorded even without a partner, so that a later pole can join it.
    m_poles.PushBack(&slot);
}

void ClothListener::OnObjectReleased(const PoolSlot& slot)
{
    for (size_t i = 0; i < m_manager.GetInstanceCount(); ++i) {
        ClothInstance& cloth = m_manager.GetInstance(i);
        // Makes the instance free for reuse and stops updates from reading the departing slot.
        if (cloth.UsesPole(&slot)) cloth.active = false;
    }
    const size_t at = m_poles.IndexOf(&slot);
    if (at < m_poles.Count()) m_poles.RemoveAt(at);
}

} // namespace PhysicsAnimators
