// Fuzz entry: any bytes as the binary image of an after-effect file, read into a library of
// virtual cameras placed on a short track, then resolved, collected and evaluated along the
// track. A damaged or hostile file must add what it can and never touch memory outside.
#include <cstddef>
#include <cstdint>

#include "libs/cameralib/core/VirtualCameraLibrary.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/xmllib/XmlMng.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CXR_SampledSpline* track = [] {
        static CXR_SampledSpline spline;
        CXR_SplineInfo samples[11];
        for (int i = 0; i <= 10; ++i) {
            samples[i].m_vPosition = {0.0f, 0.0f, 10.0f * float(i)};
            samples[i].m_fDistanceToEnd = 100.0f - 10.0f * float(i);
        }
        spline.Assign(samples, 11, 100.0f, false);
        return &spline;
    }();
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open("Fuzz.afl", true);
    if (doc && doc->LoadBinaryImage(data, size) && doc->GetRootElement()) {
        cameralib::VirtualCameraLibrary lib;
        lib.SetWeather("Wet");
        lib.SetTrackSpline(track);
        lib.ReadDocument(*doc->GetRootElement(), "Fuzz", "");
        lib.CreateDefaultsFor("Fuzz");
        lib.ComputeAll();
        lib.CollectResources();
        RenderLib::CXR_AfterEffectsConfig block;
        for (size_t i = 0; i < lib.GetCount(); ++i) {
            const cameralib::VirtualCamera& entry = lib.GetEntry(i);
            for (float x = -20.0f; x <= 120.0f; x += 7.5f) entry.EvaluateTimeline(x, block);
            lib.ResolveAfx(entry.name.c_str(), block);
            entry.FindTimeline();
        }
    }
    mng->Close(doc);
    return 0;
}
