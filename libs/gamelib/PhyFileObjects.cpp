// Reading the track's physics description into checked entries.
#include "libs/gamelib/PhyFileObjects.h"

#include <limits>

#include "libs/gamelib/GameWorld.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/String.h"

namespace {

// A whole decimal number with an optional minus sign, within 32 bits; nothing else.
bool ParseWhole(std::u16string_view text, int32_t& out)
{
    if (text.empty()) return false;
    size_t i = 0;
    const bool negative = text[0] == u'-';
    if (negative) ++i;
    // A lone minus sign has no digits and is refused.
    if (i == text.size()) return false;
    // 64 bits leave room to see a value pass the 32-bit range before anything overflows.
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return false;
        value = value * 10 + (text[i] - u'0');
        // One above the maximum is let through because 2147483648 is the magnitude of the smallest
        // negative number. Without a minus sign it fails the range test after the loop. Testing at
        // each digit also stops very long input early.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1) return false;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()) return false;
    out = int32_t(value);
    return true;
}

} // namespace

// `why` doubles as the state of the read: the first fault fills it, which ends the loop and
// empties `out` at the end.
bool ReadPhyFileObjects(const char* fileName, std::vector<PhyFileObject>& out, std::string* error)
{
    out.clear();
    std::string why;
    const std::string name = fileName ? fileName : "";
    // A null or empty name is not passed to Open; it ends in the same "cannot be read" error as a
    // failed load.
    CXR_XmlDoc* doc = fileName && *fileName ? GetXmlManager()->Open(fileName, true) : nullptr;
    const CXR_XmlElement* root = doc && GetXmlManager()->LoadDocument(doc, false) ? doc->GetRootElement() : nullptr;
    if (!root) why = name + ": the physics description cannot be read";
    size_t number = 0;
    for (const CXR_XmlElement* e = root ? root->GetFirstChild() : nullptr; e && why.empty(); e = e->GetNextSibling()) {
        // Skipped nodes do not raise `number`, so the number in an error counts "object" elements
        // alone, from 0.
        if (!e->IsElement() || ZUN::Utf16ToUtf8(e->GetNameView()) != "object") continue;
        PhyFileObject entry;
        struct Key {
            const char16_t* name;
            const char* text;
            int32_t* value;
            int32_t least;
            bool required;
        };
        // The table points into this entry, so it is built anew for each one. An optional key that
        // is absent leaves the member's default.
        const Key keys[] = {{u"index", "index", &entry.index, 0, true},
                            {u"instance", "instance", &entry.instance, 0, false},
                            {u"sample", "sample", &entry.sample, -1, false},
                            {u"triangle", "triangle", &entry.triangle, -1, false}};
        for (const Key& k : keys) {
            if (!e->HasAttribute(k.name)) {
                if (k.required) why = name + ": object " + std::to_string(number) + " has no \"" + k.text + "\"";
                if (!why.empty()) break;
                continue;
            }
            // ParseWhole may already have stored a number below the least one. That does no harm,
            // because a faulty entry is not added.
            if (!ParseWhole(e->GetAttribute(k.name), *k.value) || *k.value < k.least) {
                why = name + ": object " + std::to_string(number) + " \"" + k.text + "\" is \"" +
                      ZUN::Utf16ToUtf8(e->GetAttribute(k.name)) + "\", not a whole number from " +
                      std::to_string(k.least);
                break;
            }
        }
        if (why.empty()) out.push_back(entry);
        ++number;
    }
    // Tests the document, not the root, so one that opened but failed to load is closed too. The
    // loop's element pointers are finished with by now.
    if (doc) GetXmlManager()->Close(doc);
    if (why.empty()) return true;
    out.clear();
    if (error) *error = why;
    return false;
}

bool LoadInstancedObjects(ZUN::CGameWorld* world, const char* fileName, std::string* error)
{
    if (!world) {
        if (error) *error = "there is no race world";
        return false;
    }
    return world->LoadDeformableObjects(fileName, error);
}
