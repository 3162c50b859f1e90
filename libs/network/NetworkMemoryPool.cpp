// The online memory pool over genericlib's locked heap.
#include "libs/network/NetworkMemoryPool.h"

#include "libs/genericlib/Memory.h"

namespace NET {

bool InitNetworkMemoryPool(size_t size)
{
    (void)size;
    // A pool that hands out a block is open already.
    if (void* probe = LockedHeapAlloc(1)) {
        LockedHeapFree(probe);
        return false;
    }
    return CreateLockedHeap();
}

} // namespace NET
