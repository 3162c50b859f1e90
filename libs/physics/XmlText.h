// Small readings of XML elements shared by the physics data file readers: names and
// attribute texts as UTF-8, element children, numbers.
#pragma once
#include <cstdlib>
#include <string_view>

#include "libs/xmllib/XmlElement.h"
#include "platform/engine/String.h"

namespace Physics::XmlText {

inline ZUN::TString Name(const CXR_XmlElement& e) { return ZUN::Utf16ToUtf8(e.GetNameView()); }

// The attribute's text, empty when it is missing.
inline ZUN::TString Attribute(const CXR_XmlElement& e, std::string_view name)
{
    return ZUN::Utf16ToUtf8(e.GetAttribute(name));
}

// The next element among a node and its following siblings (texts and comments skipped).
inline const CXR_XmlElement* NextElement(const CXR_XmlElement* node)
{
    while (node && !node->IsElement()) node = node->GetNextSibling();
    return node;
}
inline const CXR_XmlElement* FirstElement(const CXR_XmlElement& e) { return NextElement(e.GetFirstChild()); }
inline const CXR_XmlElement* NextElementAfter(const CXR_XmlElement& e) { return NextElement(e.GetNextSibling()); }

// A decimal number as the standard conversion reads it (0 for text that is none).
inline float Number(const ZUN::TString& text) { return std::strtof(text.c_str(), nullptr); }

// A percentage text as a fraction in [0, 1]; text that is no number counts as 0.
inline float Fraction(float percentage)
{
    const float f = percentage / 100.0f;
    return !(f > 0.0f) ? 0.0f : (f > 1.0f ? 1.0f : f);
}

} // namespace Physics::XmlText
