// Feeds arbitrary bytes to the ragdoll import: the file check and, for what passes it,
// Bullet's importer. Nothing may crash or read outside the input.
#include <cstddef>
#include <cstdint>

#include "libs/collisionlib/PhysicsMemoryPool.h"
#include "libs/collisionlib/Ragdoll.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (SetupBulletMemory(0), true);
    (void)ready;
    Physics::Ragdoll ragdoll(nullptr, nullptr, nullptr);
    ragdoll.LoadFromMemory(data, size);
    ragdoll.CollectConstraints();
    return 0;
}
