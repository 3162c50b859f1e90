// The damage a car carries from stage to stage (one record per car of an event, saved with
// the event): its penalty time and the damage, dirt and deformation it starts the next
// stage with. The in-race overprints watch it through DamageObserver.
#pragma once
#include "game/gamedata/damage/DamageLinks.h"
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
        // Every level went back to zero (a new event).
        virtual void OnDamagesReset() {}
        // The short circuit's level changed during the race.
        virtual void OnShortCircuit(float /*level*/) {}
        // An element's level rose by at least the blink threshold during the race.
        virtual void OnDamageRise(const ZUN::CObjectId& /*element*/, float /*rise*/) {}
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

    // --- repairs between stages -------------------------------------------------------
    // No penalty, the configuration's whole repair time available, no refusal.
    void ResetBudget();
    // A new event: the budget reset, every level, dirt and deformation zero; the observers
    // are told.
    void ResetAll();
    // Whether a repair of `seconds` fits the time left, or, with penalties allowed, the
    // penalty for the overrun (per whole half minute) stays within the maximum.
    bool CanAfford(float seconds, bool allowPenalty) const;
    // Seconds the damage takes to repair, from the stage-start levels of its components;
    // 0 for a damage the configuration does not hold.
    float RepairTime(const ZUN::CObjectId& damage) const;
    bool IsRepaired(const ZUN::CObjectId& damage) const;
    bool HasStartDamage(const ZUN::CObjectId& damage) const;
    uint32_t MaxRepairPriority() const;
    // Repairs the damage and charges its time (a charge past the maximum penalty is not made).
    void Repair(const ZUN::CObjectId& damage);
    // Gives the damage its stage-start levels back and returns its time.
    void Unrepair(const ZUN::CObjectId& damage);
    // The player's choice on one damage: undoes a repair, or repairs when the time (with
    // penalty) allows, else marks the repair refused.
    void RepairOne(const ZUN::CObjectId& damage);
    // Repairs by priority, lowest first, while the time lasts, never into penalty.
    void AutoRepair();
    // Back to the levels the stage ended with, on the car too, with a fresh budget.
    void RestoreStart();
    // Keeps the levels before the read-back and reads dirt and deformation from the car.
    void ReadFromVehicle();
    // Writes the stage-start levels, dirt and deformation into the car.
    void ApplyToVehicle() const;
    // The damage share of a body area, 0 to 0.98.
    float AreaDamage(const ZUN::CObjectId& area) const;
    void CommitCurrent();
    void CommitPrevious();
    bool HasAnyStartDamage() const;
    bool IsRepairRefused() const { return m_bRepairRefused; }
    // During the race: the damage component's levels read into the current levels, with the
    // short-circuit and rise notices.
    void ReadLevelsFromRace();

    void ConnectDamageComponent(IDamageElements* component);
    // Both or neither: dirt is written to the owner and read from the data.
    void ConnectDirt(IDirtOwner* owner, IDirtData* data)
    {
        m_pDirtOwner = owner;
        m_pDirtData = data;
    }
    void ConnectSkeleton(IDeformableSkeleton* skeleton) { m_pSkeleton = skeleton; }

    float GetCurrentLevel(size_t element) const { return m_aCurrentDamages[element]; }
    void SetCurrentLevel(size_t element, float level) { m_aCurrentDamages[element] = level; }
    const ZUN::CGrowableArray<float>& GetCurrentLevels() const { return m_aCurrentDamages; }
    const ZUN::CGrowableArray<float>& GetPreviousLevels() const { return m_aPreviousDamages; }
    const ZUN::CGrowableArray<float>& GetCurrentDirt() const { return m_aCurrentDirt; }
    const ZUN::CGrowableArray<ZUN::GVector3>& GetCurrentDeformation() const { return m_aDeformationBase; }
    void SetAvailableServiceTime(float seconds) { m_fAvailableServiceTime = seconds; }
    // The element's place in the level arrays, or -1.
    int32_t FindElement(const ZUN::CObjectId& element) const;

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
    // The elements a damage names, null for a damage the record does not know.
    const ZUN::CGrowableArray<ZUN::CObjectId>* ElementsOf(const ZUN::CObjectId& damage) const;
    bool IsExcluded(const ZUN::CObjectId& element) const;

    // Seconds of service still available.
    float m_fAvailableServiceTime = 0.0f;
    // Per repair component, beside its level: a state and a count the repairs keep.
    ZUN::CGrowableArray<int32_t> m_aComponentState;
    ZUN::CGrowableArray<int32_t> m_aComponentRepairs;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aRepairComponents;
    ZUN::CGrowableArray<int32_t> m_aDirtState;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aDirtComponents;
    // The deformation after the repairs made so far.
    ZUN::CGrowableArray<ZUN::GVector3> m_aDeformationBase;
    ZUN::CGrowableArray<float> m_aCurrentDamages;
    ZUN::CGrowableArray<float> m_aPreviousDamages;
    ZUN::CGrowableArray<float> m_aCurrentDirt;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aExcluded;
    bool m_bRepairRefused = false;
    IDamageElements* m_pDamageComponent = nullptr;
    IDirtOwner* m_pDirtOwner = nullptr;
    IDirtData* m_pDirtData = nullptr;
    IDeformableSkeleton* m_pSkeleton = nullptr;
    SortedIdMap<ZUN::CGrowableArray<ZUN::CObjectId>> m_DamageMap;
    const DB::VehicleDamageConfig* m_pConfig = nullptr;
    // Observers belong to the live record, never to a copy.
    PublisherHelper<DamageObserver> m_Observers;
};

} // namespace GameData
