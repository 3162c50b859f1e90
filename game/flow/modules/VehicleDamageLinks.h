// A built car's parts as the damage record between stages reaches them: the damage
// component's element levels, the dirt of its wheels' treads and rims (one value a part, in
// slot order) and the deformable skeleton's bones (each bone's offset from its rest place).
// Made while the car exists and connected to its record; a part the car lacks stays
// unconnected.
#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "game/gamedata/damage/DamageLinks.h"

class CXR_BaseVehicle;
class DamageComponent;
class DirtComponent;
namespace GameData {
class VehicleDamages;
}
namespace PhysicsAnimators {
class DeformableSkeleton;
}

class VehicleDamageLinks : public GameData::IDamageElements,
                           public GameData::IDirtOwner,
                           public GameData::IDirtData,
                           public GameData::IDeformableSkeleton {
public:
    // Any may be null; none is owned.
    VehicleDamageLinks(DamageComponent* damage, DirtComponent* dirt, PhysicsAnimators::DeformableSkeleton* skeleton);
    // The car's own damage and dirt components and the deformable skeleton of its physics.
    explicit VehicleDamageLinks(CXR_BaseVehicle& vehicle);

    // The record reaches the parts this car has; the others are cut from it.
    void Connect(GameData::VehicleDamages& record);
    // The record no longer reaches this car.
    static void Disconnect(GameData::VehicleDamages& record);

    float GetDamageLevel(const ZUN::CObjectId& element) const override;
    void SetDamageLevels(const std::vector<std::pair<ZUN::CObjectId, float>>& levels) override;
    // The damage component counts every element of an area: none is left out.
    const ZUN::CGrowableArray<ZUN::CObjectId>& GetExcludedElements() const override { return m_excluded; }

    // A part's dirt is the most of any dirt type on it; setting it scales the part's dirt
    // types so that the most is the level (a clean part takes it as its first type's).
    void SetDirtLevel(size_t index, float level) override;
    size_t GetDirtCount() const override;
    float GetDirtLevel(size_t index) const override;

    size_t GetBoneCount() const override;
    ZUN::GVector3 GetBoneDeformation(size_t bone) const override;
    void SetDeformation(const ZUN::CGrowableArray<ZUN::GVector3>& bones) override;

private:
    DamageComponent* m_pDamage;
    DirtComponent* m_pDirt;
    PhysicsAnimators::DeformableSkeleton* m_pSkeleton;
    ZUN::CGrowableArray<ZUN::CObjectId> m_excluded;
};
