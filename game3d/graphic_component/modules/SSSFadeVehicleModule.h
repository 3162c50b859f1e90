// The super special stage's second car: two cars race side by side on their two lanes, and
// the other car is drawn more transparent the closer it runs to the player's, and not at
// all when the gap is below the minimum. Bound by the race set-up for a two-car race on a
// super special stage; unbound, it does nothing.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/gclib/GraphicModuleInterface.h"
#include "platform/engine/Hash.h"

class CXR_BaseVehicle;
namespace GCLib {
class GraphicComponentInterface;
}

namespace GraphicModule {

class SSSFadeVehicleModule : public IGraphicModule {
public:
    static constexpr uint64_t kClassId = ZUN::Hash64("GraphicModule::SSSFadeVehicleModule");
    // At and beyond this gap (m) the faded car is fully shown.
    static constexpr float kFadeDistance = 100.0f;
    // Below this gap (m) it is not shown at all.
    static constexpr float kMinimumDistance = 10.0f;

    bool IsReady() const override { return m_pReference && m_pFaded; }
    uint64_t GetClassId() const override { return kClassId; }
    // With both cars: the gap between their distances still to drive sets the faded car's
    // opacity, and the car is shown exactly when that is not 0.
    void Update(float time, float frameTime) override;

    // The car the gap is measured from (the local human's).
    void SetReferenceVehicle(CXR_BaseVehicle* vehicle) { m_pReference = vehicle; }
    // The car that fades, with its graphic component as it is now.
    void SetFadedVehicle(CXR_BaseVehicle* vehicle);
    CXR_BaseVehicle* GetReferenceVehicle() const { return m_pReference; }
    CXR_BaseVehicle* GetFadedVehicle() const { return m_pFaded; }
    GCLib::GraphicComponentInterface* GetFadedComponent() const { return m_pFadedComponent; }

    // The opacity (0 hidden, 255 fully shown) of a car `gap` metres from the other.
    static uint8_t OpacityAt(float gap);

private:
    CXR_BaseVehicle* m_pReference = nullptr;
    CXR_BaseVehicle* m_pFaded = nullptr;
    GCLib::GraphicComponentInterface* m_pFadedComponent = nullptr;
};

} // namespace GraphicModule
