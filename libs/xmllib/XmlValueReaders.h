// Small readers for code that walks XML by hand (terrains, collision materials, dirt
// properties, ghost splines): a named value of an element, read as a number, vector, flag,
// colour or text.
//
// The readers by name look for the first child element whose name equals `name` exactly
// and read the text inside it; when no child has that name they read the parent's
// attribute of that name instead (data files give such values both ways). They return the
// matching child (or the parent, for an attribute), or null with the output untouched when
// the value is absent.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/engine/String.h"

class CXR_XmlElement;

// Sets the output to 0, then reads "%f" from the text when there is one.
CXR_XmlElement* XmlReadFloatValue(const char* name, float* out, CXR_XmlElement* parent);
// Sets the three floats to 0, then reads "%f, %f, %f" from the text when there is one.
CXR_XmlElement* XmlReadVector3Value(const char* name, float* out, CXR_XmlElement* parent);
// The text (UTF-8) into a caller buffer of `size` bytes, cut to fit.
CXR_XmlElement* XmlReadStringValue(const char* name, char* buffer, size_t size, CXR_XmlElement* parent);
// The text (UTF-8); a child without text does not count and the search goes on.
CXR_XmlElement* XmlReadTStringValue(const char* name, ZUN::TString* out, CXR_XmlElement* parent);
CXR_XmlElement* XmlReadFloatAttribute(const char* name, float* out, CXR_XmlElement* parent);
CXR_XmlElement* XmlReadIntAttribute(const char* name, int32_t* out, CXR_XmlElement* parent);
CXR_XmlElement* XmlReadUIntAttribute(const char* name, uint32_t* out, CXR_XmlElement* parent);
// True only for "true" in any letter case.
CXR_XmlElement* XmlReadBoolAttribute(const char* name, bool* out, CXR_XmlElement* parent);
CXR_XmlElement* XmlReadVector3Attribute(const char* name, float* out, CXR_XmlElement* parent);
// "%d, %d, %d, %d": the low bytes of the four numbers as bytes 3, 2, 1, 0 of the colour
// (0xN1N2N3N4); numbers missing from the text count as 0.
CXR_XmlElement* XmlReadColorAttribute(const char* name, uint32_t* out, CXR_XmlElement* parent);

// An attribute of the element as UTF-8 text (at most 1023 bytes); empty when missing.
void XmlReadText(ZUN::TString* out, const CXR_XmlElement* element, const char16_t* attributeName);
