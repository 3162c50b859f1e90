#include "platform/render/TextureSaver.h"

#include <zlib.h>

#include <algorithm>

#include "libs/genericlib/LittleEndian.h"

namespace ZUN {

namespace {

constexpr size_t kHeaderBytes = 24;
constexpr size_t kChunk = 16384;

// The level's pixels deflated into the stream after the header: the headless textures hold
// none, so zeros are packed, chunk by chunk. False when they do not fit.
bool WriteDeflatedZeros(MemBufferOutputStream& stream, uint64_t payload)
{
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return false;
    static const uint8_t kZeros[kChunk] = {};
    uint8_t out[kChunk];
    uint64_t left = payload;
    bool ok = true;
    int flush = Z_NO_FLUSH;
    do {
        const size_t take = size_t(std::min<uint64_t>(left, kChunk));
        z.next_in = const_cast<Bytef*>(kZeros);
        z.avail_in = uInt(take);
        left -= take;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = out;
            z.avail_out = uInt(sizeof out);
            if (deflate(&z, flush) == Z_STREAM_ERROR) ok = false;
            const size_t made = sizeof out - z.avail_out;
            if (ok && made > 0 && !stream.Write(out, made)) ok = false;
        } while (ok && z.avail_out == 0);
    } while (ok && flush != Z_FINISH);
    deflateEnd(&z);
    return ok;
}

} // namespace

uint32_t BytesPerPixelOfSaveFormat(eSaveTexture format)
{
    return format == kSaveTextureFormat3 || format == kSaveTextureFormat4 ? 3u : 4u;
}

bool IsCompressedSaveFormat(uint32_t format) { return format == uint32_t(kSaveTextureFormat4); }

bool CheckDeflatedPixels(const uint8_t* bytes, size_t size, uint64_t expected)
{
    if (!bytes || size == 0) return false;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    uint8_t out[kChunk];
    uint64_t made = 0;
    size_t offered = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (z.avail_in == 0 && offered < size) {
            // Offered in pieces: a stream longer than a uInt holds is still read whole.
            const size_t take = std::min<size_t>(size - offered, size_t(1) << 30);
            z.next_in = const_cast<Bytef*>(bytes + offered);
            z.avail_in = uInt(take);
            offered += take;
        }
        z.next_out = out;
        z.avail_out = uInt(sizeof out);
        status = inflate(&z, Z_NO_FLUSH);
        made += sizeof out - z.avail_out;
        if (made > expected) status = Z_DATA_ERROR;
        if (status == Z_BUF_ERROR && z.avail_in == 0 && offered == size) break;
        if (status == Z_BUF_ERROR) status = Z_OK;
    }
    const bool whole = status == Z_STREAM_END && made == expected && z.avail_in == 0 && offered == size;
    inflateEnd(&z);
    return whole;
}

int SaveTextureToStream(const ITexture* texture, MemBufferOutputStream& stream, eSaveTexture format, int32_t option1,
                        int32_t option2)
{
    if (!texture || !texture->IsCreated()) return 0;
    const uint64_t pixels = uint64_t{texture->GetWidth()} * texture->GetHeight();
    const uint64_t payload = pixels * BytesPerPixelOfSaveFormat(format);
    uint8_t header[kHeaderBytes] = {'Q', 'T', 'X', 'S'};
    StoreLittleEndian<uint32_t>(header + 4, texture->GetWidth());
    StoreLittleEndian<uint32_t>(header + 8, texture->GetHeight());
    StoreLittleEndian<uint32_t>(header + 12, static_cast<uint32_t>(format));
    StoreLittleEndian<uint32_t>(header + 16, static_cast<uint32_t>(option1));
    StoreLittleEndian<uint32_t>(header + 20, static_cast<uint32_t>(option2));
    if (IsCompressedSaveFormat(format)) {
        // A stream too small for the packed pixels answers 0, as for the plain formats.
        return stream.Write(header, sizeof(header)) && WriteDeflatedZeros(stream, payload) ? 1 : 0;
    }
    if (payload > stream.GetCapacity() || sizeof(header) + payload > stream.GetCapacity() - stream.GetSize()) return 0;
    return stream.Write(header, sizeof(header)) && stream.WriteZeros(static_cast<size_t>(payload)) ? 1 : 0;
}

} // namespace ZUN
