// Fuzz entry for the tyre catalogue readers: any bytes as an XML document, read once as a
// catalogue file and once as a collection file (whose catalogues may name the same
// document). Each read either succeeds or fails with a reason; the tyre types read are then
// checked against a few terrains.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "libs/xmllib/fuzz/RamXmlDocument.h"

#include "libs/physics/TyresCatalogCollection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    static const char* const kName = "FuzzTyres.xml";
    if (!PutXmlDocument(kName, data, size)) return 0;

    const ZUN::CObjectId terrains[] = {ZUN::CObjectId("TARMAC"), ZUN::CObjectId("GRASS")};
    Physics::TyresCatalog catalog;
    if (catalog.Load(kName) && catalog.GetLastError().empty()) std::abort();
    for (const auto& [hash, tyre] : catalog.GetTyres()) {
        if (hash != tyre.GetId().Get64()) std::abort();
        for (const ZUN::CObjectId& t : terrains) tyre.Find(t, Physics::kDryCondition);
    }
    Physics::TyresCatalogCollection collection;
    if (collection.LoadCollection(kName) && collection.GetLastError().empty()) std::abort();
    collection.FindTyreWithoutDryEntry(terrains, 2);
    if (collection.GetCatalogCount() && collection.GetCurrent() != collection.GetCatalog(0)) std::abort();

    CXR_RamDrive::GetInstance()->RemoveFile(kName);
    return 0;
}
