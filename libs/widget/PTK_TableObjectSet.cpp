/*
 * Gives a row's look the pads' focus through its object's navigation manager, and on attaching
 * copies the navigable flag set earlier to the object, both only when the set is highlightable.
 */
#include "libs/widget/PTK_TableObjectSet.h"

#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/NavigationObj.h"

bool PTK_TableObjectSet::Highlight()
{
    auto* object = dynamic_cast<CXR_ZNavigationObj*>(GetObject());
    if (!IsHighlightable() || !object || !object->GetNavigationMng()) return false;
    object->GetNavigationMng()->SetFocus(object);
    return true;
}

void PTK_TableObjectSet::OnAttached()
{
    PTK_AbstractObjectSet::OnAttached();
    if (!IsHighlightable()) return;
    if (auto* object = dynamic_cast<CXR_ZNavigationObj*>(GetObject())) object->SetNavigable(IsNavigable());
}
