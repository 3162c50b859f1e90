// The game director: the top-level state machine of the game flow, owned by the application
// object. It carries the quit flag the game behaviour watches and the race mode, and has a
// frame step that runs after each tick of its machine.
#pragma once
#include <cstdint>

#include "game/flow/machine/FSMMachine.h"

class CGDController : public CFSMMachine {
public:
    CGDController() = default;

    // The director's start-up, once the application's managers stand.
    void Init() { m_bInitialized = true; }
    bool IsInitialized() const { return m_bInitialized; }
    // Once per frame after the machine's ticks.
    void UpdateFrame(float total, float step) {}

    // 1 once the player has confirmed quitting.
    int32_t GetQuit() const { return m_iQuit; }
    void SetQuit(int32_t quit) { m_iQuit = quit; }
    // 0: no race runs; 2: a race runs under the director.
    int32_t GetRaceMode() const { return m_iRaceMode; }
    void SetRaceMode(int32_t mode) { m_iRaceMode = mode; }

private:
    int32_t m_iRaceMode = 0;
    int32_t m_iQuit = 0;
    bool m_bInitialized = false;
};
