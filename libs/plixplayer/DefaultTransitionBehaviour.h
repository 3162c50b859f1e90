// The program-wide judge of movie transitions: what a request means (0 nothing, 1 handed
// back to the view, 2 an exit) and, once the exit animation ended, the change of screen.
// The game's menu flows derive from it; this base lets every request be handed back.
#pragma once
#include <cstdint>

struct CXR_ZTransitionSlot;

class CXR_ZDefaultTransitionBehaviour {
public:
    virtual ~CXR_ZDefaultTransitionBehaviour() = default;
    virtual int32_t Evaluate(const CXR_ZTransitionSlot& slot) { return 0; }
    virtual bool Perform(const char* name) { return true; }
};
