/*
 * Turns contacts into damage amounts and counts hits against a health value. CollisionCounts and
 * ComputeCollisionDamage depend on their arguments alone, while Hit lowers Health and so depends
 * on the hits before it. None of the three calls another, so the caller has to join them.
 */
#include "game/components/WreckController.h"

#include <cmath>

#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(WreckController, "WreckController")
{
    c.Member("Health", &WreckController::Health);
}

bool WreckController::Hit(float speedChange)
{
    const float amount = Settings ? Settings->DamageAmount : 0.0f;
    const float threshold = Settings ? Settings->DamageThreshold : 0.0f;
    // The factor 3.6 turns m/s into km/h, so DamageAmount is health lost per km/h.
    const float damage = speedChange * 3.6f * amount * Multiplier;
    Health -= damage;
    return Health <= 0.0f && damage >= threshold;
}

bool CollisionCounts(const DamageComponentSettings& settings, float impulse, const float v[3])
{
    const float speed2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    const float minSpeed = settings.MinRelSpeedThreshold;
    return impulse > settings.MinImpulseThreshold || speed2 > minSpeed * minSpeed;
}

CollisionDamageAmounts ComputeCollisionDamage(float k, float mass, float impulse, const float v[3], const float n[3])
{
    CollisionDamageAmounts out;
    const float kv[3] = {k * v[0], k * v[1], k * v[2]};
    // A massless body would turn any touch into an infinite speed change.
    const float dv = mass > 0.0f ? k * impulse / mass : 0.0f;
    const float o = n[0] * kv[0] + n[1] * kv[1] + n[2] * kv[2];
    const float t[3] = {kv[0] - n[0] * o, kv[1] - n[1] * o, kv[2] - n[2] * o};
    out.Tangential = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    const float kv2 = kv[0] * kv[0] + kv[1] * kv[1] + kv[2] * kv[2];
    // The limit is on the square: scaled speeds up to 0.1 count as 0.
    const float length = kv2 > 0.01f ? std::sqrt(kv2) : 0.0f;
    // With k 1, mass 1000, impulse 5000, v (0, -2, 0) and n (0, 1, 0), o is -2, dv 5 and length 2:
    // Normal is 20, Tangential 0 and Scratch 6.
    out.Normal = std::fabs(o * dv * length);
    out.Scratch = 0.3f * out.Normal > out.Tangential ? 0.3f * out.Normal : out.Tangential;
    if (!std::isfinite(out.Normal)) out.Normal = 0.0f;
    if (!std::isfinite(out.Tangential)) out.Tangential = 0.0f;
    if (!std::isfinite(out.Scratch)) out.Scratch = 0.0f;
    return out;
}
