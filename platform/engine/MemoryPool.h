// Fixed-size memory pools carved out of one caller-given block (the online pool, the
// physics pool). A pool never grows: a request that does not fit gives null.
// The functions take no lock; each pool's owner guards it.
#pragma once
#include <cstddef>

// Formats `size` bytes at `memory` as a pool; returns the bytes available for blocks, or 0
// when the block is too small. The pool's handle is `memory` itself.
size_t init_memory_pool(size_t size, void* memory);
void destroy_memory_pool(void* pool);
void* malloc_ex(size_t size, void* pool);
void free_ex(void* block, void* pool);
void* realloc_ex(void* block, size_t size, void* pool);
void* aligned_malloc_ex(size_t size, size_t alignment, void* pool);
void aligned_free_ex(void* block, void* pool);
// Bytes in use (blocks and their headers) and the most ever in use since formatting.
size_t get_used_size(void* pool);
size_t get_max_size(void* pool);
