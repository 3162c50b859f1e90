/*
 * Opens a binary camera file for reading, below a shared track folder when one is set, and hands
 * out its values in file order. The typed calls go through Read, which moves the file position on,
 * so callers must ask for fields in the order they were stored. The folder is one buffer shared by
 * the streams and is looked at only in the constructor, so it has to be set before a stream is
 * made.
 */
#include "libs/cameralib/cameras/FileBinaryStream.h"

#include <cstdio>
#include <cstring>

#include "platform/engine/FileSystem.h"

namespace cameralib {

namespace {

char g_trackFolder[260] = {};

} // namespace

void FileBinaryStream::SetTrackFolder(const char* folder)
{
    std::snprintf(g_trackFolder, sizeof g_trackFolder, "%s", folder ? folder : "");
}

const char* FileBinaryStream::GetTrackFolder() { return g_trackFolder; }

FileBinaryStream::FileBinaryStream(const char* path, int mode) : m_mode(mode)
{
    if (mode != kRead || !path) return;
    ZUN::TString full = path;
    // Folder data\tracks with path \a.bin gives data\tracks\a.bin: a missing separator is added
    // and one leading backslash of the path is dropped.
    if (g_trackFolder[0]) {
        full = g_trackFolder;
        if (full.back() != '\\') full += '\\';
        full += path[0] == '\\' ? path + 1 : path;
    }
    m_path = full;
    m_pFile = ZUN::fopen(full.c_str(), ZUN::kFileRead);
}

FileBinaryStream::~FileBinaryStream()
{
    if (m_pFile) ZUN::fclose(m_pFile);
}

bool FileBinaryStream::Read(void* to, size_t size)
{
    if (!m_pFile || size == 0) return false;
    // Up to 64 bytes go through a local buffer, so a short read leaves the caller's memory
    // untouched.
    unsigned char buffer[64];
    if (size > sizeof buffer) return ZUN::fread(to, 1, size, m_pFile) == size;
    if (ZUN::fread(buffer, 1, size, m_pFile) != size) return false;
    std::memcpy(to, buffer, size);
    return true;
}

int FileBinaryStream::BeginObject(const char* name, int version)
{
    int32_t stored = 0;
    // A failed read leaves 0, which the caller then gets as the version.
    Read(&stored, sizeof stored);
    return stored;
}

void FileBinaryStream::SerializeBytes(const char* name, void* bytes, size_t size)
{
    if (bytes) Read(bytes, size);
}

int64_t FileBinaryStream::GetRemaining() const
{
    if (!m_pFile) return 0;
    const int64_t size = ZUN::fsize(m_pFile);
    const int64_t at = ZUN::ftell(m_pFile);
    // -1 marks a size or position that cannot be used, as opposed to 0 for nothing left.
    return size >= 0 && at >= 0 && at <= size ? size - at : -1;
}

// Values are little-endian in the files, as in memory on this target.
void FileBinaryStream::SerializeInt(const char* name, int32_t& value)
{
    int32_t v = 0;
    if (!m_pFile) value = 0;
    else if (Read(&v, sizeof v)) value = v;
}

void FileBinaryStream::SerializeUInt(const char* name, uint32_t& value)
{
    uint32_t v = 0;
    if (!m_pFile) value = 0;
    else if (Read(&v, sizeof v)) value = v;
}

void FileBinaryStream::SerializeFloat(const char* name, float& value)
{
    float v = 0;
    if (!m_pFile) value = 0;
    else if (Read(&v, sizeof v)) value = v;
}

} // namespace cameralib
