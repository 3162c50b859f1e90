// One debug cheat: its number, the input action that triggers it (an action of the cheat
// action map, such as "UNLOCK_CHALLENGE_CHEAT") and what the registering controller runs.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/engine/String.h"

// Run with the cheat's number: A when its action is pressed, B when it is released.
using CheatHandler = std::function<void(int32_t)>;

struct CheatAction {
    CheatAction(int32_t number, const char* name, CheatHandler onPressed, CheatHandler onReleased, uint8_t flags)
        : m_iNumber(number), m_szName(name ? name : ""), m_onPressed(std::move(onPressed)),
          m_onReleased(std::move(onReleased)), m_uiFlags(flags)
    {
    }
    int32_t m_iNumber = 0;
    ZUN::TString m_szName;
    CheatHandler m_onPressed;
    CheatHandler m_onReleased;
    uint8_t m_uiFlags = 0;
};
