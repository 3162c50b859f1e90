// Reading the colour dictionary.
#include "libs/plixplayer/ColorsDictionary.h"

#include "libs/xmllib/XmlMng.h"
#include "platform/engine/String.h"

namespace {
// A channel: decimal digits, 0 to 255.
bool ReadChannel(const char16_t* text, uint32_t* out)
{
    if (!text || !*text) return false;
    uint32_t v = 0;
    for (const char16_t* c = text; *c; ++c) {
        if (*c < u'0' || *c > u'9') return false;
        v = v * 10 + uint32_t(*c - u'0');
        // Checked after each digit, so v never exceeds 2559 and cannot overflow however long the
        // text is: "256" fails at its third digit, while "007" passes as 7.
        if (v > 255) return false;
    }
    *out = v;
    return true;
}
} // namespace

bool ColorsDictionary::Load(const char* fileName, std::string* error)
{
    ScopedXmlDocument document(fileName);
    if (!document.IsLoaded() || !document.GetRoot()) {
        if (error) {
            *error = std::string(fileName ? fileName : "") + ": cannot be read";
            if (document.GetDocument() && !document.GetDocument()->GetLastError().empty())
                *error += " (" + document.GetDocument()->GetLastError() + ")";
        }
        return false;
    }
    if (!Read(*document.GetRoot(), error)) {
        // Read knows just the element and key, so the file name is put in front of its message
        // here.
        if (error) *error = std::string(fileName ? fileName : "") + ": " + *error;
        return false;
    }
    return true;
}

bool ColorsDictionary::Read(const CXR_XmlElement& root, std::string* error)
{
    // Read whole into a copy first: a damaged colour leaves the dictionary as it was.
    std::map<uint64_t, uint32_t> colors = m_aColors;
    size_t added = 0, index = 0;
    // The limit counts colours really added; once 128 are in, the remaining elements are neither
    // read nor checked for damage.
    for (const CXR_XmlElement* e = root.GetFirstChild(); e && added < kMaxColorsPerFile; e = e->GetNextSibling()) {
        if (!e->IsElement()) continue;
        // Counts skipped duplicates too, so the number in a message is the element's position in
        // the file, from 1.
        ++index;
        const char16_t* name = e->FindAttribute(std::string_view("Name"));
        const std::string where = "colour " + std::to_string(index) + (name ? " \"" + ZUN::Utf16ToUtf8(name) + "\"" : "");
        if (!name) {
            if (error) *error = where + ": no \"Name\"";
            return false;
        }
        const uint64_t id = ZUN::CObjectId(ZUN::Utf16ToUtf8(name)).Get64();
        bool found = true;
        uint32_t argb = 0;
        if (const char16_t* base = e->FindAttribute(std::string_view("Template"))) {
            // The search is in the working copy, so a template may come from an earlier load or
            // from higher up in this file. One defined further down is not found, and the colour
            // is then skipped without an error.
            auto it = colors.find(ZUN::CObjectId(ZUN::Utf16ToUtf8(base)).Get64());
            found = it != colors.end();
            if (found) argb = it->second;
        } else {
            uint32_t channel[4] = {};
            const char* keys[4] = {"a", "r", "g", "b"};
            // A channel left out reads 0; one that is there must be a number.
            for (int i = 0; i < 4; ++i)
                if (const char16_t* text = e->FindAttribute(std::string_view(keys[i])); text && !ReadChannel(text, &channel[i])) {
                    if (error) *error = where + ": \"" + keys[i] + "\" is not a whole number from 0 to 255";
                    return false;
                }
            // r="255" a="255" with g and b at 0 gives 0xFFFF0000. Leaving out "a" gives alpha 0,
            // not an opaque colour.
            argb = channel[0] << 24 | channel[1] << 16 | channel[2] << 8 | channel[3];
        }
        // Duplicates are dropped only here, after their channels were checked, so a damaged
        // duplicate still fails the whole read.
        if (!found || colors.count(id)) continue;
        colors[id] = argb;
        ++added;
    }
    m_aColors.swap(colors);
    if (error) error->clear();
    return true;
}

void ColorsDictionary::CopyEntry(const ZUN::CObjectId& id, const ZUN::CObjectId& source)
{
    auto it = m_aColors.find(source.Get64());
    // Unlike Read, this overwrites a colour already stored under id; an unknown source changes
    // nothing.
    if (it != m_aColors.end()) m_aColors[id.Get64()] = it->second;
}

bool ColorsDictionary::Find(const ZUN::CObjectId& id, uint32_t* argb) const
{
    auto it = m_aColors.find(id.Get64());
    if (it == m_aColors.end()) return false;
    // Written only on a hit, so the caller's value survives a miss; a null argb just asks whether
    // the colour exists.
    if (argb) *argb = it->second;
    return true;
}
