// The dialog manager: the dialog files, the request queue, showing and closing.
#include "game/dialogs/DialogManager.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "game/dialogs/DialogResponseIds.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/Player.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/widget/DialogSlot.h"
#include "libs/widget/DialogView.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/String.h"

namespace {

// PostLocked compares against the first two ids before the queue is touched. The third names the
// dialog PostKeyboard really posts; because it differs from "VirtualKeyboard", the second pass
// through PostLocked reaches the queue instead of coming back to PostKeyboard.
const ZUN::CObjectId kDeviceSelector("DeviceSelector");
const ZUN::CObjectId kVirtualKeyboard("VirtualKeyboard");
const ZUN::CObjectId kKeyboardDialog("VIRTUAL_KEYBOARD");
// DialogParams::Get returns references to this when a name is absent, so it must outlive its
// callers and stay empty.
const ZUN::GVariant kEmptyValue;

// Element names ignore case as attribute names do, and nodes that are not elements match no name,
// so the reading loops pass over them.
bool Named(const CXR_XmlElement& e, const char* name)
{
    return e.IsElement() && XmlNames::EqualsUtf8(e.GetNameView(), name, true);
}

// Attribute names ignore the case of a-z.
const char16_t* Attribute(const CXR_XmlElement& e, const char* name)
{
    for (size_t i = 0, n = e.GetAttributeCount(); i < n; ++i)
        if (XmlNames::EqualsUtf8(e.GetAttributeName(i), name, true)) return e.GetAttributeValue(i);
    return nullptr;
}

// Notes are optional throughout the reading code: callers hand the pointer on unchecked and a null
// one drops the report here. Several reports are joined as "first; second".
void Note(std::string* notes, const std::string& what)
{
    if (!notes) return;
    if (!notes->empty()) *notes += "; ";
    *notes += what;
}

// 8-bit text of at most `limit` bytes; a cut is reported.
std::string Narrow(std::u16string_view text, size_t limit, const char* what, std::string* notes)
{
    std::string out = ZUN::Utf16ToUtf8(text);
    if (out.size() > limit) {
        Note(notes, std::string(what) + " \"" + out.substr(0, 24) + "...\" cut to " + std::to_string(limit) +
                        " characters");
        // The byte cut can split a character. With two bytes of a three-byte character inside the
        // limit, the loop drops the continuation byte and the line after it the lead byte, which
        // leaves limit - 2 bytes.
        out.resize(limit);
        // Not in the middle of a character.
        while (!out.empty() && (uint8_t(out.back()) & 0xC0) == 0x80) out.pop_back();
        if (!out.empty() && uint8_t(out.back()) >= 0xC0) out.pop_back();
    }
    return out;
}

// Reads leading decimal digits and stops at the first other character, so "250ms" gives 250. Null,
// empty or non-numeric text gives 0, the same as a written 0, and a minus sign counts as
// non-numeric.
uint64_t ReadU64(const char16_t* text)
{
    uint64_t v = 0;
    if (!text) return 0;
    while (*text == ' ' || *text == '\t') ++text;
    for (; *text >= u'0' && *text <= u'9'; ++text) {
        const uint64_t digit = uint64_t(*text - u'0');
        // Checked before multiplying so that v never wraps. With v at 1844674407370955161 a digit
        // 5 still fits and gives the largest 64-bit value; a digit 6 does not, and the result is
        // held at that same maximum.
        if (v > (~uint64_t(0) - digit) / 10) return ~uint64_t(0);
        v = v * 10 + digit;
    }
    return v;
}

// "id" and "row" of a title, subtitle, main text or button text.
void ReadTextEntry(const CXR_XmlElement& e, TextLib::TextEntry& out, std::string* notes)
{
    const char16_t* id = Attribute(e, "id");
    const std::string name = Narrow(id ? id : u"", DialogManager::kMaxIdLength, "text id", notes);
    const uint64_t row = ReadU64(Attribute(e, "row"));
    // The row is clamped before it is narrowed to 16 bits: "70000" becomes 65535, where a plain
    // cast would wrap it to 4464.
    out.SetFromName(name.c_str(), uint16_t(std::min<uint64_t>(row, 0xFFFF)));
}

// Wide strings are taken as they are; every other type goes through its UTF-8 text form. The cap
// is 256 UTF-16 units, applied after conversion.
std::u16string ValueText(const ZUN::GVariant& value)
{
    std::u16string text = value.GetType() == ZUN::GVariant::kWString ? std::u16string(value.GetWStringRef())
                                                                     : ZUN::Utf8ToUtf16(value.ToString());
    if (text.size() > 256) text.resize(256);
    return text;
}

// Binary search, so the list must be sorted by id, which ReadParam keeps by inserting at the lower
// bound. The pointer leads into the vector and lasts only until the list next changes.
const DialogManager::ParamDefinition* FindParam(const std::vector<DialogManager::ParamDefinition>& list, uint64_t id)
{
    auto at = std::lower_bound(list.begin(), list.end(), id,
                               [](const DialogManager::ParamDefinition& p, uint64_t key) { return p.id < key; });
    return at != list.end() && at->id == id ? &*at : nullptr;
}

} // namespace

// --- Parameters --------------------------------------------------------------------------

bool DialogManager::DialogParams::Set(const std::string& name, const ZUN::GVariant& value)
{
    // Names outside 1 to kMaxNameLength bytes are refused. PostLocked copies parameters through
    // here without looking at the result, so a parameter with such a name is left out of the
    // request.
    if (name.empty() || name.size() > kMaxNameLength) return false;
    // The entries stay sorted by name, which Find relies on. The same lookup gives either the
    // entry to overwrite or the place to insert, so a name occurs once and the last value set
    // wins.
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), name,
                               [](const auto& entry, const std::string& key) { return entry.first < key; });
    if (it != m_entries.end() && it->first == name) it->second = value;
    else m_entries.insert(it, {name, value});
    return true;
}

// Only for new names: an existing value stays as it was and the call returns false. Replace is the
// counterpart that accepts only names already present, and Set takes both.
bool DialogManager::DialogParams::Add(const std::string& name, const ZUN::GVariant& value)
{
    if (Find(name)) return false;
    return Set(name, value);
}

bool DialogManager::DialogParams::Replace(const std::string& name, const ZUN::GVariant& value)
{
    if (!Find(name)) return false;
    return Set(name, value);
}

// An absent name and a name holding an empty value look alike here; Find tells them apart. The
// reference is into the entry list, so a later Set can overwrite it or leave it dangling.
const ZUN::GVariant& DialogManager::DialogParams::Get(const std::string& name) const
{
    const ZUN::GVariant* value = Find(name);
    return value ? *value : kEmptyValue;
}

const ZUN::GVariant* DialogManager::DialogParams::Find(const std::string& name) const
{
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), name,
                               [](const auto& entry, const std::string& key) { return entry.first < key; });
    return it != m_entries.end() && it->first == name ? &it->second : nullptr;
}

// A plain scan, since the ids are not sorted: their order matters to PostLocked, which makes the
// buttons of an undefined dialog in that order.
bool DialogManager::ExpectedResponses::Contains(const ZUN::CObjectId& id) const
{
    for (const ZUN::CObjectId& e : m_ids)
        if (e.IsEqual(id)) return true;
    return false;
}

// --- The manager ---------------------------------------------------------------------------

DialogManager* DialogManager::GetInstance()
{
    // Never destroyed: askers on other threads may still hold it at exit.
    static DialogManager* instance = new (std::nothrow) DialogManager();
    // The allocation is tried once. If it failed, the static stays null and each later call
    // returns null too.
    return instance;
}

DialogManager::DialogManager()
{
    // The reserved sizes save early reallocation and are not limits; the lists grow past them.
    m_aDefinitions.reserve(64);
    m_aShown.reserve(16);
    m_aQueue.reserve(16);
}

DialogManager::~DialogManager()
{
    // Views still on screen must not tell askers that may be gone.
    for (ShownDialog& shown : m_aShown) DialogSlot::DetachDialogResponseListener(shown.slot);
}

void DialogManager::SetPlayer(CXR_ZPlayer* player)
{
    std::lock_guard<std::recursive_mutex> guard(m_oLock);
    // Setting the same player again keeps the queue, the dialogs on screen and the close requests;
    // only DialogSlot is handed the pointer once more. A different player, null included, empties
    // all three.
    if (player != m_pPlayer) {
        // The dialogs on screen belong to the player going; their askers may be going too
        // (the program is closing): they are forgotten, not told.
        for (ShownDialog& shown : m_aShown) DialogSlot::DetachDialogResponseListener(shown.slot);
        m_aQueue.clear();
        m_aShown.clear();
        m_aCloseRequests.clear();
    }
    m_pPlayer = player;
    DialogSlot::SetDialogMoviePlayer(player);
}

uint64_t DialogManager::AddName(std::string_view text)
{
    // The tables hold only hashes, so the text is kept beside them for FindName to give back.
    // emplace leaves an existing entry alone: the first text stored under a hash stays.
    const uint64_t id = ZUN::CObjectId(text).Get64();
    m_oNames.emplace(id, std::string(text));
    return id;
}

// Never returns null: an unknown hash gives the kNotHashed text, so callers can build a string
// from the result directly.
const char* DialogManager::FindName(uint64_t hash) const
{
    auto it = m_oNames.find(hash);
    return it == m_oNames.end() ? kNotHashed : it->second.c_str();
}

bool DialogManager::LoadDialogDefinitions(const char* fileName, std::string* notes)
{
    // Notes start afresh for each file here, while ReadDialogDefinitions appends to what it is
    // given. The definitions are not cleared, so files loaded one after another add up.
    if (notes) notes->clear();
    ScopedXmlDocument document(fileName);
    if (!document.IsLoaded() || !document.GetRoot()) {
        if (notes) {
            *notes = std::string(fileName ? fileName : "") + ": cannot be read";
            if (document.GetDocument() && !document.GetDocument()->GetLastError().empty())
                *notes += " (" + document.GetDocument()->GetLastError() + ")";
        }
        return false;
    }
    return ReadDialogDefinitions(*document.GetRoot(), notes);
}

bool DialogManager::ReadDialogDefinitions(const CXR_XmlElement& root, std::string* notes)
{
    // Global parameters and dialogs may come in either order, because a dialog's parameters are
    // matched with the global ones only when it is shown. Dialogs among themselves do depend on
    // order through inheritedFrom.
    for (const CXR_XmlElement* c = root.GetFirstChild(); c; c = c->GetNextSibling()) {
        if (Named(*c, "ParamList")) {
            for (const CXR_XmlElement* p = c->GetFirstChild(); p; p = p->GetNextSibling())
                if (Named(*p, "Param")) ReadParam(*p, m_aGlobalParams, notes);
        } else if (Named(*c, "DialogList")) {
            for (const CXR_XmlElement* d = c->GetFirstChild(); d; d = d->GetNextSibling())
                if (Named(*d, "Dialog")) ReadDialog(*d, notes);
        }
    }
    return true;
}

// Adds one parameter definition to a list sorted by id, either the global one or a dialog's own. A
// Type that is missing or unknown counts as plain text.
void DialogManager::ReadParam(const CXR_XmlElement& param, std::vector<ParamDefinition>& list, std::string* notes)
{
    const char16_t* nameText = Attribute(param, "Name");
    const std::string name = Narrow(nameText ? nameText : u"", kMaxIdLength, "parameter name", notes);
    const uint64_t id = AddName(name);
    auto at = std::lower_bound(list.begin(), list.end(), id,
                               [](const ParamDefinition& p, uint64_t key) { return p.id < key; });
    if (at != list.end() && at->id == id) return; // the first definition wins
    ParamDefinition definition;
    definition.id = id;
    const char16_t* type = Attribute(param, "Type");
    if (type && XmlNames::EqualsUtf8(type, "TextEntry", true)) definition.kind = kTextEntryParam;
    else if (type && XmlNames::EqualsUtf8(type, "Data", true)) definition.kind = kDataParam;
    else definition.kind = kTextParam;
    // Value children are read only when a Type is written and is not "Data". A parameter without a
    // Type therefore has no mapping and its text reaches the dialog as posted.
    if (type && definition.kind != kDataParam) {
        for (const CXR_XmlElement* v = param.GetFirstChild(); v; v = v->GetNextSibling()) {
            if (!Named(*v, "Value")) continue;
            const char16_t* valueName = Attribute(*v, "Name");
            const uint64_t valueId =
                ZUN::CObjectId(std::string_view(Narrow(valueName ? valueName : u"", kMaxIdLength, "value name", notes)))
                    .Get64();
            // The values are sorted by hashed name for the binary search in PrepareDialog. On a
            // duplicate name the first stays, and the skipped one's text is not added to the
            // names.
            auto slot = std::lower_bound(definition.values.begin(), definition.values.end(), valueId,
                                         [](const auto& entry, uint64_t key) { return entry.first < key; });
            if (slot != definition.values.end() && slot->first == valueId) continue;
            // Only the hash of the target text is stored with the value; PrepareDialog turns it
            // back into text through FindName, which is why it must go through AddName.
            const uint64_t target = AddName(Narrow(v->GetValue(), kMaxIdLength, "value text", notes));
            definition.values.insert(slot, {valueId, target});
        }
    }
    list.insert(at, std::move(definition));
}

// Builds the whole definition locally, starting from the parent's description if one is named,
// then stores it under its id. What the element contains is laid over what was inherited.
void DialogManager::ReadDialog(const CXR_XmlElement& dialog, std::string* notes)
{
    const char16_t* idText = Attribute(dialog, "id");
    const std::string idName = Narrow(idText ? idText : u"", kMaxIdLength, "dialog id", notes);
    const ZUN::CObjectId id = idName.empty() ? ZUN::CObjectId() : ZUN::CObjectId(std::string_view(idName));
    if (!idName.empty()) AddName(idName);

    int32_t priority = DialogInfo::kDefaultPriority;
    if (const char16_t* p = Attribute(dialog, "priority")) {
        if (XmlNames::EqualsUtf8(p, "low", true)) priority = DialogInfo::kLowPriority;
        else if (XmlNames::EqualsUtf8(p, "high", true)) priority = DialogInfo::kHighPriority;
    }
    const char16_t* family = Attribute(dialog, "family");
    DialogDefinition definition;
    definition.id = id;
    if (const char16_t* parent = Attribute(dialog, "inheritedFrom")) {
        const std::string parentName = Narrow(parent, kMaxIdLength, "inheritedFrom", notes);
        // The description is copied, so later changes to the parent do not reach this dialog, and
        // the parent must already have been read. The parent's own parameter list is not copied;
        // names missing here are looked up in the global list.
        if (const DialogDefinition* found = FindDefinition(ZUN::CObjectId(std::string_view(parentName))))
            definition.description = found->description;
        else
            Note(notes, "dialog \"" + idName + "\": \"" + parentName + "\" to inherit from is not read yet");
    }
    // Navigation is exclusive unless the attribute says otherwise. Once it is written, only "true"
    // in any case or "1" keeps it so; "yes" turns it off.
    bool exclusive = true;
    if (const char16_t* e = Attribute(dialog, "exclusive_navigation"))
        exclusive = XmlNames::EqualsUtf8(e, "true", true) || XmlNames::EqualsUtf8(e, "1", false);

    DialogInfo& info = definition.description;
    for (const CXR_XmlElement* c = dialog.GetFirstChild(); c; c = c->GetNextSibling()) {
        if (Named(*c, "TimeRestrictions")) {
            for (const CXR_XmlElement* t = c->GetFirstChild(); t; t = t->GetNextSibling())
                if (Named(*t, "Time"))
                    info.AddTimingPoint({ReadU64(Attribute(*t, "DeltaTime")), ReadU64(Attribute(*t, "MinDisplayTime"))});
        } else if (Named(*c, "ParamList")) {
            for (const CXR_XmlElement* p = c->GetFirstChild(); p; p = p->GetNextSibling())
                if (Named(*p, "Param")) ReadParam(*p, definition.params, notes);
        } else if (Named(*c, "Title")) {
            ReadTextEntry(*c, info.m_oTitle, notes);
        } else if (Named(*c, "Subtitle")) {
            ReadTextEntry(*c, info.m_oSubtitle, notes);
        } else if (Named(*c, "MainText")) {
            ReadTextEntry(*c, info.m_oMainText, notes);
        } else if (Named(*c, "ButtonList")) {
            // Each element in the list counts as a button, whatever its name. Buttons are appended
            // after inherited ones, so a child of a two-button dialog gives its first own button
            // index 2.
            for (const CXR_XmlElement* b = c->GetFirstChild(); b; b = b->GetNextSibling()) {
                if (!b->IsElement()) continue;
                TextLib::TextEntry label;
                ZUN::CObjectId response;
                ZUN::GVariant value;
                for (const CXR_XmlElement* part = b->GetFirstChild(); part; part = part->GetNextSibling()) {
                    if (Named(*part, "Text")) {
                        ReadTextEntry(*part, label, notes);
                    } else if (Named(*part, "Response")) {
                        const std::string r = Narrow(part->GetValue(), kMaxIdLength, "response", notes);
                        response = r.empty() ? ZUN::CObjectId() : ZUN::CObjectId(std::string_view(r));
                        if (!r.empty()) AddName(r);
                    } else if (Named(*part, "Param")) {
                        value = ZUN::GVariant::FromWideText(part->GetValue());
                    } else if (Named(*part, "DefaultButton")) {
                        // The button being read is not added yet, so the current count is the
                        // index it will get: with two choices present, the third becomes the
                        // default as index 2.
                        info.SetDefaultChoice(int32_t(info.GetChoiceCount()));
                    }
                }
                if (info.GetChoiceCount() >= DialogInfo::kMaxChoices)
                    Note(notes, "dialog \"" + idName + "\": buttons past 16 are not shown");
                info.AddChoice(label, response, value);
            }
        }
    }
    // Priority and exclusive navigation are set for every dialog, so a child that leaves them out
    // gets the defaults and not the parent's. The family is touched only when written, so an
    // inherited one survives.
    info.SetLayerCode(priority);
    if (family) {
        if (!info.SetFamily(ZUN::Utf16ToUtf8(family)))
            Note(notes, "dialog \"" + idName + "\": family cut to 63 characters");
    }
    info.m_bExclusiveNavigation = exclusive;

    // Unlike parameters, where the first definition wins, a dialog read again under the same id
    // replaces the earlier one. The vector stays sorted by the 64-bit id for FindDefinition.
    auto at = std::lower_bound(m_aDefinitions.begin(), m_aDefinitions.end(), id.Get64(),
                               [](const DialogDefinition& d, uint64_t key) { return d.id.Get64() < key; });
    if (at != m_aDefinitions.end() && at->id.IsEqual(id)) *at = std::move(definition);
    else m_aDefinitions.insert(at, std::move(definition));
}

// The pointer leads into the sorted vector and is good only until the next dialog is read. Callers
// copy what they need at once.
const DialogManager::DialogDefinition* DialogManager::FindDefinition(const ZUN::CObjectId& id) const
{
    auto at = std::lower_bound(m_aDefinitions.begin(), m_aDefinitions.end(), id.Get64(),
                               [](const DialogDefinition& d, uint64_t key) { return d.id.Get64() < key; });
    return at != m_aDefinitions.end() && at->id.IsEqual(id) ? &*at : nullptr;
}

// --- Requests ------------------------------------------------------------------------------

uint64_t DialogManager::PostMessage(const ZUN::CObjectId& dialog, IMessageResponse* response,
                                    const IExpectedResponses* expected, const IMessageParams* params, uint32_t option)
{
    // Responses are told while this lock is held. The mutex is recursive so that a response can
    // call back into the manager on the same thread.
    std::lock_guard<std::recursive_mutex> guard(m_oLock);
    return PostLocked(dialog, response, expected, params, option);
}

uint64_t DialogManager::PostLocked(const ZUN::CObjectId& dialog, IMessageResponse* response,
                                   const IExpectedResponses* expected, const IMessageParams* params, uint32_t option)
{
    // Comes before any branch, so a response object used for an earlier dialog starts again from
    // waiting, whichever path the request takes.
    if (response) response->SetResponse(kWaitingResponseId, ZUN::GVariant());
    if (dialog.IsEqual(kDeviceSelector)) {
        // Nothing is shown on this platform: the answer waits.
        m_pDeviceResponse = response;
        m_iDeviceRequiredSize = 0;
        // The answer object and the required size are only stored. The 0 returned is not a queue
        // id, so the request cannot be found by CloseMessage or FindShownSlot.
        if (params)
            for (size_t i = 0; i < params->Count(); ++i)
                if (params->GetNameAt(i) == "RequiredSize") m_iDeviceRequiredSize = params->GetValueAt(i).GetInt();
        return 0;
    }
    if (dialog.IsEqual(kVirtualKeyboard)) return PostKeyboard(response, params);

    QueuedRequest request;
    if (const DialogDefinition* definition = FindDefinition(dialog)) {
        // A copy, so reading the definitions again does not alter a request already queued.
        // `expected` is not looked at on this path; the buttons come from the definition.
        request.description = definition->description;
    } else {
        char text[48];
        std::snprintf(text, sizeof text, "Dialog 0x%016llx", static_cast<unsigned long long>(dialog.Get64()));
        const std::u16string literal = ZUN::Utf8ToUtf16(text);
        // A dialog with no definition is still shown, with its id as main text and one button for
        // each expected answer, so the asker can get a reply.
        request.description.SetFamily("generic");
        request.description.m_bExclusiveNavigation = true;
        request.description.m_oMainText.SetText(literal);
        if (expected)
            for (size_t i = 0; i < expected->Count(); ++i) {
                TextLib::TextEntry label;
                label.SetText(literal);
                request.description.AddChoice(label, expected->Get(i), ZUN::GVariant());
            }
        // Asked with no answer to expect, the dialog still has its one button: the player
        // closes it (the asker hears it closed), never stuck behind it.
        if (request.description.GetChoiceCount() == 0) {
            TextLib::TextEntry label;
            label.SetText(u"OK");
            request.description.AddChoice(label, kClosedResponseId, ZUN::GVariant());
            request.description.SetDefaultChoice(0);
        }
    }
    request.response = response;
    request.option = option;
    request.dialog = dialog;
    if (params)
        for (size_t i = 0; i < params->Count(); ++i) request.params.Set(params->GetNameAt(i), params->GetValueAt(i));
    request.id = m_uiNextRequest++;
    // 0 is no request of the queue and all bits set means nothing posted.
    if (m_uiNextRequest == kNoRequest) m_uiNextRequest = 1;
    const uint64_t id = request.id;
    // Records the id of every queued request for GetPostedDialogs. A device selector request
    // returned earlier and does not appear; a keyboard request appears as "VIRTUAL_KEYBOARD".
    m_aPosted.push_back(dialog);
    m_aQueue.push_back(std::move(request));
    return id;
}

// Translates the parameters of a "VirtualKeyboard" request into those of the keyboard dialog and
// queues that one. The caller holds the lock. The names compared here are case-sensitive and other
// parameters are dropped.
uint64_t DialogManager::PostKeyboard(IMessageResponse* response, const IMessageParams* params)
{
    ZUN::GVariant title, text;
    int32_t maxLength = 0;
    if (params)
        for (size_t i = 0; i < params->Count(); ++i) {
            const std::string& name = params->GetNameAt(i);
            if (name == "Title") title = params->GetValueAt(i);
            else if (name == "Text") text = params->GetValueAt(i);
            else if (name == "MaxLenText") maxLength = params->GetValueAt(i).GetInt();
        }
    DialogParams keyboard;
    keyboard.Set("CaseSensitive", ZUN::GVariant::FromBool(true));
    keyboard.Set("LangSpecific", ZUN::GVariant::FromBool(true));
    // Empty texts are left out altogether, so the dialog gets no "InputText" or "Title" parameter
    // instead of an empty one.
    if (!ValueText(text).empty()) keyboard.Set("InputText", text);
    if (!ValueText(title).empty()) keyboard.Set("Title", title);
    // The length passed on is one less than the one asked for: "MaxLenText" 17 gives "MaxLength"
    // 16. Without "MaxLenText" the value passed is -1.
    keyboard.Set("MaxLength", ZUN::GVariant::FromInt(maxLength - 1));
    return PostLocked(kKeyboardDialog, response, nullptr, &keyboard, 0);
}

// Turns posted values into the texts the dialog displays. Show calls it, so the language is the
// one in force when the dialog appears and not when it was posted.
Widgets::DialogTextParams DialogManager::PrepareDialog(const ZUN::CObjectId& dialog, const IMessageParams* params) const
{
    Widgets::DialogTextParams out;
    if (!params) return out;
    const DialogDefinition* definition = FindDefinition(dialog);
    for (size_t i = 0; i < params->Count(); ++i) {
        const std::string& name = params->GetNameAt(i);
        std::u16string literal = ValueText(params->GetValueAt(i));
        const uint64_t nameId = ZUN::CObjectId(std::string_view(name)).Get64();
        // The dialog's own definition of a parameter goes before the global one. A dialog that has
        // no definition skips both lists, and its values pass through unmapped.
        const ParamDefinition* kind = definition ? FindParam(definition->params, nameId) : nullptr;
        if (definition && !kind) kind = FindParam(m_aGlobalParams, nameId);
        if (kind && kind->kind != kDataParam) {
            std::string narrow = ZUN::Utf16ToUtf8(literal);
            // Value names were limited to kMaxIdLength when read, so the posted value is limited
            // too before it is hashed and looked up.
            if (narrow.size() > kMaxIdLength) narrow.resize(kMaxIdLength);
            const uint64_t valueId = ZUN::CObjectId(std::string_view(narrow)).Get64();
            auto v = std::lower_bound(kind->values.begin(), kind->values.end(), valueId,
                                      [](const auto& entry, uint64_t key) { return entry.first < key; });
            const bool matched = v != kind->values.end() && v->first == valueId;
            const std::string mapped = matched ? std::string(FindName(v->second)) : narrow;
            // A plain text parameter changes only on a match: with a value "1" mapped to "Easy", a
            // posted "1" shows "Easy" while "7" stays "7" at its full length.
            if (kind->kind == kTextParam && matched) literal = ZUN::Utf8ToUtf16(mapped);
            if (kind->kind == kTextEntryParam) {
                const char16_t* localised = nullptr;
                if (m_pPlayer) {
                    TextLib::TextEntry entry(mapped.c_str(), 0);
                    localised = entry.GetRawText(&m_pPlayer->GetTextDictionarySet());
                } else if (PlixTextsManager* texts = GetPlixTextsManager()) {
                    localised = texts->GetText(mapped.c_str(), 0);
                }
                // For a text entry parameter the mapped text, or the posted value if nothing
                // matched, is the id of a localised text. If no text is found for it, the id
                // itself is shown.
                literal = localised ? std::u16string(localised) : ZUN::Utf8ToUtf16(mapped);
            }
        }
        std::u16string wideName = ZUN::Utf8ToUtf16(name);
        // Cut only for the output. The definition lookup above has already used the full name.
        if (wideName.size() > 16) wideName.resize(16);
        out.push_back({std::move(wideName), std::move(literal)});
    }
    return out;
}

bool DialogManager::IsCloseRequested(uint64_t request) const
{
    for (const auto& entry : m_aCloseRequests)
        if (entry.first == request) return true;
    return false;
}

// Takes the entry by value because Resolve works on it: the view's own entry must stay as it is,
// since this text only goes into the logs.
std::u16string DialogManager::ShownText(TextLib::TextEntry entry) const
{
    // The entry's parameters put in their placeholders, as the dialog's label shows it.
    const char16_t* text = nullptr;
    if (m_pPlayer) {
        entry.Resolve(&m_pPlayer->GetTextDictionarySet());
        text = entry.GetRawText(&m_pPlayer->GetTextDictionarySet());
    } else if (PlixTextsManager* texts = GetPlixTextsManager()) {
        text = texts->GetText(entry);
    }
    return text ? std::u16string(text) : std::u16string();
}

void DialogManager::Show(QueuedRequest& request)
{
    // Logged before the dialog is opened, so the log also holds requests whose dialog failed to
    // open.
    m_aShownLog.push_back(request.id);
    const Widgets::DialogTextParams params = PrepareDialog(request.dialog, &request.params);
    ShownDialog shown;
    shown.request = request.id;
    shown.dialog = request.dialog;
    shown.response = request.response;
    std::string why;
    if (!DialogSlot::OpenDialog(shown.slot, request.description, request.response, params, int32_t(request.option),
                                &why)) {
        // Nothing on screen will ever answer: the asker hears the dialog closed.
        m_sLastShowError = why;
        if (request.response) request.response->SetResponse(kClosedResponseId, ZUN::GVariant());
        return;
    }
    // Only for the record: ids, titles and texts are kept for the GetShown calls and outlast the
    // dialog. Empty or invisible labels add nothing, so the three lists can differ in length.
    if (auto* view = dynamic_cast<Widgets::DialogView*>(shown.slot.GetView())) {
        m_aShownViews.emplace_back(request.dialog, view->GetTypeDescriptor()->GetId());
        if (view->GetTitle().IsVisible()) {
            const std::u16string title = ShownText(view->GetTitle().GetText());
            if (!title.empty()) m_aShownTitles.emplace_back(request.dialog, title);
        }
        if (view->GetMainText().IsVisible()) {
            const std::u16string text = ShownText(view->GetMainText().GetText());
            if (!text.empty()) m_aShownTexts.emplace_back(request.dialog, text);
        }
    }
    if (request.option & kEveryPadOption)
        if (CXR_ZFlashFile* movie = shown.slot.GetMovie())
            if (CXR_ZNavigationMng* navigation = movie->GetNavigationMng())
                for (int pad = 0; pad < CXR_ZNavigationMng::kPadCount; ++pad) navigation->SetPadEnabled(pad, true);
    // Joins the list only once it has opened, so a failed dialog is never counted as shown. The
    // slot moves into the list with it.
    m_aShown.push_back(std::move(shown));
    if (m_pPlayer) m_pPlayer->ResumeAfterHold();
}

void DialogManager::ProcessQueue()
{
    std::lock_guard<std::recursive_mutex> guard(m_oLock);
    // Runs first, so that a dialog answered by script can leave the list in this same pass.
    // Dialogs shown further down get their scripted answer on the next call.
    AnswerScripted();
    // 1. Dialogs gone, finished or closing leave the list.
    m_aShown.erase(std::remove_if(m_aShown.begin(), m_aShown.end(),
                                  [](const ShownDialog& s) {
                                      return DialogSlot::IsDialogClosed(s.slot) || DialogSlot::HasDialogResponded(s.slot);
                                  }),
                   m_aShown.end());
    // 2. Every request queued before now, in posting order.
    std::vector<QueuedRequest> queue;
    // Swapped out so that a response told during Show can post again: the new request goes into
    // the emptied m_aQueue and waits for the next call, and the loop's own vector does not change.
    queue.swap(m_aQueue);
    for (QueuedRequest& request : queue)
        if (!IsCloseRequested(request.id)) Show(request);
    // 3. Close requests, the last pushed first.
    while (!m_aCloseRequests.empty()) {
        const uint64_t request = m_aCloseRequests.back().first;
        IMessageResponse* const closing = m_aCloseRequests.back().second;
        auto shown = std::find_if(m_aShown.begin(), m_aShown.end(),
                                  [&](const ShownDialog& s) { return s.request == request; });
        // A dialog may have been answered and removed in step 1 after its close was requested. Its
        // closer is then told directly, or it would wait on a dialog that no longer exists.
        if (shown != m_aShown.end()) {
            DialogSlot::FinishDialog(shown->slot, closing);
            m_aShown.erase(shown);
        } else if (closing) {
            closing->SetResponse(kClosedResponseId, ZUN::GVariant());
        }
        m_aCloseRequests.pop_back();
    }
}

// Ends a request in one of three states. Still queued, it is dropped at once; gone, answered or
// already closing, only the closer is told; on screen, it is put down for ProcessQueue to finish.
// With `detach` the asker hears nothing.
void DialogManager::CloseMessage(uint64_t request, IMessageResponse* closing, bool detach)
{
    std::lock_guard<std::recursive_mutex> guard(m_oLock);
    auto queued = std::find_if(m_aQueue.begin(), m_aQueue.end(), [&](const QueuedRequest& r) { return r.id == request; });
    if (queued != m_aQueue.end()) {
        IMessageResponse* asker = queued->response;
        // When asker and closer are the same object and `detach` is off, this line tells it and
        // the condition below keeps it from being told twice. With `detach` on, this line is
        // skipped and the object is told as closer.
        if (!detach && asker) asker->SetResponse(kClosedResponseId, ZUN::GVariant());
        m_aQueue.erase(queued);
        // Never shown: nothing is left to go, and the closer waits for no movie.
        if (closing && (closing != asker || detach)) closing->SetResponse(kClosedResponseId, ZUN::GVariant());
        return;
    }
    auto shown = std::find_if(m_aShown.begin(), m_aShown.end(), [&](const ShownDialog& s) { return s.request == request; });
    if (shown == m_aShown.end() || IsCloseRequested(request) || DialogSlot::HasDialogResponded(shown->slot)) {
        // Gone, answered or already going: the closer must not wait for a close that will
        // not tell it.
        if (closing) closing->SetResponse(kClosedResponseId, ZUN::GVariant());
        return;
    }
    if (closing) closing->SetResponse(kClosingResponseId, ZUN::GVariant());
    if (detach) {
        DialogSlot::DetachDialogResponseListener(shown->slot);
        // Cleared along with the view's listener, otherwise a CloseAll before the next
        // ProcessQueue would still tell the detached asker.
        shown->response = nullptr;
    }
    m_aCloseRequests.emplace_back(request, closing);
}

void DialogManager::CloseAll()
{
    std::lock_guard<std::recursive_mutex> guard(m_oLock);
    for (ShownDialog& shown : m_aShown) {
        // The asker hears the dialog closed now; the view, detached, tells it nothing more.
        Widgets::DialogViewBase* view = DialogSlot::GetDialogView(shown.slot);
        // A dialog already answered has told its asker, so it must not be followed by a closed
        // answer. It still gets a close request below.
        if (view && !view->HasResponded()) {
            view->DetachResponseListener();
            if (shown.response) shown.response->SetResponse(kClosedResponseId, ZUN::GVariant());
        }
        shown.response = nullptr;
        // The dialogs stay in m_aShown until ProcessQueue works through these requests. One that
        // already has a request keeps its closer and is not entered twice.
        if (!IsCloseRequested(shown.request)) m_aCloseRequests.emplace_back(shown.request, nullptr);
    }
    // Queued requests have nothing on screen, so they end here without a close request.
    for (QueuedRequest& request : m_aQueue)
        if (request.response) request.response->SetResponse(kClosedResponseId, ZUN::GVariant());
    m_aQueue.clear();
}

void DialogManager::SetScriptedAnswer(const std::string& answer)
{
    std::lock_guard<std::recursive_mutex> guard(m_oLock);
    m_sScriptedAnswer = answer;
}

void DialogManager::AnswerScripted()
{
    if (m_sScriptedAnswer.empty()) return;
    // "DeleteAndSave,Confirm": each dialog takes the first of the answers it offers, so that
    // one run can go through a question and the question that follows it.
    std::vector<ZUN::CObjectId> answers;
    // Splits at commas and skips empty parts. "DeleteAndSave,Confirm" is 21 long: the first part
    // is 0 to 13, the second 14 to 21, and then from = 22 ends the loop.
    for (size_t from = 0; from <= m_sScriptedAnswer.size();) {
        size_t to = m_sScriptedAnswer.find(',', from);
        if (to == std::string::npos) to = m_sScriptedAnswer.size();
        if (to > from) answers.emplace_back(std::string_view(m_sScriptedAnswer).substr(from, to - from));
        from = to + 1;
    }
    for (ShownDialog& shown : m_aShown) {
        auto* view = dynamic_cast<Widgets::DialogView*>(DialogSlot::GetDialogView(shown.slot));
        if (!view || view->HasResponded()) continue;
        const DialogInfo& info = view->GetInfo();
        bool answered = false;
        // The order of the script decides, not the order of the buttons: a dialog offering both
        // answers gets the one written first. The script is not used up, so it applies to later
        // dialogs until SetScriptedAnswer changes it.
        for (const ZUN::CObjectId& answer : answers) {
            for (size_t i = 0; i < info.GetChoiceCount() && !answered; ++i)
                if (info.GetChoiceId(i).IsEqual(answer)) {
                    view->OnChoice(int32_t(i));
                    answered = true;
                }
            if (answered) break;
        }
    }
}

size_t DialogManager::GetQueuedCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_oLock);
    return m_aQueue.size();
}

size_t DialogManager::GetShownCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_oLock);
    return m_aShown.size();
}

// The null check matters: a shown slot without a movie would otherwise match a null argument.
bool DialogManager::IsShownDialogMovie(const CXR_ZFlashFile* movie) const
{
    std::lock_guard<std::recursive_mutex> guard(m_oLock);
    for (const ShownDialog& shown : m_aShown)
        if (movie && shown.slot.GetMovie() == movie) return true;
    return false;
}

std::vector<uint64_t> DialogManager::GetShownLog() const
{
    std::lock_guard<std::recursive_mutex> guard(m_oLock);
    return m_aShownLog;
}

// Points into m_aShown and the lock is released on return, so the pointer is good only until the
// list changes, as in ProcessQueue or SetPlayer. Null means not shown: still queued, failed or
// gone.
const PlixMovieSlot* DialogManager::FindShownSlot(uint64_t request) const
{
    std::lock_guard<std::recursive_mutex> guard(m_oLock);
    for (const ShownDialog& s : m_aShown)
        if (s.request == request) return &s.slot;
    return nullptr;
}

// If the same dialog is on screen more than once, this finds the one shown first. The pointer is
// as short-lived as that of FindShownSlot.
const PlixMovieSlot* DialogManager::FindShownDialog(const ZUN::CObjectId& dialog) const
{
    std::lock_guard<std::recursive_mutex> guard(m_oLock);
    for (const ShownDialog& s : m_aShown)
        if (s.dialog == dialog) return &s.slot;
    return nullptr;
}

std::vector<CXR_ZFlashFile*> DialogManager::GetShownMovies() const
{
    std::lock_guard<std::recursive_mutex> guard(m_oLock);
    std::vector<CXR_ZFlashFile*> movies;
    // Walked backwards, so the dialog shown last comes first. Slots without a movie are left out,
    // and the result can be shorter than GetShownCount.
    for (auto s = m_aShown.rbegin(); s != m_aShown.rend(); ++s)
        if (CXR_ZFlashFile* movie = s->slot.GetMovie()) movies.push_back(movie);
    return movies;
}

// A history and not the present state: entries stay after their dialogs close, and a dialog shown
// twice has two. GetShownViews and GetShownTexts work the same way.
std::vector<std::pair<ZUN::CObjectId, std::u16string>> DialogManager::GetShownTitles() const
{
    std::lock_guard<std::recursive_mutex> guard(m_oLock);
    return m_aShownTitles;
}

std::vector<std::pair<ZUN::CObjectId, ZUN::CObjectId>> DialogManager::GetShownViews() const
{
    std::lock_guard<std::recursive_mutex> guard(m_oLock);
    return m_aShownViews;
}

std::vector<std::pair<ZUN::CObjectId, std::u16string>> DialogManager::GetShownTexts() const
{
    std::lock_guard<std::recursive_mutex> guard(m_oLock);
    return m_aShownTexts;
}

std::vector<ZUN::CObjectId> DialogManager::GetPostedDialogs() const
{
    std::lock_guard<std::recursive_mutex> guard(m_oLock);
    return m_aPosted;
}

// Holds the reason from the latest dialog that failed to open. A later success does not clear it.
std::string DialogManager::GetLastShowError() const
{
    std::lock_guard<std::recursive_mutex> guard(m_oLock);
    return m_sLastShowError;
}
