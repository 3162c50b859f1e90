/*
 * Adds the car's own lookups to the common graphic component and sets the update mode again after
 * both halves of the frame's step. Items are found by tag, and where several carry the same tag
 * only the first is searched for the chassis or collision shape.
 */
#include "game3d/graphic_component/vehicle/GraphicComponentVehicle.h"

#include <algorithm>

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicComponentInterface, GraphicComponentVehicle> s_registerVehicle(
    GraphicComponentVehicle::kClassId);

// The update mode that runs the groups whatever mode they were given.
constexpr int32_t kUpdateModeAll = 2;
} // namespace

ZUN::CObject3d* GraphicComponentVehicle::GetCollisionShapeObject() const
{
    static const ZUN::CObjectId kShape("COLLISIONSHAPE");
    std::vector<GraphicItem*> items;
    CollectItemsWithTag(kShape, &items);
    // If the first item lacks the object the result is null, even when a later item has it.
    return items.empty() ? nullptr : items.front()->FindObjectForId(kShape);
}

void GraphicComponentVehicle::Update(float time1, float time2, ZUN::CCamera* camera)
{
    GraphicComponent::Update(time1, time2, camera);
    StepMode();
}

void GraphicComponentVehicle::PostUpdate(float time1, float time2, ZUN::CCamera* camera)
{
    GraphicComponent::PostUpdate(time1, time2, camera);
    StepMode();
}

// Called after the base step in both Update and PostUpdate, so a mode set during either step does
// not last beyond it.
void GraphicComponentVehicle::StepMode()
{
    SetUpdateMode(kUpdateModeAll);
}

ZUN::CObject3d* GraphicComponentVehicle::GetChassisObject()
{
    if (m_ChassisObject) return m_ChassisObject.Get();
    std::vector<GraphicItem*> items;
    CollectItemsWithTag(ZUN::CObjectId("Chassis"), &items);
    if (items.empty()) return nullptr;
    // The item's tag and the object's id are spelled differently. A null result is stored too,
    // which makes the next call search again.
    m_ChassisObject = items.front()->FindObjectForId(ZUN::CObjectId("CHASSIS"));
    return m_ChassisObject.Get();
}

void GraphicComponentVehicle::CollectWheelItems(std::vector<GraphicItem*>* out) const
{
    CollectItemsWithTag(ZUN::CObjectId("WHEEL"), out);
}

void GraphicComponentVehicle::AddWheelLink(const WheelLink& link)
{
    // Grows by doubling, from 16 to 32 to 64, so adding links one by one seldom reallocates.
    if (m_WheelLinks.Count() == m_WheelLinks.Capacity())
        m_WheelLinks.Reserve(std::max<size_t>(16, m_WheelLinks.Count() * 2));
    m_WheelLinks.PushBack(link);
}

} // namespace GCLib
