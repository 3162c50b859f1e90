// Dictionary files through the file layer.
#include "libs/text/TextFileIo.h"

#include <cstdio>

#include "libs/genericlib/Memory.h"

namespace TextFileIo {

ReadResult ReadWholeFile(const char* name)
{
    ReadResult r;
    std::FILE* f = name ? std::fopen(name, "rb") : nullptr;
    if (!f) return r;
    r.status = kError;
    std::fseek(f, 0, SEEK_END);
    long length = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    if (length > 0) {
        r.data = static_cast<uint8_t*>(MemAllocAligned(size_t(length), 32));
        if (r.data && std::fread(r.data, 1, size_t(length), f) == size_t(length)) {
            r.size = size_t(length);
            r.status = kRead;
        } else {
            MemFreeAligned(r.data);
            r.data = nullptr;
        }
    }
    std::fclose(f);
    return r;
}

} // namespace TextFileIo
