// Fuzz entry: any bytes as a ".bin" archive, parsed and, when accepted, built into a world.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render/Archive.h"
#include "platform/render/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZUN::Archive::Contents contents;
    std::string error;
    if (!ZUN::Archive::Parse(data, size, contents, &error)) return 0;
    // What was read writes back to the same bytes.
    const std::vector<uint8_t> written = ZUN::Archive::Write(contents);
    if (written.size() != size || std::memcmp(written.data(), data, size) != 0) __builtin_trap();
    // The reader's bounds keep any world it accepts quick to build and safe to release.
    ZUN::CWorld* world = ZUN::Archive::BuildWorld(contents, ZUN::Archive::kFileWorldClassId);
    ZUN::ObjectRef::Release(world);
    return 0;
}
