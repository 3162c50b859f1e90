/*
 * Picks per object between the hidden flag and a vertical move, with the object's own height
 * serving as the hidden state in the second case.
 */
#include "game3d/graphic_component/cockpit/ObjectVisibility.h"

namespace {

bool IsParked(const ZUN::CObject3d& object) { return object.GetLocalMatrix().m[3][1] <= kParkedBelow; }

void Raise(ZUN::CObject3d* object, float dy)
{
    ZUN::GMatrix m = object->GetLocalMatrix();
    m.m[3][1] += dy;
    object->SetLocalMatrix(m);
}

} // namespace

bool ShowObject3d(ZUN::CObject3d* object)
{
    if (!object) return true;
    // Only a parked object is raised, so repeated calls do not add up: from height 2, hiding gives
    // -99998, hiding again changes nothing, and showing returns it to 2.
    if (object->GetClassId() == kClassMovedToHide) {
        if (IsParked(*object)) Raise(object, kHideDrop);
    } else {
        object->SetHidden(false);
    }
    return true;
}

bool HideObject3d(ZUN::CObject3d* object)
{
    if (!object) return true;
    if (object->GetClassId() == kClassMovedToHide) {
        if (!IsParked(*object)) Raise(object, -kHideDrop);
    } else {
        object->SetHidden(true);
    }
    return true;
}

bool ToggleObject3dVisibility(ZUN::CObject3d* object)
{
    if (!object) return true;
    if (object->GetClassId() == kClassMovedToHide) Raise(object, IsParked(*object) ? kHideDrop : -kHideDrop);
    else object->SetHidden(!object->IsHidden());
    return true;
}
