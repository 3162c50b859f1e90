/*
 * Moves the tread's levels by how fast the wheel spins, in either direction. Water is tested
 * before ground contact, so a ford cleans the tread even when the wheel is not on the ground; out
 * of water, a lifted wheel changes nothing.
 */
#include "game/components/DirtyWheelThread.h"

#include <cmath>

#include "game/components/DirtProperties.h"
#include "libs/collisionlib/TerrainProperties.h"
#include "libs/physics/Wheel.h"

void DirtyWheelThread::Update(float dt)
{
    if (!m_pWheel || !m_pProperties) return;
    Physics::ContactPatch& patch = m_pWheel->GetContactPatch();
    const float spin = std::fabs(m_pWheel->GetRotationSpeed());
    if (patch.GetWaterHeight() > 0.0f) {
        LowerAll(spin * dt / m_pProperties->GetFord().distanceToCleanWheelThread * dt);
        return;
    }
    if (!m_pWheel->IsOnGround()) return;
    const float amount = spin * dt / m_pWheel->GetCurrentTerrainTyreProperties().m_dirt.distanceToCover * dt;
    const DirtType* type = FindGroundType(patch.GetTerrain());
    if (!type || type->channel >= kLevelCount) {
        LowerAll(amount);
        return;
    }
    // The ground's own channel is skipped here, as it gains below what the others lose.
    for (size_t i = 0; i < kLevelCount; ++i) {
        if (i == type->channel) continue;
        m_levels[i] = Lower(m_levels[i], amount);
    }
    // A NaN amount fails this test, and the level stops at 1 whatever the ground holds.
    if (amount > 0.0f) {
        const float raised = m_levels[type->channel] + amount;
        m_levels[type->channel] = raised < 1.0f ? raised : 1.0f;
    }
}
