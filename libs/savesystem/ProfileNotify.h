// What wants to hear of the profile manager's events (sign-in changes, invites, the end of
// an online sign-in) registers one of these with a mask of the events it takes.
#pragma once
#include <cstdint>

class CXR_ProfileNotify {
public:
    virtual ~CXR_ProfileNotify() = default;
    // The answers of all listeners told of one event are or-ed together for the sender.
    virtual bool OnProfileEvent(uint32_t event, intptr_t argument) = 0;
};
