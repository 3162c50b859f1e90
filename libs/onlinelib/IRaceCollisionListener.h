// What follows the local player's online race for the match log: the collisions of his car
// and the race's events. The game's session keeps one; the online race's preparation
// attaches it to the race just built.
#pragma once

namespace ONLINE {

class IRaceCollisionListener {
public:
    virtual ~IRaceCollisionListener() = default;
    // Subscribes to the collisions of the race's first human vehicle and observes the
    // current race; nothing without a current race.
    virtual void AttachToRace() = 0;
};

} // namespace ONLINE
