/*
 * Holds a text in a block of its own, allocated anew on each assignment and freed through two
 * static helpers that also serve outside slots.
 */
#include "libs/genericlib/OwnedCString.h"

#include <cstring>

#include "libs/genericlib/Memory.h"

namespace {
constexpr size_t kAlignment = 32;
}

bool OwnedCString::Assign(const char* text)
{
    if (!text) return true;
    // The terminator is counted: "abc" takes 4 bytes.
    const size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(MemAllocAlignedBlock(size, kAlignment));
    if (!copy) return false;
    std::memcpy(copy, text, size);
    // Leaves m_pText dangling until the next line replaces it.
    FreeOwnedBlock(m_pText);
    m_pText = copy;
    return true;
}

void OwnedCString::FreeOwnedBlock(char* slot)
{
    if (slot) MemFreeAlignedBlock(slot);
}

void OwnedCString::FreeAndClear(char*& slot)
{
    FreeOwnedBlock(slot);
    slot = nullptr;
}
