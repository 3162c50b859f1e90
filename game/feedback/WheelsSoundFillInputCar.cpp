/*
 * Turns each wheel's physics state into a sound record and hands it to the sound input, one
 * SetWheel per wheel and then the wet flag. Fill picks the material by water height, decides the
 * splash and lets CopyWheelValues add the motion values. The armed flags carry over from one Fill
 * to the next, while the record is rebuilt for each wheel.
 */
#include "game/feedback/WheelsSoundFillInputCar.h"

#include <algorithm>

#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/TerrainProperties.h"
#include "libs/physics/ContactPatch.h"
#include "libs/physics/Suspension.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/Wheel.h"

namespace {
// The range 0 to kMaxWheels keeps later indexing of m_splashArmed in bounds: a request of 6 on
// four-wheeled physics gives 4, and null physics or a negative request gives 0.
int HeldWheelCount(Physics::Vehicle* physics, int wheelCount)
{
    const int available = physics ? physics->GetWheelCount() : 0;
    return std::clamp(std::min(wheelCount, available), 0, WheelsSoundFillInputCar::kMaxWheels);
}
} // namespace

WheelsSoundFillInputCar::WheelsSoundFillInputCar(Physics::Vehicle* physics, IVehicleSoundInput* input, int wheelCount)
    : m_pPhysics(physics), m_pInput(input), m_wheelCount(HeldWheelCount(physics, wheelCount))
{
}

VehicleSound::MaterialRef WheelsSoundFillInputCar::SurfaceOf(Physics::Wheel& wheel)
{
    VehicleSound::MaterialRef surface;
    if (const Physics::TerrainProperties* terrain = wheel.GetContactPatch().GetTerrain()) {
        surface.id = terrain->material.id;
        surface.groupIndex = terrain->material.index;
        surface.mask = terrain->material.bit;
    }
    return surface;
}

VehicleSound::MaterialRef WheelsSoundFillInputCar::FordSurface()
{
    static const ZUN::CObjectId kFord("R_Ford");
    VehicleSound::MaterialRef surface;
    surface.id = kFord;
    if (const CollisionLib::MaterialEntry* entry = CollisionLib::MaterialsCatalog::GetInstance()->FindMaterial(kFord)) {
        surface.groupIndex = entry->index;
        surface.mask = entry->bit;
    }
    return surface;
}

float WheelsSoundFillInputCar::BumpOf(const Physics::Suspension* suspension)
{
    // The negated comparison also returns 0 when a compression is not a number.
    if (!suspension || !(suspension->GetCompression() > suspension->GetRestCompression())) return 0.0f;
    // A compression speed of 2.0 gives a bump of 1.25; 0.5, or an extending suspension, gives 0.
    return std::max(0.0f, suspension->GetCompressionSpeed() - kBodyMotionSpeed);
}

void WheelsSoundFillInputCar::CopyWheelValues(Physics::Wheel& wheel, const Physics::Suspension* suspension,
                                              VehicleSound::Wheel& record)
{
    Physics::ContactPatch& patch = wheel.GetContactPatch();
    record.rollValue = wheel.GetRotationSpeed();
    const ZUN::GVector3& at = patch.GetPosition();
    record.position[0] = at.x;
    record.position[1] = at.y;
    record.position[2] = at.z;
    record.bumpValue = BumpOf(suspension);
    record.wheelWeight = std::clamp(patch.GetWetPercentage(), 0.0f, 1.0f);
}

void WheelsSoundFillInputCar::Fill()
{
    if (!m_pPhysics || !m_pInput) return;
    for (int i = 0; i < m_wheelCount; ++i) {
        Physics::Wheel* wheel = m_pPhysics->GetWheel(i);
        if (!wheel) continue;
        // A blank record for each wheel keeps the previous wheel's splash from carrying over.
        m_record = VehicleSound::Wheel();
        if (wheel->GetContactPatch().GetWaterHeight() > 0.0f) {
            m_record.material = FordSurface();
            // The flags start at 0, so a wheel that begins in water cannot splash until it has
            // been out of it once. A wheel that enters slowly stays armed and splashes if the
            // vehicle passes kSplashSpeed while still in the water.
            if (m_splashArmed[i] && m_pPhysics->GetSpeed() > kSplashSpeed) {
                m_splashArmed[i] = 0;
                m_record.splash = true;
            }
        } else {
            m_splashArmed[i] = 1;
            m_record.material = SurfaceOf(*wheel);
        }
        CopyWheelValues(*wheel, m_pPhysics->GetSuspension(i), m_record);
        m_pInput->SetWheel(i, m_record);
    }
    m_pInput->SetWetFlag(false);
}
