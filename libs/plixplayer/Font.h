// A UI font by name. Fonts come from font files; until those are read a font carries no
// glyphs, only the name texts ask for.
#pragma once
#include <string>

class CXR_ZFont {
public:
    explicit CXR_ZFont(const char* name) : m_sName(name ? name : "") {}
    const std::string& GetName() const { return m_sName; }

private:
    std::string m_sName;
};
