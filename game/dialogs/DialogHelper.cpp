/*
 * Maps named triggers to dialogs and the dialogs' answers to outcomes. The setters build the table
 * of triggers, OpenTrigger fills the parameters and posts the dialog, and Poll is then called
 * until the answer is final and gives the outcome set for it. One request is pending at a time,
 * and m_oCurrent remembers which trigger it belongs to. Triggers and answers are kept sorted by
 * their 64-bit id and parameters by name, because the lookups are binary searches.
 */
#include "game/dialogs/DialogHelper.h"

#include <algorithm>

#include "game/dialogs/DialogResponseIds.h"
#include "game/flow/machine/DataQueryModule.h"
#include "game/flow/machine/MacroController.h"
#include "libs/genericlib/MetadataProperty.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/genericlib/MetadataType.h"
#include "platform/engine/String.h"

// The request was posted with the addresses of this object's response, expected answers and
// parameters, so a pending one is closed before they go away.
DialogHelper::~DialogHelper() { Close(); }

IMessageDispatcher* DialogHelper::Dispatcher() const { return m_pDispatcher ? m_pDispatcher : GetMessageDispatcher(); }

// Reads the first item that the path selects as text, using the class of the property's value. A
// null argument, a path that finds nothing or a value without a class gives an empty text.
std::string DialogHelper::ReadPathText(ZUN::CXR_MetadataRegistryContext* context, const char* path)
{
    if (!context || !path) return {};
    MetadataQuery root(context);
    MetadataQuery found;
    if (!root.Select(path, found) || found.GetCount() == 0) return {};
    const ZUN::Metadata::Property* member = found.GetResults().GetProperty();
    ZUN::Metadata::Type* valueClass = member ? member->GetValueClass() : nullptr;
    const void* value = found.GetItem(0);
    return valueClass && value ? std::string(valueClass->ToText(value, member)) : std::string();
}

DialogHelper::DialogTrigger& DialogHelper::Entry(const char* trigger)
{
    const ZUN::CObjectId id{std::string_view(trigger ? trigger : "")};
    // The search gives the place where the id is or belongs, so inserting there keeps the order
    // that FindTrigger relies on. Setters can thus be called in any order, and the first to name a
    // trigger creates it.
    auto at = std::lower_bound(m_aTriggers.begin(), m_aTriggers.end(), id.Get64(),
                               [](const DialogTrigger& t, uint64_t key) { return t.id.Get64() < key; });
    if (at == m_aTriggers.end() || !at->id.IsEqual(id)) {
        DialogTrigger entry;
        entry.id = id;
        at = m_aTriggers.insert(at, std::move(entry));
    }
    return *at;
}

const DialogHelper::DialogTrigger* DialogHelper::FindTrigger(const ZUN::CObjectId& trigger) const
{
    auto at = std::lower_bound(m_aTriggers.begin(), m_aTriggers.end(), trigger.Get64(),
                               [](const DialogTrigger& t, uint64_t key) { return t.id.Get64() < key; });
    return at != m_aTriggers.end() && at->id.IsEqual(trigger) ? &*at : nullptr;
}

void DialogHelper::SetDialog(const char* trigger, const char* dialog) { Entry(trigger).dialog = dialog ? dialog : ""; }

void DialogHelper::SetParam(const char* trigger, const char* name, const char* value, bool wide)
{
    DialogTrigger& entry = Entry(trigger);
    DialogParamSpec spec{name ? name : "", value ? value : "", wide};
    auto at = std::lower_bound(entry.params.begin(), entry.params.end(), spec.name,
                               [](const DialogParamSpec& p, const std::string& key) { return p.name < key; });
    // Setting a name again replaces the earlier value and its wide flag, so a trigger holds one
    // parameter for a name.
    if (at != entry.params.end() && at->name == spec.name) *at = std::move(spec);
    else entry.params.insert(at, std::move(spec));
}

void DialogHelper::SetTriggerEvent(const char* event, const char* trigger) { Entry(trigger).event = event ? event : ""; }

bool DialogHelper::AddAnswer(const char* key, int32_t kind, const char* outcome, bool flag)
{
    const std::string text = key ? key : "";
    // The key is the trigger, a dot and the response, and anything from a second dot on is
    // ignored. "QUIT.YES.1" has its dots at 4 and 8, so the response takes 8 - 4 - 1 = 3
    // characters, "YES". "QUIT" and "QUIT." are both refused, before an entry is created.
    const size_t dot = text.find('.');
    if (dot == std::string::npos) return false;
    const size_t end = text.find('.', dot + 1);
    const std::string trigger = text.substr(0, dot);
    const std::string response = text.substr(dot + 1, end == std::string::npos ? std::string::npos : end - dot - 1);
    if (response.empty()) return false;
    DialogTrigger& entry = Entry(trigger.c_str());
    const ZUN::CObjectId id{std::string_view(response)};
    // An answer of kind kFireLabel never carries the flag, so Poll does not append typed text to
    // its outcome.
    DialogAnswer answer{kind, response, outcome ? outcome : "", kind == kFireLabel ? false : flag};
    auto at = std::lower_bound(entry.answers.begin(), entry.answers.end(), id.Get64(),
                               [](const auto& a, uint64_t k) { return a.first.Get64() < k; });
    if (at != entry.answers.end() && at->first.IsEqual(id)) at->second = std::move(answer);
    else entry.answers.insert(at, {id, std::move(answer)});
    return true;
}

bool DialogHelper::FindTriggerByEvent(const char* event, ZUN::CObjectId* trigger) const
{
    if (!event) return false;
    // The table is sorted by trigger id and not by event, so this has to be a linear search. If
    // several triggers share an event, the one with the lowest id is found.
    for (const DialogTrigger& t : m_aTriggers)
        if (t.event == event) {
            if (trigger) *trigger = t.id;
            return true;
        }
    return false;
}

void DialogHelper::FillParams(const DialogTrigger& entry, ZUN::CXR_MetadataRegistryContext* context,
                              CMacroController* owner)
{
    // The parameters are shared by all triggers, so those of the previous dialog are removed
    // first.
    m_oParams.Clear();
    IDataQueryModule* query = owner ? owner->GetModule<IDataQueryModule>() : nullptr;
    for (const DialogParamSpec& spec : entry.params) {
        std::u16string answer;
        ZUN::GVariant value;
        // The query module is asked first, and the same text is tried as a metadata path only when
        // it has no answer. With neither an answer nor a context the parameter is left out.
        if (query && query->Query(spec.value.c_str(), answer)) {
            value = ZUN::GVariant::FromWideText(answer);
        } else if (context) {
            const std::string text = ReadPathText(context, spec.value.c_str());
            value = spec.wide ? ZUN::GVariant::FromWideText(ZUN::Utf8ToUtf16(text)) : ZUN::GVariant::FromText(text);
        } else {
            continue;
        }
        m_oParams.Set(spec.name, value);
    }
}

bool DialogHelper::OpenTrigger(const ZUN::CObjectId& trigger, ViewController* opener,
                               ZUN::CXR_MetadataRegistryContext* context, CMacroController* owner)
{
    // This comes before m_oCurrent is changed, since Poll would otherwise look up a pending
    // dialog's answer under the new trigger.
    if (IsWaiting()) return false;
    const DialogTrigger* entry = FindTrigger(trigger);
    m_oCurrent = trigger;
    if (!entry) return false;
    IMessageDispatcher* dispatcher = Dispatcher();
    if (!dispatcher) return false;
    FillParams(*entry, context, owner);
    // A trigger without a dialog name posts the empty id.
    const ZUN::CObjectId dialog =
        entry->dialog.empty() ? ZUN::CObjectId() : ZUN::CObjectId(std::string_view(entry->dialog));
    m_uiPending = dispatcher->PostMessage(dialog, &m_oResponse, &m_oExpected, &m_oParams, 0);
    m_pOpener = opener;
    return true;
}

bool DialogHelper::Poll(DialogOutcome* outcome)
{
    if (!IsWaiting()) return false;
    const ZUN::CObjectId id = m_oResponse.GetResponseId();
    if (!IsFinalResponse(id)) return false;
    // The wait ends before the answer is looked up, so a final answer that the trigger does not
    // list also frees the helper for the next dialog. Poll returns false then, just as it does
    // while waiting.
    m_uiPending = kNoRequest;
    const DialogTrigger* entry = FindTrigger(m_oCurrent);
    if (!entry) return false;
    auto at = std::lower_bound(entry->answers.begin(), entry->answers.end(), id.Get64(),
                               [](const auto& a, uint64_t k) { return a.first.Get64() < k; });
    if (at == entry->answers.end() || !at->first.IsEqual(id)) return false;
    if (outcome) {
        outcome->kind = at->second.kind;
        outcome->response = at->second.response;
        outcome->outcome = at->second.outcome;
        outcome->flag = at->second.flag;
        outcome->value = ZUN::GVariant();
        if (at->second.flag) {
            const ZUN::GVariant answer = m_oResponse.GetResponseValue();
            const std::u16string typed =
                answer.GetType() == ZUN::GVariant::kWString ? std::u16string(answer.GetWStringRef().c_str()) : std::u16string();
            // With the outcome "RENAME" and the typed text "Bob" the result is "RENAME,Bob". An
            // answer that is not wide text counts as empty and leaves "RENAME,", so the comma is
            // there whenever the flag is set.
            outcome->outcome += "," + ZUN::Utf16ToUtf8(typed);
            outcome->value = ZUN::GVariant::FromWideText(typed);
        }
        outcome->opener = m_pOpener;
    }
    return true;
}

void DialogHelper::Close()
{
    // Without a pending request nothing happens, so a call before the destructor's own does no
    // harm.
    if (!IsWaiting()) return;
    if (IMessageDispatcher* dispatcher = Dispatcher()) dispatcher->CloseMessage(m_uiPending, nullptr, true);
    m_uiPending = kNoRequest;
}
