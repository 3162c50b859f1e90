// The one object through which the UI movie player reports a movie's labels and
// transitions to the running menu flow: whichever machine last fired or jumped is the one it
// acts on. The player's own base class comes with the player's transitions.
#pragma once
#include <cstdint>

class MenuFSM;

class CXR_ZFSMMenuTransitionBehaviour {
public:
    explicit CXR_ZFSMMenuTransitionBehaviour(int32_t value = 0) : m_iValue(value) {}
    virtual ~CXR_ZFSMMenuTransitionBehaviour() = default;

    // The machine's answer to the label (0 refused or ignored, 1 taken); 0 without one.
    virtual int32_t FireLabel(const char* label);
    // Runs the machine's transition for the label, when there is a machine; true.
    virtual bool DoTransition(const char* label);

    void SetMachine(MenuFSM* machine) { m_pMachine = machine; }
    // A machine going away: forgotten when it is the current one.
    void ForgetMachine(MenuFSM* machine)
    {
        if (m_pMachine == machine) m_pMachine = nullptr;
    }
    MenuFSM* GetMachine() const { return m_pMachine; }

    static CXR_ZFSMMenuTransitionBehaviour& GetGlobal();

private:
    MenuFSM* m_pMachine = nullptr;
    int32_t m_iValue;
};
