// Fuzz target: the wave-bank header and table as the sound device reads them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/WaveBankFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<ZUN::WaveBankFile::Entry> entries;
    std::string error;
    if (ZUN::WaveBankFile::Read(data, size, entries, error)) {
        for (const ZUN::WaveBankFile::Entry& e : entries)
            if (e.name.empty() || e.sampleRate == 0 || uint64_t(e.dataOffset) + uint64_t(e.frameCount) * e.channels * 2 > size)
                __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
