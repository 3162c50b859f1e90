// Fuzz entry for the vehicle settings reader: any bytes as the binary image of a settings
// file. The read keeps every value within its block; the record stays one the cache can
// copy, check for a set-up and free.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "libs/gamelib/VehicleDataCache.h"
#include "libs/genericlib/Memory.h"
#include "libs/iolib/RamDrive.h"
#include "libs/xmllib/XmlMng.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    void* block = MemAllocAligned(size ? size : 1, 32);
    if (!block) return 0;
    if (size) std::memcpy(block, data, size);
    if (!CXR_RamDrive::GetInstance()->AddFile("FuzzVehicle.bml", block, int64_t(size), 0)) return 0;
    GetXmlManager()->SetOptions(0);

    VehicleDataCache* cache = VehicleDataCache::GetInstance();
    GameVehicleProperties record;
    VehicleDataCache::ResetToDefaults(record);
    cache->ReadFile(record, "FuzzVehicle.xml");
    GameVehicleProperties copy = record;
    for (const Physics::VehicleElement::Properties* e : copy.VehicleElement)
        if (!e) std::abort();
    // The set-up's check walks whatever was read; it answers, never crashes.
    for (int wheels : {2, 4}) Physics::Vehicle::CheckTuning(copy, wheels);
    VehicleDataCache::ResetToDefaults(record);
    cache->ClearReports();
    CXR_RamDrive::GetInstance()->RemoveFile("FuzzVehicle.bml");
    return 0;
}
