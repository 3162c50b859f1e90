// Disk files behind the file layer.
#include "libs/iolib/FileWrapper.h"

#include "libs/genericlib/Memory.h"
#include "libs/iolib/Cache.h"
#include "libs/iolib/MixerFileSystem.h"
#include "libs/iolib/MixerRTLib.h"
#include "platform/engine/FileSystem.h"

CFileWrapper::CFileWrapper(ZUN::GFile* file, const char* path, bool readOnly, int64_t cacheCapacity)
    : m_file(file), m_path(path ? path : ""), m_bReadOnly(readOnly)
{
    // With a cache the position starts at 0. Without one it is unknown, and the first Tell asks
    // the engine.
    m_position = cacheCapacity > 0 ? 0 : -1;
    if (cacheCapacity > 0 && file) {
        m_cache = MemNew<Cache>();
        if (m_cache && !m_cache->Setup(cacheCapacity, file)) {
            MemDeleteObject(m_cache);
            m_cache = nullptr;
        }
        // A cache that cannot be set up is no failure: the file is then read directly, with the
        // position again unknown.
        if (!m_cache) m_position = -1;
    }
}

CFileWrapper::~CFileWrapper()
{
    if (m_file) ZUN::fclose(m_file);
    MemDeleteObject(m_cache);
}

void CFileWrapper::Release() { MemDeleteObject(this); }

int64_t CFileWrapper::Read(void* buffer, int64_t count)
{
    if (!m_file || !buffer || count <= 0) return 0;
    int64_t got;
    if (m_cache) {
        got = m_cache->Read(buffer, count);
        m_position = m_cache->Position();
    } else {
        got = int64_t(ZUN::fread(buffer, 1, size_t(count), m_file));
        if (m_position >= 0) m_position += got;
    }
    // A short read is an error only before the end of the file. In a file of 100 bytes, asking for
    // 20 at position 90 gives 10 and ends at 100, which is normal; stopping at 95 is reported.
    if (got < count) {
        int64_t pos = Tell();
        if (pos >= 0 && pos < Size()) CMixerRTLib::ReportIOError(m_path.c_str());
    }
    return got;
}

bool CFileWrapper::Seek(int64_t position)
{
    if (!m_file || position < 0) return false;
    if (m_cache) {
        // Only the cache's position moves here; the engine file is not touched, and the target is
        // not compared with the file's size.
        m_cache->Seek(position);
        m_position = position;
        return true;
    }
    if (ZUN::fseek(m_file, position, 0) == 0) {
        m_position = position;
        return true;
    }
    // After a failed seek the engine's position is in doubt, so it is forgotten and the next Tell
    // asks again.
    m_position = -1;
    return false;
}

int64_t CFileWrapper::Tell()
{
    if (m_cache) return m_cache->Position();
    if (m_position < 0 && m_file) m_position = ZUN::ftell(m_file);
    return m_position;
}

int64_t CFileWrapper::Size()
{
    if (!m_file) return 0;
    // The size is kept only for read-only files. A writable file can grow with each Write, so it
    // is asked for every time.
    if (m_bReadOnly && m_size >= 0) return m_size;
    int64_t s = ZUN::fsize(m_file);
    if (m_bReadOnly) m_size = s;
    return s;
}

int64_t CFileWrapper::Write(const void* buffer, int64_t count)
{
    if (!m_file || !buffer || count <= 0) return 0;
    // Cached reads leave the engine file's own position elsewhere, so it is moved to the cache's
    // position first; otherwise the bytes would land in the wrong place.
    if (m_cache && ZUN::fseek(m_file, m_cache->Position(), 0) != 0) return 0;
    int64_t put = int64_t(ZUN::fwrite(buffer, 1, size_t(count), m_file));
    if (m_position >= 0) m_position += put;
    return put;
}

bool CFileWrapper::Truncate()
{
    if (!m_file) return false;
    int64_t pos = Tell();
    if (pos < 0 || ZUN::ftrunc(m_file, pos) != 0) return false;
    ZUN::fseek(m_file, 0, 0);
    m_position = 0;
    m_size = -1;
    return true;
}

CFileWrapper* CreateDiskWrapper(const char* path, bool readOnly, int64_t cacheCapacity)
{
    if (!path || !*path) return nullptr;
    const char* mode = "rb";
    if (!readOnly) {
        // "wb" empties a file that exists, so a probe decides: an existing file gets "r+b" and
        // keeps its content, and only a missing one is created.
        ZUN::GFile* probe = CMixerFileSystem::OpenOnDefault(path, "rb");
        if (probe) {
            ZUN::fclose(probe);
            mode = "r+b";
        } else {
            mode = "wb";
        }
    }
    ZUN::GFile* f = CMixerFileSystem::OpenOnDefault(path, mode);
    if (!f) return nullptr;
    CFileWrapper* w = MemNew<CFileWrapper>(f, path, readOnly, cacheCapacity);
    // The wrapper owns the file only once it is built; if it could not be, the file is closed
    // here.
    if (!w) ZUN::fclose(f);
    return w;
}
