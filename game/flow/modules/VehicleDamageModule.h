// The damage a game mode's car carries from stage to stage, as the menus, the service park
// and the race's HUD reach it: the mode binds the record of its current car, the race binds
// the player's built car to it (its damage, dirt and body), and the pages read and repair
// through it. Filed under "IVehicleDamages".
#pragma once
#include <cstdint>
#include <memory>

#include "game/flow/machine/Module.h"
#include "game/gamedata/damage/IVehicleDamages.h"
#include "game/gamedata/damage/VehicleDamages.h"
#include "libs/genericlib/ObjectId.h"

class CXR_BaseVehicle;
class VehicleDamageLinks;
namespace DB {
class VehicleDamageConfig;
}

class VehicleDamageModule : public IModule, public IVehicleDamages {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIVehicleDamagesTypeDescriptor;
    static constexpr ZUN::TypeDescriptor kOwn{"VehicleDamageModule", &ZUN::kIVehicleDamagesTypeDescriptor};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }

    VehicleDamageModule();
    ~VehicleDamageModule() override;
    VehicleDamageModule(const VehicleDamageModule&) = delete;
    VehicleDamageModule& operator=(const VehicleDamageModule&) = delete;

    // --- The record (owned by the game mode's configuration) ---
    // The record of the car the mode races next; null unbinds. A car bound before is cut
    // from the old record and joined to the new one.
    void BindRecord(GameData::VehicleDamages* record);
    GameData::VehicleDamages* GetRecord() const { return m_pRecord; }
    // The configuration the damage groups are read from; the database's when none is bound.
    void BindDamageConfig(const DB::VehicleDamageConfig* config) { m_pConfig = config; }
    const DB::VehicleDamageConfig* GetDamageConfig() const override;

    // --- The built car ---
    // The record reaches this car's damage component, wheel dirt and body from now on (null:
    // no car; the record no longer reaches the last one). The car must be let go before it
    // is destroyed.
    void BindVehicle(CXR_BaseVehicle* vehicle);
    CXR_BaseVehicle* GetVehicle() const { return m_pVehicle; }
    // The car takes the record's stage-start damage, dirt and dents.
    void ApplyToVehicle();

    // --- Reading and repairing (all false or 0 without a record) ---
    // The group (a damage of the configuration) has a part damaged at the stage start.
    bool HasGroupDamage(const ZUN::CObjectId& group) const override;
    bool HasAnyDamage() const;
    // Seconds the group takes to repair.
    float GetGroupRepairTime(const ZUN::CObjectId& group) const override;
    // None of the group's parts is damaged now (true without a record: nothing to repair).
    bool IsGroupRepaired(const ZUN::CObjectId& group) const override;
    // Repairs by priority while the service time lasts.
    void AutoRepair() override;
    // The player's choice on one group; a repair that cannot be granted sets the refusal.
    void ToggleRepair(const ZUN::CObjectId& group) override;
    bool IsRepairRefused() const override;
    // The car as the stage ended: its damage, dirt and dents read into the record.
    void ReadFromVehicle();
    // The repairs chosen become the next stage's start.
    void Commit() override;
    // The repairs chosen but not committed are dropped: the levels the stage ended with come
    // back, with a fresh service budget.
    void ResetRepairs() override;
    // Seconds of service still available, and the penalty run up so far (0 without a record).
    float GetTimeLimit() const override;
    float GetPenaltyTime() const override;
    // The mean damaged share of the area's groups (GroupAverage of each); 0 for an area the
    // configuration does not hold or that names no group.
    float GetAreaCondition(const ZUN::CObjectId& area) const override;
    // The mean level of the repair parts an icon of the damage picture shows; 0 for an icon
    // the configuration does not hold or whose parts the record does not know.
    float GetIconAreaCondition(const ZUN::CObjectId& icon) const override;
    // The share of a group's parts that are damaged: a part whose state follows its damage
    // counts its level, any other part 1 when damaged. 0 for a group none of whose parts the
    // configuration and the record both know.
    float GroupAverage(const ZUN::CObjectId& group) const;
    // Every level, dirt and dent back to zero and a fresh budget (a new event).
    void ClearAll();
    // The record's damage listeners (null without a record).
    PublisherHelper<GameData::VehicleDamages::DamageObserver>* GetObservers() const;

    // --- The race's HUD ---
    // The car's damage component read into the record's current levels.
    void UpdateDamages() override;
    float GetDamage(const char* partName) const override;

private:
    GameData::VehicleDamages* m_pRecord = nullptr;
    const DB::VehicleDamageConfig* m_pConfig = nullptr;
    CXR_BaseVehicle* m_pVehicle = nullptr;
    std::unique_ptr<VehicleDamageLinks> m_pLinks;
};
