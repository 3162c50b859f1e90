// The online memory pool every container, queue, packet payload and handle of the online
// layer draws from; opened once when the online manager is created.
#pragma once
#include <cstddef>

namespace NET {

// Opens the pool; false when one is open already or it cannot be had. The pool has the
// locked heap's fixed size (2 MB) whatever size is asked.
bool InitNetworkMemoryPool(size_t size);

} // namespace NET
