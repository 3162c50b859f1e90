// File hooks of the XML library over the game's buffered files (CEnFile), which find a
// name in the RAM drive, the ".mix" archives or on disk.
#include "libs/xmllib/XmlFileIo.h"

#include <climits>
#include <new>

#include "libs/genericlib/Memory.h"
#include "libs/iolib/EnFile.h"
#include "platform/engine/FilePaths.h"

namespace XmlFileIo {

// Open makes it with a file that is never null; Close releases the file and frees the handle,
// which must not be used afterwards.
struct Handle {
    CEnFile* file;
    bool writing;
};

namespace {

std::string Why(const char* what, const char* name)
{
    std::string text = std::string(what) + " " + (name ? name : "");
    // Without a reason the text stops at the name: "cannot open a.xml".
    const char* reason = ZUN::GetLastFileError();
    if (reason && *reason) text += std::string(" (") + reason + ")";
    return text;
}

} // namespace

Handle* Open(const char* name, const char* mode)
{
    if (!name || !mode) return nullptr;
    CEnFile* file = CreateEnFile();
    if (!file) return nullptr;
    if (!file->Open(name, mode)) {
        file->Release();
        return nullptr;
    }
    Handle* h = MemNew<Handle>();
    if (!h) {
        // No handle holds the file yet, so Close cannot release it.
        file->Release();
        return nullptr;
    }
    h->file = file;
    // Kept for Close, which truncates only files opened for writing.
    h->writing = !file->IsReadOnly();
    return h;
}

int Read(Handle* file, void* buffer, size_t size)
{
    if (!file) return -1;
    // The count must fit the int result, so a larger request becomes a short read.
    if (size > INT_MAX) size = INT_MAX;
    return int(file->file->Read(buffer, 1, int64_t(size)));
}

int Write(Handle* file, const void* buffer, size_t size)
{
    if (!file) return -1;
    if (size == 0) return 0;
    if (size > INT_MAX) return -1;
    int64_t n = file->file->Write(buffer, 1, int64_t(size));
    // A partial write counts as an error: 60 bytes taken of 100 gives -1.
    return n == int64_t(size) ? int(n) : -1;
}

void Close(Handle* file)
{
    if (!file) return;
    // A file written over an older, longer one ends where the writing ended.
    if (file->writing) file->file->Truncate();
    file->file->Release();
    MemDeleteObject(file);
}

bool ReadWholeFile(const char* name, uint8_t** block, size_t* size, std::string* error)
{
    *block = nullptr;
    *size = 0;
    Handle* h = Open(name, "rb");
    if (!h) {
        if (error) *error = Why("cannot open", name);
        return false;
    }
    int64_t length = 0;
    uint8_t* data = ReadWholeFileBlock(*h->file, &length);
    // An empty file fails too, so success always means at least one byte.
    const bool ok = data && length > 0;
    Close(h);
    if (!ok) {
        // The caller's outputs stay null and 0 on failure, so the block has to be freed here.
        MemFreeAligned(data);
        if (error) *error = length == 0 ? std::string("empty file ") + name : Why("cannot read", name);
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
        if (error) *error = Why("cannot create", name);
        return false;
    }
    // Bypasses Write and its INT_MAX limit. Size 0 succeeds without touching data, which may then
    // be null.
    const bool ok = size == 0 || h->file->Write(data, 1, int64_t(size)) == int64_t(size);
    Close(h);
    if (!ok && error) *error = Why("cannot write", name);
    return ok;
}

} // namespace XmlFileIo
