/*
 * Puts a table of deflated files onto the RAM drive in two passes. The first removes earlier
 * entries and settles the name each record is served under; the second inflates, verifies and
 * adds. A record that fails is skipped and the rest still go on.
 */
#include "libs/zunutils/EmbeddedFiles.h"

#include <zlib.h>

#include "libs/genericlib/Memory.h"
#include "libs/iolib/FileLayer.h"
#include "libs/iolib/RamDrive.h"
#include "platform/engine/String.h"

namespace {

bool IsNameSeparator(char c) { return c == '\\' || c == '/'; }

// Cuts a last folder named like the language folder out of the name: with "EN",
// Data\EN\x.bml becomes Data\x.bml and EN\x.bml becomes x.bml.
std::string WithoutLanguageFolder(const std::string& name, const std::string& language)
{
    if (language.empty()) return name;
    size_t fileStart = name.find_last_of("\\/");
    if (fileStart == std::string::npos) return name;
    // The colon also ends the search, so C:EN\x.bml with "EN" gives begin = 2 and becomes C:x.bml.
    // For \x.bml the folder is empty, which never equals the language, and the name stays whole.
    size_t folderStart = fileStart == 0 ? std::string::npos : name.find_last_of("\\/:", fileStart - 1);
    size_t begin = folderStart == std::string::npos ? 0 : folderStart + 1;
    if (!ZUN::EqualsNoCaseAscii(std::string_view(name).substr(begin, fileStart - begin), language)) return name;
    if (folderStart == std::string::npos) return name.substr(fileStart + 1);
    if (!IsNameSeparator(name[folderStart])) return name.substr(0, begin) + name.substr(fileStart + 1); // after a drive
    return name.substr(0, folderStart) + name.substr(fileStart);
}

voidpf ZAlloc(voidpf, uInt items, uInt size) { return MemAlloc(size_t(items) * size); }
void ZFree(voidpf, voidpf block) { MemFree(block); }

// The inflated bytes in a 32-byte aligned block, or null when they do not come out whole,
// of the recorded size and with the recorded check value.
void* Inflate(const EmbeddedFile& file)
{
    if (!file.m_pPacked || file.m_uiSize == 0) return nullptr;
    void* buffer = MemAllocAligned(file.m_uiSize, 32);
    if (!buffer) return nullptr;
    z_stream z{};
    z.zalloc = &ZAlloc;
    z.zfree = &ZFree;
    // Negative window bits select raw deflate, which carries no checksum of its own; hence the
    // separate CRC-32 comparison below.
    bool ok = inflateInit2(&z, -15) == Z_OK;
    if (ok) {
        z.next_in = const_cast<Bytef*>(file.m_pPacked);
        z.avail_in = file.m_uiPackedSize;
        z.next_out = static_cast<Bytef*>(buffer);
        z.avail_out = file.m_uiSize;
        int r = Z_OK;
        while (r == Z_OK) r = inflate(&z, Z_NO_FLUSH);
        // The output room is exactly the recorded size, so a longer stream stops short of
        // Z_STREAM_END, a shorter one fails on total_out, and surplus packed bytes fail on
        // avail_in.
        ok = r == Z_STREAM_END && z.total_out == file.m_uiSize && z.avail_in == 0;
        inflateEnd(&z);
    }
    if (ok) ok = crc32(0L, static_cast<const Bytef*>(buffer), file.m_uiSize) == file.m_uiCheck;
    if (!ok) {
        MemFreeAligned(buffer);
        return nullptr;
    }
    return buffer;
}

} // namespace

size_t InstallEmbeddedFiles(EmbeddedFile* table, size_t count, std::vector<std::string>* failed)
{
    CXR_RamDrive* drive = CXR_RamDrive::GetInstance();
    if (!table || !drive) return 0;
    const std::string language = GetLanguageFolder();
    for (size_t i = 0; i < count; ++i) {
        EmbeddedFile& f = table[i];
        // Removal covers the whole table before anything is added, so no record can take away a
        // file installed earlier in the same run.
        drive->RemoveFile(f.m_szName.c_str());
        if (!f.m_szFirstName.empty()) drive->RemoveFile(f.m_szFirstName.c_str());
        if (f.m_szFirstName.empty()) f.m_szFirstName = f.m_szName;
        // Cutting starts from the first name, so a repeated install never cuts a name that was
        // already cut.
        f.m_szName = WithoutLanguageFolder(f.m_szFirstName, language);
        drive->RemoveFile(f.m_szName.c_str());
    }
    size_t installed = 0;
    for (size_t i = 0; i < count; ++i) {
        EmbeddedFile& f = table[i];
        void* buffer = Inflate(f);
        // After a successful add the buffer is left with the drive; after a failed one it is still
        // owned here and freed.
        if (!buffer || !drive->AddFile(f.m_szName.c_str(), buffer, int64_t(f.m_uiSize), 0)) {
            if (buffer) MemFreeAligned(buffer);
            if (failed) failed->push_back(f.m_szName);
            continue;
        }
        ++installed;
    }
    return installed;
}
