// Makes the race's physics worlds: the start-up sequence hands one to the world factory.
#pragma once

namespace Physics {

class World;
struct WorldData;

class WorldBuilder {
public:
    virtual ~WorldBuilder() = default;
    // A new world over the shared data, owned by the caller; null when it cannot be built.
    virtual World* Build(WorldData* data) = 0;
};

} // namespace Physics
