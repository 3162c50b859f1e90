// The player's fonts, made on first use by name.
#pragma once
#include <memory>
#include <vector>

#include "libs/plixplayer/Font.h"

class CXR_ZFontMng {
public:
    // The font of that name (letter case ignored), made on first use; null for no name.
    CXR_ZFont* GetFont(const char* name);
    size_t GetCount() const { return m_aFonts.size(); }

private:
    std::vector<std::unique_ptr<CXR_ZFont>> m_aFonts;
};
