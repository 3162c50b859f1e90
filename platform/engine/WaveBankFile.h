// Our wave-bank file (".xwb"): the sounds of one pack or album in one file. Little-endian:
// a 16-byte header ("QXWB", version, entry count, table offset), a table of 144-byte records
// (name of at most 127 bytes, zero-terminated in a 128-byte field; sample rate; channels;
// bits per sample, always 16; frame count; offset of the samples) and the 16-bit PCM
// samples, interleaved by channel. The sound device reads the header and the table only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ZUN {

class ByteReader;

namespace WaveBankFile {

constexpr char kMagic[4] = {'Q', 'X', 'W', 'B'};
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 16;
constexpr size_t kNameField = 128;
constexpr size_t kRecordSize = kNameField + 16;
// Far more entries than any pack or album holds; a larger count is a damaged file.
constexpr uint32_t kMaxEntries = 65536;
constexpr uint32_t kMaxSampleRate = 384000;
constexpr uint16_t kMaxChannels = 8;

struct Entry {
    std::string name;
    uint32_t sampleRate = 0;
    uint16_t channels = 0;
    uint32_t frameCount = 0;
    uint32_t dataOffset = 0;
};

struct Header {
    uint32_t version = 0;
    uint32_t entryCount = 0;
    uint32_t tableOffset = 0;
};

// Reads the header; false with a message when it is short, of another kind or version, or
// announces a table that does not lie inside a file of `fileSize` bytes.
bool ReadHeader(ByteReader& reader, uint64_t fileSize, Header& o_header, std::string& o_error);
// Reads the table that the header announced (the reader covers the file from its start at
// least to the table's end); false with a message for an unterminated or empty name, a
// rate of 0 or above 384000 Hz, a channel count of 0 or above 8, other than 16 bits, or
// samples that run past the file's end.
bool ReadTable(ByteReader& reader, const Header& header, uint64_t fileSize, std::vector<Entry>& o_entries,
               std::string& o_error);
// Header and table of a whole file in memory.
bool Read(const uint8_t* data, size_t size, std::vector<Entry>& o_entries, std::string& o_error);

// A whole bank: each entry with its samples (frames × channels values).
struct SourceEntry {
    std::string name;
    uint32_t sampleRate = 0;
    uint16_t channels = 1;
    std::vector<int16_t> samples;
};
// The file's bytes; false with a message for a name of more than 127 bytes or an entry the
// reader would refuse.
bool Write(const std::vector<SourceEntry>& entries, std::vector<uint8_t>& o_bytes, std::string& o_error);

} // namespace WaveBankFile
} // namespace ZUN
