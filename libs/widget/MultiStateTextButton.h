// A view plug-in showing one of seven buttons, one per state of a multi-state object: the
// buttons are named after a base ("", "_DIS", "_SEL", "_NSEL", "_LOCK", "_HGL", "_HID"), the
// current state's button is active and the others deactivated.
#pragma once
#include <array>
#include <cstdint>

#include "libs/plixplayer/Plugin.h"
#include "libs/widget/Button.h"
#include "libs/widget/MultiStateObject.h"

class CXR_ZOMultiStateTextButton : public CXR_ZPlugin, public CXR_ZOMultiStateObject {
public:
    CXR_ZOMultiStateTextButton();
    ~CXR_ZOMultiStateTextButton() override;

    // Names the seven buttons and applies the current state.
    void SetBaseName(const char* base);
    void SetLabelObjectName(const char* name);
    // One state's button, or every one with kAllStates.
    void SetSelectable(bool selectable, int32_t state);
    void DeactivateState(int32_t state);
    // Undoes DeactivateState: the state's button shows again on entering it, the current
    // state's at once.
    void ActivateState(int32_t state);
    void SetTextById(const char* name, uint16_t index, int32_t state);
    // Nothing for the current state or one not allowed.
    void SetState(int32_t state) override;
    int32_t GetState() const override { return m_iState; }
    void SetStateAllowed(int32_t state, bool allowed);
    // Whether that state's button passes its transitions on (only the default state does
    // until told otherwise).
    void SetPassTransitions(int32_t state, bool pass)
    {
        if (ValidState(state)) m_aPassTransitions[size_t(state)] = pass;
    }
    // Every button deactivated but the current one, which is activated.
    void ApplyState();

    // The current state's button's object: a plug-in chained below binds inside it.
    CXR_ZPlacedObj* GetBoundObject() override { return m_aButtons[size_t(m_iState)].GetObject(); }
    // The seven buttons take their objects.
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    // A transition of the current button's object is consumed unless that state passes it.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;

    Widgets::Button& GetButton(int32_t state) { return m_aButtons[size_t(state)]; }

private:
    static bool ValidState(int32_t state) { return state >= 0 && state < kStateCount; }

    std::array<Widgets::Button, kStateCount> m_aButtons;
    int32_t m_iState = kDefault;
    std::array<bool, kStateCount> m_aPassTransitions{true, false, false, false, false, false, false};
    std::array<bool, kStateCount> m_aActivateOnEnter{true, true, true, true, true, true, true};
    std::array<bool, kStateCount> m_aAllowed{true, true, true, true, true, true, true};
};
