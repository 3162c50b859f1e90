/*
 * Posts one dialog on entry, polls its response object on every update and hands the label bound
 * to an answer to the virtual OnAnswer. Post stores the request id, and CloseRequest or a bound
 * answer sets it back to kNoRequest. The response object and the posted parameters are members
 * because the dispatcher receives their addresses. Derived states change what is posted or where
 * the label goes, and keep the rest of this cycle.
 */
#include "game/flow/states/DialogState.h"

#include <algorithm>

#include "fsm/MenuFSM.h"
#include "game/dialogs/DialogHelper.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace {

ZUN::TString Cut(std::string_view text, size_t limit)
{
    return ZUN::TString(text.substr(0, std::min(text.size(), limit)));
}

} // namespace

DialogState::DialogState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : SavedState(handler, name, owner), m_dialogName(kUnsetDialog)
{
}

DialogState::~DialogState()
{
    // Runs before the members are destroyed, since an open request still refers to m_response and
    // m_postedParams.
    CloseRequest();
}

void DialogState::SetDialog(const char* name)
{
    // A null name becomes an empty one, not kUnsetDialog, and ShowDialog then posts a
    // default-constructed id.
    m_dialogName = name ? name : "";
}

void DialogState::AddResponseBinding(const PropertyStringList32& fields)
{
    if (fields.Count() < 2) return;
    Binding binding{ZUN::CObjectId(std::string_view(fields[0].c_str())), Cut(fields[1].c_str(), kTokenLimit)};
    // The insertion point keeps the list sorted by answer id, which the binary search in Update
    // depends on.
    auto at = std::lower_bound(m_bindings.begin(), m_bindings.end(), binding.answer,
                               [](const Binding& b, const ZUN::CObjectId& id) { return b.answer < id; });
    if (at != m_bindings.end() && at->answer == binding.answer) *at = std::move(binding);
    else m_bindings.insert(at, std::move(binding));
}

void DialogState::SetController(const char* className)
{
    m_controllerName = Cut(className ? className : "", kClassNameLimit);
}

void DialogState::AddParam(const PropertyStringList32& fields)
{
    if (fields.Count() < 2) return;
    m_parameters.push_back({Cut(fields[0].c_str(), kTokenLimit), Cut(fields[1].c_str(), kTokenLimit)});
}

void DialogState::Enter()
{
    // Fetched anew on each entry and before ShowDialog, which reads the parameter values through
    // it.
    m_pDataContext = GetGlobalMetadataRegistry();
    ShowDialog();
    SavedState::Enter();
}

void DialogState::ShowDialog()
{
    DialogManager::DialogParams params;
    for (const Parameter& parameter : m_parameters)
        params.Set(parameter.name, ZUN::GVariant::FromWideText(
                                       ZUN::Utf8ToUtf16(DialogHelper::ReadPathText(m_pDataContext, parameter.value.c_str()))));
    Post(m_dialogName.empty() ? ZUN::CObjectId() : ZUN::CObjectId(m_dialogName), params);
}

void DialogState::Post(const ZUN::CObjectId& dialog, const DialogManager::DialogParams& params)
{
    // A request of an earlier entry still open is withdrawn first: one request a state.
    CloseRequest();
    m_postedParams = params;
    IMessageDispatcher* dispatcher = GetMessageDispatcher();
    // Without a dispatcher the request stays kNoRequest, so a later CloseRequest has nothing to
    // do.
    if (!dispatcher) return;
    m_request = dispatcher->PostMessage(dialog, &m_response, nullptr, &m_postedParams, 0);
}

void DialogState::Update()
{
    const ZUN::CObjectId answer = m_response.GetResponseId();
    auto at = std::lower_bound(m_bindings.begin(), m_bindings.end(), answer,
                               [](const Binding& b, const ZUN::CObjectId& id) { return b.answer < id; });
    if (at != m_bindings.end() && at->answer == answer) {
        // A copy: the answer may leave the state, which keeps its bindings all the same.
        const ZUN::TString label = at->label;
        OnAnswer(label.c_str());
        // Reset comes after OnAnswer because overrides still read the answer's text from the
        // response through LabelWithAnswerText.
        m_response.Reset();
        m_request = IMessageDispatcher::kNoRequest;
    }
    SavedState::Update();
}

void DialogState::OnAnswer(const char* label)
{
    if (IFSMTransitionHandler* machine = GetTransitionHandler()) machine->FireLabel(label);
}

void DialogState::Exit()
{
    SavedState::Exit();
    CloseRequest();
}

void DialogState::CloseRequest()
{
    if (m_request == IMessageDispatcher::kNoRequest) return;
    if (IMessageDispatcher* dispatcher = GetMessageDispatcher()) dispatcher->CloseMessage(m_request, nullptr, true);
    m_request = IMessageDispatcher::kNoRequest;
}
