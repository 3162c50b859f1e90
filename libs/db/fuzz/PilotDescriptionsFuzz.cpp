// Fuzz entry: any bytes as the drivers' graphic description file. A read is taken or
// refused with a reason; a refused read changes nothing; every driver taken has a name the
// requests can carry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "libs/db/QelPilotXmlParser.h"
#include "libs/xmllib/fuzz/RamXmlDocument.h"

namespace {

void PilotDescriptionsRequire(bool condition)
{
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    static const char* const kName = "FuzzPilots.xml";
    if (!PutXmlDocument(kName, data, size)) return 0;
    QelPilotXmlParser pilots;
    pilots.Add(ZUN::CObjectId("Before"), "Kept");
    pilots.SetDefaultAsset(ZUN::CObjectId("DEFAULT"), "KeptCrew");
    std::string why;
    if (!pilots.Load(kName, &why)) {
        PilotDescriptionsRequire(!why.empty());
        PilotDescriptionsRequire(pilots.GetCount() == 1 && pilots.Find(ZUN::CObjectId("Before")) != nullptr);
        PilotDescriptionsRequire(pilots.GetDefaultName(ZUN::CObjectId("DEFAULT")) == "KeptCrew");
    }
    for (const char* key : {"A", "AI_Driver_1", "Before", ""})
        if (const GfxEntityList::Entity* pilot = pilots.Find(ZUN::CObjectId(key)))
            PilotDescriptionsRequire(pilot->name.size() < (1u << 20));
    pilots.Clear();
    PilotDescriptionsRequire(pilots.GetCount() == 0);
    CXR_RamDrive::GetInstance()->RemoveFile(kName);
    return 0;
}
