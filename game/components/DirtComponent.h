// A race vehicle's dirt (its component slot 4): one dirty part per wheel tread and rim,
// stepped with the physics, cleared on a reset, saved with the vehicle's state.
#pragma once
#include <cstddef>

#include "game/components/DirtyPart.h"
#include "game/components/GameObjectComponent.h"

class DirtProperties;
namespace Physics {
class Vehicle;
class Wheel;
} // namespace Physics

class DirtComponent : public GameObjectComponent {
public:
    static constexpr size_t kSlotCount = 64;
    static constexpr size_t kMaxWheels = 4;

    explicit DirtComponent(Physics::Vehicle* vehicle = nullptr) : m_pVehicle(vehicle) {}
    ~DirtComponent() override;
    const uint64_t* GetClassId() const override;

    // Parts for the vehicle's wheels (at most four): a tread and a rim per wheel whose slots
    // the properties hold. Parts made before are replaced.
    void CreateParts(const DirtProperties& properties);
    // The same for the given wheels (a vehicle's wheels 0 to count - 1).
    void CreatePartsForWheels(const DirtProperties& properties, Physics::Wheel* const* wheels, size_t count);
    void Update(float dt);
    void ClearLevels();
    void DeleteParts();

    // Every part in slot order, its levels in dirt-type order.
    void SaveParts(NET::BitStream& stream) const;
    // The whole record is read and checked before any part changes: a short stream, or a
    // level that is negative or no finite number, changes nothing. True when applied.
    bool LoadParts(NET::BitStream& stream);
    void WriteState(NET::BitStream& stream) const override { SaveParts(stream); }
    bool ReadState(NET::BitStream& stream) override { return LoadParts(stream); }

    DirtyPart* GetPart(size_t slot) const { return slot < kSlotCount ? m_parts[slot] : nullptr; }
    bool IsCreated() const { return m_bCreated; }
    Physics::Vehicle* GetVehicle() const { return m_pVehicle; }

private:
    Physics::Vehicle* m_pVehicle;
    DirtyPart* m_parts[kSlotCount] = {};
    bool m_bCreated = false;
    // Room of LoadParts: every part's levels, so nothing is allocated per read.
    float m_loadBuffer[kSlotCount * DirtyPart::kLevelCount] = {};
};
