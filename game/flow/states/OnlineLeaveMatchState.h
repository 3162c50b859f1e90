// The game-flow state through which an online flow leaves the current match, from the race
// or from the lobby: it freezes a running online race, has the session leave behind the
// please-wait dialog, waits until the session is left (or gone) and fires "PROCEED" or, in
// online menu mode, the label telling the online menus which kind of lobby was left.
#pragma once
#include <cstdint>

#include "fsm/DefaultState.h"
#include "libs/genericlib/IObject.h"

namespace ONLINE {
class CXR_OnlineManager;
class OnlineSessionBase;
}

inline constexpr ZUN::TypeDescriptor kOnlineLeaveMatchStateTypeDescriptor{"OnlineLeaveMatchState",
                                                                          &kDefaultStateTypeDescriptor};

class OnlineLeaveMatchState : public DefaultState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOnlineLeaveMatchStateTypeDescriptor;

    // Watches the session while it is being left.
    class SessionListenerDelegate : public IObject {
    public:
        explicit SessionListenerDelegate(OnlineLeaveMatchState* owner) : m_pOwner(owner) {}
        ~SessionListenerDelegate() override;
        // With a session: observes it and has it leave; answers whether it is leaving.
        bool LeaveSession();
        // Not leaving, or the manager has no session any more.
        bool IsDone() const;
        bool IsLeaving() const { return m_bLeaving; }
        // Event 3 of the session being left: it has been left.
        void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    private:
        void StopObserving();

        OnlineLeaveMatchState* m_pOwner;
        ONLINE::OnlineSessionBase* m_pObserved = nullptr;
        bool m_bLeaving = false;
    };

    // The label the online menus get for a match mode.
    static const char* LabelForMatchMode(int32_t matchMode);

    OnlineLeaveMatchState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Descriptor property "OnlineMenuMode".
    void SetOnlineMenuMode(bool on) { m_bOnlineMenuMode = on; }
    bool IsOnlineMenuMode() const { return m_bOnlineMenuMode; }
    // Whether the please-wait dialog is shown while the session is left (the flows keep it).
    void SetPleaseWait(bool on) { m_bPleaseWait = on; }
    // The manager used (none: the process's at each step).
    void SetManager(ONLINE::CXR_OnlineManager* manager) { m_pManager = manager; }
    ONLINE::CXR_OnlineManager* GetManager() const;
    const SessionListenerDelegate& GetSessionListener() const { return m_oSessionListener; }

protected:
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;

private:
    // Before the listener, which asks for the manager when it goes.
    ONLINE::CXR_OnlineManager* m_pManager = nullptr;
    SessionListenerDelegate m_oSessionListener{this};
    bool m_bPleaseWait = true;
    bool m_bOnlineMenuMode = false;
};
