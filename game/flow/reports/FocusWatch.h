// What the player's input did when the game's window lost the focus: read at the end of
// every frame, whether the window is the active one and the throttle the first local
// player's input holds in that frame (the action's value, which the race takes at its
// next step: a frame need not hold a race step). For each loss of the focus while a race reads
// that input, the throttle of the last frame with the focus and of the first frame without
// it are kept: keys held when the focus goes are let go at once. The program's report
// prints them.
#pragma once
#include <cstdio>

namespace ZUN {
class CEngine;
}

class FocusWatch {
public:
    // One ended frame: the engine's window and the current race's first own input.
    void OnFrame(const ZUN::CEngine& engine);
    // One frame's reading: whether the window has the focus, and the player's throttle
    // (0-127; -1 without a race reading a player's input).
    void Read(bool active, int throttle);

    int GetLosses() const { return m_iLosses; }
    // Of the first loss while a race read the input: the throttle before and after (-1 none).
    int GetThrottleBefore() const { return m_iBefore; }
    int GetThrottleAfter() const { return m_iAfter; }
    // "Qel2 window focus: lost N times; throttle B the frame before, A the frame after",
    // nothing when the focus was never lost.
    void Print(std::FILE* out) const;

private:
    bool m_bActive = true;
    int m_iLastThrottle = -1;
    int m_iLosses = 0;
    int m_iBefore = -1;
    int m_iAfter = -1;
};
