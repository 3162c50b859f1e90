// mixtool: makes, lists and unpacks the game's ".mix" archives.
//   mixtool create OUT.mix DIR [--compress]
//   mixtool list ARCHIVE
//   mixtool extract ARCHIVE DIR
//   mixtool digest FILE        SHA-1 of the whole file, as the game's integrity test has it
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "libs/genericlib/ByteReader.h"
#include "libs/genericlib/PathUtils.h"
#include "libs/iolib/MixFormat.h"
#include "libs/iolib/MixWriter.h"
#include "libs/iolib/RawInflater.h"
#include "libs/iolib/SHA1.h"
#include "tools/ToolMain.h"

namespace fs = std::filesystem;

namespace {

constexpr ToolMain::Tool kTool{"mixtool", "usage: mixtool create OUT.mix DIR [--compress]\n"
                                          "       mixtool list ARCHIVE\n"
                                          "       mixtool extract ARCHIVE DIR\n"
                                          "       mixtool digest FILE\n"};

int Create(const fs::path& outPath, const fs::path& dir, bool compress)
{
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return kTool.Fail("%s is not a folder", dir.string().c_str());
    std::vector<std::pair<std::string, fs::path>> files;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        files.emplace_back(BackslashSeparators(fs::relative(e.path(), dir).generic_string()), e.path());
    }
    if (ec) return kTool.Fail("cannot list %s", dir.string().c_str());
    // Byte order of the stored names, so the same folder always gives the same archive.
    std::sort(files.begin(), files.end());
    CMixWriter writer;
    for (const auto& [name, path] : files) {
        if (name.size() + 1 > MixFormat::kMaxNameLength)
            return kTool.Fail("name longer than the table allows: %s", name.c_str());
        std::vector<uint8_t> content;
        if (!ToolMain::ReadFile(path.c_str(), content) || !writer.AddFile(name, content, compress))
            return kTool.Fail("cannot pack %s", path.string().c_str());
    }
    std::vector<uint8_t> archive = writer.Build();
    if (archive.empty() || !ToolMain::WriteFile(outPath.c_str(), archive.data(), archive.size()))
        return kTool.Fail("cannot write %s", outPath.string().c_str());
    return 0;
}

// An archive open for reading: the header and the table's records read as the game reads
// them, and the entries' bytes read from the file a piece at a time.
struct Archive {
    std::ifstream file;
    uint64_t length = 0;
    std::vector<MixTableRecord> good; // the records the game would load, in table order
    int bad = 0;                      // records named as damaged on standard error
};

// Reads `n` bytes at `at`; false when the file ends first.
bool ReadAt(Archive& a, uint64_t at, void* out, size_t n)
{
    a.file.clear();
    a.file.seekg(std::streamoff(at));
    a.file.read(static_cast<char*>(out), std::streamsize(n));
    return size_t(a.file.gcount()) == n;
}

// False when the archive cannot be read or its header is damaged (then it has no entries, as
// in the game). A damaged record is named and counted: one whose bytes do not fit is skipped,
// one that cannot be read ends the table, as the game's reader does.
bool OpenArchive(const char* path, Archive& a)
{
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) a.file.open(path, std::ios::binary);
    if (a.file.is_open()) a.file.seekg(0, std::ios::end);
    const std::streamoff end = a.file.is_open() ? std::streamoff(a.file.tellg()) : -1;
    if (end < 0) {
        kTool.Note("cannot read %s", path);
        return false;
    }
    a.length = uint64_t(end);
    uint8_t header[MixFormat::kHeaderSize] = {};
    const bool whole = ReadAt(a, 0, header, sizeof header);
    ZUN::ByteReader hr(header, whole ? sizeof header : 0);
    MixHeader h = ReadMixHeader(hr);
    if (!whole) {
        kTool.Note("%s: Mix file damaged! its header is cut short (%llu of %zu bytes)", path,
                   (unsigned long long)a.length, MixFormat::kHeaderSize);
        return false;
    }
    if (h.version != MixFormat::kVersion) {
        kTool.Note("%s: Mix file damaged! version %u, not %u", path, unsigned(h.version), unsigned(MixFormat::kVersion));
        return false;
    }
    if (h.tableOffset >= a.length) {
        kTool.Note("%s: Mix file damaged! its table at offset %u lies past its end (%llu bytes)", path,
                   unsigned(h.tableOffset), (unsigned long long)a.length);
        return false;
    }
    if (h.entryCount < 0) {
        kTool.Note("%s: Mix file damaged! a negative entry count (%d)", path, int(h.entryCount));
        return false;
    }
    // The table runs to the archive's end; it is read whole, the entries' bytes are not.
    std::vector<uint8_t> table(size_t(a.length - h.tableOffset));
    if (!ReadAt(a, h.tableOffset, table.data(), table.size())) {
        kTool.Note("cannot read %s", path);
        return false;
    }
    ZUN::ByteReader r(table.data(), table.size());
    for (int32_t i = 0; i < h.entryCount; ++i) {
        MixTableRecord rec;
        if (r.Remaining() == 0 || !ReadMixRecord(r, rec)) {
            kTool.Note("%s: Mix file damaged! the table ends at record %d of %d", path, i + 1, h.entryCount);
            ++a.bad;
            break;
        }
        if (!MixEntryFits(rec.entry, a.length)) {
            kTool.Note("%s: Mix file damaged! entry %s: its bytes lie outside the archive or its size cannot be "
                       "reached", path, rec.name.c_str());
            ++a.bad;
            continue;
        }
        a.good.push_back(std::move(rec));
    }
    return true;
}

int List(const char* path)
{
    Archive a;
    if (!OpenArchive(path, a)) return 1;
    for (const MixTableRecord& r : a.good)
        std::printf("%s\t%lld\t%lld\t%d\n", r.name.c_str(), (long long)r.entry.size, (long long)r.entry.storedSize,
                    r.entry.compressed ? 1 : 0);
    return a.bad ? 1 : 0;
}

// An entry name may only lead below the output folder. A leading separator is ignored, as the
// game's look-ups ignore it; a second one (a network path), a drive, "." or ".." is refused.
bool SafeName(const std::string& name, fs::path& out)
{
    std::string generic = name;
    if (!generic.empty() && (generic[0] == '\\' || generic[0] == '/')) generic.erase(0, 1);
    if (generic.empty() || generic.find(':') != std::string::npos || generic[0] == '\\' || generic[0] == '/')
        return false;
    std::replace(generic.begin(), generic.end(), '\\', '/');
    fs::path p(generic);
    for (const fs::path& part : p)
        if (part == ".." || part == "." || part.empty()) return false;
    out = p;
    return true;
}

constexpr size_t kChunk = 1 << 20;

// Copies an entry's bytes into `out` a chunk at a time (inflating a compressed entry); false
// when the archive ends early, a compressed stream is damaged or does not give the entry's
// size exactly, or the output cannot be written.
bool CopyEntry(Archive& a, const MixEntry& e, std::ofstream& out, const char** why)
{
    std::vector<uint8_t> chunk(kChunk);
    uint64_t at = uint64_t(e.dataOffset);
    if (!e.compressed) {
        uint64_t left = uint64_t(e.size);
        while (left) {
            size_t n = size_t(std::min<uint64_t>(left, kChunk));
            if (!ReadAt(a, at, chunk.data(), n)) return (*why = "the archive ends inside it", false);
            if (!out.write(reinterpret_cast<const char*>(chunk.data()), std::streamsize(n))) return false;
            at += n;
            left -= n;
        }
        return true;
    }
    *why = "damaged compressed entry";
    CRawInflater inflater;
    if (!inflater.Init()) return false;
    uint64_t storedLeft = uint64_t(e.storedSize);
    uint64_t produced = 0;
    for (;;) {
        if (inflater.InputLeft() == 0 && storedLeft) {
            size_t n = size_t(std::min<uint64_t>(storedLeft, CRawInflater::kInputSize));
            if (!ReadAt(a, at, inflater.InputBuffer(), n)) return (*why = "the archive ends inside it", false);
            inflater.SetInput(n);
            at += n;
            storedLeft -= n;
        }
        size_t step = 0;
        const size_t room = size_t(std::min<uint64_t>(kChunk, uint64_t(e.size) - produced + 1));
        CRawInflater::EResult res = inflater.Step(chunk.data(), room, step);
        produced += step;
        if (produced > uint64_t(e.size)) return false; // more than its size
        if (step && !out.write(reinterpret_cast<const char*>(chunk.data()), std::streamsize(step))) {
            *why = nullptr;
            return false;
        }
        if (res == CRawInflater::kStreamEnd) return produced == uint64_t(e.size);
        if (res != CRawInflater::kProduced) return false;
    }
}

int Extract(const char* path, const fs::path& dir)
{
    Archive a;
    if (!OpenArchive(path, a)) return 1;
    int failures = a.bad;
    for (const MixTableRecord& r : a.good) {
        fs::path rel;
        if (!SafeName(r.name, rel)) {
            kTool.Note("refusing entry name %s", r.name.c_str());
            ++failures;
            continue;
        }
        if (r.entry.external) {
            kTool.Note("%s lives beside the archive; skipped", r.name.c_str());
            continue;
        }
        fs::path target = dir / rel;
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        const char* why = nullptr;
        bool ok = out && CopyEntry(a, r.entry, out, &why);
        out.close();
        if (!ok || !out) {
            // Nothing half written is left behind.
            fs::remove(target, ec);
            if (ok || !why) kTool.Note("cannot write %s", target.string().c_str());
            else kTool.Note("%s: %s", r.name.c_str(), why);
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

// The digest the build records as the expected digest of "data.mix": 40 upper-case
// hexadecimal characters on one line.
int Digest(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return kTool.Fail("cannot read %s", path);
    SHA1 sha;
    std::vector<char> chunk(65536);
    while (in.read(chunk.data(), std::streamsize(chunk.size())) || in.gcount() > 0)
        sha.Input(chunk.data(), size_t(in.gcount()));
    uint32_t words[5];
    char text[41];
    if (in.bad() || !sha.Result(words)) return kTool.Fail("cannot read %s", path);
    SHA1::FormatDigest(words, text);
    std::printf("%s\n", text);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return kTool.Usage();
    std::string cmd = argv[1];
    if (cmd == "create" && (argc == 4 || (argc == 5 && std::strcmp(argv[4], "--compress") == 0)))
        return Create(argv[2], argv[3], argc == 5);
    if (cmd == "list" && argc == 3) return List(argv[2]);
    if (cmd == "extract" && argc == 4) return Extract(argv[2], argv[3]);
    if (cmd == "digest" && argc == 3) return Digest(argv[2]);
    return kTool.Usage();
}
