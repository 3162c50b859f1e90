/*
 * Draws a container's children through two nested transforms: the outer one moves to Position, the
 * inner one applies pivot, turn and tilt. The inner matrix is recomputed at each draw, so changed
 * angles need no notification.
 */
#include "ui/page/TransformWidget.h"

#include <cmath>

#include "ui/render/MT_Renderer.h"

ZUN_METADATA_DEFINE(UI::TransformWidget, "TransformWidget")
{
    c.Parent<UI::Container>().StructId(UI::TransformWidget::ClassId());
    c.Member("Pivot", &UI::TransformWidget::Pivot);
    c.Member("Z_Angle", &UI::TransformWidget::Z_Angle);
    c.Member("X_Angle", &UI::TransformWidget::X_Angle);
}

namespace UI {

TransformWidget::TransformWidget()
{
    // GetLocalTransform gives the identity until a draw or a direct computation replaces it.
    m_mLocal.SetIdentity();
}

uint64_t TransformWidget::ClassId()
{
    static const uint64_t id = ZUN::Hash64("TransformWidget");
    return id;
}

Widget* TransformWidget::Clone(Widget* target) const
{
    TransformWidget* out = CloneTarget<TransformWidget>(target);
    if (!out) return nullptr;
    out->m_mLocal = m_mLocal;
    CloneContainerInto(*out);
    return out;
}

const ZUN::GMatrix& TransformWidget::ComputeLocalTransform()
{
    ZUN::GMatrix turn;
    turn.RotationZ(Z_Angle);
    // Rows are axes: a point p of the children's space goes to p x turn + translation.
    const ZUN::GVector3 turned{Pivot.x * turn(0, 0) + Pivot.y * turn(1, 0) + Pivot.z * turn(2, 0),
                               Pivot.x * turn(0, 1) + Pivot.y * turn(1, 1) + Pivot.z * turn(2, 1),
                               Pivot.x * turn(0, 2) + Pivot.y * turn(1, 2) + Pivot.z * turn(2, 2)};
    // Subtracting the turned pivot sends the pivot point to the origin: with both angles zero,
    // pivot (10, 5, 0) gives translation (-10, -5, 0).
    turn.SetTranslation({-turned.x, -turned.y, -turned.z});
    ZUN::GMatrix tilt;
    tilt.SetIdentity();
    const float c = std::cos(X_Angle), s = std::sin(X_Angle);
    tilt(1, 1) = c;
    tilt(1, 2) = s;
    tilt(2, 1) = -s;
    tilt(2, 2) = c;
    // Points are row vectors, so the left factor acts first: children are tilted about x, then
    // turned and shifted.
    m_mLocal = tilt * turn;
    return m_mLocal;
}

void TransformWidget::Draw(MT_Renderer& renderer)
{
    ZUN::GMatrix moved;
    moved.SetIdentity();
    moved.SetTranslation(Position);
    renderer.PushTransform(moved);
    renderer.PushTransform(ComputeLocalTransform());
    renderer.PushColor(Color.ToARGB());
    DrawChildren(renderer);
    // Pops must balance the pushes, one colour and two transforms, or later widgets would inherit
    // them.
    renderer.PopColor();
    renderer.PopTransform();
    renderer.PopTransform();
}

} // namespace UI
