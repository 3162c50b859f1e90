// Fuzz entry: any bytes as the binary image of the race's graphic module file, read by the
// race graphics manager, which makes and configures every module the file names. Damaged
// or hostile files must never reach outside what they hold.
#include <cstddef>
#include <cstdint>

#include "game3d/graphic_component/modules/GraphicModuleRegistrations.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlMng.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = GraphicModule::RegisterGraphicModules();
    (void)registered;
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open("FuzzGraphicManager.xml", true);
    if (doc && doc->LoadBinaryImage(data, size) && doc->GetRootElement()) {
        CXR_GraphicsManager graphics;
        graphics.LoadModules(doc->GetRootElement());
        graphics.Update(1.0f, 0.04f);
    }
    mng->Close(doc);
    return 0;
}
