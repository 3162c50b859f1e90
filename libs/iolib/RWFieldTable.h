// A record's field table built in place: a script reader lists its fields by name, type and
// offset once, into a fixed array the struct description points at.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "libs/iolib/RWStruct.h"

template <size_t N>
struct RWFieldTable {
    RWFieldDescriptor fields[N]{};
    int count = 0;

    // Adds one field; names longer than the descriptor holds are cut. Adding past N is a
    // mistake in the caller's table and is ignored rather than written past the end.
    void Add(const char* key, int32_t type, size_t offset, int32_t n = 1)
    {
        if (count >= int(N)) return;
        RWFieldDescriptor& f = fields[count++];
        std::strncpy(f.szName, key, sizeof(f.szName) - 1);
        f.eType = type;
        f.iOffset = int32_t(offset);
        f.iCount = n;
    }
    void Add(const std::string& key, int32_t type, size_t offset, int32_t n = 1) { Add(key.c_str(), type, offset, n); }
};
