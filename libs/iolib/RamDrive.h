// The RAM drive: whole files kept in memory so that later opens cost no disk or archive
// access. Files are loaded by name (a ".pak" package brings all its members), tagged with a
// category and counted by references; buffered files ask the RAM drive before anything else.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/CriticalSection.h"

class CEnFile;
class CXR_RamDrive;
struct CXR_RamDriveDataPak;

struct CXR_RamDriveFile {
    std::string m_name;
    void* m_pData = nullptr; // engine allocator, aligned to 32; owned
    int64_t m_size = 0;
    int32_t m_category = 0;
    int32_t m_refCount = 0;
    CXR_RamDriveFile* m_pNext = nullptr;
    CXR_RamDriveFile* m_pPrev = nullptr;
    CXR_RamDrive* m_pDrive = nullptr;
    CXR_RamDriveDataPak* m_pPak = nullptr;       // set for a package
    CXR_RamDriveFile* m_pPackage = nullptr;      // the package a member came from
};

// A package's member files and how far the streamed bytes have filled them.
struct CXR_RamDriveDataPak {
    std::vector<CXR_RamDriveFile*> m_members;
    size_t m_filling = 0;
    int64_t m_filled = 0;
};

// One member record of a package header.
struct RamPakMember {
    std::string name;
    uint32_t size = 0;
};

class CXR_RamDrive {
public:
    // Packages are read in blocks of this size at least, a whole number of sectors.
    static constexpr uint32_t kMinBlockSize = 32768;

    static CXR_RamDrive* GetInstance();

    // Loads a file (or a package and its members) by name, or adds one reference when it is
    // loaded already. False when it cannot be opened, cannot be read whole, or is a damaged
    // package.
    bool Load(const char* name, int32_t category);
    // The same from a file already open.
    bool LoadFrom(const char* name, CEnFile& file, int32_t category);
    // Adds a file whose data (engine allocator, aligned to 32) the drive owns from now on; an
    // existing file of that name receives the data and keeps its category.
    bool AddFile(const char* name, void* data, int64_t size, int32_t category, CXR_RamDriveFile** out = nullptr);
    // The file whose name equals the part of `name` after its last ':' (letter case and the
    // two separators not told apart), or null.
    CXR_RamDriveFile* Find(const char* name);
    bool Exists(const char* name);
    bool HasFile(const char* name) { return Find(name) != nullptr; }
    const void* GetFileData(const char* name, int64_t* size);
    // Drops one reference (of every member of a package first); false when not loaded.
    bool Unload(const char* name);
    // Frees every file of the category whatever its references.
    void UnloadCategory(int32_t category);
    void UnloadAll();
    // Frees the file and the members of a package at once; false when absent.
    bool RemoveFile(const char* name);
    size_t GetFileCount();

    // Whether a name is treated as a package: it contains "Pak" and ".pak" as written.
    static bool IsPackageName(const char* name);
    // Reads a package header from its first block. False when a record is damaged, the
    // header does not fit the block or the members need more bytes than the package holds.
    static bool ParsePackageHeader(const uint8_t* block, size_t blockSize, int64_t packageSize,
                                   std::vector<RamPakMember>& members, size_t& headerSize);

private:
    CXR_RamDrive();
    CXR_RamDriveFile* FindLocked(const char* name, bool wholeName);
    void FreeFile(CXR_RamDriveFile* file);
    // Frees a file and, for a package, every member it brought.
    void FreeWithMembers(CXR_RamDriveFile* file);
    void DropReference(CXR_RamDriveFile* file);
    bool LoadPackage(const char* name, CEnFile& file, int32_t category);

    CXR_RamDriveFile* m_pFirst = nullptr;
    uint32_t m_blockSize;
    CriticalSection m_lock;
};
