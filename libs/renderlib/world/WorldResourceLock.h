// Held while loaded lists are merged into or removed from a render world's own lists (on the
// main thread, at its synchronisation): a loading thread that reads a world's lists (a set-up
// step looking up a texture) holds it too.
#pragma once

#include <mutex>

namespace RenderLib {

std::mutex& WorldResourceListLock();

} // namespace RenderLib
