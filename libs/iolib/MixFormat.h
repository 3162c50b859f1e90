// The ".mix" archive format, shared by the archive reader and the archive tool: a 16-byte
// header (version 1, entry count, table offset, a spare word), the entries' bytes, then the
// file table (per entry: name length, scrambled name, data offset, stored size, size,
// compressed flag, external flag, two spare words). All integers little-endian.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "libs/genericlib/ByteReader.h"

namespace MixFormat {

constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 16;
// The name field holds at most 260 bytes, the terminating zero included.
constexpr uint32_t kMaxNameLength = 260;
// Bytes of a table record besides its name.
constexpr size_t kRecordFixedSize = 26;
// The multiplier of the name scrambling: byte i of a stored name is XORed with the low
// eight bits of i times this value. Writers and readers of our archives share it.
constexpr uint8_t kNameScrambleMultiplier = 0x5B;

// Scrambles or unscrambles (the operation is its own inverse) n name bytes in place.
void ScrambleName(uint8_t* bytes, size_t n);

} // namespace MixFormat

struct MixHeader {
    uint32_t version = 0;
    int32_t entryCount = 0;
    uint32_t tableOffset = 0;
    uint32_t spare = 0;
};

// What the reader keeps of a table record.
struct MixEntry {
    int64_t dataOffset = 0;
    int64_t storedSize = 0;
    int64_t size = 0;
    uint8_t compressed = 0;
    uint8_t external = 0;
};

struct MixTableRecord {
    std::string name; // unscrambled, up to its first zero byte
    MixEntry entry;
};

// Reads the header (zeros when the reader is short; the reader then fails).
MixHeader ReadMixHeader(ZUN::ByteReader& reader);
// Reads one table record; false when it runs past the reader's end or its name length is
// 0 or above 260.
bool ReadMixRecord(ZUN::ByteReader& reader, MixTableRecord& record);
// The name length announced by a record that starts at the reader's position (0 when short).
uint32_t PeekMixNameLength(const uint8_t* bytes, size_t available);
// The most bytes a raw deflate stream of `stored` bytes can expand to (its best ratio is
// a little over 1000 to 1).
inline int64_t MaxInflatedSize(int64_t stored) { return stored * 1032 + 1024; }
// Whether an entry's stored bytes lie inside an archive of `length` bytes (external entries
// have none there and always pass), and a compressed entry's size is one its stored bytes
// can inflate to: a damaged size must not make a reader allocate or wait for gigabytes.
bool MixEntryFits(const MixEntry& entry, uint64_t length);
