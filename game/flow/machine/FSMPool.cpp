#include "game/flow/machine/FSMPool.h"

#include "game/flow/machine/FSMTransition.h"

FSMStateListPool& GetFSMStateListPool()
{
    static FSMStateListPool pool(150, 1024);
    return pool;
}

FSMTransitionPool& GetFSMTransitionPool()
{
    static FSMTransitionPool pool(1024, 3072);
    return pool;
}

namespace {
// Both pools exist before the program's entry runs, like every other start-up table.
const bool s_poolsMade = (GetFSMStateListPool(), GetFSMTransitionPool(), true);
} // namespace
