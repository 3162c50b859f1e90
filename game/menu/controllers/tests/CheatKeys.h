// What the tests of pages with debug cheats share: a keyboard whose keys the cheat manager
// reads, one frame with the key down and one with it up again.
#pragma once
#include "libs/db/CheatManager.h"
#include "platform/engine/InputManager.h"

namespace CheatTest {

class CheatKeys {
public:
    CheatKeys() { m_input.SetKeyboardConnected(true); }
    // The key pressed and let go, the cheat manager stepped with each.
    void Press(const char* key)
    {
        for (bool down : {true, false}) {
            m_input.SetKey(key, down);
            m_input.Update();
            CheatManager::GetInstance().Update(m_input);
        }
    }

private:
    ZUN::CInputManager m_input;
};

} // namespace CheatTest
