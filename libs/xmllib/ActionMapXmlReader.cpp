/*
 * Turns an element tree of action maps into the input manager's line-based text and hands it over
 * in one call. Load opens the document and passes its root to Read, which walks the maps and their
 * actions in document order, checks their values and appends one line for each map and action. The
 * input is called only after the whole tree has passed, so a fault in the last action still leaves
 * it untouched. Failures come back as false with an optional reason, which Load prefixes with the
 * file name.
 */
#include "libs/xmllib/ActionMapXmlReader.h"

#include "libs/xmllib/XmlMng.h"
#include "platform/engine/InputManager.h"
#include "platform/engine/String.h"

namespace {

// Returns false in every case, so a caller can record the reason and leave in one statement; a
// null `error` just drops the reason.
bool Refuse(std::string* error, std::string why)
{
    if (error) *error = std::move(why);
    return false;
}

// An attribute as UTF-8; `present` tells an empty value from a missing one.
std::string Attribute(const CXR_XmlElement& element, const char* name, bool* present = nullptr)
{
    const char16_t* value = element.FindAttribute(std::string_view(name));
    if (present) *present = value != nullptr;
    return value ? ZUN::Utf16ToUtf8(value) : std::string();
}

// A name as the input's action map text takes it: letters, digits, '_', '-' and '.'. Any
// other character (a blank, a line end, '#') would change what the text says.
bool IsName(const std::string& s)
{
    if (s.empty() || s.size() > ZUN::CInputManager::kMaxNameLength) return false;
    for (char c : s) {
        // Explicit ranges keep the result independent of the locale. The bytes of a multi-byte
        // UTF-8 character fall outside them, so such names are refused.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

bool Named(const CXR_XmlElement& element, std::u16string_view name)
{
    return element.GetType() == kXmlElementNode && element.GetNameView() == name;
}

// Where a fault lies, for the reason: "map 2 (EnGrabberActionMap), action 3".
std::string Where(int map, const std::string& mapName, int action)
{
    std::string where = "map " + std::to_string(map);
    // The name is left out when it is itself the fault, and action 0 stands for the map as a
    // whole, since actions are counted from 1.
    if (!mapName.empty()) where += " (" + mapName + ")";
    if (action > 0) where += ", action " + std::to_string(action);
    return where;
}

} // namespace

bool ActionMapXmlReader::Read(const CXR_XmlElement* root, ZUN::CInputManager& input, std::string* error)
{
    if (!root) return Refuse(error, "no document");
    if (!Named(*root, u"ActionMaps")) return Refuse(error, "the root is not ActionMaps");
    // Every value is checked here, so that the text handed on is made of names only and
    // says exactly what the document says.
    std::string text;
    int mapIndex = 0;
    for (const CXR_XmlElement* map = root->GetFirstChild(); map; map = map->GetNextSibling()) {
        // Skipped elements are not counted, so the number in a reason is the position among the
        // Map elements alone.
        if (!Named(*map, u"Map")) continue;
        ++mapIndex;
        const std::string name = Attribute(*map, "Name");
        if (!IsName(name)) return Refuse(error, Where(mapIndex, {}, 0) + ": Name expected");
        const std::string device = Attribute(*map, "Device");
        bool keyboard = false;
        if (device == "Keyboard") {
            keyboard = true;
            text += "map " + name + " keyboard\n";
        } else if (device == "Pad") {
            const std::string pad = Attribute(*map, "Pad");
            // Exactly one character is required, so "10" or "00" is refused rather than judged by
            // its first digit.
            if (pad.size() != 1 || pad[0] < '0' || pad[0] >= char('0' + ZUN::CInputManager::kPadCount))
                return Refuse(error, Where(mapIndex, name, 0) + ": Pad 0 to 3 expected");
            text += "map " + name + " pad " + pad + "\n";
        } else {
            return Refuse(error, Where(mapIndex, name, 0) + ": Device \"Keyboard\" or \"Pad\" expected");
        }
        int actionIndex = 0;
        for (const CXR_XmlElement* action = map->GetFirstChild(); action; action = action->GetNextSibling()) {
            if (!Named(*action, u"Action")) continue;
            ++actionIndex;
            const std::string where = Where(mapIndex, name, actionIndex);
            const std::string actionName = Attribute(*action, "Name");
            if (!IsName(actionName)) return Refuse(error, where + ": Name expected");
            bool hasKey = false, hasButton = false, hasAxis = false, hasHalf = false;
            const std::string key = Attribute(*action, "Key", &hasKey);
            const std::string button = Attribute(*action, "Button", &hasButton);
            const std::string axis = Attribute(*action, "Axis", &hasAxis);
            const std::string half = Attribute(*action, "Half", &hasHalf);
            // Presence is counted, not content: Key="" beside Button="RB" makes two and is refused
            // here, while Key="" alone passes and fails the name check below.
            if (int(hasKey) + int(hasButton) + int(hasAxis) != 1)
                return Refuse(error, where + ": one of Key, Button or Axis expected");
            if (hasHalf && !hasAxis) return Refuse(error, where + ": Half belongs to an axis");
            // Exactly one control is present by now, so one comparison covers both mismatches: a
            // keyboard map with a Button gives true != false, a pad map with a Key gives false !=
            // true.
            if (keyboard != hasKey)
                return Refuse(error, where + (keyboard ? ": a keyboard map binds keys" : ": a pad map binds buttons and axes"));
            const std::string& control = hasKey ? key : hasButton ? button : axis;
            if (!IsName(control)) return Refuse(error, where + ": control name expected");
            // Name="FPC_FORWARD" Axis="LY" Half="-" becomes "FPC_FORWARD axis LY -". A bad Half is
            // found after the line has been started, which does no harm because the local text is
            // dropped on a refusal.
            text += actionName + (hasKey ? " key " : hasButton ? " button " : " axis ") + control;
            if (hasHalf) {
                if (half != "+" && half != "-") return Refuse(error, where + ": Half \"+\" or \"-\" expected");
                text += " " + half;
            }
            text += "\n";
        }
    }
    // Counts Map elements only: a document without one is refused, while a map without actions
    // passes on to the input.
    if (mapIndex == 0) return Refuse(error, "no Map");
    std::string why;
    if (!input.LoadActionMaps(text, &why)) return Refuse(error, why);
    return true;
}

bool ActionMapXmlReader::Load(const char* path, ZUN::CInputManager& input, std::string* error)
{
    const std::string name = path ? path : "";
    if (name.empty()) return Refuse(error, "no action map file");
    // Must stay in scope until Read returns, because the root it hands out belongs to the
    // document.
    ScopedXmlDocument document(name.c_str());
    if (!document.IsLoaded()) {
        const std::string why = document.GetDocument() ? document.GetDocument()->GetLastError() : "name too long";
        return Refuse(error, "'" + name + "': " + (why.empty() ? "cannot be read" : why));
    }
    std::string why;
    if (!Read(document.GetRoot(), input, &why)) return Refuse(error, "'" + name + "': " + why);
    return true;
}
