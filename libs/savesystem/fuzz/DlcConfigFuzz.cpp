// Fuzz entry: any bytes as a downloadable-content package's resource list. Whatever it
// accepts names files inside the package only.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "libs/savesystem/ContentHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ContentHelper::Package package;
    std::string error;
    if (ContentHelper::ReadPackageConfig(data, size, package, &error))
        for (const auto& [type, file] : package.resources)
            if (!ContentHelper::IsInsidePackage(file)) std::abort();
    return 0;
}
