// The vehicle-damage module as the race's HUD and the service park's repair page reach it:
// the HUD brings the player car's damage values up to date (sending its damage notices) and
// reads the damage of each part; the repair page asks for each damage (a group of repair
// parts, by the damage's id) whether it is to repair, what it costs and repairs it. A module
// without a service park answers the repair page's questions with nothing to repair.
#pragma once

#include "libs/genericlib/ObjectId.h"

namespace DB {
class VehicleDamageConfig;
}

class IVehicleDamages {
public:
    virtual ~IVehicleDamages() = default;
    // Reads the damage model back into the values (and notifies the damage watchers).
    virtual void UpdateDamages() = 0;
    // The damage of the named part, 0 for a part it does not know.
    virtual float GetDamage(const char* partName) const = 0;

    // --- The service park ---
    // The configuration whose areas, damages and icons the repair page lists.
    virtual const DB::VehicleDamageConfig* GetDamageConfig() const { return nullptr; }
    // The damage was there when the stage ended.
    virtual bool HasGroupDamage(const ZUN::CObjectId& /*damage*/) const { return false; }
    // Seconds the damage takes to repair.
    virtual float GetGroupRepairTime(const ZUN::CObjectId& /*damage*/) const { return 0.0f; }
    // None of the damage's parts is damaged now.
    virtual bool IsGroupRepaired(const ZUN::CObjectId& /*damage*/) const { return true; }
    // The player's choice on one damage: repaired, or its repair undone; a repair that does
    // not fit the time sets the refusal.
    virtual void ToggleRepair(const ZUN::CObjectId& /*damage*/) {}
    virtual bool IsRepairRefused() const { return false; }
    // The crew repairs by priority while the time lasts.
    virtual void AutoRepair() {}
    // The choices not committed are dropped, with a fresh service budget.
    virtual void ResetRepairs() {}
    // The choices become the next stage's start.
    virtual void Commit() {}
    // Seconds of service still available, and the penalty run up so far.
    virtual float GetTimeLimit() const { return 0.0f; }
    virtual float GetPenaltyTime() const { return 0.0f; }
    // The damaged share of an area of the configuration, and of an icon of the damage
    // picture (0 undamaged).
    virtual float GetAreaCondition(const ZUN::CObjectId& /*area*/) const { return 0.0f; }
    virtual float GetIconAreaCondition(const ZUN::CObjectId& /*icon*/) const { return 0.0f; }
};
