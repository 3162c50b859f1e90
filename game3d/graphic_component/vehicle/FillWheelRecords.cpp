/*
 * Walks the records by index: the count of tagged items fixes how many there are, while the name
 * table alone decides which item each of the first four reads. Each record is built as a fresh
 * local and copied in whole, so no value of an earlier fill survives.
 */
#include "game3d/graphic_component/vehicle/FillWheelRecords.h"

#include <iterator>

#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "platform/engine/Hash.h"
#include "platform/engine/Math.h"
#include "platform/render/Object3d.h"

namespace GCLib {

namespace {
constexpr float kRadiansPerDegree = 0.01745329238474369f;
const ZUN::CObjectId kWheelTag("WHEEL");
} // namespace

bool FillWheelRecords(const GraphicComponentInterface& car, BehaviourInputVehicle& record, float frontWheelAngleDegrees)
{
    const size_t count = car.CountItemsWithTag(kWheelTag);
    if (!record.Wheels.Resize(count)) return false;
    for (size_t i = 0; i < count; ++i) {
        BehaviourInputVehicle::WheelInput wheel;
        // With six tagged items, records 4 and 5 keep the defaults of WheelInput.
        if (i < std::size(kPresentedWheelNames)) {
            wheel.m_uiWheelId = ZUN::Hash64(kPresentedWheelNames[i]);
            wheel.m_fSpinAngle = kPresentedWheelSpin[i];
            const GraphicItem* item = car.FindItem(wheel.m_uiWheelId);
            const ZUN::CObject3d* object = item && item->GetObjectCount() > 0 ? item->GetEntry(0).object : nullptr;
            if (object) {
                const ZUN::GBox& box = object->GetBoundingBox();
                wheel.m_fRadius = 0.5f * (box.max.y - box.min.y);
                wheel.m_fModelRadius = wheel.m_fRadius;
                const ZUN::GMatrix& local = object->GetLocalMatrix();
                wheel.m_vCentre = {local.m[3][0], local.m[3][1], local.m[3][2]};
                wheel.m_vHub = wheel.m_vCentre;
                // Indices 0 and 1 are the front pair of the name table. An angle of 20 degrees
                // becomes about 0.349 radians, and the call overwrites the whole matrix.
                if (i < 2) D3DXMatrixRotationY(&wheel.m_mRotation, frontWheelAngleDegrees * kRadiansPerDegree);
                else wheel.m_mRotation = object->GetWorldMatrix();
                wheel.m_vContactPosition = object->GetWorldPosition();
                // Needs the radius set above: a wheel at world height 0.33 with radius 0.33
                // touches at 0.
                wheel.m_vContactPosition.y -= wheel.m_fRadius;
            }
        }
        record.Wheels[i] = wheel;
    }
    return true;
}

} // namespace GCLib
