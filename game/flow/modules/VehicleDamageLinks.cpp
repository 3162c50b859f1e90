/*
 * Carries a car's damage, dirt and bone offsets between its live components and a VehicleDamages
 * record. Connect hands the record this object itself as the interface for each component the car
 * has, and null for the others, so the record's calls arrive at the getters and setters below.
 * These check their component pointer on each call: when it is null, reads give zero and writes do
 * nothing. Levels are not cached here, so a read shows the component as it stands.
 */
#include "game/flow/modules/VehicleDamageLinks.h"

#include <algorithm>
#include <cmath>

#include "game/components/DamageComponent.h"
#include "game/components/DirtComponent.h"
#include "game/gamedata/damage/VehicleDamages.h"
#include "game/race/animators/DeformableSkeleton.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"

VehicleDamageLinks::VehicleDamageLinks(DamageComponent* damage, DirtComponent* dirt,
                                       PhysicsAnimators::DeformableSkeleton* skeleton)
    : m_pDamage(damage), m_pDirt(dirt), m_pSkeleton(skeleton)
{
}

VehicleDamageLinks::VehicleDamageLinks(CXR_BaseVehicle& vehicle)
    : VehicleDamageLinks(vehicle.GetDamageComponent(), vehicle.GetDirtComponent(), nullptr)
{
    // The cast yields null for a body of another class, which then counts as no skeleton: Connect
    // passes null for it and GetBoneCount gives 0.
    if (CXR_PhysicsComponent* physics = vehicle.GetPhysicsComponent())
        m_pSkeleton = dynamic_cast<PhysicsAnimators::DeformableSkeleton*>(physics->GetDeformableSkeleton());
}

void VehicleDamageLinks::Connect(GameData::VehicleDamages& record)
{
    record.ConnectDamageComponent(m_pDamage ? this : nullptr);
    record.ConnectDirt(m_pDirt ? this : nullptr, m_pDirt ? this : nullptr);
    record.ConnectSkeleton(m_pSkeleton ? this : nullptr);
}

void VehicleDamageLinks::Disconnect(GameData::VehicleDamages& record)
{
    record.ConnectDamageComponent(nullptr);
    record.ConnectDirt(nullptr, nullptr);
    record.ConnectSkeleton(nullptr);
}

float VehicleDamageLinks::GetDamageLevel(const ZUN::CObjectId& element) const
{
    return m_pDamage ? m_pDamage->GetDamageLevel(element.Get64()) : 0.0f;
}

void VehicleDamageLinks::SetDamageLevels(const std::vector<std::pair<ZUN::CObjectId, float>>& levels)
{
    if (!m_pDamage) return;
    std::vector<std::pair<uint64_t, float>> byId;
    byId.reserve(levels.size());
    for (const auto& [element, level] : levels) byId.emplace_back(element.Get64(), level);
    m_pDamage->SetDamages(byId);
}

size_t VehicleDamageLinks::GetDirtCount() const { return m_pDirt ? DirtComponent::kSlotCount : 0; }

float VehicleDamageLinks::GetDirtLevel(size_t index) const
{
    const DirtyPart* part = m_pDirt ? m_pDirt->GetPart(index) : nullptr;
    if (!part) return 0.0f;
    float most = 0.0f;
    for (size_t type = 0, count = part->GetTypeCount(); type < count; ++type) most = std::max(most, part->GetLevel(type));
    return most;
}

void VehicleDamageLinks::SetDirtLevel(size_t index, float level)
{
    DirtyPart* part = m_pDirt ? m_pDirt->GetPart(index) : nullptr;
    if (!part) return;
    // Dirt is never negative nor other than a number: such a level cleans the part.
    if (!std::isfinite(level) || level < 0.0f) level = 0.0f;
    const size_t count = part->GetTypeCount();
    // Taken before the loop below rewrites the levels, since the scale needs the old maximum.
    const float most = GetDirtLevel(index);
    // A part without dirt has no proportions to keep and would make the scale a division by zero,
    // so type 0 alone takes the level.
    if (most <= 0.0f) {
        if (count > 0) part->SetLevel(0, level);
        return;
    }
    // With levels 0.2 and 0.8 and a new level of 0.4, the scale is 0.5 and the types are set to
    // 0.1 and 0.4, which keeps their mix.
    const float scale = level / most;
    for (size_t type = 0; type < count; ++type) part->SetLevel(type, part->GetLevel(type) * scale);
}

size_t VehicleDamageLinks::GetBoneCount() const { return m_pSkeleton ? m_pSkeleton->GetPointCount() : 0; }

ZUN::GVector3 VehicleDamageLinks::GetBoneDeformation(size_t bone) const
{
    // The point count and the length of Points are checked separately, because the subtraction
    // below indexes the array itself.
    if (!m_pSkeleton || bone >= m_pSkeleton->GetPointCount() || bone >= m_pSkeleton->Points.Count())
        return ZUN::GVector3{0.0f, 0.0f, 0.0f};
    return m_pSkeleton->Points[bone] - m_pSkeleton->GetRestPoints()[bone];
}

void VehicleDamageLinks::SetDeformation(const ZUN::CGrowableArray<ZUN::GVector3>& bones)
{
    if (!m_pSkeleton) return;
    // Bones past the skeleton's are not its own; the skeleton keeps the shape of those the
    // record does not hold.
    const size_t count = std::min(bones.Count(), m_pSkeleton->GetPointCount());
    // An offset that is no finite number (a damaged save) leaves its bone at rest.
    std::vector<ZUN::GVector3> offsets(count, ZUN::GVector3{0.0f, 0.0f, 0.0f});
    // One bad component drops the whole offset: (0.1, NaN, 0) stays (0, 0, 0).
    for (size_t i = 0; i < count; ++i)
        if (std::isfinite(bones[i].x) && std::isfinite(bones[i].y) && std::isfinite(bones[i].z)) offsets[i] = bones[i];
    m_pSkeleton->ApplyOffsets(offsets.data(), count);
}
