// A switch showing the model's text for its value in a one-label set whose label binds
// "TXT_value" inside the switch's root.
#pragma once

#include "libs/widget/PTK_TemplatedObjectSet.h"
#include "libs/widget/Switch.h"

namespace Widgets {

class LabelSwitch : public Switch {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kLabelSwitchTypeDescriptor;
    static constexpr const char* kValueLabelName = "TXT_value";

    LabelSwitch(const char* name, View* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Names the value label (null changes nothing).
    void SetValueLabelName(const char* name);
    void SetAutomaticScaleIfTooBig(bool on);
    PTK_DummyTextTemplate<1>& GetValueSet() { return m_oValueSet; }

private:
    PTK_DummyTextTemplate<1> m_oValueSet;
};

} // namespace Widgets
