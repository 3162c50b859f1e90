// Fuzz entry: any bytes as the binary image of a TV camera file, read into a TV camera set
// with its after-effect variants, then built into cameras that run a few frames along the
// track. Damaged or hostile data must add what it can and never reach outside what it holds.
#include <cstddef>
#include <cstdint>

#include "libs/cameralib/cameras/OldTvCameraSet.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/core/VirtualCameraLibrary.h"
#include "libs/xmllib/XmlMng.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open("Fuzz.xml", true);
    if (doc && doc->LoadBinaryImage(data, size) && doc->GetRootElement()) {
        cameralib::CXR_CameraMng::SXR_Params root;
        auto* set = MemNew<cameralib::CXR_OldTvCameraSet::SXR_Params>();
        root.AddEntry(set);
        cameralib::CXR_CameraMng manager;
        set->ReadTvCameraDocument(*doc->GetRootElement(), &manager.GetLibrary());
        manager.SetParams(&root);
        manager.Initialise();
        manager.GetLibrary().ComputeAll();
        manager.BindVirtualCameras(manager.GetLibrary());
        cameralib::CameraContext& c = manager.GetContext();
        for (int frame = 0; frame < 12; ++frame) {
            c.targetState.track.zone = frame % 4 - 1;
            c.targetState.track.distanceToEnd = 90.0f * float(frame);
            c.targetState.track.trackLength = 1000.0f;
            c.gameTimeStep = 0.05f;
            manager.Update(c);
        }
    }
    mng->Close(doc);
    return 0;
}
