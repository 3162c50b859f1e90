// One text dictionary (".ztd"): the player's texts of one area (menus, messages, names,
// captions), keyed by text id and row, read whole and used in place.
//
// File layout (little-endian):
//   0  12 bytes reserved (0)
//   12 u16 entry count N (at most 32768)
//   14 u16 flags, bit 0 set (the file is one whole image)
//   16 u32 reserved (0)
//   20 N entries of 12 bytes, sorted by key (unsigned):
//        u32 row count R | u32 key = the 32-bit fold of the text id | u32 offset of the
//        row table from the start of the entry
//   row table: R u32 offsets from the start of the entry to the row's text
//   texts: UTF-16LE, zero-terminated; a leading '@' is not part of the text
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "libs/genericlib/ObjectId.h"

class TextDictionarySet;

// A view of one 12-byte entry of a loaded dictionary.
struct CXR_ZTextInfo {
    uint32_t rowCount;
    uint32_t key;
    uint32_t rowTableOffset;
};

class CXR_ZTextDictionary {
public:
    static constexpr size_t kHeaderSize = 20;
    static constexpr size_t kEntrySize = 12;
    static constexpr uint32_t kMaxEntries = 32768;
    static constexpr uint16_t kFlagImage = 1;
    // File names without owner are shorter than this.
    static constexpr size_t kMaxFileName = 127;

    // Loads a dictionary through the file layer. With an owner (a UI movie's file name) the
    // file is the owner's folder and title with ".ztd", and texts it lacks are looked up in
    // the set; without one, `fileName` with its extension replaced by ".ztd" (null when the
    // name has no '.' after its first character or is too long). A file that does not exist
    // gives an empty dictionary; one that exists but cannot be read or is damaged gives null.
    static CXR_ZTextDictionary* Load(TextDictionarySet* set, const char* ownerName, const char* fileName);
    // A dictionary over a file image in memory (copied). Null, with the reason, when the
    // image is damaged.
    static CXR_ZTextDictionary* FromImage(TextDictionarySet* set, const char* name, const void* image, size_t size,
                                          std::string* error = nullptr);
    // A dictionary without texts (its file does not exist).
    static CXR_ZTextDictionary* CreateEmpty(TextDictionarySet* set, const char* ownerName, const char* name);
    static void Destroy(CXR_ZTextDictionary* dictionary);

    // Checks a whole file image; only images that pass are used.
    static bool ValidateImage(const uint8_t* image, size_t size, std::string* error);

    ~CXR_ZTextDictionary();
    CXR_ZTextDictionary(const CXR_ZTextDictionary&) = delete;
    CXR_ZTextDictionary& operator=(const CXR_ZTextDictionary&) = delete;

    // The text of a row, or the missing-text marker (an empty text) when the entry has no
    // such row; an entry that is missing is asked of the set when the dictionary has an
    // owner. Valid while the dictionary stays loaded.
    const char16_t* GetString(const ZUN::CObjectId& id, uint32_t row) const;
    bool HasString(const ZUN::CObjectId& id, uint32_t row) const;

    // The dictionary's name ("Menu\Text\Career.ztd"), or the owner's.
    const char* GetName() const { return m_name.c_str(); }
    const char* GetOwnerName() const { return m_owner; }
    // Loaded from a file (and so can be loaded again), not given as an image in memory.
    bool IsFromFile() const { return m_fromFile; }
    TextDictionarySet* GetSet() const { return m_pSet; }
    uint32_t GetEntryCount() const { return m_entryCount; }
    CXR_ZTextInfo GetEntry(uint32_t index) const;
    // The text of a row of the entry at an index (for tools that list a dictionary).
    const char16_t* GetRowText(uint32_t index, uint32_t row) const;

    // The shared empty text answered for every text that is not found; callers test for it
    // by address.
    static const char16_t* GetMissingText();
    static bool IsMissing(const char16_t* text) { return text == GetMissingText(); }
    // The most placeholders ("%%" pairs) found in any text loaded so far.
    static uint32_t GetMaxPlaceholderCount() { return s_maxPlaceholders.load(std::memory_order_relaxed); }

    // An empty dictionary without name; made by the functions above.
    CXR_ZTextDictionary() = default;

private:
    // The index of the entry with that key, or -1.
    int64_t FindEntry(uint32_t key) const;
    const char16_t* TextAt(uint32_t entry, uint32_t row) const;

    TextDictionarySet* m_pSet = nullptr;
    const char* m_owner = nullptr; // the owner's text itself, not a copy
    std::string m_name;
    uint8_t* m_pImage = nullptr; // the whole file, 32-byte aligned; null for an empty one
    size_t m_imageSize = 0;
    uint32_t m_entryCount = 0;
    bool m_fromFile = false;

    static std::atomic<uint32_t> s_maxPlaceholders;
};
