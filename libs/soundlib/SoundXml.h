// How the sound library reads its XML files (wave packs, the jukebox): values in child
// elements taken by position, names compared ignoring ASCII case.
#pragma once
#include <string>
#include <string_view>
#include <vector>

class CXR_XmlElement;

namespace SoundXml {

// The element children of an element, in document order (texts and comments left out).
std::vector<CXR_XmlElement*> ElementChildren(const CXR_XmlElement* element);
bool NameIs(const CXR_XmlElement* element, std::string_view name);
// The element's value (its text, without enclosing double quotes) as UTF-8.
std::string Text(const CXR_XmlElement* element);
// "true" or "false" in any case set the flag; any other text leaves it.
void ReadFlag(const CXR_XmlElement* element, bool& flag);

} // namespace SoundXml
