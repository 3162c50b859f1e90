// The program's two exports: a host built on the engine creates and releases the game
// behaviour through them without the program's own start-up. No exception leaves them.
#pragma once

namespace ZUN {
class IAllocator;
class IBehaviourBase;
} // namespace ZUN

#define QEL2_API extern "C" __attribute__((visibility("default")))

// The new behaviour (count 1) into *out, null when it could not be made; true.
QEL2_API bool CreateInterface(ZUN::IBehaviourBase** out, ZUN::IAllocator* allocator);
// Drops the slot's reference and clears the slot; the count left (0 once released).
QEL2_API int DestroyInterface(ZUN::IBehaviourBase** slot);
