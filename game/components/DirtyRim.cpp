/*
 * Raises or lowers the rim's dirt once per step from the wheel's contact patch. Water is looked at
 * first and ends the step, so a rim in a ford gains nothing. On dry ground the first matching dirt
 * type gains by the square of its speed factor.
 */
#include "game/components/DirtyRim.h"

#include <cmath>

#include "game/components/DirtProperties.h"
#include "libs/collisionlib/TerrainProperties.h"
#include "libs/physics/Wheel.h"

float DirtyRim::SpeedFactor(float speed, const DirtType& type)
{
    const float range = type.maxSpeed - type.minSpeed;
    // Without a positive range there is nothing to divide by, so the factor becomes a step at
    // maxSpeed.
    if (!(range > 0.0f)) return speed > type.maxSpeed ? 1.0f : 0.0f;
    // With speeds 10 and 30, a speed of 15 gives 0.25.
    const float g = (speed - type.minSpeed) / range;
    return g > 0.0f ? (g < 1.0f ? g : 1.0f) : 0.0f;
}

void DirtyRim::Update(float dt)
{
    if (!m_pWheel || !m_pProperties) return;
    Physics::ContactPatch& patch = m_pWheel->GetContactPatch();
    const float speed = std::fabs(patch.GetSpeed());
    const float water = patch.GetWaterHeight();
    if (water > 0.0f) {
        const FordSettings& ford = m_pProperties->GetFord();
        float c = ford.maxSpeed > 0.0f ? speed / ford.maxSpeed : 1.0f;
        if (!(c < 1.0f)) c = 1.0f;
        const float d = c * water;
        // Speed share and depth both count squared: half the ford's speed in 0.5 of water gives d
        // = 0.25, a factor of 0.0625.
        LowerAll(d * dt / ford.timeToMaxClean * d);
        return;
    }
    const Physics::TerrainProperties* ground = patch.GetTerrain();
    const DirtType* type = FindGroundType(ground);
    if (!type || type->channel >= kLevelCount) return;
    const float g = SpeedFactor(speed, *type);
    if (!(g > 0.0f)) return;
    const float amountOfGround = ground->m_maxDirt;
    const float amount = g * dt / (ground->TimeToMaxDirtMultiplier * type->timeToMaxDirt) * amountOfGround * g;
    float& level = m_levels[type->channel];
    // A rim dirtier than this ground can make it keeps its level: 0.8 stays 0.8 where the ground
    // holds 0.5, while 0.4 plus 0.2 stops at 0.5.
    const float ceiling = level > amountOfGround ? level : amountOfGround;
    const float raised = level + amount;
    // A NaN amount (a ground with no time) changes nothing.
    if (raised == raised) level = raised < ceiling ? raised : ceiling;
}
