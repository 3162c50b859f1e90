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
        int64_t length = 0;
        uint8_t* data = ReadWholeFileBlock(*file, &length);
        if (data && length > 0) {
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
