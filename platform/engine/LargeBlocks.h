// Large blocks of memory filled at once (a world archive as it is read, its geometry as it
// is taken out): the system is asked to back them with large pages, so that filling tens of
// megabytes costs a few page faults rather than thousands.
#pragma once
#include <cstddef>

namespace ZUN {

// Blocks from this size on are worth the advice.
constexpr size_t kLargeBlockBytes = size_t(4) << 20;

// Advises large pages for the whole large pages inside [block, block + bytes), before the
// block is first written; nothing for a block under kLargeBlockBytes or where the system
// has no such pages. The contents are not touched.
void AdviseLargeBlock(void* block, size_t bytes);

} // namespace ZUN
