// A container that turns its children about a pivot: an angle about the screen's normal
// (gauge needles drive it) and a tilt about x, both in radians; its own colour tints them.
// With no tilt the children's pivot point lands on the widget's position.
#pragma once
#include "ui/page/Container.h"

namespace UI {

class TransformWidget : public Container {
public:
    TransformWidget();

    static uint64_t ClassId();
    uint64_t GetClassId() const override { return ClassId(); }
    // The local transform, then the container's part (pivot and angles are not copied).
    Widget* Clone(Widget* target = nullptr) const override;
    void Draw(MT_Renderer& renderer) override;
    // The transform of the children's space as the last draw computed it.
    const ZUN::GMatrix& GetLocalTransform() const { return m_mLocal; }
    // Computes the local transform from the pivot and angles.
    const ZUN::GMatrix& ComputeLocalTransform();

    ZUN::GVector3 Pivot{0.0f, 0.0f, 0.0f};
    float X_Angle = 0.0f;
    float Z_Angle = 0.0f;

    ZUN_METADATA_DECLARE(TransformWidget);

private:
    ZUN::GMatrix m_mLocal;
};

} // namespace UI
