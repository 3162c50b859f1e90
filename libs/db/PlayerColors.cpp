/*
 * Turns the "Color" elements of a document into a table of four-byte colours, where the position
 * in the file is the index.
 */
#include "libs/db/PlayerColors.h"

#include "libs/db/XmlRecordReaders.h"
#include "libs/genericlib/WideText.h"
#include "libs/xmllib/XmlElement.h"

namespace DB {

void XmlReadArgbAttributes(ArgbColor& color, const CXR_XmlElement* element)
{
    const auto channel = [element](const char* name) -> uint8_t {
        const char16_t* text = element ? element->FindAttribute(std::string_view(name)) : nullptr;
        // Only the low byte is kept, so "300" becomes 44 (300 - 256) instead of being capped at
        // 255.
        return text ? uint8_t(GenericLib::WideToInt(text) & 0xFF) : 0;
    };
    color.a = channel("A");
    color.r = channel("R");
    color.g = channel("G");
    color.b = channel("B");
}

bool PlayerColorTable::Load(const char* path, ZUN::TString* error)
{
    m_aColors.Clear();
    return ReadXmlFile(path, error, [&](const CXR_XmlElement* root) { Read(root); });
}

void PlayerColorTable::Read(const CXR_XmlElement* root)
{
    // Repeated here so that calling Read directly also replaces the table rather than adding to
    // it.
    m_aColors.Clear();
    ForEachChildElement(root, [&](const CXR_XmlElement* element) {
        if (!XmlIsNamed(element, u"Color")) return;
        ArgbColor color;
        XmlReadArgbAttributes(color, element);
        m_aColors.PushBack(color);
    });
}

} // namespace DB
