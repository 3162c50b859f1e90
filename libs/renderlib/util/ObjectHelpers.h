// Deleting what a slot holds and clearing the slot in one step, for the owned (not
// counted) objects and records of the render library.
#pragma once
#include "libs/genericlib/Memory.h"

// Runs the object's destructor, gives its block back to the engine allocator and leaves
// the slot null; an empty slot is left as it is.
template <typename T>
T*& MemDeleteObjectAndClear(T*& slot)
{
    T* object = slot;
    slot = nullptr;
    MemDeleteObject(object);
    return slot;
}
