// Fuzz entry for the tyre catalogue readers: any bytes as an XML document, read once as a
// catalogue file and once as a collection file (whose catalogues may name the same
// document). Each read either succeeds or fails with a reason; every value a loaded tyre
// holds is one a car can drive on, and the tyre types read are then checked against a few
// terrains.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "libs/xmllib/fuzz/RamXmlDocument.h"

#include "libs/physics/TyresCatalogCollection.h"

namespace {

using Entry = Physics::TyreProperties::TerrainSpecificProperties;

bool Within(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

// A grip curve is either left unset (0) or has a positive peak and threshold of sane size,
// a reduction that is a share, and finite derived values.
bool SoundCurve(const Physics::TyreProperties::GripProperties::Grip& g)
{
    return Within(g.peakValue, 0.0f, 5.0f) && Within(g.slipThreshold, 0.0f, 10.0f) &&
           Within(g.gripReduction, 0.0f, 1.0f) && (g.peakValue == 0.0f || g.peakValue >= 0.01f) &&
           (g.slipThreshold == 0.0f || g.slipThreshold >= 0.001f) && std::isfinite(g.finalPeakValue) &&
           std::isfinite(g.finalSlipThreshold) && std::isfinite(g.finalGripReduction);
}

bool SoundEntry(const Entry& e)
{
    const auto& h = e.m_heating;
    const auto& d = e.m_decay;
    return SoundCurve(e.m_grip.longitudinalGrip) && SoundCurve(e.m_grip.sideGrip) &&
           Within(e.m_grip.coldTyreGripPercentage, 0.0f, 1.0f) && Within(e.m_grip.wornOutTyreGripPercentage, 0.0f, 1.0f) &&
           Within(h.maxHeating, 0.0f, 10.0f) && Within(h.heatingSpeed, 0.0f, 100.0f) &&
           Within(h.coolingSpeed, 0.0f, 100.0f) && Within(h.heatingSpeedSkidding, 0.0f, 100.0f) &&
           Within(h.coolingSpeedSkidding, 0.0f, 100.0f) && Within(d.linearity, 0.0f, 100.0f) &&
           Within(d.startDistance, 0.0f, 1e7f) && Within(d.skidDecayFraction, 0.0f, 1.0f) &&
           Within(d.skidDecayFactor, 0.0f, 100.0f) && Within(d.burnOutDecayFactor, 0.0f, 100.0f) &&
           Within(e.m_dirt.gripPercentage, 0.0f, 1.0f) && Within(e.m_dirt.distanceToCover, 0.0f, 1e6f);
}

} // namespace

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
        tyre.ForEachEntry([](const Entry& e) {
            if (!SoundEntry(e)) std::abort();
        });
        for (const ZUN::CObjectId& t : terrains) tyre.Find(t, Physics::kDryCondition);
    }
    Physics::TyresCatalogCollection collection;
    if (collection.LoadCollection(kName) && collection.GetLastError().empty()) std::abort();
    collection.FindTyreWithoutDryEntry(terrains, 2);
    if (collection.GetCatalogCount() && collection.GetCurrent() != collection.GetCatalog(0)) std::abort();

    CXR_RamDrive::GetInstance()->RemoveFile(kName);
    return 0;
}
