// The byte streams behind every file of the file layer: a disk file, an archive entry, a
// block of memory or nothing. Buffered files and the read caches read through these without
// knowing where the bytes come from.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ZUN {
struct GFile;
}

class IXR_Stream {
public:
    virtual ~IXR_Stream() = default;
    virtual bool Seek(int64_t position) = 0;
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    virtual int64_t Tell() = 0;
    virtual int64_t Size() = 0;
};

class IFileWrapper : public IXR_Stream {
public:
    // Destroys the wrapper and frees its memory.
    virtual void Release() = 0;
    virtual const char* GetName() const = 0;
    virtual bool IsReadOnly() const = 0;
    virtual bool IsOpen() const = 0;
    virtual bool IsPacked() const { return false; }
    virtual bool IsCompressed() const { return false; }
    virtual const void* GetData() const { return nullptr; }
    virtual ZUN::GFile* GetFileHandle() const { return nullptr; }
    virtual bool Truncate() { return false; }
    // Text writing is not offered by any wrapper: -1.
    virtual int PutString(const char*) { return -1; }
    virtual int PutChar(int) { return -1; }
    virtual int Printf(const char*) { return -1; }
};
