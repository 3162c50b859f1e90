/*
 * Moves a single exhaust subscription from one vehicle to another.
 */
#include "libs/gamelib/BackfireObserver.h"

#include "libs/physics/Vehicle.h"

void BackfireObserver::Subscribe(Physics::Vehicle* vehicle)
{
    m_subscriber.Detach();
    if (vehicle) vehicle->SubscribeExhaust(m_subscriber);
}
