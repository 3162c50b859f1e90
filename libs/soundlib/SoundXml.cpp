// Value readers shared by the wave-pack and jukebox files.
#include "libs/soundlib/SoundXml.h"

#include "libs/xmllib/XmlElement.h"
#include "platform/engine/String.h"

namespace SoundXml {

// Picks out element children and converts names and values to UTF-8 for comparing and reading.
// ElementChildren and NameIs accept null, giving an empty list and false, while Text and ReadFlag
// need an element.
std::vector<CXR_XmlElement*> ElementChildren(const CXR_XmlElement* element)
{
    std::vector<CXR_XmlElement*> out;
    for (CXR_XmlElement* c = element ? element->GetFirstChild() : nullptr; c; c = c->GetNextSibling())
        if (c->IsElement()) out.push_back(c);
    return out;
}

bool NameIs(const CXR_XmlElement* element, std::string_view name)
{
    return element && ZUN::EqualsNoCaseAscii(ZUN::Utf16ToUtf8(element->GetNameView()), name);
}

std::string Text(const CXR_XmlElement* element) { return ZUN::Utf16ToUtf8(element->GetValue()); }

// The caller puts the default in flag first, since a text such as "1" leaves it unchanged.
void ReadFlag(const CXR_XmlElement* element, bool& flag)
{
    const std::string text = Text(element);
    if (ZUN::EqualsNoCaseAscii(text, "true")) flag = true;
    else if (ZUN::EqualsNoCaseAscii(text, "false")) flag = false;
}

} // namespace SoundXml
