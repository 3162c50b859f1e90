// The index of one open archive's entries by folder and file name, so that a path asked for
// by the file layer is found without walking the archive's table. Names are compared by a
// pair of 32-bit hashes of their upper-cased text: the game asks for one folder as "Data\",
// "DATA\" and "data\", and all must find the same entry.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "libs/iolib/ListPool.h"
#include "libs/iolib/MixFormat.h"

struct MixNameKey {
    uint32_t first = 0;
    uint32_t second = 0;
    bool operator==(const MixNameKey& o) const { return first == o.first && second == o.second; }
};
// The key of a text: with L its length / 2, the hash of its first L + 1 characters and the
// hash of the rest, both of the upper-cased text.
MixNameKey MakeMixNameKey(std::string_view text);

class CFilesHolder {
public:
    // Pool sizes: the archive layer's limits over all open archives.
    static constexpr size_t kListHeads = 16;
    static constexpr size_t kMaxDirectories = 1024;
    static constexpr size_t kMaxFiles = 20000;
    static constexpr size_t kEntryLists = 11;
    static constexpr size_t kMaxEntries = 20000;
    // Hash buckets of one index (powers of two), set aside once for every list head.
    static constexpr size_t kDirectoryBuckets = 256;
    static constexpr size_t kFileBuckets = 4096;

    CFilesHolder();
    virtual ~CFilesHolder();
    CFilesHolder(const CFilesHolder&) = delete;
    CFilesHolder& operator=(const CFilesHolder&) = delete;

    // Whether the index got its two lists from the pools.
    bool IsValid() const { return m_dirList >= 0 && m_fileList >= 0; }
    // False when a pool has no free node (nothing is kept of the entry then).
    bool AddFile(std::string_view entryName, const MixEntry* entry);
    // The first entry added under the path's folder and file name, or null.
    const MixEntry* FindFile(std::string_view path) const;
    int FindDirectory(std::string_view directory) const;
    int AddDirectory(std::string_view directory);
    size_t FileCount() const;

    // The shared pools (callers hold the archive-table lock). Nodes never move, so a bucket
    // chains them by address; only the first of equal names is chained, so it is the one found.
    struct DirectoryNode {
        MixNameKey key;
        uint16_t index = 0;
        DirectoryNode* hashNext = nullptr;
    };
    struct FileNode {
        MixNameKey key;
        uint16_t directory = 0;
        const MixEntry* entry = nullptr;
        FileNode* hashNext = nullptr;
    };
    static TListPool<DirectoryNode>& DirectoryPool();
    static TListPool<FileNode>& FilePool();
    static TListPool<MixEntry>& EntryPool();

private:
    int FindDirectoryKey(const MixNameKey& key) const;
    int AddDirectoryKey(const MixNameKey& key);
    DirectoryNode** DirectoryBuckets() const;
    FileNode** FileBuckets() const;

    int m_dirList = -1;
    int m_fileList = -1;
};
