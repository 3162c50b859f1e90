// Named value readers over the element interface.
#include "libs/xmllib/XmlValueReaders.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "libs/xmllib/XmlElement.h"

namespace {

// The text behind a name: the first child named so and the text inside it, or else the
// parent's attribute of that name.
struct NamedValue {
    CXR_XmlElement* found = nullptr;
    // A view into text the element keeps, not a copy, so it is used up before the reader returns.
    std::u16string_view text;
    // False only for a matched child with nothing inside; an attribute counts as text even when
    // its value is empty.
    bool hasText = false;
};

NamedValue FindNamed(const char* name, CXR_XmlElement* parent, bool needsText = false)
{
    NamedValue v;
    if (!name || !parent) return v;
    for (CXR_XmlElement* c = parent->GetFirstChild(); c; c = c->GetNextSibling()) {
        if (!XmlNames::EqualsUtf8(c->GetName(), name)) continue;
        CXR_XmlElement* first = c->GetFirstChild();
        // Lets the search go past an empty child to a later one of the same name, or to the
        // attribute. Without needsText the empty child is the match and hides both.
        if (needsText && !first) continue;
        v.found = c;
        v.hasText = first != nullptr;
        // Only the first node inside the child is read; text after a nested element is not joined
        // to it.
        if (first) v.text = first->GetText();
        return v;
    }
    if (const char16_t* attr = parent->FindAttribute(std::string_view(name))) {
        v.found = parent;
        v.text = attr;
        v.hasText = true;
    }
    return v;
}

// The length counts UTF-8 bytes after the conversion, not UTF-16 units, and leaves out the
// terminator.
std::string Narrow(std::u16string_view text, size_t maxBytes)
{
    std::string s = ZUN::Utf16ToUtf8(text);
    s.resize(ZUN::Utf8CutPoint(s, maxBytes));
    return s;
}

} // namespace

CXR_XmlElement* XmlReadFloatValue(const char* name, float* out, CXR_XmlElement* parent)
{
    NamedValue v = FindNamed(name, parent);
    if (!v.found) return nullptr;
    *out = 0.0f;
    // A text that does not begin with a number leaves the 0 set above.
    if (v.hasText) std::sscanf(Narrow(v.text, 4095).c_str(), "%f", out);
    return v.found;
}

CXR_XmlElement* XmlReadVector3Value(const char* name, float* out, CXR_XmlElement* parent)
{
    NamedValue v = FindNamed(name, parent);
    if (!v.found) return nullptr;
    out[0] = out[1] = out[2] = 0.0f;
    // Reading stops at the first mismatch, so "1, 2" gives 1, 2, 0. A space before a comma is such
    // a mismatch: "1 , 2" gives 1, 0, 0.
    if (v.hasText) std::sscanf(Narrow(v.text, 4095).c_str(), "%f, %f, %f", &out[0], &out[1], &out[2]);
    return v.found;
}

CXR_XmlElement* XmlReadStringValue(const char* name, char* buffer, size_t size, CXR_XmlElement* parent)
{
    NamedValue v = FindNamed(name, parent);
    if (!v.found) return nullptr;
    // A null buffer or size 0 makes this a mere presence test, and keeps size - 1 from wrapping
    // round.
    if (buffer && size) {
        std::string s = Narrow(v.text, size - 1);
        std::memcpy(buffer, s.c_str(), s.size() + 1);
    }
    return v.found;
}

CXR_XmlElement* XmlReadTStringValue(const char* name, ZUN::TString* out, CXR_XmlElement* parent)
{
    NamedValue v = FindNamed(name, parent, true);
    if (!v.found) return nullptr;
    *out = ZUN::Utf16ToUtf8(v.text);
    return v.found;
}

CXR_XmlElement* XmlReadFloatAttribute(const char* name, float* out, CXR_XmlElement* parent)
{
    NamedValue v = FindNamed(name, parent);
    // Nothing is zeroed first, unlike XmlReadFloatValue: a text without a number leaves the
    // caller's value, though the element is still returned.
    if (v.found) std::sscanf(Narrow(v.text, 255).c_str(), "%f", out);
    return v.found;
}

CXR_XmlElement* XmlReadIntAttribute(const char* name, int32_t* out, CXR_XmlElement* parent)
{
    NamedValue v = FindNamed(name, parent);
    int value = 0;
    // Goes through a local, so a non-null return does not prove that the output was written.
    if (v.found && std::sscanf(Narrow(v.text, 255).c_str(), "%d", &value) == 1) *out = value;
    return v.found;
}

CXR_XmlElement* XmlReadUIntAttribute(const char* name, uint32_t* out, CXR_XmlElement* parent)
{
    NamedValue v = FindNamed(name, parent);
    unsigned value = 0;
    if (v.found && std::sscanf(Narrow(v.text, 255).c_str(), "%u", &value) == 1) *out = value;
    return v.found;
}

CXR_XmlElement* XmlReadBoolAttribute(const char* name, bool* out, CXR_XmlElement* parent)
{
    NamedValue v = FindNamed(name, parent);
    if (v.found) *out = ZUN::EqualsNoCaseAscii(v.text, u"true");
    return v.found;
}

CXR_XmlElement* XmlReadVector3Attribute(const char* name, float* out, CXR_XmlElement* parent)
{
    NamedValue v = FindNamed(name, parent);
    // Components that do not parse keep the caller's values: "1, 2" changes only the first two.
    if (v.found) std::sscanf(Narrow(v.text, 255).c_str(), "%f, %f, %f", &out[0], &out[1], &out[2]);
    return v.found;
}

CXR_XmlElement* XmlReadColorAttribute(const char* name, uint32_t* out, CXR_XmlElement* parent)
{
    NamedValue v = FindNamed(name, parent);
    if (!v.found) return nullptr;
    // "255, 128, 0, 64" becomes 0xFF800040. Only low bytes count, so 256 acts as 0 and -1 as 255.
    int c[4] = {0, 0, 0, 0};
    std::sscanf(Narrow(v.text, 255).c_str(), "%d, %d, %d, %d", &c[0], &c[1], &c[2], &c[3]);
    *out = (uint32_t(c[0]) & 0xFF) << 24 | (uint32_t(c[1]) & 0xFF) << 16 | (uint32_t(c[2]) & 0xFF) << 8 |
           (uint32_t(c[3]) & 0xFF);
    return v.found;
}

void XmlReadText(ZUN::TString* out, const CXR_XmlElement* element, const char16_t* attributeName)
{
    if (!out) return;
    // Cleared before the checks, so a null element cannot leave the previous text behind.
    out->clear();
    if (!element || !attributeName) return;
    *out = Narrow(element->GetAttribute(attributeName), 1023);
}
