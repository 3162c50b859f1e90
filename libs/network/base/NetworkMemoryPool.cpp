// The online memory pool over genericlib's locked heap.
#include "libs/network/base/NetworkMemoryPool.h"

#include "libs/genericlib/Memory.h"

namespace NET {

bool InitNetworkMemoryPool(size_t size)
{
    bool wasOpen = false;
    return CreateLockedHeap(size, &wasOpen) && !wasOpen;
}

} // namespace NET
