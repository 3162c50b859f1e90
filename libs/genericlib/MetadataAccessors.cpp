// The storage the pointer-and-count accessors made themselves, so that they never free or
// replace storage that is not theirs (a static table, another owner's array).
#include "libs/genericlib/MetadataAccessors.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

namespace ZUN::Metadata {

namespace {

// Bookkeeping beside the engine allocator's accounts: what the game's arrays hold is
// measured without it.
struct OwnedStorage {
    std::mutex lock;
    std::vector<const void*> blocks; // in address order
};

// Never destroyed: arrays may be freed by statics while the program exits.
OwnedStorage& Owned()
{
    alignas(OwnedStorage) static unsigned char s_storage[sizeof(OwnedStorage)];
    static OwnedStorage* const s_owned = new (s_storage) OwnedStorage();
    return *s_owned;
}

std::vector<const void*>::iterator Find(std::vector<const void*>& blocks, const void* items)
{
    return std::lower_bound(blocks.begin(), blocks.end(), items);
}

} // namespace

bool NoteDynArrayStorage(const void* items)
{
    if (!items) return false;
    OwnedStorage& owned = Owned();
    std::lock_guard<std::mutex> guard(owned.lock);
    auto at = Find(owned.blocks, items);
    if (at != owned.blocks.end() && *at == items) return true;
    try {
        owned.blocks.insert(at, items);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void ForgetDynArrayStorage(const void* items)
{
    if (!items) return;
    OwnedStorage& owned = Owned();
    std::lock_guard<std::mutex> guard(owned.lock);
    auto at = Find(owned.blocks, items);
    if (at != owned.blocks.end() && *at == items) owned.blocks.erase(at);
}

bool IsDynArrayStorage(const void* items)
{
    if (!items) return false;
    OwnedStorage& owned = Owned();
    std::lock_guard<std::mutex> guard(owned.lock);
    auto at = Find(owned.blocks, items);
    return at != owned.blocks.end() && *at == items;
}

} // namespace ZUN::Metadata
