// Base of the behaviours that drive a vehicle's wheels: one attached item per physics wheel
// of the vehicle input, found by the wheel's id, rebuilt whenever the wheel count changes.
// Also the level-of-detail test the wheel behaviours share.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "libs/genericlib/GrowableArray.h"

namespace ZUN {
class CObject3d;
}

namespace GCLib {

class GraphicItem;

class WheelsBehaviourInterface : public GraphicBehaviourInterface {
public:
    // Rebinds the wheel items when the input's wheel count differs from theirs; subclasses
    // call it first in their own Update. An input that is not a vehicle's has no wheels.
    void Update(BehaviourInput* input) override;

    bool WereWheelsRebound() const { return (m_uiWheelsRebound & 0xFFu) != 0; }
    size_t GetWheelItemCount() const { return m_WheelItems.Count(); }
    GraphicItem* GetWheelItem(size_t i) const { return i < m_WheelItems.Count() ? m_WheelItems[i] : nullptr; }

    // True when a part at this level of detail may be moved: the pending level (when one
    // waits in the object's buffer controller) and, for a level-of-detail model, its current
    // level, each at most `maxLevel` (unsigned: "no level" never passes). With
    // `pendingOfAnyObject` false only level-of-detail models are tested.
    static bool PassesLevelTest(const ZUN::CObject3d* object, uint32_t maxLevel, bool pendingOfAnyObject);

private:
    uint32_t m_uiWheelsRebound = 0;
    ZUN::CGrowableArray<GraphicItem*> m_WheelItems;
};

} // namespace GCLib
