#include "libs/savesystem/FlowRunner.h"

#include "libs/savesystem/LayerState.h"
#include "libs/savesystem/OperationHandle.h"
#include "libs/savesystem/SaveSystemCore.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMng.h"

namespace SaveSystem {

FlowRunner::~FlowRunner()
{
    DeleteBehaviour();
}

bool FlowRunner::ReadFlows(const char* path, std::string* error)
{
    ScopedXmlDocument doc(path);
    if (!doc.IsLoaded() || !doc.GetRoot()) {
        if (error) *error = std::string("the save flows \"") + (path ? path : "") + "\" cannot be loaded";
        return false;
    }
    for (const CXR_XmlElement* e = doc.GetRoot()->GetFirstChild(); e; e = e->GetNextSibling()) {
        if (!e->IsElement() || e->GetNameView() != u"BehaviourFlow") continue;
        BehaviourFlow flow;
        const ZUN::CObjectId id = BehaviourFlow::Read(e, flow);
        AddFlow(id, std::move(flow));
    }
    return true;
}

bool FlowRunner::AddFlow(const ZUN::CObjectId& flowId, BehaviourFlow flow)
{
    if (flowId.IsEmpty() || flow.GetBehaviours().empty()) return false;
    return m_flows.emplace(flowId, std::move(flow)).second;
}

const BehaviourFlow* FlowRunner::FindFlow(const ZUN::CObjectId& flowId) const
{
    auto it = m_flows.find(flowId);
    return it == m_flows.end() ? nullptr : &it->second;
}

void FlowRunner::Run(OperationHandle* handle, const BehaviourFlow* flow)
{
    m_pHandle = handle;
    m_pFlow = flow;
    m_bBusy = true;
    m_iIndex = -1;
    m_eRunning = kResultRunning;
    m_iDirection = 0;
    m_context.pRunner = this;
    m_context.pHandle = handle;
    handle->m_eResult = kResultRunning;
}

void FlowRunner::Update()
{
    if (!m_bInitialized || !m_bBusy) return;
    if (m_pBehaviour && !m_pBehaviour->IsFinished()) {
        if (m_pHandle->m_bCancelRequested && m_pBehaviour->TryCancel()) m_pHandle->m_bCancelRequested = 0;
        m_pBehaviour->Tick();
        if (!m_pBehaviour->IsFinished()) return;
    }
    // A finished step hands over its result and direction; the next one is made and started
    // in this same update (its first tick comes next frame), and the flow ends when it
    // leaves its list.
    if (m_pBehaviour) {
        EResult result = kResultIdle;
        int32_t direction = 0;
        if (m_pBehaviour->TakeResult(result, direction)) {
            m_eRunning = result;
            m_iDirection = direction;
        }
        DeleteBehaviour();
        m_iIndex += m_iDirection == BaseBehaviour::kForward ? 1 : -1;
        if (m_iIndex < 0 || size_t(m_iIndex) >= m_pFlow->GetBehaviours().size()) {
            EndFlow(m_eRunning);
            return;
        }
    } else if (m_iIndex == -1) {
        m_iIndex = 0;
    } else {
        return;
    }
    StartBehaviour();
}

bool FlowRunner::StartBehaviour()
{
    const ZUN::CObjectId id = m_pFlow->GetBehaviours()[size_t(m_iIndex)];
    BehaviourFactory* factory = BehaviourFactory::GetInstance();
    m_pBehaviour = factory ? factory->Create(id) : nullptr;
    if (!m_pBehaviour) {
        // A step nobody can make: the flow cannot go on without it.
        EndFlow(kResultReadWriteError);
        return false;
    }
    m_pBehaviour->SetFlow(m_pFlow);
    m_pBehaviour->SetCore(m_pCore);
    m_pBehaviour->SetOperationHandle(m_pHandle);
    if (!m_pBehaviour->Start(m_eRunning, &m_context) && !m_pBehaviour->IsFinished()) {
        // It could not configure itself: it would never run, so the flow ends here.
        EndFlow(kResultRefused);
        return false;
    }
    return true;
}

void FlowRunner::DeleteBehaviour()
{
    if (!m_pBehaviour) return;
    // A request of the step may still be on the core's worker; its status lives in the step.
    if (m_pCore) m_pCore->WaitForWorker();
    m_pBehaviour.reset();
}

void FlowRunner::EndFlow(EResult result)
{
    DeleteBehaviour();
    if (m_pHandle) {
        m_pHandle->m_eResult = result;
        m_pHandle->m_bCancelRequested = 0;
    }
    if (m_context.pLayerState) m_context.pLayerState->EndOperation();
    m_pHandle = nullptr;
    m_pFlow = nullptr;
    m_context.pHandle = nullptr;
    m_iIndex = -1;
    m_bBusy = false;
    m_eRunning = kResultIdle;
    m_iDirection = 0;
}

void FlowRunner::Abort()
{
    // The running flow ends as any flow does, with 6; an idle runner has nothing to end.
    if (m_bBusy) EndFlow(kResultAborted);
}

} // namespace SaveSystem
