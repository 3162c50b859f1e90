// The tyre's contact with the ground.
#include "libs/physics/ContactPatch.h"

#include <algorithm>
#include <cmath>

#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/collisionlib/VectorProducts.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/TerrainBumpSawTooth.h"

namespace Physics {

ZUN_METADATA_DEFINE(ContactPatch, "Physics::ContactPatch")
{
    c.Member("m_positionBump", &ContactPatch::m_positionBump);
    c.Member("m_positionNoBump", &ContactPatch::m_positionNoBump);
    c.Member("m_normal", &ContactPatch::m_normal);
    c.Member("m_rubberPercentage", &ContactPatch::m_rubberPercentage);
    c.Member("m_wetPercentage", &ContactPatch::m_wetPercentage);
    c.Member("m_width", &ContactPatch::m_width);
    c.Member("m_waterHeight", &ContactPatch::m_waterHeight);
    c.Member("m_groundRelativeVelocity", &ContactPatch::m_groundRelativeVelocity);
    c.Member("m_direction", &ContactPatch::m_direction);
    c.Member("m_side", &ContactPatch::m_side);
    c.Member("m_speed", &ContactPatch::m_speed);
    c.Member("m_longitudinalSpeed", &ContactPatch::m_longitudinalSpeed);
    c.Member("m_sideSpeed", &ContactPatch::m_sideSpeed);
    c.Member("m_longitudinalRelativeSpeed", &ContactPatch::m_longitudinalRelativeSpeed);
    c.Member("m_sideRelativeSpeed", &ContactPatch::m_sideRelativeSpeed);
}

ZUN_METADATA_DEFINE(ContactPatch::Backupable, "Physics::ContactPatch::Backupable")
{
    using B = ContactPatch::Backupable;
    c.Member("m_positionBump", &B::m_positionBump);
    c.Member("m_positionNoBump", &B::m_positionNoBump);
    c.Member("m_normal", &B::m_normal);
    c.Member("m_waterHeight", &B::m_waterHeight);
    c.Member("m_rubberPercentage", &B::m_rubberPercentage);
    c.Member("m_wetPercentage", &B::m_wetPercentage);
}

void ContactPatch::SetMaterial(const CollisionLib::MaterialEntry& material)
{
    // Stored before the checks, so the id and bit follow the material even when the terrain record
    // cannot be looked up.
    m_materialId = material.id.Get64();
    m_materialBit = material.bit;
    if (!m_world || !m_world->GetWorldData()) return;
    // A material outside the catalogue's range keeps the previous terrain record.
    if (material.index < 0 || size_t(material.index) >= CollisionLib::kMaxMaterials) return;
    SetTerrain(&m_world->GetWorldData()->TerrainForMaterial(material));
}

void ContactPatch::SetTerrain(TerrainProperties* terrain)
{
    if (terrain == m_terrain) return;
    // Set before the observer is told, so GetTerrain already answers with the new record inside
    // the callback. Null is passed on like any other change.
    m_terrain = terrain;
    if (m_observer) m_observer->OnContactTerrainChanged(terrain);
}

void ContactPatch::SetWaterHeight(float height)
{
    // Also keeps the division below from a zero limit; the negated form rejects NaN as well.
    if (!(m_maxWaterLevel > 0.0f)) return;
    m_waterHeight = height;
    // The factor is clamped while the height is kept as given: with a limit of 2, height 0.5 gives
    // 0.25, and height 3 gives 1.
    m_waterFactor = std::clamp(height / m_maxWaterLevel, 0.0f, 1.0f);
}

// Expects SetPosition and SetNormal first. The early returns leave m_positionBump as it was, which
// is the surface point right after SetPosition.
void ContactPatch::ApplyBump(const ZUN::GVector3& forward, float speed)
{
    if (!m_terrain) return;
    const TerrainProperties& t = *m_terrain;
    float h;
    if (t.m_bumpGenerator) {
        // Zeroed beforehand, so a generator that writes no height yields no bump.
        h = 0.0f;
        t.m_bumpGenerator->Evaluate(m_positionNoBump, forward, t, speed, h);
        // The multiplier scales generators; the built-in saw tooth below works from its own
        // intensity and length.
        h *= t.m_bumpMultiplier;
    } else {
        // The terrain's own saw tooth; too weak a one leaves the point on the surface.
        if (t.m_bumpIntensity < 0.001f || t.fBumpLength < 0.001f) return;
        // The dot product is the point's distance along the heading, which places it within the
        // tooth.
        h = TerrainBumpSawTooth::SawTooth(m_positionNoBump.Dot(forward), t.fBumpLength, t.m_bumpIntensity, speed);
    }
    // The height is applied from the point without bump, so repeated calls do not add up.
    SetBumpHeight(h);
}

// Works on the current normal, so SetNormal comes first; the unit length of the normal is what
// makes the projections below correct.
void ContactPatch::Update(const ZUN::GVector3& d, const ZUN::GVector3& v)
{
    const ZUN::GVector3& n = m_normal;
    m_direction = d - n * n.Dot(d);
    // Nearly unit counts as unit; a direction along the normal is left short.
    const float q = m_direction.LengthSq();
    // The squared length is compared, so a root is taken only when needed. A unit direction tilted
    // 30 degrees out of the plane has q 0.75 and is scaled by about 1.155. Below 0.001 the
    // division would blow up noise.
    if (q > 1.001f || (q > 0.001f && q < 0.999f)) m_direction *= 1.0f / std::sqrt(q);
    // Perpendicular to both unit vectors, so it has unit length too and the dot products below are
    // plain speeds.
    m_side = CollisionLib::CrossProduct(n, m_direction);
    // Motion along the normal, such as the wheel bouncing, is removed and does not count as
    // rolling or sliding.
    m_planeVelocity = v - n * n.Dot(v);
    m_speed = m_planeVelocity.Length();
    m_longitudinalSpeed = m_planeVelocity.Dot(m_direction);
    m_sideSpeed = m_planeVelocity.Dot(m_side);
}

// Split along the direction and side of the last Update, so call that first when the wheel has
// turned.
void ContactPatch::SetGroundRelativeVelocity(const ZUN::GVector3& v)
{
    m_groundRelativeVelocity = v;
    m_longitudinalRelativeSpeed = v.Dot(m_direction);
    m_sideRelativeSpeed = v.Dot(m_side);
}

} // namespace Physics
