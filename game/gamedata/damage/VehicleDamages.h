// The damage a car carries from stage to stage (one record per car of an event, saved with
// the event): its penalty time and the damage, dirt and deformation it starts the next
// stage with. The in-race overprints watch it through DamageObserver.
#pragma once
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/Publisher.h"
#include "libs/genericlib/SortedIdMap.h"
#include "platform/engine/Math.h"

namespace DB {
class VehicleDamageConfig;
}

namespace GameData {

class VehicleDamages {
public:
    static constexpr size_t kComponentRoom = 128;
    static constexpr size_t kMaxDirtComponents = 8;
    static constexpr size_t kDirtLevels = 2 * kMaxDirtComponents;
    static constexpr size_t kDeformationLevels = 64;

    // Told when the car's damage changes.
    class DamageObserver {
    public:
        virtual ~DamageObserver() = default;
        virtual void OnDamageChanged(VehicleDamages& damages) = 0;
    };

    // Laid out from the database's damage configuration (none loaded: no components, no
    // damages, the fixed dirt and deformation tables all zero).
    VehicleDamages();
    // Laid out from `config` (may be null).
    explicit VehicleDamages(const DB::VehicleDamageConfig* config);
    // Every remaining subscriber is detached, first to last, when the record goes.
    ~VehicleDamages() { m_Observers.Destroy(); }
    // A copy is laid out as the record and takes its saved values; observers stay behind.
    VehicleDamages(const VehicleDamages& other) : VehicleDamages(other.m_pConfig) { *this = other; }
    VehicleDamages& operator=(const VehicleDamages& other)
    {
        m_fPenaltyTime = other.m_fPenaltyTime;
        m_aInitialDamages = other.m_aInitialDamages;
        m_aDirtLevel = other.m_aDirtLevel;
        m_aDeformationLevel = other.m_aDeformationLevel;
        return *this;
    }

    // Both dirt tables and both deformation tables back to zero.
    void ClearValues();

    // Whether any repair component carries damage.
    bool HasDamage() const
    {
        for (float level : m_aInitialDamages)
            if (level > 0.0f) return true;
        return false;
    }

    PublisherHelper<DamageObserver>& GetObservers() { return m_Observers; }
    float GetAvailableServiceTime() const { return m_fAvailableServiceTime; }
    const ZUN::CGrowableArray<ZUN::CObjectId>& GetRepairComponents() const { return m_aRepairComponents; }
    const ZUN::CGrowableArray<ZUN::CObjectId>& GetDirtComponents() const { return m_aDirtComponents; }
    // The repair components a damage needs, in the configuration's order; null for a
    // damage the configuration does not list.
    const ZUN::CGrowableArray<ZUN::CObjectId>* GetDamageComponents(const ZUN::CObjectId& damage) const
    {
        return m_DamageMap.Get(damage);
    }
    size_t GetDamageCount() const { return m_DamageMap.Count(); }

    // Seconds.
    float m_fPenaltyTime = 0.0f;
    // One level per repair component of the configuration.
    ZUN::CGrowableArray<float> m_aInitialDamages;
    // Two per dirt component, for at most eight.
    ZUN::CGrowableArray<float> m_aDirtLevel;
    ZUN::CGrowableArray<ZUN::GVector3> m_aDeformationLevel;
    ZUN_METADATA_DECLARE(VehicleDamages);

private:
    void Layout(const DB::VehicleDamageConfig* config);

    // Seconds of service still available.
    float m_fAvailableServiceTime = 0.0f;
    // Per repair component, beside its level: a state and a count the repairs keep.
    ZUN::CGrowableArray<int32_t> m_aComponentState;
    ZUN::CGrowableArray<int32_t> m_aComponentRepairs;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aRepairComponents;
    ZUN::CGrowableArray<int32_t> m_aDirtState;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aDirtComponents;
    ZUN::CGrowableArray<ZUN::GVector3> m_aDeformationBase;
    SortedIdMap<ZUN::CGrowableArray<ZUN::CObjectId>> m_DamageMap;
    const DB::VehicleDamageConfig* m_pConfig = nullptr;
    // Observers belong to the live record, never to a copy.
    PublisherHelper<DamageObserver> m_Observers;
};

} // namespace GameData
