// Text dictionaries: loading, checking and look-ups over the file image.
#include "libs/text/ZTextDictionary.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "libs/genericlib/ByteReader.h"
#include "libs/genericlib/LittleEndian.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/PathUtils.h"
#include "libs/genericlib/ReportSink.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/text/TextFileIo.h"
#include "platform/engine/Log.h"

namespace {

const ZUN::LogContext s_logDictionary("/LIBS/TEXT");
constexpr char16_t kMissing[] = u"";

uint32_t Get32(const uint8_t* p) { return ZUN::LoadLittleEndian<uint32_t>(p); }

// Fills the message when the caller wants one and gives false, so that a failed check can report
// and leave in a single return.
bool Bad(std::string* error, const char* what, size_t at)
{
    if (error) *error = std::string(what) + " (at byte " + std::to_string(at) + ")";
    return false;
}

// Counts "%%" marks of texts to find the largest number of placeholders. Texts normally do
// not overlap; a file whose texts share their characters stops being counted once the
// characters scanned exceed a few times the file's size (the count only sizes tables).
class PlaceholderCounter {
public:
    explicit PlaceholderCounter(size_t imageSize) : m_budget(imageSize * 4 + 4096) {}
    // Two marks make one placeholder: "%%A%% and %%B%%" has four marks and counts as 2. Looking
    // one character ahead stays inside the text, because the current one is not the terminator.
    // The text that uses up the budget is still scanned to its end and counted.
    void Count(const char16_t* text)
    {
        if (m_budget == 0) return;
        uint32_t marks = 0;
        size_t n = 0;
        for (; text[n]; ++n)
            if (text[n] == u'%' && text[n + 1] == u'%') {
                ++marks;
                ++n;
            }
        // Stops at zero, since the unsigned budget would otherwise wrap to a huge value and
        // counting would go on.
        m_budget = n < m_budget ? m_budget - n : 0;
        if (marks / 2 > m_max) m_max = marks / 2;
    }
    uint32_t Max() const { return m_max; }

private:
    size_t m_budget;
    uint32_t m_max = 0;
};

} // namespace

// The largest placeholder count of the images loaded so far, shared by all dictionaries; FromImage
// only raises it.
std::atomic<uint32_t> CXR_ZTextDictionary::s_maxPlaceholders{0};

const char16_t* CXR_ZTextDictionary::GetMissingText() { return kMissing; }

// GetEntry and TextAt read the image without bounds checks and rely on what is proved here: entry
// table, row tables and texts lie within the size, and every text has a terminator.
bool CXR_ZTextDictionary::ValidateImage(const uint8_t* image, size_t size, std::string* error)
{
    ZUN::ByteReader r(image, size);
    if (!image || size < kHeaderSize) return Bad(error, "dictionary shorter than its header", 0);
    const uint32_t count = r.PeekU16At(12);
    const uint32_t flags = r.PeekU16At(14);
    if (!(flags & kFlagImage)) return Bad(error, "flags without the image bit", 14);
    if (count > kMaxEntries) return Bad(error, "more than 32768 entries", 12);
    // Subtracting cannot wrap, because a size below the header was refused above.
    if (size_t(count) * kEntrySize > size - kHeaderSize) return Bad(error, "entry table past the end", 20);

    // A loaded image turns each row table into addresses in place, so no two entries can share
    // row words; refusing tables that overlap also keeps the rows checked (and counted at
    // load) within the file's size, however many entries point at the same table.
    struct Table {
        uint64_t start, end;
        size_t entry;
    };
    std::vector<Table> tables;
    tables.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t entry = kHeaderSize + size_t(i) * kEntrySize;
        const uint64_t rows = r.PeekU32At(entry);
        const uint64_t table = entry + uint64_t(r.PeekU32At(entry + 8));
        // Written as a subtraction after the first test, in 64 bits, so nothing overflows. With a
        // size of 1000 and a table at 900, 25 rows need 100 bytes and fit; 26 need 104 and are
        // refused.
        if (table > size || rows * 4 > size - table) return Bad(error, "row table past the end", entry);
        if (rows) tables.push_back(Table{table, table + rows * 4, entry});
    }
    std::sort(tables.begin(), tables.end(), [](const Table& a, const Table& b) { return a.start < b.start; });
    // After sorting by start it is enough to compare neighbours. Tables at 100-120 and 120-132
    // pass; 100-120 and 116-128 are refused.
    for (size_t t = 1; t < tables.size(); ++t)
        if (tables[t].start < tables[t - 1].end) return Bad(error, "row tables overlap", tables[t].entry);

    // Even positions already known to lead to a terminator, so that texts sharing their
    // characters are scanned once.
    std::vector<bool> terminated(size / 2 + 1, false);
    // Needs the first loop to have finished: the row words read here are known to lie inside the
    // file only because each table was checked there.
    for (uint32_t i = 0; i < count; ++i) {
        const size_t entry = kHeaderSize + size_t(i) * kEntrySize;
        const uint64_t rows = r.PeekU32At(entry);
        const uint64_t table = entry + uint64_t(r.PeekU32At(entry + 8));
        for (uint64_t row = 0; row < rows; ++row) {
            const uint64_t text = entry + uint64_t(r.PeekU32At(size_t(table + row * 4)));
            // Even positions keep one flag per character valid, and let TextAt read the text as
            // char16_t from the aligned block.
            if (text % 2) return Bad(error, "text at an odd position", size_t(table + row * 4));
            if (text + 2 > size) return Bad(error, "text past the end", size_t(table + row * 4));
            size_t p = size_t(text);
            std::vector<size_t> walked;
            while (true) {
                if (p + 2 > size) return Bad(error, "text without terminator", size_t(text));
                if (terminated[p / 2]) break;
                walked.push_back(p);
                if (image[p] == 0 && image[p + 1] == 0) break;
                p += 2;
            }
            // Marked only once the walk has ended well. If a text at 200 ends at 210, a second one
            // starting at 204 stops at its first character.
            for (size_t w : walked) terminated[w / 2] = true;
        }
    }
    return r.Ok() || Bad(error, "read past the end", 0);
}

// Checks the image, then works on its own copy, so the caller keeps and frees the buffer passed
// in.
CXR_ZTextDictionary* CXR_ZTextDictionary::FromImage(TextDictionarySet* set, const char* name, const void* image,
                                                     size_t size, std::string* error)
{
    if (!ValidateImage(static_cast<const uint8_t*>(image), size, error)) return nullptr;
    uint8_t* block = static_cast<uint8_t*>(MemAllocAligned(size, 32));
    if (!block) {
        if (error) *error = "out of memory";
        return nullptr;
    }
    std::memcpy(block, image, size);
    CXR_ZTextDictionary* d = MemNew<CXR_ZTextDictionary>();
    if (!d) {
        // No dictionary owns the block yet, so it has to be freed by hand; once it is in m_pImage
        // the destructor does that.
        MemFreeAligned(block);
        return nullptr;
    }
    d->m_pSet = set;
    d->m_name = name ? name : "";
    d->m_pImage = block;
    d->m_imageSize = size;
    d->m_entryCount = ZUN::LoadLittleEndian<uint16_t>(block + 12);

    // Comes after the image and entry count are set, because GetEntry and TextAt read through
    // them.
    PlaceholderCounter counter(size);
    for (uint32_t i = 0; i < d->m_entryCount; ++i) {
        CXR_ZTextInfo e = d->GetEntry(i);
        for (uint32_t row = 0; row < e.rowCount; ++row) counter.Count(d->TextAt(i, row));
    }
    uint32_t seen = s_maxPlaceholders.load(std::memory_order_relaxed);
    // A failed exchange reloads `seen`. With a count of 5 and `seen` 3, another thread storing 7
    // makes the exchange fail, and the loop ends with 7 kept.
    while (counter.Max() > seen && !s_maxPlaceholders.compare_exchange_weak(seen, counter.Max())) {
    }
    return d;
}

CXR_ZTextDictionary* CXR_ZTextDictionary::CreateEmpty(TextDictionarySet* set, const char* ownerName, const char* name)
{
    CXR_ZTextDictionary* d = MemNew<CXR_ZTextDictionary>();
    if (!d) return nullptr;
    d->m_pSet = set;
    d->m_owner = ownerName;
    d->m_name = ownerName ? ownerName : (name ? name : "");
    return d;
}

// A file that exists nowhere gives an empty dictionary, while a bad name, a failed read or a
// refused image gives null.
CXR_ZTextDictionary* CXR_ZTextDictionary::Load(TextDictionarySet* set, const char* ownerName, const char* fileName)
{
    std::string path;
    if (ownerName) {
        // The owner's folder and title; the place of a language folder between them is empty.
        std::string drive, dir, title;
        GenericLib::SplitPath(ownerName, &drive, &dir, &title, nullptr);
        MakePath(path, drive, dir, title, "ztd");
    } else {
        ZUN_CHECK(fileName && std::strlen(fileName) < kMaxFileName, "CXR_ZTextDictionary::Load", "File name too long!");
        if (!fileName || std::strlen(fileName) >= kMaxFileName) return nullptr;
        // The search starts at the second character, so a leading dot does not count as an
        // extension; an empty name is searched from its terminator.
        const char* dot = std::strchr(fileName + (fileName[0] ? 1 : 0), '.');
        if (!dot) return nullptr;
        ChangeExtension(path, fileName, "ztd");
    }

    TextFileIo::ReadResult read = TextFileIo::ReadWholeFile(path.c_str());
    if (read.status == TextFileIo::kMissing) {
        CXR_ZTextDictionary* empty = CreateEmpty(set, ownerName, fileName);
        if (empty) empty->m_fromFile = true;
        return empty;
    }
    if (read.status != TextFileIo::kRead) {
        s_logDictionary.Log(2, "File not found: %s", path.c_str());
        return nullptr;
    }
    std::string error;
    CXR_ZTextDictionary* d = FromImage(set, ownerName ? ownerName : fileName, read.data, read.size, &error);
    // FromImage made its own copy, so the buffer goes whether or not that succeeded.
    MemFreeAligned(read.data);
    if (!d) {
        s_logDictionary.Log(2, "%s: %s", path.c_str(), error.c_str());
        // Its texts are missing from every page that asks for them: the person running the
        // game is told which file and why.
        ReportSink::Send("texts", path + ": " + error + "; its texts are left out");
        return nullptr;
    }
    // FromImage does not set the owner; with it set, look-ups that miss here go on to the set.
    d->m_owner = ownerName;
    d->m_fromFile = true;
    return d;
}

void CXR_ZTextDictionary::Destroy(CXR_ZTextDictionary* dictionary) { MemDeleteObject(dictionary); }

// Texts handed out from the image point into this block and end with it.
CXR_ZTextDictionary::~CXR_ZTextDictionary() { MemFreeAligned(m_pImage); }

// The index must be below m_entryCount; it is not checked here.
CXR_ZTextInfo CXR_ZTextDictionary::GetEntry(uint32_t index) const
{
    const uint8_t* p = m_pImage + kHeaderSize + size_t(index) * kEntrySize;
    return CXR_ZTextInfo{Get32(p), Get32(p + 4), Get32(p + 8)};
}

// Both offsets count from the start of the entry, not from the table. For an entry at 200 with
// table offset 40, the word of row 2 is at 248; if it holds 100, the text is at 300. Callers check
// entry and row first.
const char16_t* CXR_ZTextDictionary::TextAt(uint32_t entry, uint32_t row) const
{
    const size_t start = kHeaderSize + size_t(entry) * kEntrySize;
    const size_t table = start + Get32(m_pImage + start + 8);
    const size_t text = start + Get32(m_pImage + table + size_t(row) * 4);
    const char16_t* t = reinterpret_cast<const char16_t*>(m_pImage + text);
    // The at sign in front of a text is a marker of the data, not part of the text.
    return t[0] == u'@' ? t + 1 : t;
}

// Looks up by position instead of id and does not turn to the set.
const char16_t* CXR_ZTextDictionary::GetRowText(uint32_t index, uint32_t row) const
{
    if (index >= m_entryCount || row >= GetEntry(index).rowCount) return GetMissingText();
    return TextAt(index, row);
}

// Binary search over [lo, hi), which needs the entries in ascending key order. With keys 10, 20,
// 30, 40, looking for 25 tries 30, then 20, and gives -1. The 64-bit result keeps -1 apart from
// every index.
int64_t CXR_ZTextDictionary::FindEntry(uint32_t key) const
{
    uint32_t lo = 0, hi = m_entryCount;
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        uint32_t k = Get32(m_pImage + kHeaderSize + size_t(mid) * kEntrySize + 4);
        if (k == key) return mid;
        if (k < key) lo = mid + 1;
        else hi = mid;
    }
    return -1;
}

// Ids are matched by their 32-bit hash. The set is asked only when the entry is absent here and
// the dictionary has an owner.
const char16_t* CXR_ZTextDictionary::GetString(const ZUN::CObjectId& id, uint32_t row) const
{
    int64_t e = FindEntry(id.Hash32());
    if (e < 0) {
        if (m_owner && m_pSet) return m_pSet->GetString(id, row);
        return GetMissingText();
    }
    // An entry found here hides the set's: with 2 rows, asking for row 5 gives the missing text
    // without asking the set.
    if (row >= GetEntry(uint32_t(e)).rowCount) return GetMissingText();
    return TextAt(uint32_t(e), row);
}

// Follows the same steps as GetString; a change to the fallback in one belongs in the other, or
// the two would disagree.
bool CXR_ZTextDictionary::HasString(const ZUN::CObjectId& id, uint32_t row) const
{
    int64_t e = FindEntry(id.Hash32());
    if (e < 0) return m_owner && m_pSet ? m_pSet->HasString(id, row) : false;
    return row < GetEntry(uint32_t(e)).rowCount;
}
