// The program-wide judge of movie transitions: whether a transition leaves (a result not
// 0 lets it happen) and how it is performed. The game's behaviour derives from it.
#pragma once
#include <cstdint>

class CXR_ZFlashFile;

class CXR_ZDefaultTransitionBehaviour {
public:
    virtual ~CXR_ZDefaultTransitionBehaviour() = default;
    // -1 not handled, 0 refused, 1 and 2 handled.
    virtual int32_t EvaluateTransition(CXR_ZFlashFile* movie, const char* name) { return -1; }
    virtual void PerformTransition(CXR_ZFlashFile* movie, const char* name) {}
};
