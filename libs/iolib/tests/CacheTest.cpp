// The sliding read window against a source that counts its reads.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "libs/iolib/BufferWrapper.h"
#include "libs/iolib/Cache.h"
#include "libs/iolib/FileCache.h"

namespace {

// A memory source that records every read it serves.
class CountingSource : public CXR_BufferWrapper {
public:
    // The term i / 251 makes blocks differ: i * 7 alone repeats every 256 bytes, while with it
    // offset 0 holds 0 and offset 65536 holds 5. Data taken from the wrong block therefore fails
    // the comparisons. The base class is given the vector's memory, so m_bytes must not be resized
    // later.
    explicit CountingSource(size_t size) : m_bytes(size)
    {
        for (size_t i = 0; i < size; ++i) m_bytes[i] = uint8_t(i * 7 + i / 251);
        Init(m_bytes.data(), int64_t(size));
    }
    int64_t Read(void* buffer, int64_t count) override
    {
        reads.push_back(count);
        return CXR_BufferWrapper::Read(buffer, count);
    }
    // The tests keep the source on the stack, so releasing it must not free it.
    void Release() override {}
    std::vector<uint8_t> m_bytes;
    std::vector<int64_t> reads;
};

} // namespace

TEST(ReadCache, SmallReadLoadsOneBlock)
{
    CountingSource src(1 << 20);
    CFileCache cache;
    cache.Attach(&src);
    uint8_t buf[10];
    EXPECT_EQ(cache.StreamRead(buf, 10), 10);
    EXPECT_EQ(src.reads, std::vector<int64_t>{65536});
    EXPECT_EQ(0, std::memcmp(buf, src.m_bytes.data(), 10));
    EXPECT_EQ(cache.StreamRead(buf, 10), 10);
    EXPECT_EQ(src.reads.size(), 1u) << "served from the window";
}

TEST(ReadCache, LargeReadGoesStraightToTheCaller)
{
    CountingSource src(1 << 20);
    CFileCache cache;
    cache.Attach(&src);
    std::vector<uint8_t> out(300000);
    EXPECT_EQ(cache.StreamRead(out.data(), 300000), 300000);
    // Four whole blocks, 4 x 65536 = 262144, are read at once; the remaining 37856 bytes bring in
    // one block more.
    EXPECT_EQ(src.reads, (std::vector<int64_t>{262144, 65536}));
    // The window runs from 3 x 65536 to 5 x 65536: the last block of the long read is kept in
    // front of the one loaded for the tail.
    EXPECT_EQ(cache.WindowBase(), 196608);
    EXPECT_EQ(cache.WindowBase() + cache.WindowFill(), 327680);
    EXPECT_EQ(0, std::memcmp(out.data(), src.m_bytes.data(), out.size()));
}

TEST(ReadCache, ShortSeeksExtendTheWindowLongOnesRestartIt)
{
    CountingSource src(1 << 20);
    CFileCache cache;
    cache.Attach(&src);
    uint8_t b[16];
    cache.Seek(200000);
    cache.StreamRead(b, 16);
    int64_t base = cache.WindowBase();
    // 200000 lies in the block that starts at 3 x 65536 = 196608.
    EXPECT_EQ(base, 196608);
    cache.Seek(base - 100);
    EXPECT_EQ(cache.StreamRead(b, 16), 16);
    EXPECT_EQ(cache.WindowBase(), base - 65536) << "one block added in front";
    EXPECT_EQ(0, std::memcmp(b, src.m_bytes.data() + base - 100, 16));
    int64_t end = cache.WindowBase() + cache.WindowFill();
    cache.Seek(end + 2 * 65536 + 5);
    EXPECT_EQ(cache.StreamRead(b, 16), 16);
    // The new window starts at the target rounded down to a block boundary, not at the target
    // itself.
    EXPECT_EQ(cache.WindowBase(), ((end + 2 * 65536 + 5) / 65536) * 65536);
    EXPECT_EQ(0, std::memcmp(b, src.m_bytes.data() + end + 2 * 65536 + 5, 16));
}

TEST(ReadCache, EndOfSourceGivesTheRestThenNothing)
{
    CountingSource src(1000);
    CFileCache cache;
    cache.Attach(&src);
    cache.Seek(990);
    uint8_t b[64];
    EXPECT_EQ(cache.StreamRead(b, 64), 10);
    EXPECT_EQ(cache.StreamRead(b, 64), 0);
    cache.Seek(5000);
    EXPECT_EQ(cache.Tell(), 1000) << "seeks are kept within the source";
}

TEST(ReadCache, RandomReadsMatchTheSource)
{
    CountingSource src(700000);
    CFileCache cache;
    cache.Attach(&src);
    uint32_t x = 12345;
    std::vector<uint8_t> buf(200000);
    for (int i = 0; i < 400; ++i) {
        // A fixed seed and wrapping 32-bit arithmetic give the same sequence on every run, so a
        // failing round number can be reproduced.
        x = x * 1664525u + 1013904223u;
        int64_t pos = int64_t(x % 700000);
        x = x * 1664525u + 1013904223u;
        // Every tenth round may ask for up to 199999 bytes, the others for at most 2999, which
        // mixes long and short reads on one window.
        int64_t n = int64_t(x % (i % 10 == 0 ? 200000 : 3000));
        cache.Seek(pos);
        int64_t want = std::min<int64_t>(n, 700000 - pos);
        ASSERT_EQ(cache.StreamRead(buf.data(), n), want) << i;
        ASSERT_EQ(0, std::memcmp(buf.data(), src.m_bytes.data() + pos, size_t(want))) << i;
    }
}
