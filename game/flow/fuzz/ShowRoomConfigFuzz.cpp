// Fuzz entry: any bytes as the binary image of the showroom's configuration. The reader takes
// it whole or refuses it with a reason; a configuration it takes drives the showroom camera
// with finite values only, whatever the sticks do.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/flow/modules/ShowRoomConfig.h"
#include "game/flow/modules/ShowRoomModule.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/InputManager.h"

namespace {

// Aborts when any of the three view values is NaN or infinite, so a configuration that leads to
// one shows up as a crash. HasChanged answers true on each call, and the remaining calls do
// nothing.
struct FiniteCamera : IShowRoomModule::Camera {
    void Begin() override {}
    void End() override {}
    void SetControlled(bool) override {}
    bool HasChanged() override { return true; }
    void SetView(float rotation, float zoom, float tilt) override
    {
        if (!std::isfinite(rotation) || !std::isfinite(zoom) || !std::isfinite(tilt)) std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built on the first input and kept for the life of the process, so the inputs that follow
    // share one manager and the same held actions.
    static ZUN::CInputManager* input = [] {
        auto* manager = new ZUN::CInputManager();
        manager->LoadActionMaps("map PLIX_MENU_SCRIPT keyboard\nXR_JOY1_LEFT key A\nXR_JOY1_RIGHT key D\n"
                                "XR_JOY1_UP key W\nXR_JOY1_DOWN key S\nXR_R2_TRIGGER key E\nXR_L2_TRIGGER key Q\n");
        // Four of the six mapped actions are held at 127, left and right among them, so opposite
        // directions push at the same time.
        for (const char* action : {"XR_JOY1_LEFT", "XR_JOY1_RIGHT", "XR_JOY1_UP", "XR_R2_TRIGGER"})
            manager->SetActionValue(0, ZUN::Hash64(action), 127);
        return manager;
    }();
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open("FuzzShowRoomConfig.xml", true);
    if (doc && doc->LoadBinaryImage(data, size)) {
        XmlMetadataSerializer reader;
        auto* config = static_cast<ShowRoomConfig*>(reader.ReadRootObject(doc->GetRootElement(), ShowRoomConfig::GetMetaClass()));
        // An empty text from Check means the configuration is accepted. A refused one is destroyed
        // here and the pointer cleared, which skips the camera run below.
        if (config && !config->Check().empty()) {
            MemDeleteObject(config);
            config = nullptr;
        }
        if (config) {
            ShowRoomModule module(config);
            FiniteCamera camera;
            module.SetCamera(&camera);
            module.SetInputManager(input);
            module.Activate();
            // Four steps of 0.05 make 0.2 seconds of showroom time for each accepted
            // configuration.
            for (int i = 0; i < 4; ++i) module.Update(0.05f);
            module.Deactivate();
        }
        // Reached only when the image loaded, and after the module's scope has closed, so the
        // module never runs on a released image.
        doc->ReleaseBinaryImage();
    }
    mng->Close(doc);
    return 0;
}
