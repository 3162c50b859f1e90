// Fuzz entry: any bytes as the binary image of a dirt properties file. The reader must keep
// what it read before a fault and never crash; every influence stays within 0..1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/components/DirtProperties.h"
#include "game/components/DirtPropertiesLoader.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlMng.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open("FuzzDirt.xml", true);
    if (doc && doc->LoadBinaryImage(data, size)) {
        DirtProperties properties;
        DirtPropertiesLoader loader(properties);
        loader.Parse(doc->GetRootElement());
        if (properties.GetDirtTypes().Count() > DirtProperties::kMaxTypes) std::abort();
        for (const PartInfluences& p : properties.GetPartInfluences())
            for (float f : p.influences)
                if (!(f >= 0.0f && f <= 1.0f)) std::abort();
        doc->ReleaseBinaryImage();
    }
    mng->Close(doc);
    return 0;
}
