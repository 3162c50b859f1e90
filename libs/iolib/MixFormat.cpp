// Reading the ".mix" header and table records.
#include "libs/iolib/MixFormat.h"

#include "libs/genericlib/LittleEndian.h"

namespace MixFormat {

// The mask depends on the position, so a call must start at the name's first byte. Byte 0 stays as
// it is, byte 1 is XORed with 0x5B, byte 2 with 0xB6 and byte 3 with 0x11.
void ScrambleName(uint8_t* bytes, size_t n)
{
    for (size_t i = 0; i < n; ++i) bytes[i] ^= uint8_t(i * kNameScrambleMultiplier);
}

} // namespace MixFormat

MixHeader ReadMixHeader(ZUN::ByteReader& reader)
{
    MixHeader h;
    h.version = reader.ReadU32();
    h.entryCount = reader.ReadI32();
    h.tableOffset = reader.ReadU32();
    h.spare = reader.ReadU32();
    // Drops fields read before the failure; the version 0 left behind differs from kVersion.
    if (reader.Failed()) h = MixHeader{};
    return h;
}

uint32_t PeekMixNameLength(const uint8_t* bytes, size_t available)
{
    if (!bytes || available < 4) return 0;
    return ZUN::LoadLittleEndian<uint32_t>(bytes);
}

bool ReadMixRecord(ZUN::ByteReader& reader, MixTableRecord& record)
{
    uint32_t n = reader.ReadU32();
    // The limit must be tested before the read, as `name` has room for just that many bytes.
    if (reader.Failed() || n == 0 || n > MixFormat::kMaxNameLength) return false;
    uint8_t name[MixFormat::kMaxNameLength];
    if (!reader.ReadBytes(name, n)) return false;
    // Must come before the search for the zero, because the terminator is scrambled too.
    MixFormat::ScrambleName(name, n);
    size_t len = 0;
    while (len < n && name[len] != 0) ++len;
    record.name.assign(reinterpret_cast<const char*>(name), len);
    record.entry.dataOffset = reader.ReadU32();
    record.entry.storedSize = reader.ReadU32();
    record.entry.size = reader.ReadU32();
    record.entry.compressed = reader.ReadU8();
    record.entry.external = reader.ReadU8();
    // Passes the two spare words, which leaves the reader at the next record.
    reader.Skip(8);
    return reader.Ok();
}

bool MixEntryFits(const MixEntry& e, uint64_t length)
{
    if (e.external) return true;
    // 10 stored bytes allow a size of up to 10 * 1032 + 1024 = 11344.
    if (e.compressed && e.size > MaxInflatedSize(e.storedSize)) return false;
    uint64_t span = uint64_t(e.compressed ? e.storedSize : e.size);
    // The offset is tested first so that the subtraction cannot wrap. With a length of 100 and an
    // offset of 90, a span of 10 fits and 11 does not.
    return uint64_t(e.dataOffset) <= length && span <= length - uint64_t(e.dataOffset);
}
