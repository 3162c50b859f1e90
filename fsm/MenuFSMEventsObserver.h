// What a running menu flow tells those that follow it (the layer manager, the state that
// hosts the flow): states changed, entered, returned to, left, and transitions begun.
// Names are the states' names; tags are the ids a state is marked with.
#pragma once
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

using FSMTagArray = ZUN::CGrowableArray<ZUN::CObjectId>;

class MenuFSMEventsObserver {
public:
    virtual ~MenuFSMEventsObserver() = default;
    virtual void OnStateChanged(const char* from, const char* to, const FSMTagArray& fromTags,
                                const FSMTagArray& toTags) = 0;
    virtual void OnStateEntered(const char* state, const FSMTagArray& tags) = 0;
    virtual void OnStateReturned(const char* from, const char* to, const FSMTagArray& toTags,
                                 const FSMTagArray& fromTags) = 0;
    virtual void OnTransitionStarted(const char* current, const char* target, const FSMTagArray& currentTags,
                                     const FSMTagArray& targetTags) = 0;
    virtual void OnStateExiting(const char* state, const FSMTagArray& tags) = 0;
    virtual void OnBackStarted(const char* current, const char* target, const FSMTagArray& currentTags,
                               const FSMTagArray& targetTags) = 0;
};
