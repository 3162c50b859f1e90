// What the director's phase states pass on of their menu flows to the modules that follow
// the menus (the 3D backgrounds, the career tutorial): the flow's own notices with the
// name of the flow in front.
#pragma once
#include "fsm/MenuFSMEventsObserver.h"

class FSMMenuStateEventsObserver {
public:
    virtual ~FSMMenuStateEventsObserver() = default;
    virtual void OnStateChanged(const char* flow, const char* from, const char* to, const FSMTagArray& fromTags,
                                const FSMTagArray& toTags) {}
    virtual void OnStateEntered(const char* flow, const char* state, const FSMTagArray& tags) {}
    virtual void OnStateReturned(const char* flow, const char* from, const char* to, const FSMTagArray& toTags,
                                 const FSMTagArray& fromTags) {}
    virtual void OnTransitionStarted(const char* flow, const char* current, const char* target,
                                     const FSMTagArray& currentTags, const FSMTagArray& targetTags) {}
    virtual void OnStateExiting(const char* flow, const char* state, const FSMTagArray& tags) {}
    virtual void OnBackStarted(const char* flow, const char* current, const char* target,
                               const FSMTagArray& currentTags, const FSMTagArray& targetTags) {}
};
