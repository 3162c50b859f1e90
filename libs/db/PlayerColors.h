// The colours the online pages give each player ("Data\OnlinePlayersColors.xml"): one "Color"
// element per colour with its "A", "R", "G" and "B" attributes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/String.h"

class CXR_XmlElement;

namespace DB {

// Four bytes in the order alpha, red, green, blue.
struct ArgbColor {
    uint8_t a = 0, r = 0, g = 0, b = 0;
};

// Attributes "A", "R", "G", "B" as decimal numbers kept to their low 8 bits; a missing one is 0.
void XmlReadArgbAttributes(ArgbColor& color, const CXR_XmlElement* element);

class PlayerColorTable {
public:
    // The file's colours replace the table's; a file that cannot be read leaves the table
    // empty and gives the reason.
    bool Load(const char* path, ZUN::TString* error = nullptr);
    // The "Color" children of a document's root (name in any letter case), in file order.
    void Read(const CXR_XmlElement* root);
    size_t GetCount() const { return m_aColors.Count(); }
    const ArgbColor& GetAt(size_t i) const { return m_aColors[i]; }

private:
    ZUN::CGrowableArray<ArgbColor> m_aColors;
};

} // namespace DB
