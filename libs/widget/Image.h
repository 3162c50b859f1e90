// A picture of a page: a widget over a movie object with a colour override of its own
// (multipliers 256 = 1.0, offsets 0), applied to the object at attachment once set.
#pragma once
#include <cstdint>

#include "libs/plixplayer/ColorTransform.h"
#include "libs/widget/ToolkitClassDescriptors.h"
#include "libs/widget/Widget.h"

namespace Widgets {

class Image : public Widget {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kImageTypeDescriptor;

    Image() = default;
    explicit Image(const char* name) : Widget(name) {}
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Red, green, blue, alpha (0 ... 3).
    int16_t GetOverrideMultiplier(int i) const { return m_oImageColour.mul[i]; }
    int16_t GetOverrideOffset(int i) const { return m_oImageColour.add[i]; }
    bool IsOverrideSet() const { return m_bImageColourSet; }

protected:
    CXR_ZColorTransform m_oImageColour;
    bool m_bImageColourSet = false;
};

} // namespace Widgets
