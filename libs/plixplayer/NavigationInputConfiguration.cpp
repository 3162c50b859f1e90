// Reading and applying the navigation input configurations.
#include "libs/plixplayer/NavigationInputConfiguration.h"

#include "libs/plixplayer/NavigationMng.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/String.h"

namespace {
// Turns navigation input XML into lists of input code and object name pairs, one list per key.
// Load opens the file and hands its root to Read, which stores each list in m_aConfigurations
// under the 64-bit id of its key. Apply later looks an id up through Find and writes the pairs
// into a navigation manager's button table, so a configuration has no effect on a movie until it
// is applied.
struct ActionCode {
    const char* name;
    int32_t code;
};
// The pad buttons a configuration may name (exact, letter case included).
constexpr ActionCode kActions[] = {
    {"XR_BUTTON_OK", 22}, {"XR_BUTTON_CANCEL", 23}, {"XR_BUTTON_BACK", 25}, {"XR_BUTTON1", 27},
    {"XR_BUTTON2", 28},   {"XR_BUTTON3", 29},       {"XR_BUTTON4", 30},     {"XR_BUTTON5", 31},
    {"XR_BUTTON6", 32},   {"XR_BUTTON7", 33},       {"XR_BUTTON8", 34},     {"XR_BUTTON9", 35},
};

bool IsNamed(const CXR_XmlElement& e, const char* name)
{
    return e.IsElement() && XmlNames::EqualsUtf8(e.GetNameView(), name, false);
}
} // namespace

// The match is exact: "XR_BUTTON_BACK" gives 25, "xr_button_back" gives -1, which Read takes as
// the sign to drop the entry.
int32_t NavigationInputConfiguration::CodeOfAction(const std::string& action)
{
    for (const ActionCode& a : kActions)
        if (action == a.name) return a.code;
    return -1;
}

bool NavigationInputConfiguration::Load(const char* fileName, std::string* error)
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
    return Read(*document.GetRoot(), error);
}

// Elements that do not fit are passed over rather than failing the read, so a root without any
// configuration still returns true.
bool NavigationInputConfiguration::Read(const CXR_XmlElement& root, std::string* error)
{
    for (const CXR_XmlElement* c = root.GetFirstChild(); c; c = c->GetNextSibling()) {
        if (!IsNamed(*c, "NavigationInputConfiguration")) continue;
        const char16_t* key = c->FindAttribute(std::string_view("Key"));
        if (!key) continue;
        Entries entries;
        for (const CXR_XmlElement* e = c->GetFirstChild(); e; e = e->GetNextSibling()) {
            if (!e->IsElement()) continue;
            const char16_t* action = e->FindAttribute(std::string_view("Action"));
            const char16_t* object = e->FindAttribute(std::string_view("NavigationObj"));
            if (!action || !object || !*action || !*object) continue;
            const int32_t code = CodeOfAction(ZUN::Utf16ToUtf8(action));
            if (code < 0) continue;
            entries.emplace_back(code, ZUN::Utf16ToUtf8(object));
        }
        const uint64_t id = ZUN::CObjectId(ZUN::Utf16ToUtf8(key)).Get64();
        bool replaced = false;
        for (auto& configuration : m_aConfigurations)
            if (configuration.first == id) {
                // The whole list is swapped, not merged: pairs that only the earlier configuration
                // of this key had are gone.
                configuration.second = std::move(entries);
                replaced = true;
                break;
            }
        if (!replaced) m_aConfigurations.emplace_back(id, std::move(entries));
    }
    if (error) error->clear();
    return true;
}

// The pointer leads into the vector, so it must not be kept across a later Load or Read, which can
// move or replace the lists.
const NavigationInputConfiguration::Entries* NavigationInputConfiguration::Find(const ZUN::CObjectId& id) const
{
    for (const auto& configuration : m_aConfigurations)
        if (configuration.first == id.Get64()) return &configuration.second;
    return nullptr;
}

// Two entries for one code are both stored; SetButtonObjectName overwrites, so the last one holds.
void NavigationInputConfiguration::Apply(CXR_ZNavigationMng& navigation, const ZUN::CObjectId& id) const
{
    if (const Entries* entries = Find(id))
        for (const auto& entry : *entries) navigation.SetButtonObjectName(entry.first, entry.second.c_str());
}
