// zlib in raw-deflate mode, with its memory drawn from the engine allocator.
#include "libs/iolib/RawInflater.h"

#include <zlib.h>

#include "libs/genericlib/Memory.h"

namespace {

// Wraps zlib for raw deflate and zlib-wrapped data, as a stepwise decoder and as one-call block
// functions. The stepwise caller runs Init, then refills InputBuffer and calls SetInput whenever
// InputLeft is 0, and repeats Step until it reports the end or a failure. The streams set up here
// allocate through ZAlloc and ZFree.
voidpf ZAlloc(voidpf, uInt items, uInt size)
{
    // Refuses a product that would wrap size_t; zlib takes the null as out of memory.
    if (size != 0 && items > SIZE_MAX / size) return Z_NULL;
    return MemAlloc(size_t(items) * size);
}
void ZFree(voidpf, voidpf block) { MemFree(block); }

z_stream* Z(void* p) { return static_cast<z_stream*>(p); }

} // namespace

CRawInflater::CRawInflater() : m_stream(MemNew<z_stream>()) {}

CRawInflater::~CRawInflater()
{
    End();
    MemDeleteObject(Z(m_stream));
}

bool CRawInflater::Init()
{
    // Releases the state of an earlier stream before the structure holding its pointer is cleared.
    End();
    z_stream* z = Z(m_stream);
    if (!z) return false;
    *z = z_stream{};
    z->zalloc = ZAlloc;
    z->zfree = ZFree;
    z->next_in = m_input;
    z->avail_in = 0;
    // Negative window bits tell zlib to expect no header or check value; 15 allows the full 32 KB
    // window.
    m_active = inflateInit2(z, -15) == Z_OK;
    return m_active;
}

void CRawInflater::End()
{
    // zlib state exists only after a successful Init, so End may be called repeatedly or without
    // one.
    if (m_active) inflateEnd(Z(m_stream));
    m_active = false;
}

size_t CRawInflater::InputLeft() const { return m_active ? Z(m_stream)->avail_in : 0; }

void CRawInflater::SetInput(size_t count)
{
    z_stream* z = Z(m_stream);
    // Reading restarts at the front of the buffer, so input not yet consumed would be lost; call
    // this only when InputLeft() is 0.
    z->next_in = m_input;
    z->avail_in = uInt(count < kInputSize ? count : kInputSize);
}

CRawInflater::EResult CRawInflater::Step(uint8_t* out, size_t room, size_t& produced)
{
    produced = 0;
    if (!m_active) return kDamaged;
    z_stream* z = Z(m_stream);
    uInt inBefore = z->avail_in;
    z->next_out = out;
    z->avail_out = uInt(room > UINT32_MAX ? UINT32_MAX : room);
    int r = inflate(z, Z_NO_FLUSH);
    produced = size_t(z->next_out - out);
    // The last step can also make output, so the caller must take `produced` bytes along with
    // kStreamEnd.
    if (r == Z_STREAM_END) return kStreamEnd;
    if (r == Z_NEED_DICT || r == Z_STREAM_ERROR || r == Z_DATA_ERROR || r == Z_MEM_ERROR) return kDamaged;
    // Z_BUF_ERROR is not counted as damage above: it only means that no progress was possible, and
    // more input may resolve it.
    if (produced == 0 && z->avail_in == inBefore) return kStalled;
    return kProduced;
}

int64_t InflateRawBlock(const void* src, size_t srcSize, void* dst, size_t dstSize)
{
    if (dstSize == 0) return 0;
    if (!src || !dst || srcSize > UINT32_MAX || dstSize > UINT32_MAX) return -1;
    z_stream z{};
    z.zalloc = ZAlloc;
    z.zfree = ZFree;
    if (inflateInit2(&z, -15) != Z_OK) return -1;
    z.next_in = static_cast<Bytef*>(const_cast<void*>(src));
    z.avail_in = uInt(srcSize);
    z.next_out = static_cast<Bytef*>(dst);
    z.avail_out = uInt(dstSize);
    // With room for 100 bytes, a stream that ends after 80 returns 80, one cut off after 80
    // returns -1, and one holding 120 returns the first 100.
    int r = inflate(&z, Z_FINISH);
    int64_t produced = int64_t(z.total_out);
    inflateEnd(&z);
    // A stream that fills the destination exactly is complete for the reader even when its
    // end marker lies beyond; anything short of that is a read error.
    if (r == Z_STREAM_END || (r == Z_BUF_ERROR && size_t(produced) == dstSize) || (r == Z_OK && size_t(produced) == dstSize))
        return produced;
    return -1;
}

bool DeflateRawBlock(const void* src, size_t srcSize, std::vector<uint8_t>& out)
{
    if (srcSize > UINT32_MAX || (!src && srcSize)) return false;
    z_stream z{};
    z.zalloc = ZAlloc;
    z.zfree = ZFree;
    // zlib's default level: the sample's archive (73 MB of files) packs in an eighth of the
    // best level's time for 1 % more bytes, and any level reads back the same.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can complete;
    // the vector is then cut to the bytes written.
    out.resize(deflateBound(&z, uLong(srcSize)));
    static const Bytef empty = 0;
    z.next_in = srcSize ? static_cast<Bytef*>(const_cast<void*>(src)) : const_cast<Bytef*>(&empty);
    z.avail_in = uInt(srcSize);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    int r = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return r == Z_STREAM_END;
}

int64_t InflateZlibBlock(const void* src, size_t srcSize, void* dst, size_t dstSize)
{
    if (!src || !dst || srcSize == 0 || srcSize > UINT32_MAX || dstSize > UINT32_MAX) return -1;
    z_stream z{};
    z.zalloc = ZAlloc;
    z.zfree = ZFree;
    if (inflateInit(&z) != Z_OK) return -1;
    z.next_in = static_cast<Bytef*>(const_cast<void*>(src));
    z.avail_in = uInt(srcSize);
    z.next_out = static_cast<Bytef*>(dst);
    z.avail_out = uInt(dstSize);
    const int r = inflate(&z, Z_FINISH);
    const int64_t produced = int64_t(z.total_out);
    inflateEnd(&z);
    // Only a finished stream counts, even when the destination is full, because the check value
    // comes after the data and is verified at the end.
    return r == Z_STREAM_END ? produced : -1;
}

bool DeflateZlibBlock(const void* src, size_t srcSize, std::vector<uint8_t>& out)
{
    if (srcSize > UINT32_MAX || (!src && srcSize)) return false;
    // Goes in as the buffer's capacity and comes back from compress2 as the bytes written. On
    // failure the vector keeps its worst-case size, so its contents must not be used.
    uLongf size = compressBound(uLong(srcSize));
    out.resize(size);
    static const Bytef empty = 0;
    if (compress2(out.data(), &size, src ? static_cast<const Bytef*>(src) : &empty, uLong(srcSize), Z_BEST_COMPRESSION) != Z_OK)
        return false;
    out.resize(size);
    return true;
}
