/*
 * Reads two XML documents into sorted lists and looks entries up in them by binary search.
 * LoadConfigurations builds one list of named configurations per mode number, and
 * LoadPresentations a single list of named presentations; both walk the children of the root, fill
 * a helper through the matching Read method and insert it at its sorted place. The searches rely
 * on that order, so entries have to go in through InsertByName or ModeBound. The Find methods
 * return pointers into the lists, which the manager keeps owning and which a later load or Clear
 * can invalidate.
 */
#include "game/input/InputConfigurationManager.h"

#include <algorithm>
#include <string>

#include "game/input/InputActionTable.h"
#include "game/input/InputText.h"
#include "libs/xmllib/XmlMng.h"

namespace {

// An attribute's value, or empty.
std::u16string_view Attribute(const CXR_XmlElement& element, std::string_view name)
{
    const char16_t* value = element.GetAttribute(name);
    return value ? std::u16string_view(value) : std::u16string_view();
}

std::string NarrowAttribute(const CXR_XmlElement& element, std::string_view name)
{
    return ZUN::Utf16ToUtf8(Attribute(element, name));
}

bool IsNamed(const CXR_XmlElement& element, std::string_view name)
{
    // Only elements pass, so the loops that call this skip text between the tags.
    return element.IsElement() && XmlNames::EqualsUtf8(element.GetNameView(), name);
}

// The leading decimal number of a text (a sign allowed), 0 when there is none; a number
// past what an int holds reads as the nearest int.
int LeadingNumber(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    // Capping at 2147483648 after each digit keeps the product far below the long long limit
    // however many digits follow. The cap is one above the largest int, so that "-2147483648"
    // still comes out exact, while "99999999999" ends as 2147483647.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), 0x80000000LL);
    if (negative) return int(-value);
    return int(std::min<long long>(value, 0x7FFFFFFF));
}

// Gives the first entry whose name is not less than the one sought, or the end. Names compare by
// UTF-16 code unit, so case matters and the list must already be sorted the same way.
template <typename List>
auto LowerBoundByName(List& list, std::u16string_view name)
{
    return std::lower_bound(list.begin(), list.end(), name,
                            [](const auto& entry, std::u16string_view n) { return entry.name.view() < n; });
}

// Inserts under its name, replacing an entry of the same name.
template <typename List, typename Entry>
void InsertByName(List& list, Entry&& entry)
{
    // The bound is either the entry of the same name or the place where a new one keeps the order,
    // so one comparison decides between replacing and inserting.
    auto it = LowerBoundByName(list, entry.name.view());
    if (it != list.end() && it->name.view() == entry.name.view()) *it = std::move(entry);
    else list.insert(it, std::move(entry));
}

} // namespace

void InputConfigurationManager::ReadConfiguration(const CXR_XmlElement& element, DefaultGameControllerOptionsHelper& out)
{
    for (const CXR_XmlElement* child = element.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (IsNamed(*child, "KeyScript")) {
            out.SetKeyScript(NarrowAttribute(*child, "key"));
        } else if (IsNamed(*child, "ActionNamesTextEntry")) {
            out.SetActionNamesTextEntry(NarrowAttribute(*child, "key"));
        } else if (IsNamed(*child, "ActionList")) {
            for (const CXR_XmlElement* a = child->GetFirstChild(); a; a = a->GetNextSibling()) {
                const bool action = IsNamed(*a, "Action");
                // Both kinds are added in document order, with true for an Action and false for a
                // PlaceholderAction.
                if (action || IsNamed(*a, "PlaceholderAction"))
                    out.AddAction(InputIdFromName(NarrowAttribute(*a, "key").c_str()), action);
            }
        } else if (IsNamed(*child, "UnReassignableActions")) {
            for (const CXR_XmlElement* a = child->GetFirstChild(); a; a = a->GetNextSibling())
                if (IsNamed(*a, "Action")) out.AddUnreassignable(InputIdFromName(NarrowAttribute(*a, "key").c_str()));
        }
    }
}

void InputConfigurationManager::ReadPresentation(const CXR_XmlElement& element, DefaultPlatformControllerOptionsHelper& out)
{
    for (const CXR_XmlElement* child = element.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (IsNamed(*child, "IconLibrary")) {
            out.SetIconLibrary(NarrowAttribute(*child, "key"));
        } else if (IsNamed(*child, "ControllerIconLibrary")) {
            out.SetControllerIconLibrary(NarrowAttribute(*child, "key"));
        } else if (IsNamed(*child, "ControllerLogo")) {
            out.SetControllerLogo(NarrowAttribute(*child, "key"));
        } else if (IsNamed(*child, "ButtonPresentationBindings")) {
            for (const CXR_XmlElement* b = child->GetFirstChild(); b; b = b->GetNextSibling()) {
                if (!IsNamed(*b, "Button")) continue;
                const std::string key = NarrowAttribute(*b, "key");
                const std::string icon = NarrowAttribute(*b, "icon");
                const std::string text = NarrowAttribute(*b, "text");
                // A button may give an icon, a text or both; a missing attribute reads as empty
                // and adds nothing.
                if (!icon.empty()) out.AddIcon(key, icon);
                if (!text.empty()) out.AddText(key, text);
            }
        }
    }
}

bool InputConfigurationManager::LoadConfigurations(const char* fileName)
{
    ScopedXmlDocument doc(fileName);
    const CXR_XmlElement* root = doc.GetRoot();
    if (!root) return false;
    for (const CXR_XmlElement* m = root->GetFirstChild(); m; m = m->GetNextSibling()) {
        if (!IsNamed(*m, "Mode")) continue;
        Mode mode;
        // A "key" without a leading number, or no "key" at all, gives mode 0.
        mode.number = LeadingNumber(Input::CutUtf8(NarrowAttribute(*m, "key"), kModeTextLength));
        for (const CXR_XmlElement* c = m->GetFirstChild(); c; c = c->GetNextSibling()) {
            if (!IsNamed(*c, "Configuration")) continue;
            Named<DefaultGameControllerOptionsHelper> entry;
            entry.helper.SetName(Attribute(*c, "key"));
            // The sort key is read back from the helper, so it matches the name the helper holds
            // after SetName rather than the raw attribute.
            entry.name = std::u16string_view(entry.helper.GetName());
            // Only a leading number of exactly 1 marks a wheel: "1" does, while "true" reads as 0
            // and does not.
            entry.helper.SetWheel(LeadingNumber(NarrowAttribute(*c, "IsWheel")) == 1);
            ReadConfiguration(*c, entry.helper);
            InsertByName(mode.configurations, std::move(entry));
        }
        // A mode seen again is replaced whole, not merged: if the first had configurations A and B
        // and the second only B, A is gone. Modes absent from this document stay as they were.
        if (Mode* known = FindMode(mode.number)) *known = std::move(mode);
        else m_modes.insert(ModeBound(mode.number), std::move(mode));
    }
    return true;
}

bool InputConfigurationManager::LoadPresentations(const char* fileName)
{
    ScopedXmlDocument doc(fileName);
    const CXR_XmlElement* root = doc.GetRoot();
    if (!root) return false;
    for (const CXR_XmlElement* c = root->GetFirstChild(); c; c = c->GetNextSibling()) {
        if (!IsNamed(*c, "Configuration")) continue;
        Named<DefaultPlatformControllerOptionsHelper> entry;
        entry.helper.SetName(Attribute(*c, "key"));
        entry.name = std::u16string_view(entry.helper.GetName());
        ReadPresentation(*c, entry.helper);
        InsertByName(m_presentations, std::move(entry));
    }
    return true;
}

std::vector<InputConfigurationManager::Mode>::iterator InputConfigurationManager::ModeBound(int number)
{
    // With modes 1 and 3 stored, asking for 2 gives the position of 3, which is where 2 has to be
    // inserted.
    return std::lower_bound(m_modes.begin(), m_modes.end(), number, [](const Mode& a, int n) { return a.number < n; });
}

InputConfigurationManager::Mode* InputConfigurationManager::FindMode(int number)
{
    auto it = ModeBound(number);
    return it != m_modes.end() && it->number == number ? &*it : nullptr;
}

DefaultPlatformControllerOptionsHelper* InputConfigurationManager::FindPresentation(std::u16string_view name)
{
    auto it = LowerBoundByName(m_presentations, name);
    return it != m_presentations.end() && it->name.view() == name ? &it->helper : nullptr;
}

DefaultGameControllerOptionsHelper* InputConfigurationManager::FindConfiguration(int mode, std::u16string_view name)
{
    Mode* m = FindMode(mode);
    if (!m) return nullptr;
    auto it = LowerBoundByName(m->configurations, name);
    return it != m->configurations.end() && it->name.view() == name ? &it->helper : nullptr;
}

void InputConfigurationManager::GetWheelConfigurations(int mode, std::vector<DefaultGameControllerOptionsHelper*>& out)
{
    out.clear();
    Mode* m = FindMode(mode);
    if (!m) return;
    for (auto& entry : m->configurations)
        if (entry.helper.IsWheel()) out.push_back(&entry.helper);
}

void InputConfigurationManager::Clear()
{
    m_presentations.clear();
    m_modes.clear();
}
