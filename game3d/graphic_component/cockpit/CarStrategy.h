// A car driver's hands: both steer; on a gear change the right hand works the paddles or
// the stick while the gear control turns, and it pulls the handbrake lever, held while the
// handbrake is.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/cockpit/HandsBehaviour.h"
#include "game3d/graphic_component/cockpit/PoseObject.h"
#include "game3d/graphic_component/cockpit/ShiftUpdater.h"

namespace GCLib {

class CarStrategy : public HandsBehaviour::Strategy {
public:
    static constexpr uint32_t kTypeId = 0xFA2D1C53u;
    enum ShiftType : int { kShiftNone = 0, kShiftPaddles = 1, kShiftStick = 2 };
    // The handbrake lever's travel when fully pulled.
    static constexpr float kHandbrakeDegrees = -16.0f;

    CarStrategy() = default;
    ~CarStrategy() override;
    bool Setup(HandAnimationSet* left, HandAnimationSet* right) override;
    void Update(const CockpitBehaviourInput& input) override;
    void Reset() override { m_iLastGear = 0; }
    bool IsA(uint32_t typeId) const override { return typeId == kTypeId || Strategy::IsA(typeId); }

    void BindHandbrake(ZUN::CObject3d* object) { m_Handbrake.Bind(object); }
    // The gear control and its updater; both hands shift with the matching clips.
    void BindGearControl(ZUN::CObject3d* object, ShiftType type);

    int GetShiftType() const { return m_iShiftType; }
    int GetLastGear() const { return m_iLastGear; }
    const ShiftUpdater* GetShiftUpdater() const { return m_pShiftUpdater; }

private:
    int m_iShiftType = kShiftNone;
    int m_iLastGear = 0;
    PoseObject m_Handbrake;
    bool m_bHandbrakeMoved = false;
    PoseObject m_GearControl;
    ShiftUpdater* m_pShiftUpdater = nullptr; // owned
};

} // namespace GCLib
