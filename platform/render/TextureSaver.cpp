/*
 * Writes level 0 of a texture as a 24-byte header and its pixels, plain or deflated, and checks
 * such deflated pixels when they are loaded. SaveTextureToStream takes RGBA from
 * ReadTexturePixels, which tries the render thread's read-back before decoding the texture's own
 * bytes, then drops alpha if the format has three bytes a pixel. Plain sizes are known beforehand
 * and checked against the stream's room; a packed size shows only while writing. WriteDeflated and
 * CheckDeflatedPixels both work in 16384-byte pieces, so neither needs a second buffer of the
 * image's size.
 */
#include "platform/render/TextureSaver.h"

#include <zlib.h>

#include <algorithm>

#include "libs/genericlib/LittleEndian.h"
#include "platform/render/TextureDecode.h"
#include "platform/render/TextureReadBack.h"

namespace ZUN {

namespace {

constexpr size_t kHeaderBytes = 24;
constexpr size_t kChunk = 16384;

// The pixels deflated into the stream after the header, chunk by chunk: `pixels` (null: as
// many zeros). False when they do not fit.
bool WriteDeflated(MemBufferOutputStream& stream, const uint8_t* pixels, uint64_t payload)
{
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return false;
    static const uint8_t kZeros[kChunk] = {};
    uint8_t out[kChunk];
    uint64_t done = 0;
    bool ok = true;
    int flush = Z_NO_FLUSH;
    // Runs at least once, so an empty payload still gives a finished stream. A payload of 40000
    // goes in as 16384, 16384 and 7232 bytes, the last with Z_FINISH.
    do {
        const size_t take = size_t(std::min<uint64_t>(payload - done, kChunk));
        // The same zero block serves each pass, since `take` is at most its size.
        z.next_in = const_cast<Bytef*>(pixels ? pixels + done : kZeros);
        z.avail_in = uInt(take);
        done += take;
        flush = done == payload ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = out;
            z.avail_out = uInt(sizeof out);
            if (deflate(&z, flush) == Z_STREAM_ERROR) ok = false;
            const size_t made = sizeof out - z.avail_out;
            // A full output block means deflate may hold more for this input, so the inner loop
            // calls it again; a partly filled one means it has given all it can for now.
            if (ok && made > 0 && !stream.Write(out, made)) ok = false;
        } while (ok && z.avail_out == 0);
    } while (ok && flush != Z_FINISH);
    deflateEnd(&z);
    return ok;
}

} // namespace

void GetSaveTextureOptions(eSaveTexture format, int32_t* option1, int32_t* option2)
{
    const bool icon = format == kSaveTextureFormat2;
    if (option1) *option1 = icon ? 2 : 90;
    if (option2) *option2 = icon ? 16 : 0;
}

uint32_t BytesPerPixelOfSaveFormat(eSaveTexture format)
{
    return format == kSaveTextureFormat3 || format == kSaveTextureFormat4 ? 3u : 4u;
}

bool IsCompressedSaveFormat(uint32_t format) { return format == uint32_t(kSaveTextureFormat4); }

bool CheckDeflatedPixels(const uint8_t* bytes, size_t size, uint64_t expected, uint8_t* pixels)
{
    if (!bytes || size == 0) return false;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    uint8_t scratch[kChunk];
    uint64_t made = 0;
    size_t offered = 0;
    int status = Z_OK;
    // Goes on until the stream ends, breaks, gives too much or runs out of input. Input is
    // refilled only once inflate has used up the previous piece.
    while (status == Z_OK) {
        if (z.avail_in == 0 && offered < size) {
            // Offered in pieces: a stream longer than a uInt holds is still read whole.
            const size_t take = std::min<size_t>(size - offered, size_t(1) << 30);
            z.next_in = const_cast<Bytef*>(bytes + offered);
            z.avail_in = uInt(take);
            offered += take;
        }
        // Into the caller's pixels while they have room; past them into the scratch block,
        // where anything more than expected is found.
        const bool into = pixels && made < expected;
        // Once the pixels are full, inflate still has to read the stream's end and checksum, so it
        // gets the scratch block. With 12 bytes expected and 13 in the stream, the 13th lands in
        // scratch, `made` becomes 13 and the next line that compares them fails the stream.
        uint8_t* to = into ? pixels + made : scratch;
        const size_t room = into ? size_t(std::min<uint64_t>(expected - made, kChunk)) : sizeof scratch;
        z.next_out = to;
        z.avail_out = uInt(room);
        status = inflate(&z, Z_NO_FLUSH);
        made += room - z.avail_out;
        if (made > expected) status = Z_DATA_ERROR;
        // No progress with no input left means the stream was cut short; the status is then not
        // Z_STREAM_END, so the result is false.
        if (status == Z_BUF_ERROR && z.avail_in == 0 && offered == size) break;
        if (status == Z_BUF_ERROR) status = Z_OK;
    }
    // The last two conditions refuse bytes that follow the end of the stream.
    const bool whole = status == Z_STREAM_END && made == expected && z.avail_in == 0 && offered == size;
    inflateEnd(&z);
    return whole;
}

bool ReadTexturePixels(const ITexture* texture, std::vector<uint8_t>& rgba)
{
    rgba.clear();
    if (!texture || !texture->IsCreated()) return false;
    const size_t bytes = size_t(texture->GetWidth()) * texture->GetHeight() * 4;
    uint32_t width = 0, height = 0;
    // The size is compared because the caller indexes `rgba` by the texture's own width and
    // height. A timeout or a mismatch falls through to the texture's own bytes.
    if (TextureReadBack::Instance().Read(texture, rgba, width, height, kSaveReadBackTimeoutMs) &&
        width == texture->GetWidth() && height == texture->GetHeight() && rgba.size() == bytes)
        return true;
    rgba.clear();
    const uint8_t* level = texture->GetLevelData(0);
    if (!level) return false;
    rgba.resize(bytes);
    if (TextureDecode(texture->GetFormat(), texture->GetWidth(), texture->GetHeight(), level,
                      size_t(texture->GetLevelBytes(0)), rgba.data()))
        return true;
    rgba.clear();
    return false;
}

int SaveTextureToStream(const ITexture* texture, MemBufferOutputStream& stream, eSaveTexture format, int32_t option1,
                        int32_t option2)
{
    if (!texture || !texture->IsCreated()) return 0;
    const uint32_t perPixel = BytesPerPixelOfSaveFormat(format);
    const uint64_t pixels = uint64_t{texture->GetWidth()} * texture->GetHeight();
    const uint64_t payload = pixels * perPixel;
    uint8_t header[kHeaderBytes] = {'Q', 'T', 'X', 'S'};
    StoreLittleEndian<uint32_t>(header + 4, texture->GetWidth());
    StoreLittleEndian<uint32_t>(header + 8, texture->GetHeight());
    StoreLittleEndian<uint32_t>(header + 12, static_cast<uint32_t>(format));
    StoreLittleEndian<uint32_t>(header + 16, static_cast<uint32_t>(option1));
    StoreLittleEndian<uint32_t>(header + 20, static_cast<uint32_t>(option2));
    const bool packed = IsCompressedSaveFormat(format);
    // Checked before the read-back, so a plain save that cannot fit returns without waiting for
    // the render thread and without writing a header.
    if (!packed &&
        (payload > stream.GetCapacity() || sizeof(header) + payload > stream.GetCapacity() - stream.GetSize()))
        return 0;
    std::vector<uint8_t> rgba;
    const bool read = ReadTexturePixels(texture, rgba);
    // Packed in place: each pixel's first `perPixel` bytes.
    if (read && perPixel != 4)
        for (size_t i = 0; i < pixels; ++i)
            for (uint32_t c = 0; c < perPixel; ++c) rgba[i * perPixel + c] = rgba[i * 4 + c];
    if (packed) {
        // A stream too small for the packed pixels answers 0, as for the plain formats.
        return stream.Write(header, sizeof(header)) && WriteDeflated(stream, read ? rgba.data() : nullptr, payload) ? 1
                                                                                                                    : 0;
    }
    if (!read) return stream.Write(header, sizeof(header)) && stream.WriteZeros(static_cast<size_t>(payload)) ? 1 : 0;
    // `rgba` still has four bytes a pixel of storage, so the length comes from `payload`. Packing
    // in rising order overwrites nothing unread: pixel 1 moves from bytes 4 to 6 down to 3 to 5.
    return stream.Write(header, sizeof(header)) && stream.Write(rgba.data(), static_cast<size_t>(payload)) ? 1 : 0;
}

} // namespace ZUN
