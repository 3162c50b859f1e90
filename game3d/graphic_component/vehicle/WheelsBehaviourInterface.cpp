/*
 * Keeps the list of wheel items in step with the vehicle input and tells subclasses, through a
 * flag renewed by each Update, when to rebuild what they derived from it.
 */
#include "game3d/graphic_component/vehicle/WheelsBehaviourInterface.h"

#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "platform/render/LODModel3d.h"

namespace GCLib {

void WheelsBehaviourInterface::Update(BehaviourInput* input)
{
    const BehaviourInputVehicle* vehicle = input && input->GetClassId() == BehaviourInputVehicle::kClassId
                                               ? static_cast<const BehaviourInputVehicle*>(input)
                                               : nullptr;
    const size_t count = vehicle ? vehicle->Wheels.Count() : 0;
    // Just the count is compared, so the items stay bound while it is the same. A null input
    // counts as zero wheels: it empties the list, and the next input with wheels binds it again.
    if (count == m_WheelItems.Count()) {
        m_uiWheelsRebound = 0;
        return;
    }
    m_WheelItems.Clear();
    // A wheel without an item adds null, which keeps item and wheel indexes equal.
    for (size_t i = 0; i < count; ++i) m_WheelItems.PushBack(FindItem(vehicle->Wheels[i].m_uiWheelId));
    m_uiWheelsRebound = 1;
}

bool WheelsBehaviourInterface::PassesLevelTest(const ZUN::CObject3d* object, uint32_t maxLevel,
                                               bool pendingOfAnyObject)
{
    if (!object) return false;
    const uint32_t id = object->GetClassId();
    const bool lodModel = id == ZUN::CLODModel3d::kClassLODModel || id == ZUN::CLODModel3d::kClassLODModelSecond;
    if (!lodModel && !pendingOfAnyObject) return true;
    // Without a controller or a waiting level this check passes; a pending -1 reads as 4294967295
    // and fails.
    if (const BufferController* c = BufferController::Get(object))
        if (const int32_t* pending = c->GetBufferedValue(BufferController::kValueLod))
            if (uint32_t(*pending) > maxLevel) return false;
    if (lodModel && uint32_t(static_cast<const ZUN::CLODModel3d*>(object)->GetActiveLOD()) > maxLevel) return false;
    return true;
}

} // namespace GCLib
