// The class ids of the worlds that are set up from scene files: a process-wide table of at
// most 32 (class id, sub id) pairs, filled as such worlds are made and never emptied, so
// other code can tell a world from any other object with enable flags.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ZUN {
class Object;
}

namespace RenderLib {

// Adds the pair; a pair already there, or a full table, changes nothing.
void RegisterWorldClassId(uint32_t classId, uint32_t subId);
// The object when its class id is in the table with sub id 0, else null.
ZUN::Object* AsRegisteredWorld(ZUN::Object* object);
size_t GetRegisteredWorldClassCount();

} // namespace RenderLib
