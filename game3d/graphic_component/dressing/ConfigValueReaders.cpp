// Named values of the configuration and dressing files.
#include "game3d/graphic_component/dressing/ConfigValueReaders.h"

#include <cmath>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlValueReaders.h"

namespace ConfigValues {

ZUN::TString Narrow(std::u16string_view text, size_t maxBytes)
{
    // The limit counts UTF-8 bytes, so the cut comes after the conversion: 200 letters of two
    // bytes each make 400 bytes and do not fit in 255.
    ZUN::TString s = ZUN::Utf16ToUtf8(text);
    s.resize(ZUN::Utf8CutPoint(s, maxBytes));
    return s;
}

ZUN::CObjectId NameId(const CXR_XmlElement* element)
{
    return ZUN::CObjectId(ZUN::Utf16ToUtf8(element->GetNameView()));
}

bool IsNamed(const CXR_XmlElement* element, const char* name)
{
    return element && XmlNames::EqualsUtf8(element->GetNameView(), name, true);
}

bool IsTrueText(const CXR_XmlElement* element)
{
    // Only the first child counts, and only the word itself: "TRUE" passes, "1" does not.
    const CXR_XmlElement* first = element ? element->GetFirstChild() : nullptr;
    return first && ZUN::EqualsNoCaseAscii(first->GetTextView(), u"true");
}

ZUN::TString FirstChildText(const CXR_XmlElement* element, size_t maxBytes)
{
    const CXR_XmlElement* first = element ? element->GetFirstChild() : nullptr;
    return first ? Narrow(first->GetTextView(), maxBytes) : ZUN::TString();
}

bool ReadFloat(const char* name, float* out, CXR_XmlElement* parent)
{
    float value = *out;
    if (!XmlReadFloatAttribute(name, &value, parent)) return false;
    // A NaN or infinity still counts as found: the caller gets true but keeps its old value.
    if (std::isfinite(value)) *out = value;
    return true;
}

bool ReadInt(const char* name, int32_t* out, CXR_XmlElement* parent)
{
    return XmlReadIntAttribute(name, out, parent) != nullptr;
}

bool ReadUInt(const char* name, uint32_t* out, CXR_XmlElement* parent)
{
    return XmlReadUIntAttribute(name, out, parent) != nullptr;
}

bool ReadVector3(const char* name, float* out, CXR_XmlElement* parent)
{
    // Starts from the caller's floats, so components the text leaves out are written back
    // unchanged. The finite test is per component: a NaN in y does not stop x and z.
    float v[3] = {out[0], out[1], out[2]};
    if (!XmlReadVector3Attribute(name, v, parent)) return false;
    for (int i = 0; i < 3; ++i)
        if (std::isfinite(v[i])) out[i] = v[i];
    return true;
}

bool AttributeInt(const CXR_XmlElement* element, const char* name, int32_t* out)
{
    const char16_t* text = element ? element->FindAttribute(std::string_view(name)) : nullptr;
    if (!text) return false;
    const ZUN::TString narrow = Narrow(text, kKeyMaxBytes);
    char* end = nullptr;
    // strtoll sets errno only on failure, so an older error must be cleared first. Parsing stops
    // at the first character that is no digit: "12abc" reads as 12, while "abc" leaves `end` at
    // the start and fails. 3000000000 fits 64 bits but not int32_t, and fails too.
    errno = 0;
    const long long value = std::strtoll(narrow.c_str(), &end, 10);
    // Out of the int range counts as not a number rather than wrapping.
    if (end == narrow.c_str() || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
    *out = int32_t(value);
    return true;
}

ZUN::TString AttributeText(const CXR_XmlElement* element, const char* name, size_t maxBytes)
{
    const char16_t* text = element ? element->FindAttribute(std::string_view(name)) : nullptr;
    return text ? Narrow(text, maxBytes) : ZUN::TString();
}

} // namespace ConfigValues
