// The online memory pool every container, queue, packet payload and handle of the online
// layer draws from; opened once when the online manager is created.
#pragma once
#include <cstddef>

namespace NET {

// Opens the pool over `size` bytes (the game asks 2 MB); false when one is open already,
// however full it is, or a pool of that size cannot be had.
bool InitNetworkMemoryPool(size_t size);

} // namespace NET
