// A switch showing the model's text and picture for its value: a one-label, one-bitmap set
// whose label binds "TXT_value" and whose bitmap the page names ("IMG_flag", "IMG_style").
#pragma once

#include "libs/widget/PTK_TemplatedObjectSet.h"
#include "libs/widget/Switch.h"

namespace Widgets {

class LabelImageSwitch : public Switch {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kLabelImageSwitchTypeDescriptor;

    LabelImageSwitch(const char* name, View* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Name the value label and picture (null changes nothing).
    void SetValueLabelName(const char* name);
    void SetValueImageName(const char* name);
    PTK_DummyImageTemplate<1, 1>& GetValueSet() { return m_oValueSet; }

private:
    PTK_DummyImageTemplate<1, 1> m_oValueSet;
};

} // namespace Widgets
