// Writing ".mix" archives.
#include "libs/iolib/MixWriter.h"

#include "libs/genericlib/LittleEndian.h"
#include "libs/iolib/MixFormat.h"
#include "libs/iolib/RawInflater.h"

namespace {
void PutU32(std::vector<uint8_t>& out, uint32_t v) { ZUN::AppendLittleEndian(out, v); }
} // namespace

// Nothing is checked here; Build tests the name's length and the total size.
void CMixWriter::AddStored(const std::string& name, std::vector<uint8_t> stored, uint32_t size, bool compressed,
                           bool external)
{
    m_entries.push_back(Entry{name, std::move(stored), size, compressed, external});
}

bool CMixWriter::AddFile(const std::string& name, const std::vector<uint8_t>& content, bool compress)
{
    // The table keeps sizes in 32 bits.
    if (content.size() > UINT32_MAX) return false;
    if (compress) {
        std::vector<uint8_t> packed;
        if (!DeflateRawBlock(content.data(), content.size(), packed)) return false;
        // At equal size the plain bytes are kept, which spares readers the inflating. Empty
        // content is stored plain for the same reason.
        if (packed.size() < content.size()) {
            AddStored(name, std::move(packed), uint32_t(content.size()), true);
            return true;
        }
    }
    AddStored(name, content, uint32_t(content.size()), false);
    return true;
}

// Sizes are added up before anything is written, because the header comes first and must hold the
// table's offset. One entry "a.txt" with 10 stored bytes puts the table at 16 + 10 = 26; the table
// takes 6 + 26 = 32 bytes, 58 in all.
std::vector<uint8_t> CMixWriter::Build() const
{
    uint64_t dataEnd = MixFormat::kHeaderSize;
    for (const Entry& e : m_entries) {
        if (e.name.size() + 1 > MixFormat::kMaxNameLength) return {};
        dataEnd += e.external ? 0 : e.stored.size();
    }
    uint64_t tableSize = 0;
    for (const Entry& e : m_entries) tableSize += e.name.size() + 1 + MixFormat::kRecordFixedSize;
    // Summed in 64 bits, so the casts to 32 bits below lose nothing.
    if (dataEnd + tableSize > UINT32_MAX) return {};

    std::vector<uint8_t> out;
    out.reserve(size_t(dataEnd + tableSize));
    PutU32(out, MixFormat::kVersion);
    PutU32(out, uint32_t(m_entries.size()));
    PutU32(out, uint32_t(dataEnd));
    PutU32(out, 0);
    std::vector<uint32_t> offsets;
    for (const Entry& e : m_entries) {
        // The offset counts from the archive's start, header included, so the first stored entry
        // lies at 16. It is noted now for the table that follows.
        offsets.push_back(e.external ? 0 : uint32_t(out.size()));
        if (!e.external) out.insert(out.end(), e.stored.begin(), e.stored.end());
    }
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        std::vector<uint8_t> name(e.name.begin(), e.name.end());
        name.push_back(0);
        // The length counts the terminating zero and is itself not scrambled.
        PutU32(out, uint32_t(name.size()));
        MixFormat::ScrambleName(name.data(), name.size());
        out.insert(out.end(), name.begin(), name.end());
        PutU32(out, offsets[i]);
        // An external entry has no bytes in the archive, so its offset and stored size are 0,
        // while the size given by the caller is kept.
        PutU32(out, e.external ? 0 : uint32_t(e.stored.size()));
        PutU32(out, e.size);
        out.push_back(e.compressed ? 1 : 0);
        out.push_back(e.external ? 1 : 0);
        PutU32(out, 0);
        PutU32(out, 0);
    }
    // Readers take a table offset at the archive's very end for damage; an archive of no
    // entries has an empty table there, so a zero word follows it.
    if (m_entries.empty()) PutU32(out, 0);
    return out;
}
