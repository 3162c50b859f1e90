// A first-fit pool with boundary tags: every block has a 16-byte header holding its size
// (low bit: free) and the size of the block physically before it, so neighbours merge
// when freed. Free blocks are linked through their payload.
#include "platform/engine/MemoryPool.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr uint64_t kPoolMagic = 0x4C4F4F50454C5130ull; // "0QELPOOL"
constexpr size_t kAlign = 16;
// Block sizes are multiples of 16, so the low bit of a size is spare to carry the flag.
constexpr uint64_t kFreeBit = 1;

struct Block {
    uint64_t sizeAndFree; // whole block size including this header
    uint64_t prevSize;    // size of the physically previous block, 0 for the first
    size_t Size() const { return size_t(sizeAndFree & ~kFreeBit); }
    bool IsFree() const { return (sizeAndFree & kFreeBit) != 0; }
};
// These links share the payload's bytes, so they mean something only while the block is free; once
// it is handed out the caller's data overwrites them.
struct FreeLinks {
    Block* next;
    Block* prev;
};
constexpr size_t kHeader = sizeof(Block);
// A block must have room for the links when it is freed again: with 8-byte pointers that is 16 +
// 16 = 32 bytes, even for a 1-byte request.
constexpr size_t kMinBlock = kHeader + sizeof(FreeLinks);

struct Pool {
    uint64_t magic;
    size_t size;     // bytes of the block area
    size_t used;
    size_t maxUsed;
    Block* freeList;
    uint64_t pad;
    char* Area() { return reinterpret_cast<char*>(this) + sizeof(Pool); }
};
// Keeps the first block on a 16-byte boundary whenever the pool itself is on one; payloads follow,
// as headers are 16 bytes and sizes multiples of 16.
static_assert(sizeof(Pool) % kAlign == 0);

Pool* AsPool(void* p)
{
    Pool* pool = static_cast<Pool*>(p);
    return pool && pool->magic == kPoolMagic ? pool : nullptr;
}

FreeLinks* Links(Block* b) { return reinterpret_cast<FreeLinks*>(b + 1); }
// Null for the last block, whose end is the end of the area.
Block* Next(Pool* pool, Block* b)
{
    char* n = reinterpret_cast<char*>(b) + b->Size();
    return n < pool->Area() + pool->size ? reinterpret_cast<Block*>(n) : nullptr;
}
Block* Prev(Block* b)
{
    return b->prevSize ? reinterpret_cast<Block*>(reinterpret_cast<char*>(b) - b->prevSize) : nullptr;
}

// Must run while the links are intact, before the payload is given out. A block without prev is
// the list head, so the pool's head moves on instead.
void Unlink(Pool* pool, Block* b)
{
    FreeLinks* l = Links(b);
    if (l->prev) Links(l->prev)->next = l->next;
    else pool->freeList = l->next;
    if (l->next) Links(l->next)->prev = l->prev;
}

void PushFree(Pool* pool, Block* b)
{
    b->sizeAndFree |= kFreeBit;
    Links(b)->prev = nullptr;
    Links(b)->next = pool->freeList;
    if (pool->freeList) Links(pool->freeList)->prev = b;
    pool->freeList = b;
}

// The one place where a size changes after formatting. It also rewrites prevSize in the block
// behind, which Prev() steps back by; a stale value there would make a later merge land inside a
// block.
void SetSize(Pool* pool, Block* b, size_t size, bool isFree)
{
    b->sizeAndFree = uint64_t(size) | (isFree ? kFreeBit : 0);
    if (Block* n = Next(pool, b)) n->prevSize = size;
}

bool Owns(Pool* pool, const void* p)
{
    const char* c = static_cast<const char*>(p);
    return c >= pool->Area() + kHeader && c < pool->Area() + pool->size;
}

} // namespace

// With 8-byte pointers, 1024 bytes lose 48 to the pool header, leaving an area of 976 as one free
// block; 960 is returned, after that block's own header.
size_t init_memory_pool(size_t size, void* memory)
{
    if (!memory || (reinterpret_cast<uintptr_t>(memory) % kAlign) != 0) return 0;
    if (size < sizeof(Pool) + kMinBlock) return 0;
    Pool* pool = static_cast<Pool*>(memory);
    std::memset(pool, 0, sizeof(Pool));
    pool->magic = kPoolMagic;
    pool->size = (size - sizeof(Pool)) & ~(kAlign - 1);
    Block* first = reinterpret_cast<Block*>(pool->Area());
    first->prevSize = 0;
    first->sizeAndFree = pool->size;
    PushFree(pool, first);
    return pool->size - kHeader;
}

void destroy_memory_pool(void* p)
{
    if (Pool* pool = AsPool(p)) pool->magic = 0;
}

// First fit: takes the first listed block that is large enough and splits off what is left. A
// request for 100 bytes needs (100 + 16 + 15) rounded down to 16, which is 128.
void* malloc_ex(size_t size, void* p)
{
    Pool* pool = AsPool(p);
    // Bounding size by the pool also keeps the rounding below from overflowing.
    if (!pool || size == 0 || size > pool->size) return nullptr;
    size_t need = (size + kHeader + kAlign - 1) & ~(kAlign - 1);
    if (need < kMinBlock) need = kMinBlock;
    for (Block* b = pool->freeList; b; b = Links(b)->next) {
        if (b->Size() < need) continue;
        Unlink(pool, b);
        size_t rest = b->Size() - need;
        // A smaller rest could not hold a header and links, so it stays with the block and counts
        // as used until the block is freed.
        if (rest >= kMinBlock) {
            SetSize(pool, b, need, false);
            Block* tail = reinterpret_cast<Block*>(reinterpret_cast<char*>(b) + need);
            tail->prevSize = need;
            // Also tells the block behind the tail that its neighbour is now the shorter tail.
            SetSize(pool, tail, rest, true);
            PushFree(pool, tail);
        } else {
            SetSize(pool, b, b->Size(), false);
        }
        pool->used += b->Size();
        if (pool->used > pool->maxUsed) pool->maxUsed = pool->used;
        return b + 1;
    }
    return nullptr;
}

// Merges with free neighbours on both sides at once, so that two free blocks do not stay side by
// side.
void free_ex(void* block, void* p)
{
    Pool* pool = AsPool(p);
    if (!pool || !block || !Owns(pool, block)) return;
    Block* b = static_cast<Block*>(block) - 1;
    if (b->IsFree()) return; // double free: ignore rather than corrupt the list
    pool->used -= b->Size();
    size_t size = b->Size();
    if (Block* n = Next(pool, b); n && n->IsFree()) {
        // The neighbour leaves the list before it is absorbed, or the list would keep a link into
        // the middle of the merged block.
        Unlink(pool, n);
        size += n->Size();
    }
    if (Block* pr = Prev(b); pr && pr->IsFree()) {
        Unlink(pool, pr);
        size += pr->Size();
        // The merged block starts at the previous one's header.
        b = pr;
    }
    SetSize(pool, b, size, true);
    PushFree(pool, b);
}

// Shrinking keeps the block and its full size. Growing moves the data to a new block, so both must
// fit for a moment; if that fails, null is returned and the old block stays valid.
void* realloc_ex(void* block, size_t size, void* p)
{
    Pool* pool = AsPool(p);
    if (!pool) return nullptr;
    if (!block) return malloc_ex(size, p);
    if (size == 0) {
        free_ex(block, p);
        return nullptr;
    }
    Block* b = static_cast<Block*>(block) - 1;
    size_t old = b->Size() - kHeader;
    if (size <= old) return block;
    void* fresh = malloc_ex(size, p);
    if (!fresh) return nullptr;
    std::memcpy(fresh, block, old);
    free_ex(block, p);
    return fresh;
}

// Aligned blocks keep the start of their raw block in the word in front of them.
void* aligned_malloc_ex(size_t size, size_t alignment, void* p)
{
    if (alignment < kAlign) alignment = kAlign;
    if ((alignment & (alignment - 1)) != 0) return nullptr;
    // The raw block is `alignment` bytes longer; a size that cannot take them would wrap
    // around to a small block.
    if (size > SIZE_MAX - alignment) return nullptr;
    char* raw = static_cast<char*>(malloc_ex(size + alignment, p));
    if (!raw) return nullptr;
    // Leaves room for one pointer, then rounds up. Raw addresses are multiples of 16, so the shift
    // is at most alignment: for 64, a raw address ending at 16 past a boundary moves 48 bytes, one
    // on the boundary moves 64.
    uintptr_t a = (reinterpret_cast<uintptr_t>(raw) + sizeof(void*) + alignment - 1) & ~(uintptr_t(alignment) - 1);
    reinterpret_cast<void**>(a)[-1] = raw;
    return reinterpret_cast<void*>(a);
}

void aligned_free_ex(void* block, void* p)
{
    if (!block) return;
    free_ex(static_cast<void**>(block)[-1], p);
}

size_t get_used_size(void* p)
{
    Pool* pool = AsPool(p);
    return pool ? pool->used : 0;
}

size_t get_max_size(void* p)
{
    Pool* pool = AsPool(p);
    return pool ? pool->maxUsed : 0;
}
