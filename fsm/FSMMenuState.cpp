#include "fsm/FSMMenuState.h"

#include "fsm/FlowLabelLog.h"
#include "fsm/FSMFactory.h"
#include "fsm/LayerManager.h"
#include "fsm/MenuFSM.h"
#include "game/flow/machine/FSMMachine.h"
#include "libs/genericlib/Memory.h"

FSMMenuState::~FSMMenuState()
{
    DestroyFlow();
    DestroyMacroController();
}

void FSMMenuState::DestroyFlow()
{
    m_flowSubscription.Detach();
    MemDeleteObject(m_pFlow);
    m_pFlow = nullptr;
}

void FSMMenuState::CreateFlow()
{
    // A flow still held (a rebuild asked for while the phase ran) gives way to the new one.
    DestroyFlow();
    CFSMFactory* factory = CFSMFactory::GetInstance();
    m_pFlow = factory ? factory->CreateFSM(m_flowName.c_str(), m_pController, GetMachine()) : nullptr;
    if (m_pFlow) {
        m_flowSubscription.SetPublisher(&m_pFlow->GetPublisher());
        MakeFlowCurrent();
        m_pFlow->SetOwner(m_pController);
        ZUN::Metadata::DataPackageClass& package = GetInformationPackage();
        if (m_pController) m_pController->RegisterConfigBlocks(&package);
        if (package.GetMemberCount() && !package.GetStorage()) package.AllocateStorage();
        m_pFlow->SetTransitionHandler(this);
        m_pFlow->Start(m_startState.c_str());
    }
    m_bRebuild = false;
}

void FSMMenuState::MakeFlowCurrent()
{
    if (!m_pFlow) return;
    if (Layers::LayerManager* layers = Layers::LayerManager::GetInstance()) layers->ObserveMachine(m_pFlow);
}

void FSMMenuState::ResumeFlow()
{
    if (!m_pFlow) return;
    MakeFlowCurrent();
    m_pFlow->RequestBack();
}

void FSMMenuState::ResetDataPackage()
{
    GetInformationPackage().ClearMembers();
    m_bRebuild = true;
}

void FSMMenuState::DestroyMacroController()
{
    delete m_pController;
    m_pController = nullptr;
}

void FSMMenuState::ConnectFlow()
{
    if (!m_pController) return;
    m_pController->SetLabelSink(m_pFlow);
    m_pController->SetFsmParams(m_pFlow);
}

void FSMMenuState::OnEnter(const char* label, ZUN::Metadata::DataPackageClass* package)
{
    m_lastEntry = std::string_view(label ? label : "");
    ++m_entries;
    if (m_pController) m_pController->Activate();
}

void FSMMenuState::OnExit()
{
    if (m_pController) m_pController->Deactivate();
    if (m_bRebuild) {
        DestroyFlow();
        m_bRebuild = false;
    } else if (m_pController && m_pFlow) {
        m_pController->LoadConfigBlocks(&GetInformationPackage());
    }
    m_startState = std::string_view();
}

void FSMMenuState::Update(float dt)
{
    if (!m_pFlow) return;
    m_pFlow->Update(dt);
    if (Layers::LayerManager* layers = Layers::LayerManager::GetInstance()) layers->UpdateDataViews(dt);
}

bool FSMMenuState::OnEvent(const FSMLabel& event, FSMLabel& o_label)
{
    o_label = event.view();
    return true;
}

void FSMMenuState::OnFlowExit(const char* event)
{
    FlowLabelLog::RecordEvent(event ? event : "");
    FSMLabel label;
    if (!OnEvent(FSMLabel(std::string_view(event ? event : "")), label)) return;
    if (CFSMMachine* machine = GetMachine()) machine->SetEvent(label.c_str(), 1, 0);
}

void FSMMenuState::OnStateChanged(const char* from, const char* to, const FSMTagArray& fromTags,
                                  const FSMTagArray& toTags)
{
    if (!m_pStateEvents) return;
    const char* flow = m_flowName.c_str();
    m_pStateEvents->ForEachSubscriber(
        [&](FSMMenuStateEventsObserver* o) { o->OnStateChanged(flow, from, to, fromTags, toTags); });
}

void FSMMenuState::OnStateEntered(const char* state, const FSMTagArray& tags)
{
    if (!m_pStateEvents) return;
    const char* flow = m_flowName.c_str();
    m_pStateEvents->ForEachSubscriber([&](FSMMenuStateEventsObserver* o) { o->OnStateEntered(flow, state, tags); });
}

void FSMMenuState::OnStateReturned(const char* from, const char* to, const FSMTagArray& toTags,
                                   const FSMTagArray& fromTags)
{
    if (!m_pStateEvents) return;
    const char* flow = m_flowName.c_str();
    m_pStateEvents->ForEachSubscriber(
        [&](FSMMenuStateEventsObserver* o) { o->OnStateReturned(flow, from, to, toTags, fromTags); });
}

void FSMMenuState::OnTransitionStarted(const char* current, const char* target, const FSMTagArray& currentTags,
                                       const FSMTagArray& targetTags)
{
    if (!m_pStateEvents) return;
    const char* flow = m_flowName.c_str();
    m_pStateEvents->ForEachSubscriber(
        [&](FSMMenuStateEventsObserver* o) { o->OnTransitionStarted(flow, current, target, currentTags, targetTags); });
}

void FSMMenuState::OnStateExiting(const char* state, const FSMTagArray& tags)
{
    if (!m_pStateEvents) return;
    const char* flow = m_flowName.c_str();
    m_pStateEvents->ForEachSubscriber([&](FSMMenuStateEventsObserver* o) { o->OnStateExiting(flow, state, tags); });
}

void FSMMenuState::OnBackStarted(const char* current, const char* target, const FSMTagArray& currentTags,
                                 const FSMTagArray& targetTags)
{
    if (!m_pStateEvents) return;
    const char* flow = m_flowName.c_str();
    m_pStateEvents->ForEachSubscriber(
        [&](FSMMenuStateEventsObserver* o) { o->OnBackStarted(flow, current, target, currentTags, targetTags); });
}
