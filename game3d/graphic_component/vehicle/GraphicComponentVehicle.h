// The race car's body: an owned graphic component that knows its wheels (one graphic item
// per physics wheel, linked by the race side), its chassis object and its collision shape.
#pragma once
#include <cstdint>
#include <vector>

#include "game3d/graphic_component/gclib/OwnedGraphicComponent.h"
#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/Object.h"
#include "platform/render/Object3d.h"

class CXR_BaseVehicle;

namespace GCLib {

class GraphicItem;

class GraphicComponentVehicle : public OwnedGraphicComponent<CXR_BaseVehicle> {
public:
    static constexpr uint32_t kClassId = 0x51A72CF5u;

    // A physics wheel and the graphic item that draws it.
    struct WheelLink {
        uint32_t m_uiWheelIndex = 0;
        GraphicItem* m_pItem = nullptr; // its name hash is the wheel id
        float m_fModelRadius = 0.5f;    // half the height of the wheel model's local box
    };

    uint32_t GetClassId() const override { return kClassId; }
    // Only the car body's own id: behaviours tell the body from every other component.
    bool IsKindOf(uint32_t classId) const override { return classId == kClassId; }
    // The object of the first item tagged "COLLISIONSHAPE" tagged so itself; null without.
    ZUN::CObject3d* GetCollisionShapeObject() const override;
    // The base step, then update mode 2 for the next frame.
    void Update(float time1, float time2, ZUN::CCamera* camera) override;
    void PostUpdate(float time1, float time2, ZUN::CCamera* camera) override;

    // The "CHASSIS" object of the first item tagged "Chassis"; found once and kept, searched
    // again while not found.
    ZUN::CObject3d* GetChassisObject();
    // The items tagged "WHEEL".
    void CollectWheelItems(std::vector<GraphicItem*>* out) const;
    void AddWheelLink(const WheelLink& link);
    const ZUN::CGrowableArray<WheelLink>& GetWheelLinks() const { return m_WheelLinks; }

private:
    void StepMode();

    ZUN::CGrowableArray<WheelLink> m_WheelLinks;
    ZUN::TRef<ZUN::CObject3d> m_ChassisObject;
};

} // namespace GCLib
