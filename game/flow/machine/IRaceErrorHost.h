// What the online race's error module asks of the race's macro controller when a network
// error ends the race: the race ends as an error (unless a profile change or an invitation
// already ends it).
#pragma once

class IRaceErrorHost {
public:
    virtual ~IRaceErrorHost() = default;
    virtual void SetExitError() = 0;
};
