// Hands the values bound to a state's phases (before and after enter, before and after
// exit) to the handlers that apply them. The game registers no handler today, so the
// phases are hook points only.
#pragma once
#include <cstddef>
#include <cstdint>

class CFSMState;
class IObject;

class IFSMPropertyHandler {
public:
    virtual ~IFSMPropertyHandler() = default;
    // A transition is about to enter the target.
    virtual void OnEntering(CFSMState* target) {}
    // True when the handler takes the value; the next handlers are not asked.
    virtual bool Offer(CFSMState* state, int32_t phase, IObject* value) = 0;
    virtual bool IsPending() const = 0;
    // Applies what the handler took during the phase.
    virtual void Commit() = 0;
};

class CXR_FSMPropertyMng {
public:
    static constexpr size_t kMaxHandlers = 8;

    // False when eight handlers are already registered.
    bool AddHandler(IFSMPropertyHandler* handler);
    size_t GetHandlerCount() const { return m_count; }

    void NotifyEntering(CFSMState* target);
    // Offers each of the state's bindings of this phase to the handlers in order, then
    // lets every pending handler commit.
    void RunPhase(CFSMState* state, int32_t phase);

private:
    IFSMPropertyHandler* m_handlers[kMaxHandlers] = {};
    size_t m_count = 0;
};
