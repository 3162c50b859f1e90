/*
 * Fits a text, null counting as empty, into a fixed field: capacity 32 keeps 31 bytes and zeroes
 * the rest.
 */
#include "libs/savesystem/Profile.h"

#include <cstring>

void CXR_Profile::CopyText(char* target, uint32_t capacity, const char* text)
{
    if (capacity == 0) return;
    const size_t length = text ? strnlen(text, capacity - 1) : 0;
    if (length) std::memcpy(target, text, length);
    std::memset(target + length, 0, capacity - length);
}
