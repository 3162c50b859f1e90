// Raw deflate (RFC 1951, no zlib or gzip wrapper) for compressed archive entries and the
// data packed into the program: a streaming decoder for entries read piece by piece, and
// whole-block helpers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CRawInflater {
public:
    // Bytes of compressed input taken from the source at a time.
    static constexpr size_t kInputSize = 8192;

    CRawInflater();
    ~CRawInflater();
    CRawInflater(const CRawInflater&) = delete;
    CRawInflater& operator=(const CRawInflater&) = delete;

    // Starts (or restarts) a stream; false when zlib could not be set up.
    bool Init();
    void End();
    bool IsActive() const { return m_active; }

    enum EResult {
        kProduced,  // some output made or input taken; call again
        kStreamEnd, // the stream is complete
        kStalled,   // no input left and no progress: the stream ran short
        kDamaged,   // the stream is not valid deflate
    };
    // The decoder's own input buffer, refilled by the caller when InputLeft() is 0.
    uint8_t* InputBuffer() { return m_input; }
    size_t InputLeft() const;
    void SetInput(size_t count);
    // One inflate step into [out, out + room); `produced` receives the bytes made.
    EResult Step(uint8_t* out, size_t room, size_t& produced);

private:
    void* m_stream; // z_stream, kept out of the header
    bool m_active = false;
    uint8_t m_input[kInputSize];
};

// Inflates a whole raw deflate block into [dst, dst + dstSize). Returns the bytes produced, or
// -1 when the stream is damaged or ends before filling the destination.
int64_t InflateRawBlock(const void* src, size_t srcSize, void* dst, size_t dstSize);
// Deflates a block as a raw stream (zlib's default level). False when zlib failed.
bool DeflateRawBlock(const void* src, size_t srcSize, std::vector<uint8_t>& out);
// Inflates a whole zlib stream (with its header and check value) that must end within
// [dst, dst + dstSize). Returns the bytes produced, or -1 when the stream is damaged, runs
// short or needs more room.
int64_t InflateZlibBlock(const void* src, size_t srcSize, void* dst, size_t dstSize);
// Deflates a block as a zlib stream. False when zlib failed.
bool DeflateZlibBlock(const void* src, size_t srcSize, std::vector<uint8_t>& out);
