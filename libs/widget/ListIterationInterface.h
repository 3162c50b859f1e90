// How a list is walked item by item: its first and last index and the step either way.
// Stepping stops at both ends and never wraps, unless a kind says otherwise.
#pragma once
#include <cstdint>

class ListIterationInterface {
public:
    virtual ~ListIterationInterface() = default;
    virtual int32_t GetFirst() const { return 0; }
    // Negative for an empty list.
    virtual int32_t GetLast() const { return 0; }
    // i + 1, but i itself at the last index.
    virtual int32_t Next(int32_t i) const;
    // i - 1, but i itself at the first index.
    virtual int32_t Previous(int32_t i) const;
};
