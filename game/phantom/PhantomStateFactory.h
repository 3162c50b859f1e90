// Makes the empty poses a ghost object fills as its recording plays.
#pragma once
#include "game/phantom/PhantomState.h"

class PhantomStateFactory {
public:
    virtual ~PhantomStateFactory() = default;
    // A new pose owned by the caller (MemDeleteObject); null when it could not be allocated.
    virtual Phantom::State* Create() = 0;
};

class SinglePlayerGhostStateFactory : public PhantomStateFactory {
public:
    Phantom::State* Create() override;
};

class NetPhantomStateFactory : public PhantomStateFactory {
public:
    Phantom::State* Create() override;
};
