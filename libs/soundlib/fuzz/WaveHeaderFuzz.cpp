// Fuzz target: the RIFF WAV header of loose waves and streamed songs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "libs/genericlib/ByteReader.h"
#include "platform/engine/WaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZUN::ByteReader reader(data, size);
    ZUN::WaveFile::Header header;
    std::string error;
    if (ZUN::WaveFile::ReadHeader(reader, size, header, error)) {
        if (header.sampleRate == 0 || header.channels == 0 || header.dataOffset + header.dataSize > size)
            __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
