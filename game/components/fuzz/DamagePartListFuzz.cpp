// Fuzz entry: any bytes as the binary image of a damage settings file, read as its part
// list. Whatever the image holds, the reader must build parts or drop them, never crash.
#include <cstddef>
#include <cstdint>

#include "game/components/DamageablePartList.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlMng.h"

namespace {

class FuzzHost : public DamageConditionHost {
public:
    float GetZoneDamage(size_t zone) const override { return zone < 2 ? 50.0f : 0.0f; }
    bool IsRespawning() const override { return false; }
    size_t FindZone(uint64_t id) const override { return size_t(id % 3); }
    size_t GetZoneCount() const override { return 2; }
    const DamageablePart* FindPart(const char* key) const override { return lists.Find(key); }
    const DamageVehicleValues* GetVehicleValues() const override { return nullptr; }
    float GetImpulseMultiplier() const override { return 1.0f; }
    DamagePartLists lists;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open("FuzzDamage.xml", true);
    if (doc && doc->LoadBinaryImage(data, size)) {
        FuzzHost host;
        LoadDamageableParts(doc->GetRootElement(), &host, nullptr, (size & 1) != 0, host.lists);
        for (auto& p : host.lists.OnCollision) p->Update(0.04f);
        for (auto& p : host.lists.EveryStep) p->Update(0.04f);
        doc->ReleaseBinaryImage();
    }
    mng->Close(doc);
    return 0;
}
