// Places the objects of its items, after the update pass, where the placement interpolator
// shows the car: for another player's car in an online race, the smoothed placement its
// synchronised vehicle stores in the vehicle input.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "libs/gamelib/VehiclePlacementInterpolator.h"

namespace GCLib {

class OnlineInterpolatedBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0xDD2C4919u;

    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput*) override {}
    void PostUpdate(BehaviourInput* input) override;
    // Interpolation off.
    void Reset() override { m_Interpolator.Reset(false); }

    const VehiclePlacementInterpolator& GetInterpolator() const { return m_Interpolator; }

private:
    VehiclePlacementInterpolator m_Interpolator;
};

} // namespace GCLib
