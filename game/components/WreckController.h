// Counts a vehicle's health down with the speed change of each hit; a hard enough hit once
// the health is gone wrecks the vehicle.
#pragma once
#include "game/components/DamageComponentSettings.h"
#include "libs/genericlib/Metadata.h"

class WreckController {
public:
    // speedChange in m/s (impulse / mass). True when the health is gone and this hit alone
    // reaches the threshold. The health is left to fall below 0, so every later hit that
    // reaches the threshold reports a wreck again.
    bool Hit(float speedChange);

    const WreckControllerSettings* Settings = nullptr;
    float Health = 1.0f;
    float Multiplier = 1.0f;

    ZUN_METADATA_DECLARE(WreckController);
};

// What one contact means for the damage model. kv = multiplier × relative velocity,
// dv = multiplier × impulse / mass; o is the normal part of kv and t the tangential rest.
struct CollisionDamageAmounts {
    // |o × dv × |kv||: what dents the zones and counts towards a wreck (0 for a slow or
    // purely tangential contact).
    float Normal = 0.0f;
    // |t|
    float Tangential = 0.0f;
    // What scratches the paint: 0.3 × Normal when that is larger than Tangential.
    float Scratch = 0.0f;
};

// False when the contact is too soft to count: the impulse at or below its threshold and
// the relative speed at or below its own.
bool CollisionCounts(const DamageComponentSettings& settings, float impulse, const float relativeVelocity[3]);

CollisionDamageAmounts ComputeCollisionDamage(float impulseMultiplier, float mass, float impulse,
                                              const float relativeVelocity[3], const float normal[3]);
