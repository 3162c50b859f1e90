// The dictionaries of the game's texts: up to 32 loaded dictionaries searched in order,
// with a cache of the last 32 texts found (texts shown every frame skip the search).
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

class CXR_ZTextDictionary;
class PlixTextsManager;

class TextDictionarySet {
public:
    static constexpr size_t kSlotCount = 32;
    static constexpr size_t kCacheSize = 32;

    TextDictionarySet() = default;
    ~TextDictionarySet();
    TextDictionarySet(const TextDictionarySet&) = delete;
    TextDictionarySet& operator=(const TextDictionarySet&) = delete;

    // Loads a dictionary by file name into the first empty slot, unless a slot already holds
    // one of that name (names are equal up to their first '.'). False when nothing new was
    // loaded (already there, all slots taken, or the file damaged).
    bool LoadDictionary(const char* name);
    // The same with a dictionary image already in memory (downloadable content's "dlc.bin").
    bool AddDictionaryImage(const char* name, const void* image, size_t size);
    // Unloads the first dictionary of that name; false when none has it.
    bool UnloadDictionary(const char* name);
    void UnloadAll();
    // Loads every dictionary again from its file.
    void ReloadAll();

    // The text of (id, row) from the first dictionary that has it, or the missing-text
    // marker (an empty text). Valid while that dictionary stays loaded.
    const char16_t* GetString(const ZUN::CObjectId& id, uint32_t row);
    bool HasString(const ZUN::CObjectId& id, uint32_t row) const;

    CXR_ZTextDictionary* GetDictionary(size_t slot) const { return slot < kSlotCount ? m_slots[slot] : nullptr; }
    // The slot holding a dictionary of that name, or -1.
    int FindSlot(const char* name) const;

    // Counts every change of the loaded dictionaries; texts handed out before a change may
    // have gone with an unloaded dictionary.
    static uint32_t GetGeneration();

    // Names equal up to the first '.', case kept.
    static bool SameName(const char* a, const char* b);

private:
    bool Place(CXR_ZTextDictionary* dictionary);
    void ClearCache();

    CXR_ZTextDictionary* m_slots[kSlotCount] = {};
    struct CacheEntry {
        ZUN::CObjectId id;
        uint32_t row;
        const char16_t* text;
    };
    CacheEntry m_cache[kCacheSize] = {};
    size_t m_cacheCount = 0;
};

// The process-wide texts manager of the user interface, which owns the set; set once by
// the interface's start-up.
PlixTextsManager* GetPlixTextsManager();
void SetPlixTextsManager(PlixTextsManager* manager);
