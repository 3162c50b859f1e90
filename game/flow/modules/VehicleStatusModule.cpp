/*
 * Passes a damage component's wreck notice on to one listener as event kWreckedEvent; the listener
 * and the watched publisher are set separately, so either can change while the other stays.
 */
#include "game/flow/modules/VehicleStatusModule.h"

#include "game/components/DamageComponent.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/genericlib/IObject.h"

void VehicleStatusModule::WreckStatus::OnWrecked()
{
    if (listener) listener->Notify(kWreckedEvent, 0);
}

void VehicleStatusModule::SetObservedVehicle(IObject* listener, CXR_BaseVehicle* vehicle)
{
    DamageComponent* damage = vehicle ? vehicle->GetDamageComponent() : nullptr;
    SetObservedDamage(listener, damage ? &damage->GetObservers() : nullptr);
}

void VehicleStatusModule::SetObservedDamage(IObject* listener, Publisher<DamageObserver>* damage)
{
    m_wreck.listener = listener;
    if (damage) m_wreck.link.SetPublisher(damage);
}

void VehicleStatusModule::StopWatching()
{
    // Detaching comes first, so the link is gone before the listener is cleared.
    m_wreck.link.Detach();
    m_wreck.listener = nullptr;
}
