// Attribute values of the career records.
#include "libs/db/career/CareerReading.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "libs/db/RefusedValues.h"
#include "libs/db/XmlRecordReaders.h"
#include "libs/xmllib/XmlElement.h"

namespace DB {

namespace {

const char16_t* FindValue(const CXR_XmlElement* element, const char16_t* name)
{
    return element ? element->FindAttribute(std::u16string_view(name)) : nullptr;
}

// The value as narrow text; characters beyond ASCII end the number anyway.
std::string Narrow(const char16_t* value)
{
    std::string text;
    for (size_t i = 0; value[i] && i < kMaxReadText; ++i) text.push_back(value[i] < 0x80 ? char(value[i]) : '?');
    return text;
}

bool EqualsWord(std::u16string_view text, const char* word)
{
    size_t i = 0;
    for (; word[i]; ++i) {
        if (i >= text.size()) return false;
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
        if (c != char16_t(word[i])) return false;
    }
    return i == text.size();
}

// Whether the conversion took a number and nothing but blanks follows it.
bool WholeNumber(const std::string& text, const char* end)
{
    if (end == text.c_str()) return false;
    for (; *end; ++end)
        if (*end != ' ' && *end != '\t') return false;
    return true;
}

} // namespace

bool ReadCareerIntAttribute(int32_t* out, const CXR_XmlElement* element, const char16_t* name)
{
    const char16_t* value = FindValue(element, name);
    if (!value) return false;
    // A value that is not a number counts as missing: the member keeps its default.
    const std::string text = Narrow(value);
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (!WholeNumber(text, end)) {
        RefusedValues::Report(element, name, value, "is not a whole number");
        return false;
    }
    // Digits beyond the 32-bit range are clamped rather than wrapped into a different number.
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    *out = int32_t(v);
    return true;
}

bool ReadCareerFloatAttribute(float* out, const CXR_XmlElement* element, const char16_t* name)
{
    const char16_t* value = FindValue(element, name);
    if (!value) return false;
    const std::string text = Narrow(value);
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (!WholeNumber(text, end)) {
        RefusedValues::Report(element, name, value, "is not a number");
        return false;
    }
    if (!std::isfinite(v)) {
        RefusedValues::Report(element, name, value, "is not a finite number");
        return true;
    }
    *out = v;
    return true;
}

bool ReadCareerBoolAttribute(bool* out, const CXR_XmlElement* element, const char16_t* name)
{
    const char16_t* value = FindValue(element, name);
    if (!value) return false;
    std::u16string_view text(value);
    if (EqualsWord(text, "yes") || EqualsWord(text, "true")) {
        *out = true;
        return true;
    }
    if (EqualsWord(text, "no") || EqualsWord(text, "false")) {
        *out = false;
        return true;
    }
    return false;
}

} // namespace DB
