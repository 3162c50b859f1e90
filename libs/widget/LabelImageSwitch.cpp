/*
 * Builds a switch around a set of one label and one picture: the constructor names the set, then
 * makes it the value widget, and later renames act on that same set.
 */
#include "libs/widget/LabelImageSwitch.h"

#include "libs/widget/LabelSwitch.h"

namespace Widgets {

LabelImageSwitch::LabelImageSwitch(const char* name, View* owner) : Switch(name, owner)
{
    m_oValueSet.SetItemName(0, LabelSwitch::kValueLabelName);
    m_oValueSet.SetName(PTK_AbstractObjectSet::kUnusedName);
    SetValueWidget(&m_oValueSet);
}

void LabelImageSwitch::SetValueLabelName(const char* name)
{
    if (name) m_oValueSet.SetItemName(0, name);
}

void LabelImageSwitch::SetValueImageName(const char* name)
{
    if (name) m_oValueSet.SetImageName(0, name);
}

} // namespace Widgets
