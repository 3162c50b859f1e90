// A standard vector whose storage comes from the online memory pool: the online layer's
// local lists of players and ids.
#pragma once
#include <vector>

#include "libs/genericlib/Memory.h"

template <typename T>
class LockedPtrVector : public std::vector<T, LockedHeapAllocator<T>> {
public:
    using std::vector<T, LockedHeapAllocator<T>>::vector;
    // Frees the storage; the vector is empty and holds no block afterwards.
    void Destroy()
    {
        this->clear();
        this->shrink_to_fit();
    }
};
