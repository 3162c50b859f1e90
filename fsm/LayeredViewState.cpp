/*
 * Turns a state's descriptor text into one request per layer position and shows the resulting
 * pages through the shared LayerManager. Requests become layers once per visit, then Enter asks
 * the manager for the change until it commits, and FinishEnter waits for the pages to be shown.
 * While the state runs, Update passes dialog answers to controllers or the flow. On the way out
 * OnExitLabel must have run before Exit, because its flag decides whether the layers are closed or
 * left for the next state. The package handler shares this state's layer set by pointer.
 */
#include "fsm/LayeredViewState.h"

#include <algorithm>
#include <string_view>

#include "fsm/LayerManager.h"
#include "fsm/ZFSMMenuTransitionBehaviour.h"
#include "fsm/ViewController.h"
#include "fsm/ViewLayer.h"
#include "libs/genericlib/PropertyValueList.h"

namespace {

// Strips spaces and tabs only. The result still points into the caller's text, and text that is
// all blanks gives an empty view.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

} // namespace

LayeredViewState::LayeredViewState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : SavedState(handler, name, owner)
{
    SetFlag(kViewState);
}

// Keeps the requests sorted with one entry per position. With 0 and 3 stored, asking for 1 lands
// on 3, which differs, so a new request goes in between. The reference holds only until the next
// insertion, which may move the entries.
Layers::LayerRequest& LayeredViewState::RequestAt(int32_t position, bool* created)
{
    auto at = std::lower_bound(m_aRequests.begin(), m_aRequests.end(), position,
                               [](const std::pair<int32_t, Layers::LayerRequest>& e, int32_t p) { return e.first < p; });
    *created = at == m_aRequests.end() || at->first != position;
    if (*created) {
        Layers::LayerRequest request;
        request.position = position;
        at = m_aRequests.insert(at, {position, request});
    }
    return at->second;
}

const Layers::LayerRequest* LayeredViewState::FindRequest(int32_t position) const
{
    for (const auto& [p, request] : m_aRequests)
        if (p == position) return &request;
    return nullptr;
}

// Items with "=" are set by key and don't advance the positional count. In "1, View=Map, Other"
// the last item is therefore the second positional one and replaces Map as the page. An empty item
// does count, so "1,,Ctl" gives no page and the controller Ctl.
void LayeredViewState::AddView(const char* text)
{
    std::string_view rest(text ? text : "");
    // Without a positional item the position stays 10, one past the last layer: the request is
    // stored, but PrepareLayers passes over it.
    uint32_t position = 10;
    std::string_view view, controller, restart;
    ZUN::CObjectId section = Layers::kFrontRenderSection;
    size_t positional = 0;
    while (true) {
        const size_t comma = rest.find(',');
        const std::string_view item = Trim(rest.substr(0, comma));
        const size_t equals = item.find('=');
        if (equals != std::string_view::npos) {
            const std::string_view key = Trim(item.substr(0, equals));
            const std::string_view value = Trim(item.substr(equals + 1));
            // An empty value selects the default id, not the front section that applies when the
            // key is absent.
            if (key == "RenderSection") section = value.empty() ? ZUN::CObjectId() : ZUN::CObjectId(value);
            else if (key == "View") view = value;
            else if (key == "Controller") controller = value;
            else if (key == "RestartAction") restart = value;
        } else {
            switch (positional++) {
            case 0: position = PropertyValueListDetail::ReadUnsigned(item); break;
            case 1: view = item; break;
            case 2: controller = item; break;
            case 3: restart = item; break;
            default: break;
            }
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // Whether the entry is new doesn't matter here. Focus is not written, so an earlier
    // SetUnfocusedLayers on this position survives.
    bool created = false;
    Layers::LayerRequest& request = RequestAt(int32_t(position), &created);
    request.view = view;
    request.controller = controller;
    request.restartAction = restart;
    request.renderSection = section;
    request.position = int32_t(position);
}

void LayeredViewState::SetUnfocusedLayers(const PropertyUIntList& positions)
{
    for (uint32_t position : positions) {
        bool created = false;
        Layers::LayerRequest& request = RequestAt(int32_t(position), &created);
        if (!created) request.focused = false;
    }
}

void LayeredViewState::SetExitLayersTransitions(const PropertyStringList64& labels)
{
    for (const auto& label : labels) m_aExitTransitions.push_back(ZUN::CObjectId(label.view()));
}

// Decided afresh for each label, so the answer for an earlier exit never carries over. Labels are
// compared as ids.
void LayeredViewState::OnExitLabel()
{
    const ZUN::CObjectId label(GetExitLabel().view());
    m_bCloseLayersOnExit = false;
    for (const ZUN::CObjectId& exit : m_aExitTransitions)
        if (exit.IsEqual(label)) m_bCloseLayersOnExit = true;
}

// Runs once per visit: later calls return at the flag until FinishExit clears it, so requests
// added in between wait for the next visit. A position whose layer could not be made stays empty.
void LayeredViewState::PrepareLayers()
{
    if (m_bPrepared) return;
    m_layers.Clear();
    if (Layers::LayerManager* manager = Layers::LayerManager::GetInstance())
        for (const auto& [position, request] : m_aRequests)
            if (position >= 0 && position < Layers::kLayerCount) m_layers.Set(position, manager->RequestLayer(request));
    m_bPrepared = true;
    // The handler gets the member's address, so later assignments to m_layers reach it without
    // another call.
    m_handler.SetLayers(&m_layers);
}

const Layers::LayerSet& LayeredViewState::GetLayers()
{
    PrepareLayers();
    return m_layers;
}

// The pointers lead into this state's own members, so the state must outlive their use. Exit
// clears the dialog pointer, and refilling here restores it for the next entry.
void LayeredViewState::FillChangeParams()
{
    m_changeParams.labelTarget = GetTransitionHandler();
    m_changeParams.owner = GetOwner();
    m_changeParams.menuContext = GetMenuContext();
    m_changeParams.viewParams = &m_settings.viewParams;
    m_changeParams.controllerParams = &m_settings.controllerParams;
    m_changeParams.dialog = &m_settings.dialog;
    m_changeParams.listener = &m_handler;
    m_changeParams.mainController = m_oMainControllerId;
}

// Safe to repeat while the manager still waits for old pages to go: nothing after the check runs
// until the call that commits.
void LayeredViewState::Enter()
{
    PrepareLayers();
    FillChangeParams();
    Layers::LayerManager* manager = Layers::LayerManager::GetInstance();
    if (!manager || !manager->AdvanceLayerChange(m_changeParams)) return;
    // The layers as the manager keeps them (a kept page's layer), with the main controller.
    m_layers = manager->GetCurrent();
    // Started only after the commit, so time spent closing the previous pages is not counted.
    m_settings.StartTimer();
    SavedState::Enter();
}

void LayeredViewState::FinishEnter()
{
    Layers::LayerManager* manager = Layers::LayerManager::GetInstance();
    if (manager && manager->AreOpenedLayersShown()) SavedState::FinishEnter();
}

void LayeredViewState::Update()
{
    // The layers as they stand (a layer closed under the state has left them), for the
    // packages built when the state is left.
    if (Layers::LayerManager* manager = Layers::LayerManager::GetInstance())
        if (manager->GetState() == Layers::LayerManager::kStateOpened) m_layers = manager->GetCurrent();
    // An outcome is either an event for controllers or a label for the flow. Any other kind is
    // dropped.
    if (m_settings.dialog.Poll(&m_settings.dialogOutcome)) {
        const DialogHelper::DialogOutcome& outcome = m_settings.dialogOutcome;
        if (outcome.kind == DialogHelper::kSendEvent) {
            if (Layers::LayerManager* manager = Layers::LayerManager::GetInstance())
                manager->SendEventToLayers(outcome.outcome.c_str(), outcome.opener, outcome.value);
            // The main controller hears the answer of its own question, and of one no
            // controller opened (a label the state answers with its dialog), as every layer does.
            ViewController* main = m_layers.GetMainController();
            if (main && (outcome.opener == main || !outcome.opener))
                main->SendEvent(outcome.outcome.c_str(), outcome.value, ZUN::CObjectId());
        } else if (outcome.kind == DialogHelper::kFireLabel) {
            if (IFSMTransitionHandler* target = GetTransitionHandler()) target->FireLabel(outcome.outcome.c_str());
        }
    }
    if (m_settings.AutoSkipDue())
        if (IFSMTransitionHandler* target = GetTransitionHandler()) target->FireLabel("PROCEED");
    SavedState::Update();
}

// Labels are ignored in the phases listed, so a state on its way out opens no new dialog.
void LayeredViewState::OnAction(const char* action)
{
    const int32_t phase = GetPhase();
    if (phase == kPhaseIdle || phase == kPhaseLeaveRequested || phase == 5 || phase == kPhaseLeaving) return;
    m_settings.dialog.OpenTrigger(ZUN::CObjectId(action ? action : ""), nullptr, nullptr, GetOwner());
}

// Controllers may stay on screen for the next state, so each one lets go of the dialog helper,
// which belongs to this state.
void LayeredViewState::Exit()
{
    Layers::LayerManager* manager = Layers::LayerManager::GetInstance();
    if (manager && m_bCloseLayersOnExit) manager->CloseAllLayers();
    m_settings.dialog.Close();
    m_changeParams.dialog = nullptr;
    if (ViewController* main = m_layers.GetMainController()) main->SetDialogHelper(nullptr);
    for (int32_t position = 0; position < Layers::kLayerCount; ++position)
        if (Layers::ViewLayer* layer = m_layers.Get(position))
            if (ViewController* controller = layer->GetController()) controller->SetDialogHelper(nullptr);
    SavedState::Exit();
}

// Does nothing until the dialog has finished and, when the layers are being closed, the manager
// reports them gone. That check must precede RequestUpdate, which overwrites the manager's waiting
// state.
void LayeredViewState::FinishExit()
{
    if (m_settings.dialog.IsWaiting()) return;
    Layers::LayerManager* manager = Layers::LayerManager::GetInstance();
    if (m_bCloseLayersOnExit && manager && !manager->IsWaitingToOpen()) return;
    BeforeLayerChange();
    if (manager) manager->RequestUpdate();
    // Makes the next visit request its layers again.
    m_bPrepared = false;
    SavedState::FinishExit();
}
