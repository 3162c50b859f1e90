// What the rewind page asks of the race's macro controller when the player leaves the
// rewind: the race comes out of the rewind and runs on from the moment reached.
#pragma once

class IRewindPageHost {
public:
    virtual ~IRewindPageHost() = default;
    virtual void EndRewind() = 0;
};
