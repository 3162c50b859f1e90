// Dictionary files through the game's buffered files (RAM drive, archives, disk).
#include "libs/text/TextFileIo.h"

#include "libs/genericlib/Memory.h"
#include "libs/iolib/EnFile.h"
#include "libs/iolib/FileLayer.h"

namespace TextFileIo {

ReadResult ReadWholeFile(const char* name)
{
    ReadResult r;
    if (!name || !FileExists(name)) return r;
    r.status = kError;
    CEnFile* file = CreateEnFile();
    if (!file) return r;
    if (file->Open(name, "rb")) {
        const int64_t length = file->GetSize();
        uint8_t* data = length > 0 ? static_cast<uint8_t*>(MemAllocAligned(size_t(length), 32)) : nullptr;
        if (data && file->Read(data, 1, length) == length) {
            r.data = data;
            r.size = size_t(length);
            r.status = kRead;
        } else {
            MemFreeAligned(data);
        }
    }
    file->Release();
    return r;
}

} // namespace TextFileIo
