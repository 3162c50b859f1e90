// A rider's hands: both steer the bars; the right hand twists the throttle grip and pulls
// the brake lever once the brake is past half.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/cockpit/HandsBehaviour.h"
#include "game3d/graphic_component/cockpit/PoseObject.h"

namespace GCLib {

class BikeStrategy : public HandsBehaviour::Strategy {
public:
    static constexpr uint32_t kTypeId = 0x4E8E404Au;

    BikeStrategy() = default;
    bool Setup(HandAnimationSet* left, HandAnimationSet* right) override;
    void Update(const CockpitBehaviourInput& input) override;
    void Reset() override { m_iLastGear = 0; }
    bool IsA(uint32_t typeId) const override { return typeId == kTypeId || Strategy::IsA(typeId); }

    void BindLeftLever(ZUN::CObject3d* object) { m_LeftLever.Bind(object); }
    void BindRightLever(ZUN::CObject3d* object) { m_RightLever.Bind(object); }
    void BindThrottleGrip(ZUN::CObject3d* object) { m_ThrottleGrip.Bind(object); }
    int GetLastGear() const { return m_iLastGear; }

private:
    int m_iLastGear = 0;
    PoseObject m_LeftLever;
    PoseObject m_RightLever;
    PoseObject m_ThrottleGrip;
};

} // namespace GCLib
