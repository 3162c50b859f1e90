/*
 * Turns collision reports of the local human's vehicle into a recording decision. Bind attaches
 * the subscription, OnCollision raises a flag between steps, and ShouldRecord reports it until
 * EndStep clears it.
 */
#include "game/race/replay/OnImpulsePolicy.h"

#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(Replay::OnImpulsePolicy, "Replay::OnImpulsePolicy")
{
    c.Parent<Replay::RecordingPolicy>().StructId(ZUN::Hash64("OnImpulsePolicy"));
    c.Member("ImpulseThreshold", &Replay::OnImpulsePolicy::m_fImpulseThreshold);
}

namespace Replay {

uint64_t OnImpulsePolicy::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("OnImpulsePolicy");
    return s_id;
}

void OnImpulsePolicy::Bind(CAbsRace* race)
{
    // The old subscription goes first, so binding to a race without a local human vehicle leaves
    // the policy detached rather than listening to the previous car.
    m_subscription.SetPublisher(nullptr);
    CXR_BaseVehicleManager* manager = race ? race->GetVehicleManager() : nullptr;
    CXR_BaseVehicle* local = manager ? manager->GetLocalHumanVehicle() : nullptr;
    Physics::Vehicle* physics = local ? local->GetPhysicsComponent() : nullptr;
    if (physics) physics->SubscribeCollisions(m_subscription);
}

void OnImpulsePolicy::OnCollision(const Physics::CollisionReport& report)
{
    // The limit itself does not fire: with a threshold of 50, an impulse of 50 is ignored. Further
    // hits before EndStep change nothing.
    if (report.impulse > m_fImpulseThreshold) m_bTriggered = true;
}

} // namespace Replay
