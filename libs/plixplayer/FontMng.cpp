// Fonts by name.
#include "libs/plixplayer/FontMng.h"

#include "libs/plixplayer/NameCompare.h"

CXR_ZFont* CXR_ZFontMng::GetFont(const char* name)
{
    if (!name || !*name) return nullptr;
    for (auto& f : m_aFonts)
        if (PlixName::EqualNoCase(f->GetName(), name)) return f.get();
    m_aFonts.push_back(std::make_unique<CXR_ZFont>(name));
    return m_aFonts.back().get();
}
