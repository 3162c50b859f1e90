// The race's vehicle-damage module as the HUD reads it: it brings the player car's damage
// values up to date (sending its damage notices) and tells the damage of each part.
#pragma once

class IVehicleDamages {
public:
    virtual ~IVehicleDamages() = default;
    // Reads the damage model back into the values (and notifies the damage watchers).
    virtual void UpdateDamages() = 0;
    // The damage of the named part, 0 for a part it does not know.
    virtual float GetDamage(const char* partName) const = 0;
};
