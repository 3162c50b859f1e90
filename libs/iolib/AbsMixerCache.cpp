// The sliding read window of the file layer's caches.
#include "libs/iolib/AbsMixerCache.h"

#include <cstring>

#include "libs/genericlib/Memory.h"

CAbsMixerCache::CAbsMixerCache(int64_t bufferSize, int64_t blockSize, int64_t keepSize)
{
    m_bufferSize = bufferSize > 0 ? bufferSize : kDefaultBufferSize;
    m_block = blockSize > 0 ? blockSize : kDefaultBlockSize;
    m_keep = keepSize > 0 ? keepSize : 0;
    // The allocation can fail; the object still exists then, HasBuffer tells, and StreamRead
    // returns 0.
    m_buffer = static_cast<unsigned char*>(MemAllocAligned(size_t(m_bufferSize), 32));
}

CAbsMixerCache::~CAbsMixerCache() { MemFreeAligned(m_buffer); }

void CAbsMixerCache::Attach(IFileWrapper* source)
{
    // The source's own position is not consulted: reading starts at 0, and Fill or SyncSource
    // moves the source there first.
    m_cursor = m_fill = m_base = 0;
    m_source = source;
}

int64_t CAbsMixerCache::DirectRead(void* destination, int64_t count)
{
    if (!m_source || count <= 0) return 0;
    int64_t r = m_source->Read(destination, count);
    return r > 0 ? r : 0;
}

int64_t CAbsMixerCache::SourceSize() { return m_source ? m_source->Size() : 0; }
int64_t CAbsMixerCache::SourceTell() { return m_source ? m_source->Tell() : 0; }
bool CAbsMixerCache::SourceSeek(int64_t position) { return m_source && m_source->Seek(position); }

bool CAbsMixerCache::Seek(int64_t position)
{
    int64_t size = SourceSize();
    if (position < 0) position = 0;
    if (position > size) position = size;
    // The cursor may end up negative or beyond the fill; SeekAdjust settles that at the next read.
    // With the window based at 65536, a seek to 1000 gives a cursor of -64536.
    m_cursor = position - m_base;
    return true;
}

// Reads from the source into the window; never past the buffer's end.
int64_t CAbsMixerCache::Fill(int64_t at, int64_t count)
{
    if (!m_buffer || at < 0 || at >= m_bufferSize || count <= 0) return 0;
    if (count > m_bufferSize - at) count = m_bufferSize - at;
    // The bytes must land where the window says they are.
    int64_t from = m_base + at;
    if (SourceTell() != from && (!SourceSeek(from) || SourceTell() != from)) return 0;
    return DirectRead(m_buffer + at, count);
}

// Copies the smaller of count and the bytes between cursor and fill, then advances the cursor. A
// cursor outside the window gives 0 and a zeroed destination.
int64_t CAbsMixerCache::CopyOut(unsigned char* destination, int64_t count)
{
    int64_t n = m_fill - m_cursor;
    if (count < n) n = count;
    if (n < 0 || m_cursor < 0) {
        std::memset(destination, 0, size_t(count));
        return 0;
    }
    if (n > 0) std::memcpy(destination, m_buffer + m_cursor, size_t(n));
    m_cursor += n;
    return n;
}

// Moves the source to the window's start (or its fill's end); false when it would not go.
bool CAbsMixerCache::SyncSource(bool toBase)
{
    int64_t wanted = toBase ? m_base : m_base + m_fill;
    if (SourceTell() == wanted) return true;
    return SourceSeek(wanted) && SourceTell() == wanted;
}

// Empties the window and bases it on the block that holds the current position. Position 70000
// with blocks of 65536 gives base 65536 and cursor 4464, so the cursor can stand ahead of the fill
// until that block is loaded.
void CAbsMixerCache::Restart()
{
    int64_t q = m_base + m_cursor;
    if (q < 0) q = 0;
    m_base = m_block * (q / m_block);
    m_cursor = q % m_block;
    m_fill = 0;
    SyncSource(true);
}

// Makes room for n bytes behind the fill, or for -n bytes in front of it. Base and cursor shift by
// opposite amounts, so their sum, the file position, stays the same. With a full buffer of 131072,
// an insert of 65536 drops the older half and raises the base by 65536.
void CAbsMixerCache::PrepareInsert(int64_t n)
{
    if (n < 0) {
        int64_t s = -n;
        // Content pushed beyond the buffer's end is dropped from the tail.
        int64_t moved = m_fill < m_bufferSize - s ? m_fill : m_bufferSize - s;
        if (moved > 0) std::memmove(m_buffer + s, m_buffer, size_t(moved));
        m_cursor += s;
        m_base -= s;
        m_fill = m_fill + s < m_bufferSize ? m_fill + s : m_bufferSize;
        return;
    }
    if (n >= m_bufferSize) {
        Restart();
        return;
    }
    if (m_bufferSize - m_fill >= n) return;
    int64_t keep = m_bufferSize - n > 0 ? m_bufferSize - n : 0;
    // A positive m_keep caps what survives; with 0, as much stays as the new bytes leave room for.
    if (m_keep > 0 && m_keep < keep) keep = m_keep;
    if (keep > m_fill) keep = m_fill;
    if (keep > 0) std::memmove(m_buffer, m_buffer + (m_fill - keep), size_t(keep));
    m_cursor -= m_fill - keep;
    m_base += m_fill - keep;
    m_fill = keep;
}

// Makes the last bytes of a direct read the new window. The base first moves to the old fill's
// end, where that read began. For 300000 bytes and a buffer of 131072 it then skips 168928 more,
// and the cursor stands at the end, ready to read on.
void CAbsMixerCache::TakeOverDirectRead(const unsigned char* data, int64_t n)
{
    m_base += m_fill;
    int64_t taken = n;
    if (n > m_bufferSize) {
        m_base += n - m_bufferSize;
        taken = m_bufferSize;
    }
    std::memcpy(m_buffer, data + (n - taken), size_t(taken));
    m_fill = m_cursor = taken;
}

void CAbsMixerCache::SeekAdjust(int64_t count)
{
    if (m_fill != 0) {
        if (m_cursor < 0) {
            // Rounds the distance up to whole blocks: a cursor of -100 asks for one block in
            // front.
            int64_t d = ((-m_cursor + m_block - 1) / m_block) * m_block;
            if (d > m_bufferSize || -m_cursor - count > m_reachBack * m_block) {
                Restart();
            } else {
                // The window cannot begin before the start of the file, so the base limits the
                // step back.
                int64_t s = m_base < d ? m_base : d;
                PrepareInsert(-s);
                if (Fill(0, s) != s) {
                    m_fill = 0; // the front could not be had: start over at the cursor
                    Restart();
                }
            }
        } else if (m_cursor > m_fill) {
            int64_t gap = m_cursor - m_fill;
            // The gap is loaded together with the requested bytes, because the window must stay
            // one unbroken range.
            int64_t d = ((gap + count + m_block - 1) / m_block) * m_block;
            if (d > m_bufferSize || gap > m_reachForward * m_block) {
                Restart();
            } else {
                PrepareInsert(d);
                m_fill += Fill(m_fill, d);
            }
        }
    }
    if (m_fill == 0 && m_cursor != 0) Restart();
}

int64_t CAbsMixerCache::StreamRead(void* destination, int64_t count)
{
    if (count <= 0 || !destination || !m_buffer) return 0;
    unsigned char* dst = static_cast<unsigned char*>(destination);
    SeekAdjust(count);
    if (m_fill != m_cursor && m_fill != 0) {
        int64_t copied = CopyOut(dst, count);
        // The nested call finds the cursor at the fill's end, so it skips this branch and goes on
        // to the block reads.
        if (copied > 0 && copied < count) return copied + StreamRead(dst + copied, count - copied);
        return copied;
    }
    int64_t rem = count;
    int64_t done = 0;
    // The lead of the cursor over the fill is added because a restarted window must load those
    // bytes too. At most one block is left for the step after the loop.
    while (m_cursor - m_fill + rem > m_block) {
        int64_t k = (m_cursor - m_fill + rem) / m_block;
        if (!SyncSource(false)) break;
        PrepareInsert(k * m_block);
        int64_t got;
        // A run of more blocks than the buffer holds goes straight to the destination. With the
        // default sizes, 200000 bytes from a block boundary make 3 blocks against 2: 196608 are
        // read directly and 3392 through the window.
        if (BypassAllowed() && k > m_bufferSize / m_block) {
            if (m_fill < m_cursor) {
                m_fill += Fill(m_fill, m_block);
                int64_t copied = CopyOut(dst + done, rem);
                done += copied;
                rem -= copied;
                --k;
                if (m_cursor != m_fill) break; // the source ran short
            }
            int64_t want = k * m_block < rem ? k * m_block : rem;
            got = DirectRead(dst + done, want);
            if (got > 0) TakeOverDirectRead(dst + done, got);
        } else {
            m_fill += Fill(m_fill, k * m_block);
            got = CopyOut(dst + done, rem);
        }
        if (got <= 0) break;
        rem -= got;
        done += got;
    }
    if (rem > 0) {
        // A whole block is loaded even for a small rest, so the reads that follow find their bytes
        // in memory.
        PrepareInsert(m_block);
        m_fill += Fill(m_fill, m_block);
        int64_t copied = CopyOut(dst + done, rem);
        done += copied;
    }
    return done;
}
