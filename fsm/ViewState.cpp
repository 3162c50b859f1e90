/*
 * The state overrides each enter and exit step and calls the SavedState version only when the
 * layer manager is ready, so an unfinished layer change holds the flow in place. PrepareLayer
 * picks the layer, Enter commits the change, and FinishExit ends the visit by clearing
 * m_bPrepared. In between, Update turns dialog answers and the timer into events or labels.
 */
#include "fsm/ViewState.h"

#include "fsm/LayerManager.h"
#include "fsm/ZFSMMenuTransitionBehaviour.h"
#include "fsm/MenuFSM.h"
#include "fsm/ViewController.h"
#include "fsm/ViewLayer.h"

namespace {
const ZUN::GVariant g_noValue;
const ZUN::CObjectId g_noSender;
} // namespace

ViewState::ViewState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : SavedState(handler, name, owner)
{
    SetFlag(kViewState);
}

void ViewState::SetOwner(CMacroController* owner)
{
    SavedState::SetOwner(owner);
    // Only during a visit: the layer of an earlier visit may be gone.
    if (m_bPrepared && m_pLayer && m_pLayer->GetController()) m_pLayer->GetController()->SetOwner(owner);
}

void ViewState::PrepareLayer()
{
    if (m_bPrepared) return;
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    m_pLayer = layers ? layers->RequestLayer(m_request) : nullptr;
    // Set even when no layer was obtained, so a failed request is not repeated within the same
    // visit.
    m_bPrepared = true;
}

Layers::ViewLayer* ViewState::GetLayer(bool prepare)
{
    if (prepare) PrepareLayer();
    return m_pLayer;
}

void ViewState::FillChangeParams()
{
    m_changeParams.labelTarget = GetTransitionHandler();
    m_changeParams.owner = GetOwner();
    m_changeParams.menuContext = GetMenuContext();
    // The tables, dialog and listener go out as pointers into this state, so they are valid only
    // while it exists.
    m_changeParams.viewParams = &m_settings.viewParams;
    m_changeParams.controllerParams = &m_settings.controllerParams;
    m_changeParams.dialog = &m_settings.dialog;
    m_changeParams.listener = &m_handler;
    m_changeParams.mainController = ZUN::CObjectId();
}

void ViewState::Enter()
{
    PrepareLayer();
    FillChangeParams();
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    // Returning here skips SavedState::Enter, so the state stays in its entering step. Without a
    // manager it never gets further.
    if (!layers || !layers->AdvanceLayerChange(m_changeParams)) return;
    // The layer as the manager keeps it.
    m_pLayer = layers->GetCurrent().Get(0);
    // Started after the commit, so time spent waiting for the layer does not count towards the
    // auto-skip.
    m_settings.StartTimer();
    SavedState::Enter();
}

void ViewState::FinishEnter()
{
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    if (layers && layers->AreOpenedLayersShown()) SavedState::FinishEnter();
}

void ViewState::Update()
{
    if (m_settings.dialog.Poll(&m_settings.dialogOutcome)) {
        const DialogHelper::DialogOutcome& outcome = m_settings.dialogOutcome;
        // An event takes the opener and value along to the layers; a label goes to the flow alone,
        // without them.
        if (outcome.kind == DialogHelper::kSendEvent) {
            if (Layers::LayerManager* layers = Layers::LayerManager::GetInstance())
                layers->SendEventToLayers(outcome.outcome.c_str(), outcome.opener, outcome.value);
        } else if (outcome.kind == DialogHelper::kFireLabel) {
            if (IFSMTransitionHandler* target = GetTransitionHandler()) target->FireLabel(outcome.outcome.c_str());
        }
    }
    if (m_settings.AutoSkipDue())
        if (IFSMTransitionHandler* target = GetTransitionHandler()) target->FireLabel("PROCEED");
    SavedState::Update();
}

void ViewState::OnAction(const char* action)
{
    const int32_t phase = GetPhase();
    // In these phases the label is dropped: it neither reaches the controller nor opens a dialog.
    if (phase == kPhaseIdle || phase == kPhaseLeaveRequested || phase == 5 || phase == kPhaseLeaving) return;
    ViewController* controller = m_pLayer ? m_pLayer->GetController() : nullptr;
    if (controller) {
        controller->SendEvent(action, g_noValue, g_noSender);
        return;
    }
    // Reached only without a controller. The label serves as the trigger id, and a null label
    // becomes an empty one.
    m_settings.dialog.OpenTrigger(ZUN::CObjectId(action ? action : ""), nullptr, nullptr, GetOwner());
}

void ViewState::SendEventToPage(const char* event)
{
    // m_pLayer keeps its old value after a visit, so m_bPrepared has to be tested before the
    // pointer is followed.
    if (ViewController* controller = m_bPrepared && m_pLayer ? m_pLayer->GetController() : nullptr)
        controller->SendEvent(event, g_noValue, g_noSender);
}

void ViewState::Exit()
{
    if (Layers::LayerManager* layers = Layers::LayerManager::GetInstance()) layers->CloseAllLayers();
    m_settings.dialog.Close();
    SavedState::Exit();
}

void ViewState::FinishExit()
{
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    if (layers && !layers->IsWaitingToOpen()) return;
    if (m_settings.dialog.IsWaiting()) return;
    if (layers) layers->RequestUpdate();
    m_bPrepared = false;
    SavedState::FinishExit();
}
