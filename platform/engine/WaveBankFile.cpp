// Reading and writing our wave-bank files.
#include "platform/engine/WaveBankFile.h"

#include <cstring>

#include "libs/genericlib/ByteReader.h"
#include "libs/genericlib/LittleEndian.h"

namespace ZUN::WaveBankFile {

namespace {

// Always returns false, so a failing check can set its message and leave in one statement.
bool Refuse(std::string& o_error, const std::string& message)
{
    o_error = "wave bank: " + message;
    return false;
}

// Messages count entries from 1, while the index counts from 0.
std::string EntryLabel(uint32_t index) { return "entry " + std::to_string(index + 1) + ": "; }

} // namespace

bool ReadHeader(ByteReader& reader, uint64_t fileSize, Header& o_header, std::string& o_error)
{
    char magic[4];
    reader.ReadBytes(magic, sizeof magic);
    o_header.version = reader.ReadU32();
    o_header.entryCount = reader.ReadU32();
    o_header.tableOffset = reader.ReadU32();
    // One check covers all four reads and comes before any of the values is judged.
    if (reader.Failed()) return Refuse(o_error, "file shorter than its header");
    if (std::memcmp(magic, kMagic, sizeof magic) != 0) return Refuse(o_error, "not a wave bank");
    if (o_header.version != kVersion)
        return Refuse(o_error, "version " + std::to_string(o_header.version) + " is not supported");
    if (o_header.entryCount > kMaxEntries)
        return Refuse(o_error, "entry count " + std::to_string(o_header.entryCount) + " is too large");
    // Worked out in 64 bits, since an offset near the 32-bit limit would wrap and look small. Two
    // entries after the header end at 16 + 2 * 144 = 304.
    const uint64_t tableEnd = uint64_t(o_header.tableOffset) + uint64_t(o_header.entryCount) * kRecordSize;
    if (o_header.tableOffset < kHeaderSize || tableEnd > fileSize)
        return Refuse(o_error, "table lies outside the file");
    return true;
}

// Expects a header that ReadHeader accepted, as the entry count is used for the reservation
// without another check. After a refusal, o_entries still holds the entries before the faulty one,
// so use it only on true.
bool ReadTable(ByteReader& reader, const Header& header, uint64_t fileSize, std::vector<Entry>& o_entries,
               std::string& o_error)
{
    o_entries.clear();
    if (!reader.Seek(header.tableOffset)) return Refuse(o_error, "table lies outside the file");
    o_entries.reserve(header.entryCount);
    for (uint32_t i = 0; i < header.entryCount; ++i) {
        char name[kNameField];
        reader.ReadBytes(name, sizeof name);
        Entry e;
        e.sampleRate = reader.ReadU32();
        e.channels = reader.ReadU16();
        const uint16_t bits = reader.ReadU16();
        e.frameCount = reader.ReadU32();
        e.dataOffset = reader.ReadU32();
        if (reader.Failed()) return Refuse(o_error, EntryLabel(i) + "table lies outside the file");
        // The search stays inside the 128-byte field, so a name without a terminator is caught
        // before it is measured.
        const void* end = std::memchr(name, 0, sizeof name);
        if (!end) return Refuse(o_error, EntryLabel(i) + "name is not terminated");
        e.name.assign(name, size_t(static_cast<const char*>(end) - name));
        if (e.name.empty()) return Refuse(o_error, EntryLabel(i) + "name is empty");
        if (e.sampleRate == 0 || e.sampleRate > kMaxSampleRate)
            return Refuse(o_error, EntryLabel(i) + "sample rate " + std::to_string(e.sampleRate) + " Hz");
        if (e.channels == 0 || e.channels > kMaxChannels)
            return Refuse(o_error, EntryLabel(i) + std::to_string(e.channels) + " channels");
        if (bits != 16) return Refuse(o_error, EntryLabel(i) + std::to_string(bits) + " bits per sample");
        // Two bytes per sample: 44100 stereo frames take 176400 bytes. The 64-bit type keeps the
        // largest frame count with 8 channels from wrapping.
        const uint64_t bytes = uint64_t(e.frameCount) * e.channels * 2;
        // Measured against the file's size, not the reader's, because the reader need not hold the
        // samples.
        if (e.dataOffset < kHeaderSize || uint64_t(e.dataOffset) + bytes > fileSize)
            return Refuse(o_error, EntryLabel(i) + "samples lie outside the file");
        o_entries.push_back(std::move(e));
    }
    return true;
}

bool Read(const uint8_t* data, size_t size, std::vector<Entry>& o_entries, std::string& o_error)
{
    ByteReader reader(data, size);
    Header header;
    // The order matters: the table is read only with a header that has passed its checks.
    return ReadHeader(reader, size, header, o_error) && ReadTable(reader, header, size, o_entries, o_error);
}

bool Write(const std::vector<SourceEntry>& entries, std::vector<uint8_t>& o_bytes, std::string& o_error)
{
    o_bytes.clear();
    if (entries.size() > kMaxEntries) return Refuse(o_error, "too many entries");
    // Samples start right behind the table, and this runs on as the offset of the next entry's
    // samples.
    uint64_t dataOffset = kHeaderSize + uint64_t(entries.size()) * kRecordSize;
    std::vector<uint8_t> table;
    for (size_t i = 0; i < entries.size(); ++i) {
        const SourceEntry& e = entries[i];
        // A length equal to the field is refused because the terminator needs a byte. A zero
        // inside the name would make the reader cut it short.
        if (e.name.empty() || e.name.size() >= kNameField || e.name.find('\0') != std::string::npos)
            return Refuse(o_error, EntryLabel(uint32_t(i)) + "name must have 1 to 127 bytes");
        // The test for 0 channels stands before the remainder, which would otherwise divide by
        // zero.
        if (e.sampleRate == 0 || e.sampleRate > kMaxSampleRate || e.channels == 0 || e.channels > kMaxChannels ||
            e.samples.size() % e.channels != 0)
            return Refuse(o_error, EntryLabel(uint32_t(i)) + "rate, channels or sample count out of range");
        const uint64_t frames = e.samples.size() / e.channels;
        // Frame count and offset are stored in 32 bits, so both are checked here before the casts
        // below.
        if (frames > UINT32_MAX || dataOffset + e.samples.size() * 2 > UINT32_MAX)
            return Refuse(o_error, "bank larger than 4 GB");
        // Zero-filled first, which gives the name its terminator and the rest of the field fixed
        // contents.
        char name[kNameField] = {};
        std::memcpy(name, e.name.data(), e.name.size());
        table.insert(table.end(), name, name + kNameField);
        AppendLittleEndian<uint32_t>(table, e.sampleRate);
        AppendLittleEndian<uint16_t>(table, e.channels);
        AppendLittleEndian<uint16_t>(table, 16);
        AppendLittleEndian<uint32_t>(table, uint32_t(frames));
        AppendLittleEndian<uint32_t>(table, uint32_t(dataOffset));
        dataOffset += e.samples.size() * 2;
    }
    // Output begins only after every entry has passed, so a refusal leaves o_bytes empty.
    o_bytes.insert(o_bytes.end(), kMagic, kMagic + 4);
    AppendLittleEndian<uint32_t>(o_bytes, kVersion);
    AppendLittleEndian<uint32_t>(o_bytes, uint32_t(entries.size()));
    AppendLittleEndian<uint32_t>(o_bytes, uint32_t(kHeaderSize));
    o_bytes.insert(o_bytes.end(), table.begin(), table.end());
    // Must follow the same order as the table loop, with nothing in between, or the stored offsets
    // would point at the wrong samples.
    for (const SourceEntry& e : entries)
        for (int16_t s : e.samples) AppendLittleEndian<uint16_t>(o_bytes, uint16_t(s));
    return true;
}

} // namespace ZUN::WaveBankFile
