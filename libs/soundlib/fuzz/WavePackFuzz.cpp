// Fuzz target: a wave pack's document (as the binary image the game reads) through the pack
// reader: every wave is read or the pack refused with a reason.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libs/soundlib/WavePack.h"
#include "libs/xmllib/XmlMng.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open("Sfx\\Fuzz\\Fuzz.xml", true);
    if (doc && doc->LoadBinaryImage(data, size)) {
        std::vector<std::unique_ptr<WavePackWave>> waves;
        std::string error;
        if (CWavePack::ReadWaves(doc->GetRootElement(), "Sfx\\Fuzz\\", waves, error)) {
            for (const auto& w : waves)
                if (w->channelIndices.empty() || w->channelIndices.size() != w->channelCount ||
                    w->resourceName.size() > CWavePack::kMaxNameLength)
                    __builtin_trap();
        } else if (error.empty()) {
            __builtin_trap();
        }
        doc->ReleaseBinaryImage();
    }
    mng->Close(doc);
    return 0;
}
