// Loose waves and streamed songs are RIFF WAV files holding PCM. The sound device reads only
// their header: the format chunk and where the sample data lies.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ZUN {

class ByteReader;

namespace WaveFile {

constexpr uint32_t kMaxSampleRate = 384000;
constexpr uint16_t kMaxChannels = 8;
// The bytes before the samples in what Write makes; its RIFF size is at 4, its data size at 40.
constexpr size_t kHeaderSize = 44;

struct Header {
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
    uint64_t dataOffset = 0;
    uint32_t dataSize = 0;
    uint32_t frameCount = 0;
};

// Reads the header of a file of `fileSize` bytes from a reader over its first bytes (chunks
// before the sample data must lie inside the reader). False with a message when it is not
// RIFF "WAVE", the format is not PCM (format 1, or the extensible format 0xFFFE with the PCM
// sub-format, as OpenAL's wave output writes) of 8, 16, 24 or 32 bits, the rate is 0 or above
// 384000 Hz, the channel count is 0 or above 8, a chunk runs past the file, or the sample
// data comes before the format or not at all.
bool ReadHeader(ByteReader& reader, uint64_t fileSize, Header& o_header, std::string& o_error);

// A 16-bit PCM file (format 1) of interleaved samples.
std::vector<uint8_t> Write(uint32_t sampleRate, uint16_t channels, const std::vector<int16_t>& samples);

} // namespace WaveFile
} // namespace ZUN
