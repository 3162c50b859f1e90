// A gauge that fills: its bar ("IMG_bar_stamina"), the fluid inside ("MOV_fluid") and the
// size mark ("IMG_size_stamina"), three parts bound inside its object; horizontal unless
// told vertical.
#pragma once
#include <array>
#include <cstddef>

#include "libs/widget/ToolkitClassDescriptors.h"
#include "libs/widget/Widget.h"

namespace Widgets {

class FillBar : public Widget {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kFillBarTypeDescriptor;
    enum Part : size_t { kBar = 0, kFluid, kSize, kPartCount };

    explicit FillBar(const char* name);
    ~FillBar() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // Each part in member order.
    bool OnOffer(CXR_ZPlacedObj* object) override;

    void SetVertical(bool on) { m_bVertical = on; }
    bool IsVertical() const { return m_bVertical; }
    Widget& GetPart(size_t i) { return m_aParts[i]; }

private:
    std::array<Widget, kPartCount> m_aParts;
    bool m_bVertical = false;
};

} // namespace Widgets
