// A movie's exported names: which character another movie may import under which name.
#pragma once
#include <cstdint>
#include <cstring>

struct CXR_ZExportAssets {
    static constexpr uint16_t kMaxEntries = 128;
    static constexpr size_t kNameCapacity = 32; // at most 31 characters

    struct Entry {
        uint16_t id;
        char name[kNameCapacity];
    };
    uint16_t count = 0;
    Entry entries[kMaxEntries] = {};

    // False (nothing added) for an id already present, a full table, no name or a name of
    // 32 characters or more.
    bool AddAssets(uint16_t id, const char* name)
    {
        if (!name || !*name || std::strlen(name) >= kNameCapacity || count >= kMaxEntries) return false;
        for (uint16_t i = 0; i < count; ++i)
            if (entries[i].id == id) return false;
        entries[count].id = id;
        std::memcpy(entries[count].name, name, std::strlen(name) + 1);
        ++count;
        return true;
    }
    const char* FindName(uint16_t id) const
    {
        for (uint16_t i = 0; i < count; ++i)
            if (entries[i].id == id) return entries[i].name;
        return nullptr;
    }
    uint16_t FindId(const char* name) const
    {
        for (uint16_t i = 0; name && i < count; ++i)
            if (std::strcmp(entries[i].name, name) == 0) return entries[i].id;
        return 0;
    }
};
