// Fuzz entry for the vehicle settings reader: any bytes as the binary image of a settings
// file. The read keeps every value within its block; the record stays one the cache can
// copy, check for a set-up and free; a bike's rider and steering records that the set-up's
// check takes hold values within their ranges. The seeds include the two sample bikes' own
// settings (the test bike's MX rider and older steering, the Boreal X2's rider body and
// handlebar steering).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstring>

#include "libs/gamelib/VehicleDataCache.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/HandlebarBikeInputHandler.h"
#include "libs/physics/MXRider.h"
#include "libs/physics/PhysicsRider.h"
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
    for (int wheels : {2, 4}) {
        if (!Physics::Vehicle::CheckTuning(copy, wheels).empty()) continue;
        const auto within = [](float v, float low, float high) { return std::isfinite(v) && v >= low && v <= high; };
        for (const Physics::VehicleElement::Properties* e : copy.VehicleElement) {
            if (const auto* mx = dynamic_cast<const Physics::MXRider::Properties*>(e))
                if (!within(mx->Mass, 0.0f, 300.0f) || !within(mx->Stiffness, 0.0f, 1e6f) || !within(mx->Damp, 0.0f, 1e6f))
                    std::abort();
            if (const auto* body = dynamic_cast<const Physics::PhysicsRider::Properties*>(e))
                if (!within(body->Mass, 1.0f, 300.0f) || !within(body->Stiffness.y, 0.0f, 1e6f) ||
                    !within(body->Offset.y, -5.0f, 5.0f))
                    std::abort();
            if (const auto* bike = dynamic_cast<const Physics::BikeInputHandler::Properties*>(e))
                if (!within(bike->LeanLimit, 0.0f, 1.35f)) std::abort();
            if (const auto* bars = dynamic_cast<const Physics::HandlebarBikeInputHandler::Properties*>(e))
                if (!within(bars->HandlebarK, 0.0f, 1e6f) || !within(bars->LoadMaxPercentage, 0.0f, 2.0f)) std::abort();
        }
    }
    VehicleDataCache::ResetToDefaults(record);
    cache->ClearReports();
    CXR_RamDrive::GetInstance()->RemoveFile("FuzzVehicle.bml");
    return 0;
}
