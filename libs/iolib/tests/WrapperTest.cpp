// Archive entries, disk files and memory blocks read as streams.
#include "IoTestSupport.h"

#include "libs/iolib/FakeWrapper.h"
#include "libs/iolib/FileWrapper.h"
#include "libs/iolib/MixerWrapper.h"
#include "libs/iolib/RawInflater.h"

using namespace iotest;

class Wrappers : public LayerTest {
protected:
    // The caller holds one use of the returned archive and gives it up with ReleaseUse; each
    // wrapper made on it holds another.
    CMixerRTLib* OpenArchive(CMixWriter& w)
    {
        WriteFile("w.mix", w.Build());
        return CMixerRTLib::Open("w.mix", false);
    }
};

TEST_F(Wrappers, StoredEntryReadIsCutAtItsEnd)
{
    CMixWriter w;
    w.AddFile("pad", Pattern(33, 9), false);
    std::vector<uint8_t> content = Pattern(80, 3);
    w.AddFile("e", content, false);
    CMixerRTLib* lib = OpenArchive(w);
    ASSERT_NE(lib, nullptr);
    CMixerWrapper* e = CreateEntryWrapper(lib, "e", true);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(CreateEntryWrapper(lib, "e", false), nullptr) << "entries are read-only";
    // One use is the opener's and one the reader's; the refused writable wrapper left none behind.
    EXPECT_EQ(lib->GetUseCount(), 2);
    ASSERT_TRUE(e->Seek(50));
    uint8_t buf[100];
    // The entry has 80 bytes and the position is 50, so a request for 100 gets 30.
    EXPECT_EQ(e->Read(buf, 100), 30);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 30), std::vector<uint8_t>(content.begin() + 50, content.end()));
    EXPECT_EQ(e->Read(buf, 100), 0);
    e->Release();
    EXPECT_EQ(lib->GetUseCount(), 1);
    lib->ReleaseUse();
}

// Both readers share one archive, so reads are interleaved: a reader relying on a shared file
// position would continue where the other one stopped.
TEST_F(Wrappers, TwoReadersOfOneArchiveKeepTheirOwnPositions)
{
    CMixWriter w;
    std::vector<uint8_t> a = Pattern(200000, 1), b = Pattern(150000, 2);
    w.AddFile("a", a, false);
    w.AddFile("b", b, true);
    CMixerRTLib* lib = OpenArchive(w);
    CMixerWrapper* ra = CreateEntryWrapper(lib, "a", true);
    CMixerWrapper* rb = CreateEntryWrapper(lib, "b", true);
    std::vector<uint8_t> ga, gb;
    std::vector<uint8_t> chunk(7000);
    // With full reads, entry a is used up after 29 calls (28 of 7000 and one of 4000) and b after
    // 30 of 5000. The loop therefore goes on until both give 0, which also reads a again past its
    // end.
    for (;;) {
        int64_t n1 = ra->Read(chunk.data(), 7000);
        // Both readers fill the same chunk, so these bytes must be copied out before the next
        // read.
        ga.insert(ga.end(), chunk.begin(), chunk.begin() + n1);
        int64_t n2 = rb->Read(chunk.data(), 5000);
        gb.insert(gb.end(), chunk.begin(), chunk.begin() + n2);
        if (n1 == 0 && n2 == 0) break;
    }
    EXPECT_EQ(ga, a);
    EXPECT_EQ(gb, b);
    ra->Release();
    rb->Release();
    lib->ReleaseUse();
}

TEST_F(Wrappers, CompressedEntryYieldsExactlyItsSizeInPieces)
{
    CMixWriter w;
    // The size is no multiple of the 1000-byte reads, so the last piece is a partial one of 457
    // bytes.
    std::vector<uint8_t> content(123457);
    // Runs of 100 equal bytes cycling through seven letters, which deflate packs well.
    for (size_t i = 0; i < content.size(); ++i) content[i] = uint8_t((i / 100) % 7 + 'a');
    w.AddFile("c", content, true);
    CMixerRTLib* lib = OpenArchive(w);
    CMixerWrapper* c = CreateEntryWrapper(lib, "c", true);
    ASSERT_TRUE(c->IsCompressed());
    std::vector<uint8_t> got;
    uint8_t buf[1000];
    int64_t n;
    while ((n = c->Read(buf, 1000)) > 0) got.insert(got.end(), buf, buf + n);
    EXPECT_EQ(got, content);
    EXPECT_EQ(c->Read(buf, 1000), 0);
    c->Release();
    lib->ReleaseUse();
}

TEST_F(Wrappers, SeekingACompressedEntryGoesWhereItSays)
{
    CMixWriter w;
    std::vector<uint8_t> content = Pattern(100000, 4);
    w.AddFile("c", content, true);
    CMixerRTLib* lib = OpenArchive(w);
    CMixerWrapper* c = CreateEntryWrapper(lib, "c", true);
    uint8_t buf[64];
    // The order mixes jumps forward and back. A deflate stream cannot be entered at an arbitrary
    // byte, so going from 70064 back to 10 means inflating again from an earlier point.
    for (int64_t pos : {70000, 10, 99990, 0, 50000}) {
        ASSERT_TRUE(c->Seek(pos));
        EXPECT_EQ(c->Tell(), pos);
        int64_t n = c->Read(buf, 64);
        // At 99990 only 10 bytes remain, so the read is shorter than the 64 asked for; the other
        // positions give all 64.
        ASSERT_EQ(n, std::min<int64_t>(64, 100000 - pos));
        EXPECT_EQ(0, std::memcmp(buf, content.data() + pos, size_t(n))) << pos;
    }
    c->Release();
    lib->ReleaseUse();
}

TEST_F(Wrappers, DamagedOrShortDeflateIsAReadErrorNotAHang)
{
    std::vector<uint8_t> content = Pattern(20000, 5);
    std::vector<uint8_t> packed;
    ASSERT_TRUE(DeflateRawBlock(content.data(), content.size(), packed));
    struct Case {
        const char* what;
        std::vector<uint8_t> stored;
        uint32_t size;
    };
    std::vector<uint8_t> cut(packed.begin(), packed.begin() + ptrdiff_t(packed.size() / 2));
    // The low three bits of 0xFF announce a final block of deflate's reserved type 3, so inflating
    // fails at the first block.
    std::vector<uint8_t> garbage(packed.size(), 0xFF);
    // The size is what the entry claims to unpack to. In the third case the stream is whole but
    // yields 20000 of the claimed 30000 bytes, so its proper end must count as a failure too.
    const Case cases[] = {
        {"stream cut in half", cut, 20000},
        {"not deflate at all", garbage, 20000},
        {"size larger than the stream gives", packed, 30000},
        {"no stored bytes", {}, 100},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ResetLayer();
        CMixWriter w;
        w.AddStored("d", k.stored, k.size, true);
        CMixerRTLib* lib = OpenArchive(w);
        CMixerWrapper* d = CreateEntryWrapper(lib, "d", true);
        ASSERT_NE(d, nullptr);
        std::vector<uint8_t> buf(k.size);
        int64_t total = 0, n;
        // Full reads of 4096 cover even 30000 bytes in eight calls; the cap of 100 turns endless
        // output into a failed test.
        int calls = 0;
        while ((n = d->Read(buf.data(), 4096)) > 0 && ++calls < 100) total += n;
        EXPECT_LT(total, int64_t(k.size));
        // A short total alone could be taken for a normal end; HasFailed tells the two apart.
        EXPECT_TRUE(d->HasFailed());
        // Once failed, the wrapper gives 0 for further reads.
        EXPECT_EQ(d->Read(buf.data(), 10), 0);
        d->Release();
        lib->ReleaseUse();
    }
}

TEST_F(Wrappers, DiskWrapperReadsWritesAndTruncates)
{
    WriteFile("disk.bin", Pattern(5000, 8));
    // The file was written as disk.bin, so this also checks that the name is found regardless of
    // case.
    CFileWrapper* r = CreateDiskWrapper("DISK.BIN", true, 131072);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Size(), 5000);
    std::vector<uint8_t> buf(6000);
    ASSERT_TRUE(r->Seek(1000));
    EXPECT_EQ(r->Read(buf.data(), 6000), 4000);
    EXPECT_EQ(0, std::memcmp(buf.data(), Pattern(5000, 8).data() + 1000, 4000));
    r->Release();

    CFileWrapper* rw = CreateDiskWrapper("disk.bin", false, 0);
    ASSERT_NE(rw, nullptr);
    ASSERT_TRUE(rw->Seek(10));
    // Truncate cuts at the current position, here 10, and then moves the position to the start.
    EXPECT_TRUE(rw->Truncate());
    EXPECT_EQ(rw->Tell(), 0);
    rw->Release();
    EXPECT_EQ(ReadNative("disk.bin").size(), 10u);

    // Opening a missing file for writing creates it.
    CFileWrapper* fresh = CreateDiskWrapper("new.bin", false, 0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Write("abc", 3), 3);
    fresh->Release();
    EXPECT_EQ(ReadNative("new.bin"), Bytes("abc"));
}

// A file that was never opened still has a wrapper to answer its calls, so they need no null test.
TEST_F(Wrappers, ClosedFileHasTheFakeWrapper)
{
    CEnFile f;
    EXPECT_STREQ(f.GetName(), "FAKE");
    char b[4];
    EXPECT_EQ(f.Read(b, 1, 4), 0);
    EXPECT_FALSE(f.IsOpen());
    EXPECT_FALSE(f.Close());
}
