// Tells a listener when the vehicle it watches is wrecked: the listener's own observers
// hear event 2 (argument 0) from it.
#pragma once
#include "game/components/DamageDataManagement.h"
#include "game/flow/machine/Module.h"
#include "libs/genericlib/Publisher.h"

class CXR_BaseVehicle;
class IObject;

class IVehicleStatusModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIVehicleStatusModuleTypeDescriptor;
    // Stores the listener (not owned); a vehicle with a damage component becomes the one
    // watched. A null vehicle, or one without damage component, only stores the listener
    // and the vehicle watched before stays watched.
    virtual void SetObservedVehicle(IObject* listener, CXR_BaseVehicle* vehicle) = 0;
};

class VehicleStatusModule : public IVehicleStatusModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"VehicleStatusModule", &IVehicleStatusModule::kType};
    static constexpr int32_t kWreckedEvent = 2;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }

    // The wreck notice of the watched damage; the other notices change nothing.
    class WreckStatus : public DamageObserver {
    public:
        void OnGlassChanged(const int&) override {}
        void OnLightChanged(const int&) override {}
        void OnCollisionDamage() override {}
        void OnScratch() override {}
        void OnDamagesReset() override {}
        void OnWrecked() override;

        IObject* listener = nullptr;
        SubscriberHelper<DamageObserver> link{this};
    };

    void SetObservedVehicle(IObject* listener, CXR_BaseVehicle* vehicle) override;
    // The same with the damage notices of a vehicle (null: the one watched stays).
    void SetObservedDamage(IObject* listener, Publisher<DamageObserver>* damage);
    // Nothing is watched and nobody is told any more (the watched vehicle goes).
    void StopWatching();
    Publisher<DamageObserver>* GetWatched() const { return m_wreck.link.GetPublisher(); }
    IObject* GetListener() const { return m_wreck.listener; }

private:
    // Leaves the watched publisher when the module goes (the link's own destructor).
    WreckStatus m_wreck;
};
