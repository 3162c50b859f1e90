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

bool WriteWhole(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    return ToolMain::WriteFile(path.c_str(), bytes.data(), bytes.size());
}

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
    if (archive.empty() || !WriteWhole(outPath, archive))
        return kTool.Fail("cannot write %s", outPath.string().c_str());
    return 0;
}

// Reads the table, reporting the archive damage the game reports; false when damaged.
bool ReadTable(const std::vector<uint8_t>& bytes, std::vector<MixTableRecord>& records)
{
    ZUN::ByteReader r(bytes.data(), bytes.size());
    MixHeader h = ReadMixHeader(r);
    if (r.Failed() || h.tableOffset >= bytes.size() || h.version != MixFormat::kVersion) return false;
    r.Seek(h.tableOffset);
    for (int32_t i = 0; i < h.entryCount; ++i) {
        MixTableRecord rec;
        if (!ReadMixRecord(r, rec)) return false;
        records.push_back(std::move(rec));
    }
    return true;
}

bool LoadArchive(const char* path, std::vector<uint8_t>& bytes, std::vector<MixTableRecord>& records)
{
    if (!ToolMain::ReadFile(path, bytes)) {
        kTool.Note("cannot read %s", path);
        return false;
    }
    if (!ReadTable(bytes, records)) {
        kTool.Note("%s: Mix file damaged!", path);
        return false;
    }
    return true;
}

int List(const char* path)
{
    std::vector<uint8_t> bytes;
    std::vector<MixTableRecord> records;
    if (!LoadArchive(path, bytes, records)) return 1;
    for (const MixTableRecord& r : records)
        std::printf("%s\t%lld\t%lld\t%d\n", r.name.c_str(), (long long)r.entry.size, (long long)r.entry.storedSize,
                    r.entry.compressed ? 1 : 0);
    return 0;
}

// An entry name may only lead below the output folder.
bool SafeName(const std::string& name, fs::path& out)
{
    if (name.empty() || name.find(':') != std::string::npos || name[0] == '\\' || name[0] == '/') return false;
    std::string generic = name;
    std::replace(generic.begin(), generic.end(), '\\', '/');
    fs::path p(generic);
    for (const fs::path& part : p)
        if (part == ".." || part == "." || part.empty()) return false;
    out = p;
    return true;
}

int Extract(const char* path, const fs::path& dir)
{
    std::vector<uint8_t> bytes;
    std::vector<MixTableRecord> records;
    if (!LoadArchive(path, bytes, records)) return 1;
    int failures = 0;
    for (const MixTableRecord& r : records) {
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
        if (!MixEntryFits(r.entry, bytes.size())) {
            kTool.Note("%s lies outside the archive", r.name.c_str());
            ++failures;
            continue;
        }
        const uint8_t* stored = bytes.data() + r.entry.dataOffset;
        std::vector<uint8_t> content(size_t(r.entry.size));
        if (r.entry.compressed) {
            if (InflateRawBlock(stored, size_t(r.entry.storedSize), content.data(), content.size()) != r.entry.size) {
                kTool.Note("%s: damaged compressed entry", r.name.c_str());
                ++failures;
                continue;
            }
        } else if (!content.empty()) {
            std::memcpy(content.data(), stored, content.size());
        }
        fs::path target = dir / rel;
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        if (!WriteWhole(target, content)) {
            kTool.Note("cannot write %s", target.string().c_str());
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
