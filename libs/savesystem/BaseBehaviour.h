// One step of a save flow. The runner makes it by the id of its class name, starts it with
// the previous step's result, ticks it once per frame until it has a result and a direction,
// then moves forward or back in the flow by that direction and deletes it.
//
// A step runs only for the results it accepts: by default 2 (success). Any other incoming
// result finishes it at once going back with that result, so a failure travels back through
// the flow until a step accepts it or the flow ends with it.
#pragma once
#include <cstdint>

#include "libs/genericlib/TypeDescriptor.h"
#include "libs/savesystem/EResult.h"

namespace SaveSystem {

class BehaviourFlow;
class OperationHandle;
class SaveSystemCore;
struct BehaviourContext;

class BaseBehaviour {
public:
    enum State : int32_t { kIdle = 0, kRunning = 1, kFinished = 2 };
    enum Direction : int32_t { kNoDirection = 0, kForward = 1, kBack = 2 };

    static constexpr ZUN::TypeDescriptor kType{"BaseBehaviour", nullptr};
    virtual const ZUN::TypeDescriptor* GetTypeDescriptor() const { return &kType; }
    virtual ~BaseBehaviour() = default;

    // Reads the flow's parameters and prepares the first step; false when it cannot run.
    virtual bool Configure(EResult incoming) = 0;
    // One step of the behaviour's machine; false when there was nothing to do this tick.
    virtual bool Execute() = 0;
    // Asked once result and direction are set; true ends the behaviour.
    virtual bool IsSucceeded() { return true; }
    // Back to the just-configured state.
    virtual void Reset() {}
    virtual bool Cancel() { return false; }
    virtual void SetCore(SaveSystemCore* /*core*/) {}
    virtual bool CanCancel() const { return false; }
    // Whether the behaviour runs with this incoming result; when not, it has finished going
    // back with that result.
    virtual bool Accepts(EResult incoming);

    // Stores the context; false while running. True without running when `Accepts` refused
    // (the behaviour has finished); otherwise `Configure`'s answer, running when true.
    bool Start(EResult incoming, BehaviourContext* context);
    void Tick();
    // Only when both a result and a direction are set.
    bool TakeResult(EResult& result, int32_t& direction) const;
    bool TryCancel() { return CanCancel() && Cancel(); }

    void SetFlow(const BehaviourFlow* flow) { m_pFlow = flow; }
    void SetOperationHandle(OperationHandle* handle) { m_pHandle = handle; }
    State GetState() const { return m_eState; }
    bool IsFinished() const { return m_eState == kFinished; }

protected:
    // The usual last step: forward on success, back otherwise.
    void Finish(EResult result)
    {
        m_eResult = result;
        m_iDirection = result == kResultSuccess ? kForward : kBack;
    }
    void Finish() { Finish(m_eResult); }

    const BehaviourFlow* m_pFlow = nullptr;
    OperationHandle* m_pHandle = nullptr;
    BehaviourContext* m_pContext = nullptr;
    State m_eState = kIdle;
    int32_t m_iDirection = kNoDirection;
    EResult m_eResult = kResultIdle;
};

} // namespace SaveSystem
