// Fuzz entry for the track's reverb presets: any bytes as the binary image of the preset
// file. The read keeps at most 101 presets and answers whether it found any.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "libs/gamelib/SfxReverbController.h"
#include "libs/genericlib/Memory.h"
#include "libs/iolib/RamDrive.h"
#include "libs/xmllib/XmlMng.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    void* block = MemAllocAligned(size ? size : 1, 32);
    if (!block) return 0;
    if (size) std::memcpy(block, data, size);
    if (!CXR_RamDrive::GetInstance()->AddFile("FuzzReverb.bml", block, int64_t(size), 0)) return 0;
    GetXmlManager()->SetOptions(0);

    SfxReverbController reverb;
    const bool any = reverb.LoadPresets("FuzzReverb.xml");
    if (any != (reverb.GetPresets().Count() > 0)) std::abort();
    if (reverb.GetPresets().Count() > size_t(SfxReverbController::kMaxChildren)) std::abort();
    if (any != reverb.IsLoaded()) std::abort();
    CXR_RamDrive::GetInstance()->RemoveFile("FuzzReverb.bml");
    return 0;
}
