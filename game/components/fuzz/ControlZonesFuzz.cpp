// Fuzz entry: any bytes as the binary image of a control zones file. The reader takes the
// settings whole or refuses them; the settings it takes fit to a box and answer every
// position without crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/components/ControlZonesSettings.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/render/Object3d.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open("FuzzControlZones.xml", true);
    if (doc && doc->LoadBinaryImage(data, size)) {
        XmlMetadataSerializer reader;
        auto* settings = static_cast<ControlZonesSettings*>(
            reader.ReadRootObject(doc->GetRootElement(), ControlZonesSettings::GetMetaClass()));
        if (settings) {
            ZUN::CObject3d body;
            body.SetBoundingBox(ZUN::GBox{{-1.0f, 0.0f, -2.0f}, {1.0f, 1.5f, 2.0f}});
            settings->SetOwner(&body);
            settings->Update();
            for (size_t p = 0; p <= ControlZonesSettings::kZoneCount; ++p) {
                if (!settings->GetZoneVector(p)) std::abort();
                if (settings->GetNamedZone(p) > ControlZonesSettings::kZoneCount) std::abort();
            }
            MemDeleteObject(settings);
        }
        doc->ReleaseBinaryImage();
    }
    mng->Close(doc);
    return 0;
}
