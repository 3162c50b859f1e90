// Reading RIFF WAV headers and writing 16-bit PCM files.
#include "platform/engine/WaveFile.h"

#include <cstring>

#include "libs/genericlib/ByteReader.h"
#include "libs/genericlib/LittleEndian.h"

namespace ZUN::WaveFile {

namespace {

bool Refuse(std::string& o_error, const std::string& message)
{
    o_error = "wave file: " + message;
    return false;
}

constexpr uint16_t kFormatExtensible = 0xFFFE;
// The PCM sub-format: PCM's format code in the first two bytes of the shared identifier.
constexpr uint8_t kSubFormatPcm[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Chunk tags carry no terminator, so exactly four bytes are compared.
bool TagIs(const char* tag, const char* expected) { return std::memcmp(tag, expected, 4) == 0; }

} // namespace

// Walks the chunks until the first "data" chunk and reports where its samples lie without reading
// them. The reader may hold only the beginning of the file, but it must start at byte 0, since its
// positions are compared with fileSize and stored as file offsets. On false, o_header may be
// partly filled.
bool ReadHeader(ByteReader& reader, uint64_t fileSize, Header& o_header, std::string& o_error)
{
    o_header = Header();
    char riff[4], wave[4];
    reader.ReadBytes(riff, 4);
    const uint32_t riffSize = reader.ReadU32();
    reader.ReadBytes(wave, 4);
    if (reader.Failed()) return Refuse(o_error, "file shorter than its header");
    if (!TagIs(riff, "RIFF") || !TagIs(wave, "WAVE")) return Refuse(o_error, "not a RIFF WAVE file");
    // Writers disagree about the RIFF size of a file cut short; the chunks are checked one
    // by one against the real size instead.
    (void)riffSize;
    bool haveFormat = false;
    while (true) {
        char tag[4];
        reader.ReadBytes(tag, 4);
        const uint32_t size = reader.ReadU32();
        // Running out of chunks ends the loop here; the message depends on whether a format chunk
        // was seen.
        if (reader.Failed()) return Refuse(o_error, haveFormat ? "no sample data" : "no format chunk");
        const uint64_t start = reader.Position();
        // The sum is 64-bit, so a chunk size near 4 GB cannot wrap past the check.
        if (start + size > fileSize) return Refuse(o_error, "chunk runs past the end of the file");
        if (TagIs(tag, "fmt ")) {
            // The plain fields take 2 + 2 + 4 + 6 + 2 = 16 bytes.
            if (size < 16) return Refuse(o_error, "format chunk too short");
            const uint16_t format = reader.ReadU16();
            o_header.channels = reader.ReadU16();
            o_header.sampleRate = reader.ReadU32();
            reader.Skip(6); // byte rate and block alignment follow from the rest
            o_header.bitsPerSample = reader.ReadU16();
            if (reader.Failed()) return Refuse(o_error, "format chunk lies outside the header read");
            if (format == kFormatExtensible) {
                // The extensible form names its coding by a sub-format after the extension's
                // size, valid bits and channel mask.
                if (size < 40) return Refuse(o_error, "extensible format chunk too short");
                // Skips 2 + 2 + 4 bytes. The 16-byte sub-format then ends at 16 + 8 + 16 = 40, the
                // minimum tested above.
                reader.Skip(8);
                uint8_t sub[16];
                reader.ReadBytes(sub, sizeof sub);
                if (reader.Failed()) return Refuse(o_error, "format chunk lies outside the header read");
                if (std::memcmp(sub, kSubFormatPcm, sizeof sub) != 0) return Refuse(o_error, "extensible format is not PCM");
            } else if (format != 1) {
                return Refuse(o_error, "format " + std::to_string(format) + " is not PCM");
            }
            if (o_header.channels == 0 || o_header.channels > kMaxChannels)
                return Refuse(o_error, std::to_string(o_header.channels) + " channels");
            if (o_header.sampleRate == 0 || o_header.sampleRate > kMaxSampleRate)
                return Refuse(o_error, "sample rate " + std::to_string(o_header.sampleRate) + " Hz");
            const uint16_t bits = o_header.bitsPerSample;
            // Allowing only these sizes also keeps the divisor of the frame count from being 0.
            if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
                return Refuse(o_error, std::to_string(bits) + " bits per sample");
            haveFormat = true;
        } else if (TagIs(tag, "data")) {
            // The frame count needs channels and bits, so the format chunk has to come first.
            if (!haveFormat) return Refuse(o_error, "sample data before the format chunk");
            o_header.dataOffset = start;
            o_header.dataSize = size;
            // An incomplete last frame is dropped: in 16-bit stereo, 10 bytes give 10 / (2 * 2) =
            // 2 frames.
            o_header.frameCount = size / (uint32_t(o_header.channels) * (o_header.bitsPerSample / 8));
            return true;
        }
        // Chunks are padded to an even size.
        const uint64_t next = start + size + (size & 1);
        // The chunk may lie within the file and still reach beyond the part the reader holds,
        // hence a check against the reader's own size.
        if (next > reader.Size() || !reader.Seek(size_t(next)))
            return Refuse(o_error, "no sample data in the header read");
    }
}

// Builds a 44-byte header followed by the samples. Rate and channels are written as given, and the
// samples must already be interleaved by channel.
std::vector<uint8_t> Write(uint32_t sampleRate, uint16_t channels, const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> out;
    const uint32_t dataSize = uint32_t(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data chunk's head make 36. With 100 samples it is 236, in a file of 244 bytes.
    AppendLittleEndian<uint32_t>(out, 36 + dataSize);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    AppendLittleEndian<uint32_t>(out, 16);
    AppendLittleEndian<uint16_t>(out, 1);
    AppendLittleEndian<uint16_t>(out, channels);
    AppendLittleEndian<uint32_t>(out, sampleRate);
    // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
    AppendLittleEndian<uint32_t>(out, sampleRate * channels * 2);
    AppendLittleEndian<uint16_t>(out, uint16_t(channels * 2));
    AppendLittleEndian<uint16_t>(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    AppendLittleEndian<uint32_t>(out, dataSize);
    // Two bytes per sample keep the chunk even, so no padding byte follows. The cast keeps the bit
    // pattern of negative samples.
    for (int16_t s : samples) AppendLittleEndian<uint16_t>(out, uint16_t(s));
    return out;
}

} // namespace ZUN::WaveFile
