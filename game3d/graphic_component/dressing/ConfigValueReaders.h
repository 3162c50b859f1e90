// The named value readers of the configuration and dressing files: element names matched
// ignoring the case of a-z, values read with the XML library's named readers but kept only
// when finite, and attributes narrowed to the byte limits the formats give.
#pragma once
#include <cstddef>
#include <cstdint>

#include <string_view>

#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"

class CXR_XmlElement;

namespace ConfigValues {

// Keys and value texts are kept to 255 bytes (256-byte buffers with their terminator).
constexpr size_t kKeyMaxBytes = 255;

bool IsNamed(const CXR_XmlElement* element, const char* name);
// The id of the element's name (UTF-8).
ZUN::CObjectId NameId(const CXR_XmlElement* element);
// UTF-16 text as UTF-8, cut to `maxBytes` without splitting a character.
ZUN::TString Narrow(std::u16string_view text, size_t maxBytes);
// The element's first child text is "true" in any letter case.
bool IsTrueText(const CXR_XmlElement* element);
// The first child text of the element, narrowed to UTF-8 and cut to `maxBytes`; empty
// when it has no child.
ZUN::TString FirstChildText(const CXR_XmlElement* element, size_t maxBytes);

// Named values (a child element of that exact name, or else an attribute): the output
// changes only when the value is there and reads as a finite number. True when found.
bool ReadFloat(const char* name, float* out, CXR_XmlElement* parent);
bool ReadInt(const char* name, int32_t* out, CXR_XmlElement* parent);
bool ReadUInt(const char* name, uint32_t* out, CXR_XmlElement* parent);
// "%f, %f, %f": the numbers read change their floats, the rest keep theirs.
bool ReadVector3(const char* name, float* out, CXR_XmlElement* parent);

// Attributes of the element itself: an integer ("%d"; unchanged when absent or not a
// number) and a text cut to `maxBytes` (empty when absent).
bool AttributeInt(const CXR_XmlElement* element, const char* name, int32_t* out);
ZUN::TString AttributeText(const CXR_XmlElement* element, const char* name, size_t maxBytes);

} // namespace ConfigValues
