// A picture of a page: a widget over a movie object whose colour the program may override.
#pragma once
#include <cstdint>

#include "libs/widget/ToolkitClassDescriptors.h"
#include "libs/widget/Widget.h"

namespace Widgets {

class Image : public Widget {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kImageTypeDescriptor;

    explicit Image(const char* name) : Widget(name) {}
    Image() = default;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Multipliers (256 = 1.0) and offsets, red, green, blue, alpha; applied at attach once set.
    int16_t GetOverrideMultiplier(int i) const { return m_aiOverrideMul[i]; }
    int16_t GetOverrideOffset(int i) const { return m_aiOverrideAdd[i]; }
    bool IsOverrideSet() const { return m_bOverrideSet; }

private:
    int16_t m_aiOverrideMul[4] = {256, 256, 256, 256};
    int16_t m_aiOverrideAdd[4] = {0, 0, 0, 0};
    bool m_bOverrideSet = false;
};

} // namespace Widgets
