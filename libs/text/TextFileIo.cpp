// Dictionary files through the game's buffered files (RAM drive, archives, disk).
#include "libs/text/TextFileIo.h"

#include "libs/genericlib/Memory.h"
#include "libs/iolib/EnFile.h"

namespace TextFileIo {

ReadResult ReadWholeFile(const char* name)
{
    ReadResult r;
    if (!name) return r;
    CEnFile* file = CreateEnFile();
    if (!file) {
        r.status = kError;
        return r;
    }
    // The open searches the RAM drive, the archives and the disk: a file it does not find
    // exists nowhere.
    if (file->Open(name, "rb")) {
        r.status = kError;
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
