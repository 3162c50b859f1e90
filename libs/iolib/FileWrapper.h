// A disk file read (or written) through the engine's default file system, optionally
// behind a block cache: loose game files, the archive files themselves, and files the game
// writes.
#pragma once
#include <string>

#include "libs/iolib/Stream.h"

class Cache;

class CFileWrapper : public IFileWrapper {
public:
    // Takes ownership of the open engine file. A capacity above 0 reads through a block cache.
    CFileWrapper(ZUN::GFile* file, const char* path, bool readOnly, int64_t cacheCapacity);
    ~CFileWrapper() override;

    bool Seek(int64_t position) override;
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Tell() override;
    int64_t Size() override;
    void Release() override;
    const char* GetName() const override { return m_path.c_str(); }
    bool IsReadOnly() const override { return m_bReadOnly; }
    bool IsOpen() const override { return m_file != nullptr; }
    const void* GetData() const override { return m_file; }
    ZUN::GFile* GetFileHandle() const override { return m_file; }
    // Cuts the file at the current position and goes back to its start.
    bool Truncate() override;

private:
    ZUN::GFile* m_file;
    std::string m_path;
    bool m_bReadOnly;
    int64_t m_position; // -1 while not known
    int64_t m_size = -1;
    Cache* m_cache = nullptr;
};

// Opens a disk file on the default file system: "rb" when read-only; otherwise "r+b" for an
// existing file and "wb" for a new one. Null when it cannot be opened.
CFileWrapper* CreateDiskWrapper(const char* path, bool readOnly, int64_t cacheCapacity);
