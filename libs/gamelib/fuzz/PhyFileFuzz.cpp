// Fuzz entry for the track's physics description: any bytes as the "PhyFile" document. A
// read either gives entries within their ranges or is refused with a reason and nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "libs/xmllib/fuzz/RamXmlDocument.h"

#include "libs/gamelib/PhyFileObjects.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    static const char* const kName = "FuzzPhysics.phy";
    if (!PutXmlDocument(kName, data, size)) return 0;
    std::vector<PhyFileObject> entries;
    std::string error;
    if (ReadPhyFileObjects(kName, entries, &error)) {
        for (const PhyFileObject& e : entries)
            Require(e.index >= 0 && e.instance >= 0 && e.sample >= -1 && e.triangle >= -1);
    } else {
        Require(entries.empty() && !error.empty());
    }
    CXR_RamDrive::GetInstance()->RemoveFile(kName);
    return 0;
}
