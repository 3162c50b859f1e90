// The damage a car carries from stage to stage (one record per car of an event, saved with
// the event): its penalty time and the damage, dirt and deformation it starts the next
// stage with. The in-race overprints watch it through DamageObserver.
#pragma once
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/Publisher.h"
#include "platform/engine/Math.h"

namespace GameData {

class VehicleDamages {
public:
    // Told when the car's damage changes.
    class DamageObserver {
    public:
        virtual ~DamageObserver() = default;
        virtual void OnDamageChanged(VehicleDamages& damages) = 0;
    };

    VehicleDamages() = default;
    // Every remaining subscriber is detached, first to last, when the record goes.
    ~VehicleDamages() { m_Observers.Destroy(); }
    VehicleDamages(const VehicleDamages& other)
        : m_fPenaltyTime(other.m_fPenaltyTime), m_aInitialDamages(other.m_aInitialDamages),
          m_aDirtLevel(other.m_aDirtLevel), m_aDeformationLevel(other.m_aDeformationLevel)
    {
    }
    VehicleDamages& operator=(const VehicleDamages& other)
    {
        m_fPenaltyTime = other.m_fPenaltyTime;
        m_aInitialDamages = other.m_aInitialDamages;
        m_aDirtLevel = other.m_aDirtLevel;
        m_aDeformationLevel = other.m_aDeformationLevel;
        return *this;
    }

    PublisherHelper<DamageObserver>& GetObservers() { return m_Observers; }

    // Seconds.
    float m_fPenaltyTime = 0.0f;
    // One level per damage entry of the configuration.
    ZUN::CGrowableArray<float> m_aInitialDamages;
    ZUN::CGrowableArray<float> m_aDirtLevel;
    ZUN::CGrowableArray<ZUN::GVector3> m_aDeformationLevel;
    ZUN_METADATA_DECLARE(VehicleDamages);

private:
    // Observers belong to the live record, never to a copy.
    PublisherHelper<DamageObserver> m_Observers;
};

} // namespace GameData
