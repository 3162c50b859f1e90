// Online work the game hands the online manager to be stepped once a frame
// together with the manager's own (the ghost upload after a race): the manager knows it only
// by its step, so that the online library needs none of the game's classes.
#pragma once

namespace ONLINE {

class ISteppedFlow {
public:
    virtual ~ISteppedFlow() = default;
    // One frame's worth of the flow; a flow with nothing to do returns at once.
    virtual void Step() = 0;
};

} // namespace ONLINE
