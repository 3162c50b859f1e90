// A text renderer laid out once: later texts are ignored. Shared by every instance of an
// edit text that shows the same text.
#pragma once
#include "libs/plixplayer/GfxSemistaticText.h"

class CXR_ZGfxStaticText : public CXR_ZGfxSemistaticText {
public:
    void SetText(const char16_t* text, int32_t verticalCode) override;
    bool IsLaidOut() const { return m_bLaidOut; }

private:
    bool m_bLaidOut = false;
};
