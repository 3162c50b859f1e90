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
#include <iterator>
#include <string>
#include <vector>

#include "libs/genericlib/ByteReader.h"
#include "libs/iolib/MixFormat.h"
#include "libs/iolib/MixWriter.h"
#include "libs/iolib/RawInflater.h"
#include "libs/iolib/SHA1.h"

namespace fs = std::filesystem;

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: mixtool create OUT.mix DIR [--compress]\n"
                 "       mixtool list ARCHIVE\n"
                 "       mixtool extract ARCHIVE DIR\n"
                 "       mixtool digest FILE\n");
    return 2;
}

bool ReadWhole(const fs::path& path, std::vector<uint8_t>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteWhole(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

int Create(const fs::path& outPath, const fs::path& dir, bool compress)
{
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        std::fprintf(stderr, "mixtool: %s is not a folder\n", dir.string().c_str());
        return 1;
    }
    std::vector<std::pair<std::string, fs::path>> files;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        std::string name = fs::relative(e.path(), dir).generic_string();
        std::replace(name.begin(), name.end(), '/', '\\');
        files.emplace_back(name, e.path());
    }
    if (ec) {
        std::fprintf(stderr, "mixtool: cannot list %s\n", dir.string().c_str());
        return 1;
    }
    // Byte order of the stored names, so the same folder always gives the same archive.
    std::sort(files.begin(), files.end());
    CMixWriter writer;
    for (const auto& [name, path] : files) {
        if (name.size() + 1 > MixFormat::kMaxNameLength) {
            std::fprintf(stderr, "mixtool: name longer than the table allows: %s\n", name.c_str());
            return 1;
        }
        std::vector<uint8_t> content;
        if (!ReadWhole(path, content) || !writer.AddFile(name, content, compress)) {
            std::fprintf(stderr, "mixtool: cannot pack %s\n", path.string().c_str());
            return 1;
        }
    }
    std::vector<uint8_t> archive = writer.Build();
    if (archive.empty() || !WriteWhole(outPath, archive)) {
        std::fprintf(stderr, "mixtool: cannot write %s\n", outPath.string().c_str());
        return 1;
    }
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
    if (!ReadWhole(path, bytes)) {
        std::fprintf(stderr, "mixtool: cannot read %s\n", path);
        return false;
    }
    if (!ReadTable(bytes, records)) {
        std::fprintf(stderr, "mixtool: %s: Mix file damaged!\n", path);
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
            std::fprintf(stderr, "mixtool: refusing entry name %s\n", r.name.c_str());
            ++failures;
            continue;
        }
        if (r.entry.external) {
            std::fprintf(stderr, "mixtool: %s lives beside the archive; skipped\n", r.name.c_str());
            continue;
        }
        if (!MixEntryFits(r.entry, bytes.size())) {
            std::fprintf(stderr, "mixtool: %s lies outside the archive\n", r.name.c_str());
            ++failures;
            continue;
        }
        const uint8_t* stored = bytes.data() + r.entry.dataOffset;
        std::vector<uint8_t> content(size_t(r.entry.size));
        if (r.entry.compressed) {
            if (InflateRawBlock(stored, size_t(r.entry.storedSize), content.data(), content.size()) != r.entry.size) {
                std::fprintf(stderr, "mixtool: %s: damaged compressed entry\n", r.name.c_str());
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
            std::fprintf(stderr, "mixtool: cannot write %s\n", target.string().c_str());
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
    if (!in) {
        std::fprintf(stderr, "mixtool: cannot read %s\n", path);
        return 1;
    }
    SHA1 sha;
    std::vector<char> chunk(65536);
    while (in.read(chunk.data(), std::streamsize(chunk.size())) || in.gcount() > 0)
        sha.Input(chunk.data(), size_t(in.gcount()));
    uint32_t words[5];
    char text[41];
    if (in.bad() || !sha.Result(words)) {
        std::fprintf(stderr, "mixtool: cannot read %s\n", path);
        return 1;
    }
    SHA1::FormatDigest(words, text);
    std::printf("%s\n", text);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return Usage();
    std::string cmd = argv[1];
    if (cmd == "create" && (argc == 4 || (argc == 5 && std::strcmp(argv[4], "--compress") == 0)))
        return Create(argv[2], argv[3], argc == 5);
    if (cmd == "list" && argc == 3) return List(argv[2]);
    if (cmd == "extract" && argc == 4) return Extract(argv[2], argv[3]);
    if (cmd == "digest" && argc == 3) return Digest(argv[2]);
    return Usage();
}
