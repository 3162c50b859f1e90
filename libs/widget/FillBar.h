// A gauge that fills: its bar ("IMG_bar_stamina"), the fluid inside ("MOV_fluid") and the
// size mark ("IMG_size_stamina"), horizontal unless told vertical.
#pragma once
#include "libs/widget/ToolkitClassDescriptors.h"
#include "libs/widget/Widget.h"

namespace Widgets {

class FillBar : public Widget {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kFillBarTypeDescriptor;

    explicit FillBar(const char* name);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void SetVertical(bool vertical) { m_bVertical = vertical; }
    bool IsVertical() const { return m_bVertical; }
    Widget& GetBar() { return m_oBar; }
    Widget& GetFluid() { return m_oFluid; }
    Widget& GetSize() { return m_oSize; }

private:
    Widget m_oBar{"IMG_bar_stamina"};
    Widget m_oFluid{"MOV_fluid"};
    Widget m_oSize{"IMG_size_stamina"};
    ZUN::GMatrix m_oFill;
    float m_fFill = 0.0f;
    bool m_bVertical = false;
};

} // namespace Widgets
