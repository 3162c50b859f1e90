// Fuzz entry: any bytes as a downloadable-content package's description. The reader must
// refuse what it cannot use, never accept a key that names a drive or a file outside the
// package, and never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "libs/savesystem/ContentHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ContentHelper::Package package;
    std::string error;
    if (ContentHelper::ReadPackageId(data, size, package, &error)) {
        if (!ContentHelper::IsUsableKey(package.name) || package.files.empty()) std::abort();
        for (const ContentHelper::FileEntry& file : package.files)
            if (!ContentHelper::IsInsidePackage(file.name)) std::abort();
    }
    return 0;
}
