#include "game/dialogs/DialogHelper.h"

#include <algorithm>

#include "game/dialogs/DialogResponseIds.h"
#include "game/dialogs/MessageDispatcher.h"
#include "libs/genericlib/MetadataQuery.h"
#include "platform/engine/String.h"

DialogHelper::~DialogHelper() { Close(); }

DialogHelper::Trigger& DialogHelper::Entry(std::string_view trigger)
{
    const ZUN::CObjectId id{trigger};
    auto at = std::lower_bound(m_triggers.begin(), m_triggers.end(), id,
                               [](const Trigger& t, const ZUN::CObjectId& key) { return t.id.IsLess(key); });
    if (at != m_triggers.end() && at->id.IsEqual(id)) return *at;
    // The table changes only while the descriptor is applied, before anything is opened.
    Trigger entry;
    entry.id = id;
    return *m_triggers.insert(at, std::move(entry));
}

const DialogHelper::Trigger* DialogHelper::FindTrigger(const ZUN::CObjectId& trigger) const
{
    auto at = std::lower_bound(m_triggers.begin(), m_triggers.end(), trigger,
                               [](const Trigger& t, const ZUN::CObjectId& key) { return t.id.IsLess(key); });
    return at != m_triggers.end() && at->id.IsEqual(trigger) ? &*at : nullptr;
}

void DialogHelper::SetDialog(std::string_view trigger, std::string_view dialog) { Entry(trigger).dialog = dialog; }

void DialogHelper::SetParam(std::string_view trigger, std::string_view name, std::string_view value, bool wide)
{
    std::vector<ParamSpec>& params = Entry(trigger).params;
    auto at = std::lower_bound(params.begin(), params.end(), name,
                               [](const ParamSpec& p, std::string_view key) { return p.name < key; });
    if (at == params.end() || at->name != name) at = params.insert(at, ParamSpec{std::string(name), {}, false});
    at->value = value;
    at->wide = wide;
}

void DialogHelper::SetTriggerEvent(std::string_view event, std::string_view trigger) { Entry(trigger).event = event; }

void DialogHelper::AddAnswer(std::string_view key, uint32_t kind, std::string_view text, bool flag)
{
    const size_t dot = key.find('.');
    if (dot == std::string_view::npos) return;
    const std::string_view trigger = key.substr(0, dot);
    std::string_view response = key.substr(dot + 1);
    response = response.substr(0, response.find('.'));
    if (response.empty()) return;
    auto& answers = Entry(trigger).answers;
    const uint64_t id = ZUN::CObjectId(response).Get64();
    auto at = std::lower_bound(answers.begin(), answers.end(), id,
                               [](const std::pair<uint64_t, Answer>& a, uint64_t k) { return a.first < k; });
    Answer answer{kind, std::string(response), std::string(text), flag};
    if (at != answers.end() && at->first == id) at->second = std::move(answer);
    else answers.insert(at, {id, std::move(answer)});
}

bool DialogHelper::FindTriggerByEvent(const char* event, ZUN::CObjectId& trigger) const
{
    if (!event) return false;
    const std::string_view name(event);
    for (const Trigger& t : m_triggers)
        if (!t.event.empty() && t.event == name) {
            trigger = t.id;
            return true;
        }
    return false;
}

namespace {

// The text a data path reaches from the context ("Controller/Name": the member "Name" of
// what "Controller" names); empty when it reaches nothing.
std::string ReadPathText(ZUN::CXR_MetadataRegistryContext* registry, const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    MetadataQuery rows;
    if (!MetadataQuery(registry).Select(path.substr(0, slash).c_str(), rows) || rows.GetCount() == 0)
        return std::string();
    const char* text = rows.GetItemString(path.c_str() + slash + 1, 0);
    return text ? std::string(text) : std::string();
}

} // namespace

void DialogHelper::FillParams(const Trigger& entry, ZUN::CXR_MetadataRegistryContext* registry)
{
    m_params = DialogManager::DialogParams();
    // Without a registry context there is nothing to read the values from.
    if (!registry) return;
    for (const ParamSpec& p : entry.params) {
        const std::string text = ReadPathText(registry, p.value);
        ZUN::GVariant value;
        if (p.wide) value.SetWString(ZUN::Utf8ToUtf16(text));
        else value.SetString(text);
        m_params.Set(p.name, value);
    }
}

bool DialogHelper::OpenTrigger(const ZUN::CObjectId& trigger, ViewController* opener,
                               ZUN::CXR_MetadataRegistryContext* registry, CMacroController* owner)
{
    if (IsWaiting()) return false;
    m_pCurrent = FindTrigger(trigger);
    if (!m_pCurrent) return false;
    FillParams(*m_pCurrent, registry);
    IMessageDispatcher* dispatcher = GetMessageDispatcher();
    if (!dispatcher) return false;
    const uint64_t request = dispatcher->PostMessage(ZUN::CObjectId(std::string_view(m_pCurrent->dialog)), &m_response,
                                                     &m_expected, &m_params, 0);
    if (request == IMessageDispatcher::kNoRequest) return false;
    m_uiPending = request;
    m_pOpener = opener;
    return true;
}

bool DialogHelper::Poll(DialogOutcome& outcome)
{
    if (!IsWaiting()) return false;
    const ZUN::CObjectId response = m_response.GetResponseId();
    if (response.IsEqual(kWaitingResponseId)) return false;
    m_uiPending = kNoRequest;
    if (!m_pCurrent) return false;
    const uint64_t id = response.Get64();
    for (const auto& [key, answer] : m_pCurrent->answers)
        if (key == id) {
            outcome.kind = answer.kind;
            outcome.response = answer.response;
            outcome.text = answer.text;
            outcome.flag = answer.flag;
            outcome.opener = m_pOpener;
            return true;
        }
    return false;
}

void DialogHelper::Close()
{
    if (!IsWaiting()) return;
    if (IMessageDispatcher* dispatcher = GetMessageDispatcher()) dispatcher->CloseMessage(m_uiPending, nullptr, true);
    m_uiPending = kNoRequest;
}
