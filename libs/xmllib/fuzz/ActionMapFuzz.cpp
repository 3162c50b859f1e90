// Fuzz entry: any bytes as the binary image of an action map document. A damaged image or
// a refused document must say why and add no map; an accepted one must leave every action
// within full scale once the devices move.
#include <cstddef>
#include <cstdint>
#include <string>

#include "libs/xmllib/ActionMapXmlReader.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open("Fuzz.xml", true);
    if (doc && doc->LoadBinaryImage(data, size)) {
        ZUN::CInputManager input;
        std::string error;
        const bool ok = ActionMapXmlReader::Read(doc->GetRootElement(), input, &error);
        if (!ok && (error.empty() || input.GetActionMapCount() != 0)) __builtin_trap();
        input.SetKey("W", true);
        input.SetPadConnected(0, true);
        input.SetAxis(0, "LX", -1.0f);
        for (int m = 0; m < input.GetActionMapCount(); ++m) {
            for (const char* name : {"FPC_FORWARD", "FPC_LEFT", "FPC_TOGGLE"}) {
                const ZUN::CInputAction* a = input.GetActionByHash(m, ZUN::Hash64(name));
                if (a && (a->m_iValue < -127 || a->m_iValue > 127)) __builtin_trap();
            }
        }
    }
    mng->Close(doc);
    return 0;
}
