/*
 * Builds a switch around a one-label set that is named, then made the value widget; later calls
 * reach the label through that set, skipping null names.
 */
#include "libs/widget/LabelSwitch.h"

namespace Widgets {

LabelSwitch::LabelSwitch(const char* name, View* owner) : Switch(name, owner)
{
    m_oValueSet.SetItemName(0, kValueLabelName);
    m_oValueSet.SetName(PTK_AbstractObjectSet::kUnusedName);
    SetValueWidget(&m_oValueSet);
}

void LabelSwitch::SetValueLabelName(const char* name)
{
    if (name) m_oValueSet.SetItemName(0, name);
}

void LabelSwitch::SetAutomaticScaleIfTooBig(bool on)
{
    if (Label* label = m_oValueSet.GetLabel(0)) label->SetAutomaticScaleIfTooBig(on);
}

} // namespace Widgets
