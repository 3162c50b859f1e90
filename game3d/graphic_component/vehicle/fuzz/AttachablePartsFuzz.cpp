// Fuzz entry: any bytes as the binary image of a car's attachable parts file. Links are
// read or skipped, never a crash.
#include <cstddef>
#include <cstdint>

#include "game3d/graphic_component/vehicle/AttachablePartLinks.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlMng.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open("FuzzAttachableParts.xml", true);
    if (doc && doc->LoadBinaryImage(data, size)) {
        GCLib::AttachablePartLinks links;
        links.ReadRoot(doc->GetRootElement(), "Car");
        links.InitializeStates();
        doc->ReleaseBinaryImage();
    }
    mng->Close(doc);
    return 0;
}
