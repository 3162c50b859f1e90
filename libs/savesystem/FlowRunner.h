// Runs one save flow at a time on the main thread, one step per frame: it makes each step
// when the flow reaches it, starts it with the previous step's result, ticks it until it
// has a result and a direction, then goes forward or back by that direction. The flow ends
// when it leaves its list of steps, and the operation handle gets the last result.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/savesystem/BehaviourContext.h"
#include "libs/savesystem/BehaviourFactory.h"
#include "libs/savesystem/BehaviourFlow.h"
#include "libs/savesystem/EResult.h"

namespace SaveSystem {

class SaveSystemCore;

class FlowRunner {
public:
    FlowRunner() = default;
    ~FlowRunner();
    FlowRunner(const FlowRunner&) = delete;
    FlowRunner& operator=(const FlowRunner&) = delete;

    // Reads the flows file; false with the reason when it cannot be loaded (no flows then).
    bool ReadFlows(const char* path, std::string* error = nullptr);
    // Keeps the flow unless its id is the empty id, it has no steps or the id is taken.
    bool AddFlow(const ZUN::CObjectId& flowId, BehaviourFlow flow);
    const BehaviourFlow* FindFlow(const ZUN::CObjectId& flowId) const;
    size_t GetFlowCount() const { return m_flows.size(); }

    void SetCore(SaveSystemCore* core) { m_pCore = core; }
    void SetInitialized() { m_bInitialized = true; }
    BehaviourContext& GetContext() { return m_context; }

    // Starts the flow for the handle (the layer has checked the flow and autosave).
    void Run(OperationHandle* handle, const BehaviourFlow* flow);
    // The per-frame step; nothing unless initialised and busy.
    void Update();
    // Abandons the running flow: its handle gets 6.
    void Abort();
    bool IsBusy() const { return m_bBusy; }
    // The step being run (tests, the layer's tools).
    const BaseBehaviour* GetCurrentBehaviour() const { return m_pBehaviour.get(); }
    int32_t GetBehaviourIndex() const { return m_iIndex; }

private:
    // Makes, configures and starts the step at the index; false when the flow had to end.
    bool StartBehaviour();
    void DeleteBehaviour();
    void EndFlow(EResult result);

    std::map<ZUN::CObjectId, BehaviourFlow> m_flows; // sorted by id
    BehaviourContext m_context;
    OperationHandle* m_pHandle = nullptr;
    const BehaviourFlow* m_pFlow = nullptr;
    BehaviourPtr m_pBehaviour;
    int32_t m_iIndex = -1;
    SaveSystemCore* m_pCore = nullptr;
    EResult m_eRunning = kResultIdle;
    int32_t m_iDirection = 0;
    bool m_bInitialized = false;
    bool m_bBusy = false;
};

} // namespace SaveSystem
