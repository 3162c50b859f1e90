/*
 * Keeps exceptions from the game behaviour's creation and release from crossing the C boundary.
 */
#include "game/flow/program/GameInterface.h"

#include "game/flow/program/AppBehaviour.h"

bool CreateInterface(ZUN::IBehaviourBase** out, ZUN::IAllocator* allocator)
{
    try {
        return CreateGameBehaviour(out, allocator);
    } catch (...) {
        // A throw still answers true, so the caller has to test the pointer.
        if (out) *out = nullptr;
        return true;
    }
}

int DestroyInterface(ZUN::IBehaviourBase** slot)
{
    if (!slot || !*slot) return 0;
    try {
        const int count = ZUN::ObjectRef::Release(*slot);
        *slot = nullptr;
        return count;
    } catch (...) {
        *slot = nullptr;
        return 0;
    }
}
