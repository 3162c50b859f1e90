// A car's lamps: head and tail lights from the input's headlight state, stop lights from
// the brake, reverse lights from the gear, and the lamps of a corner broken when the damage
// model reports that corner's lights damaged.
#pragma once
#include <cstdint>
#include <vector>

#include "game/components/DamageDataManagement.h"
#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "libs/genericlib/Publisher.h"

class DamageComponent;
class VehicleLightItem;
namespace Physics {
class Vehicle;
class Engine;
} // namespace Physics

namespace GCLib {

class LightBehaviour : public GraphicBehaviourInterface, public DamageObserver {
public:
    static constexpr uint32_t kClassId = 0x37391895u;
    enum Row { kFront = 0, kRear = 1 };
    enum Cell { kLeft = 0, kRight = 1 };
    using LightList = std::vector<VehicleLightItem*>;

    LightBehaviour();
    ~LightBehaviour() override;

    // Builds every light item, switches it on and whole, and sorts it by its tags.
    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;
    void Reset() override;

    // Listens to the component's damage reports (null: to none).
    void SetDamageComponent(DamageComponent* component);
    // The physics vehicle whose brake and gear drive the stop and reverse lights.
    void SetVehicle(Physics::Vehicle* vehicle);

    // Damage face: light index 0 front-left, 1 front-right, 2 rear-left, 3 and 4 rear-right.
    void OnGlassChanged(const int& glass) override {}
    void OnLightChanged(const int& light) override;
    // Repairs switch off the lamps that can no longer shine.
    void OnCollisionDamage() override;
    void OnScratch() override {}
    void OnDamagesReset() override {}
    void OnWrecked() override {}

    const LightList& GetStopLights() const { return m_StopLights; }
    const LightList& GetReverseLights() const { return m_ReverseLights; }
    const LightList& GetLamps() const { return m_Lamps; }
    const LightList& GetCell(int row, int cell) const { return m_LightGrid[row][cell]; }

private:
    void Place(VehicleLightItem* item);

    LightList m_StopLights;
    LightList m_ReverseLights;
    LightList m_Lamps;
    LightList m_LightGrid[2][2];
    Physics::Vehicle* m_pVehicle = nullptr;
    const Physics::Engine* m_pGear = nullptr;
    SubscriberHelper<DamageObserver> m_DamageLink{this};
};

} // namespace GCLib
