// File hooks of the XML library over the game's file layer.
#include "libs/xmllib/XmlFileIo.h"

#include <cstdio>
#include <new>

#include "libs/genericlib/Memory.h"

namespace XmlFileIo {

struct Handle {
    std::FILE* file;
};

Handle* Open(const char* name, const char* mode)
{
    if (!name || !mode) return nullptr;
    std::FILE* f = std::fopen(name, mode);
    if (!f) return nullptr;
    Handle* h = MemNew<Handle>();
    if (!h) {
        std::fclose(f);
        return nullptr;
    }
    h->file = f;
    return h;
}

int Read(Handle* file, void* buffer, size_t size)
{
    if (!file) return -1;
    size_t n = std::fread(buffer, 1, size, file->file);
    if (n == 0 && std::ferror(file->file)) return -1;
    return int(n);
}

int Write(Handle* file, const void* buffer, size_t size)
{
    if (!file) return -1;
    size_t n = std::fwrite(buffer, 1, size, file->file);
    return n == size ? int(n) : -1;
}

void Close(Handle* file)
{
    if (!file) return;
    std::fclose(file->file);
    MemDeleteObject(file);
}

bool ReadWholeFile(const char* name, uint8_t** block, size_t* size, std::string* error)
{
    *block = nullptr;
    *size = 0;
    Handle* h = Open(name, "rb");
    if (!h) {
        if (error) *error = std::string("cannot open ") + (name ? name : "");
        return false;
    }
    std::fseek(h->file, 0, SEEK_END);
    long length = std::ftell(h->file);
    std::fseek(h->file, 0, SEEK_SET);
    bool ok = length >= 0;
    uint8_t* data = nullptr;
    if (ok && length > 0) {
        data = static_cast<uint8_t*>(MemAllocAligned(size_t(length), 32));
        ok = data && std::fread(data, 1, size_t(length), h->file) == size_t(length);
    }
    Close(h);
    if (!ok) {
        MemFreeAligned(data);
        if (error) *error = std::string("cannot read ") + name;
        return false;
    }
    *block = data;
    *size = size_t(length);
    return true;
}

bool WriteWholeFile(const char* name, const void* data, size_t size, std::string* error)
{
    Handle* h = Open(name, "wb");
    if (!h) {
        if (error) *error = std::string("cannot create ") + (name ? name : "");
        return false;
    }
    bool ok = size == 0 || Write(h, data, size) == int(size);
    Close(h);
    if (!ok && error) *error = std::string("cannot write ") + name;
    return ok;
}

} // namespace XmlFileIo
