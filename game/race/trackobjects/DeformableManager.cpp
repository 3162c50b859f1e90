/*
 * Turns collision reports of the followed vehicle into dents. SetVehicle moves the subscription,
 * and OnCollision then filters each report by object class, morph kind and impulse before adding a
 * morph point.
 */
#include "game/race/trackobjects/DeformableManager.h"

#include <algorithm>

#include "libs/collisionlib/PhysicsObject.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/Vehicle.h"
#include "libs/zunutils/DeformableCollidableObj3d.h"

namespace PhysicsAnimators {

ZUN_METADATA_DEFINE(DeformableManager, "DeformableManager")
{
    c.NoInstancer();
    c.Member("Settings", &DeformableManager::Settings);
}

DeformableManager::DeformableManager(const DeformableManagerSettings& settings) : Settings(settings) {}

DeformableManager::~DeformableManager() { m_oSubscription.Detach(); }

void DeformableManager::SetVehicle(Physics::Vehicle* vehicle)
{
    // Detaching first keeps the manager subscribed to one vehicle at most.
    m_oSubscription.Detach();
    m_pVehicle = vehicle;
    if (vehicle) vehicle->SubscribeCollisions(m_oSubscription);
}

void DeformableManager::OnCollision(const Physics::CollisionReport& report)
{
    ZUN::Object* scene = report.otherObject ? report.otherObject->GetSceneObject() : nullptr;
    // The class id check is what makes the static_cast below valid.
    if (!scene || scene->GetClassId() != CDeformableCollidableObj3d::kClassId) return;
    auto* object = static_cast<CDeformableCollidableObj3d*>(scene);
    // Only impact-point morphs dent (they always hold their nine points); box and
    // joint-noise morphs never do.
    const int32_t kind = object->GetMorphKind();
    if (kind != 1 && kind != 2) return;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    const float impulse = std::clamp(report.impulse, 0.0f, std::max(0.0f, Settings.maxCollisionThreshold));
    if (!(impulse > Settings.minCollisionThreshold)) return;
    // Linear between the thresholds: with 10, 50 and a largest dent of 0.4, impulse 30 gives 20 *
    // 0.4 / 40 = 0.2, and 80 is limited to 50 and gives 0.4.
    const float amount = (impulse - Settings.minCollisionThreshold) * Settings.maxDeformationValue /
                         (Settings.maxCollisionThreshold - Settings.minCollisionThreshold);
    object->AddMorphPoint(report.worldPoint, Settings.deformationRadius, amount);
}

} // namespace PhysicsAnimators
