// The one object through which the UI movie player reports a movie's labels and
// transitions to the running menu flow: whichever machine last fired or jumped is the one it
// acts on. The UI movie player hands it the movies' ends and exits.
#pragma once
#include <cstdint>

#include "libs/plixplayer/DefaultTransitionBehaviour.h"

class MenuFSM;

class CXR_ZFSMMenuTransitionBehaviour : public CXR_ZDefaultTransitionBehaviour {
public:
    explicit CXR_ZFSMMenuTransitionBehaviour(int32_t value = 0) : m_iValue(value) {}
    virtual ~CXR_ZFSMMenuTransitionBehaviour() = default;

    // The machine's answer to the label (0 refused or ignored, 1 taken); 0 without one.
    virtual int32_t FireLabel(const char* label);
    // Runs the machine's transition for the label, when there is a machine; true.
    virtual bool DoTransition(const char* label);
    // A movie's exit ended: the flow runs the transition of its name. Requests are judged
    // by the pages' views; the flow itself leaves them to them (the base's 0).
    bool Perform(const char* name) override { return DoTransition(name); }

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
