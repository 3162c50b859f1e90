// Fuzz entry for the race world's scene scripts: any bytes as a script's text and, after the
// first zero byte, the text of the file it may include as "FuzzSeqInclude.xml". The script
// is read, tied together, bound to an empty world and run for a few frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "libs/gamelib/SeqMng.h"
#include "libs/genericlib/Memory.h"
#include "libs/iolib/RamDrive.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/render/World.h"

namespace {

bool Put(const char* name, const uint8_t* data, size_t size)
{
    void* block = MemAllocAligned(size ? size : 1, 32);
    if (!block) return false;
    if (size) std::memcpy(block, data, size);
    return CXR_RamDrive::GetInstance()->AddFile(name, block, int64_t(size), 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t mainSize = split ? size_t(split - data) : size;
    if (!Put("FuzzSeq.xml", data, mainSize)) return 0;
    if (split && !Put("FuzzSeqInclude.xml", split + 1, size - mainSize - 1)) return 0;
    GetXmlManager()->SetOptions(CXR_XmlMng::kOptionParseXml);
    {
        ZUN::TRef<ZUN::CWorld> world(MemNew<ZUN::CWorld>());
        SeqMng seq;
        std::string reason;
        const bool loaded = seq.Load("FuzzSeq.xml", &reason);
        if (!loaded && reason.empty()) std::abort(); // a refusal always says why
        seq.BindWorld(world.Get());
        seq.Reset();
        for (int frame = 0; frame < 3; ++frame) {
            if (seq.GetTriggerCount() > 0) seq.Call(seq.GetActiveOrder().back()->m_id);
            seq.Update(1.0f / 30.0f, float(frame));
            seq.EndFrame();
        }
        if (seq.GetActiveOrder().size() != seq.GetTriggerCount()) std::abort();
    }
    CXR_RamDrive::GetInstance()->RemoveFile("FuzzSeq.xml");
    CXR_RamDrive::GetInstance()->RemoveFile("FuzzSeqInclude.xml");
    return 0;
}
