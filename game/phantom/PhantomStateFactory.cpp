/*
 * Each factory allocates its own kind of pose and returns it as the base type.
 */
#include "game/phantom/PhantomStateFactory.h"

#include "libs/genericlib/Memory.h"

Phantom::State* SinglePlayerGhostStateFactory::Create() { return MemNew<SinglePlayerGhostState>(); }

Phantom::State* NetPhantomStateFactory::Create() { return MemNew<NetPhantomState>(); }
