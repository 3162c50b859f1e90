// Asynchronous files: completions, whole-sector reads of stored entries, compressed entries
// decoded at open.
#include "IoTestSupport.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include "libs/genericlib/Memory.h"
#include "libs/iolib/EnAsyncFile.h"

using namespace iotest;

namespace {

// Runs asynchronous opens, reads, seeks and closes, and checks both the bytes delivered and the
// completions reported. Completions are collected in a Recorder under its lock; a test usually
// acts, then calls Take, which waits for the pending work and empties the list, so each check sees
// just the events since the last one. The closing stress test instead overwrites the caller's
// buffer after Close and looks for bytes or calls that arrive too late.
struct Event {
    uint32_t op;
    int32_t value;
    uint64_t size;
};

// Files hold only a raw pointer to the recorder, so it has to outlive them. The tests declare it
// before the file, which makes it the later of the two to be destroyed.
struct Recorder {
    std::mutex lock;
    std::vector<Event> events;
    // Joins the two 32-bit halves into one 64-bit size: lo 4000 with hi 0 gives 4000, while hi 1
    // would add 4294967296.
    static void Completion(CEnAsyncFile*, uint32_t lo, uint32_t hi, int32_t value, uint32_t op, void* data)
    {
        Recorder* r = static_cast<Recorder*>(data);
        std::lock_guard<std::mutex> g(r->lock);
        r->events.push_back(Event{op, value, uint64_t(lo) | uint64_t(hi) << 32});
    }
    // The wait has to come before the lock is taken. With the lock held, a completion still to
    // come would block in Completion and the wait could not end.
    std::vector<Event> Take()
    {
        ZUN::WaitForAsyncFiles();
        std::lock_guard<std::mutex> g(lock);
        std::vector<Event> e;
        e.swap(events);
        return e;
    }
    // Doesn't wait, unlike Take, so it shows which completions had arrived by the time a call
    // returned.
    size_t CountNow()
    {
        std::lock_guard<std::mutex> g(lock);
        return events.size();
    }
};

} // namespace

class AsyncFile : public LayerTest {
protected:
    std::vector<uint8_t> m_content = Content();
    static std::vector<uint8_t> Content()
    {
        std::string text;
        // The text repeats every 323 bytes (ten pieces of 8 and 27 of 9), so deflate has something
        // to shrink. As 323 doesn't divide 512, data shifted by one sector doesn't match.
        for (int i = 0; text.size() < 4000; ++i) text += "stage " + std::to_string(i % 37) + ";";
        text.resize(4000);
        return Bytes(text);
    }
    void WriteArchiveWithEntryAt1000(bool compressed)
    {
        CMixWriter w;
        // The padding moves the next entry away from a sector boundary, so that whole-sector reads
        // have to drop bytes in front of it.
        w.AddFile("pad", Pattern(984, 1), false);
        w.AddFile("Data\\e.bin", m_content, compressed);
        WriteFile("Data.mix", w.Build());
    }
};

TEST_F(AsyncFile, StoredEntryReadsWholeSectors)
{
    // The offsets worked out in this test hold only for sectors of 512 bytes.
    ASSERT_EQ(ZUN::GetBytesPerSector(), 512u);
    WriteArchiveWithEntryAt1000(false);
    Recorder rec;
    CEnAsyncFile f;
    f.SetCompletion(&Recorder::Completion, &rec);
    ASSERT_TRUE(f.Open("DATA\\E.BIN", "rb", kFileSourceArchives));
    std::vector<Event> ev = rec.Take();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].op, ZUN::kAsyncOpened);
    EXPECT_EQ(ev[0].size, 4000u);

    std::vector<uint8_t> buf(3000);
    EXPECT_EQ(f.Read(buf.data(), 1, 10), 10);
    // With the entry at 1000, the sector from 512 to 1023 holds its first 24 bytes, enough for the
    // ten asked for.
    EXPECT_EQ(rec.CountNow(), 1u) << "served from the open's sector before the call returned";
    EXPECT_EQ(0, std::memcmp(buf.data(), m_content.data(), 10));
    rec.Take();

    EXPECT_EQ(f.Read(buf.data(), 1, 3000), 3000);
    ev = rec.Take();
    ASSERT_EQ(ev.size(), 1u) << "one completion for the whole read";
    EXPECT_EQ(ev[0].op, ZUN::kAsyncRead);
    EXPECT_EQ(ev[0].value, 3000);
    EXPECT_EQ(0, std::memcmp(buf.data(), m_content.data() + 10, 3000));
    EXPECT_EQ(f.Tell(), 3010);

    // The position 3005 lies in the sector the last read kept.
    ASSERT_TRUE(f.Seek(3005, 0));
    // Position 3005 is archive offset 4005, in the sector from 3584 to 4095 where the last read
    // ended at 4010. The completion is therefore there without any wait.
    EXPECT_EQ(rec.CountNow(), 1u);
    ev = rec.Take();
    EXPECT_EQ(ev[0].op, ZUN::kAsyncSeeked);
    EXPECT_EQ(ev[0].value, 3005);
    // Position 100 is archive offset 1100, outside the sector kept, so this seek is checked only
    // after waiting.
    ASSERT_TRUE(f.Seek(100, 0));
    ev = rec.Take();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].value, 100);
    EXPECT_EQ(f.Read(buf.data(), 1, 3000), 3000);
    rec.Take();
    EXPECT_EQ(0, std::memcmp(buf.data(), m_content.data() + 100, 3000));
    // The last read ended at 3100, which leaves 4000 - 3100 = 900 bytes.
    EXPECT_EQ(f.Read(buf.data(), 1, 3000), 900) << "cut at the entry's end";
    rec.Take();
    EXPECT_TRUE(f.IsEof());

    EXPECT_TRUE(f.Close());
    ev = rec.Take();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].op, ZUN::kAsyncClosed);
}

TEST_F(AsyncFile, CompressedEntryIsDecodedWithTheSameDeflateAtOpen)
{
    WriteArchiveWithEntryAt1000(true);
    {
        CMixerRTLib* lib = CMixerRTLib::Open("Data.mix", false);
        // Makes sure the entry really is compressed; a stored one would leave the decoding
        // untested.
        ASSERT_TRUE(lib && lib->FindEntry("Data\\e.bin") && lib->FindEntry("Data\\e.bin")->compressed);
        lib->ReleaseUse();
    }
    Recorder rec;
    CEnAsyncFile f;
    f.SetCompletion(&Recorder::Completion, &rec);
    ASSERT_TRUE(f.Open("Data\\e.bin", "rb", kFileSourceArchives));
    std::vector<Event> ev = rec.Take();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].op, ZUN::kAsyncOpened);
    // The archive is closed and deleted only after the open has completed, so the reads below can
    // succeed only from decoded data in memory.
    CMixerRTLib::CloseAll();
    std::filesystem::remove(Native("Data.mix"));
    std::vector<uint8_t> buf(5000);
    // Counts are in elements, as with fread: 1000 elements of 4 bytes are the whole 4000.
    EXPECT_EQ(f.Read(buf.data(), 4, 1000), 1000);
    EXPECT_EQ(0, std::memcmp(buf.data(), m_content.data(), 4000)) << "never touches the disk again";
    ASSERT_TRUE(f.Seek(3990, 0));
    EXPECT_EQ(f.Read(buf.data(), 1, 100), 10);
    ev = rec.Take();
    // One completion each for the read, the seek and the second read, which gets the 10 bytes from
    // 3990 to 4000.
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[2].value, 10);
}

TEST_F(AsyncFile, DamagedCompressedEntryFailsItsOpen)
{
    CMixWriter w;
    // The low three bits of 0xFF announce a final block of the reserved type 3, which is invalid
    // deflate data.
    w.AddStored("Data\\bad.bin", std::vector<uint8_t>(300, 0xFF), 1000, true);
    w.AddStored("Data\\huge.bin", std::vector<uint8_t>(10, 0), 0x7FFFFFFF, true);
    WriteFile("Data.mix", w.Build());
    Recorder rec;
    CEnAsyncFile f;
    f.SetCompletion(&Recorder::Completion, &rec);
    // The open itself is accepted, since the damage shows only when the data is decoded; the
    // failure comes with the completion.
    ASSERT_TRUE(f.Open("Data\\bad.bin", "rb", kFileSourceArchives));
    std::vector<Event> ev = rec.Take();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].op, ZUN::kAsyncOpened | ZUN::kAsyncFailureBit);
    f.Close();
    rec.Take();
    // Deflate expands by at most about 1032 to 1, so 10 bytes can't give more than some 10 KB. The
    // declared 2147483647 is refused before anything is queued.
    EXPECT_FALSE(f.Open("Data\\huge.bin", "rb", kFileSourceArchives)) << "a size no deflate stream can reach";
}

TEST_F(AsyncFile, ArchivesAreSearchedLikeBufferedFiles)
{
    // The language folder's entry comes before the plain one; an archive found by the folder
    // walk is searched the same way.
    SetLanguageFolder("ITA");
    CMixWriter w;
    w.AddFile("Data\\e.bin", Bytes("plain"), false);
    w.AddFile("Data\\ITA\\e.bin", Bytes("italiano"), false);
    WriteFile("Data.mix", w.Build());
    // The test doesn't close the archive between the passes, so the second one can find it already
    // open.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "found by the folder walk" : "found among the open archives");
        Recorder rec;
        CEnAsyncFile f;
        f.SetCompletion(&Recorder::Completion, &rec);
        ASSERT_TRUE(f.Open("Data\\e.bin", "rb", kFileSourceArchives));
        rec.Take();
        // The size alone tells the entries apart: "italiano" has 8 bytes, "plain" only 5.
        EXPECT_EQ(f.GetSize(), 8);
        char buf[8] = {};
        EXPECT_EQ(f.Read(buf, 1, 8), 8);
        rec.Take();
        EXPECT_EQ(std::string(buf, 8), "italiano");
        f.Close();
        rec.Take();
    }

    // An external entry reads the loose file beside its archive.
    CMixWriter dlcArchive;
    // The entry carries no bytes of its own, only the declared size 5, which matches the text of
    // the loose file.
    dlcArchive.AddStored("DATA\\X.XML", {}, 5, false, true);
    WriteFile("DLC/PACK/Data.mix", dlcArchive.Build());
    WriteText("DLC/PACK/Data/x.xml", "extra");
    CMixerRTLib* dlc = CMixerRTLib::Open("DLC\\PACK\\DATA.MIX", false);
    ASSERT_NE(dlc, nullptr);
    Recorder rec;
    CEnAsyncFile f;
    f.SetCompletion(&Recorder::Completion, &rec);
    ASSERT_TRUE(f.Open("Data\\x.xml", "rb", kFileSourceArchives));
    rec.Take();
    // Zeroed, so that the 5 bytes read are followed by a terminator for the string comparison.
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, 1, 5), 5);
    rec.Take();
    EXPECT_STREQ(buf, "extra");
    f.Close();
    rec.Take();
    // Gives back the use taken by Open, once the file's close has completed.
    dlc->ReleaseUse();
}

TEST_F(AsyncFile, GameFileSystemPassesCompletionsOn)
{
    WriteFile("Data/loose.bin", Pattern(3000, 2));
    struct Seen {
        std::mutex lock;
        std::vector<std::array<uint32_t, 4>> calls;
    } seen;
    // The function captures nothing and reaches its state through the data pointer, so seen has to
    // stay alive until the last completion.
    auto fn = [](ZUN::GFile*, uint32_t a, uint32_t b, int32_t result, uint32_t op, void* data) {
        Seen* s = static_cast<Seen*>(data);
        std::lock_guard<std::mutex> g(s->lock);
        s->calls.push_back({a, b, uint32_t(result), op});
    };
    ZUN::GFileA* h = ZUN::fopenA("DATA\\LOOSE.BIN", ZUN::kFileRead, fn, &seen);
    ASSERT_NE(h, nullptr);
    // Waiting here puts the open's completion before the read is issued, which the fixed order of
    // calls checked below relies on.
    ZUN::WaitForAsyncFiles();
    std::vector<uint8_t> buf(3000);
    ZUN::freadA(buf.data(), 1, 3000, h);
    ZUN::WaitForAsyncFiles();
    EXPECT_EQ(ZUN::fsyncA(h, true), ZUN::kFileStatusDone);
    EXPECT_EQ(buf, Pattern(3000, 2));
    ZUN::fcloseA(h);
    ZUN::WaitForAsyncFiles();
    // Read without the lock, which is fine only because the wait above has let the last completion
    // finish.
    ASSERT_EQ(seen.calls.size(), 3u);
    EXPECT_EQ(seen.calls[0], (std::array<uint32_t, 4>{0, 0, 3, ZUN::kAsyncOpened}));
    // A read reports its byte count in the first word; the open and the close leave both words 0.
    EXPECT_EQ(seen.calls[1], (std::array<uint32_t, 4>{3000, 0, 3, ZUN::kAsyncRead}));
    EXPECT_EQ(seen.calls[2], (std::array<uint32_t, 4>{0, 0, 3, ZUN::kAsyncClosed}));

    EXPECT_EQ(ZUN::fopenA("Data\\missing.bin", ZUN::kFileRead, fn, &seen), nullptr);
}

TEST_F(AsyncFile, TextAndWritingDoNothing)
{
    WriteText("t.txt", "12 abc");
    CEnAsyncFile f;
    ASSERT_TRUE(f.Open("t.txt", "rb", kFileSourceDisk));
    ZUN::WaitForAsyncFiles();
    // An unlikely start value shows that the failed read leaves the variable alone.
    int v = -5;
    EXPECT_FALSE(f.ReadInt(&v));
    EXPECT_EQ(v, -5);
    EXPECT_EQ(f.Write("x", 1, 1), 0);
    EXPECT_FALSE(f.Truncate());
    // The result is 0 and not negative as at the end of a buffered file, so a loop that runs while
    // GetChar() >= 0 would never end here.
    EXPECT_EQ(f.GetChar(), 0);
    EXPECT_FALSE(f.OpenFromBuffer("abc", 3));
    f.Close();
    ZUN::WaitForAsyncFiles();
    EXPECT_EQ(ReadNative("t.txt"), Bytes("12 abc"));
}

// A file closed (and deleted) while its reads are still queued: once Close returns nothing
// writes into the caller's buffer or the file's own, and no completion but the close's comes.
// Timings vary from round to round; AddressSanitizer builds also see any late write.
TEST_F(AsyncFile, CloseWhileReadsAreQueuedLeavesNothingRunning)
{
    // The extra 77 bytes make the length no multiple of the sector size, so the last sector is
    // only partly used.
    const std::vector<uint8_t> content = Pattern(1024 * 1024 + 77, 9);
    WriteFile("Data/loose.bin", content);
    CMixWriter w;
    w.AddFile("pad", Pattern(333, 1), false);
    w.AddFile("Data\\stored.bin", content, false);
    w.AddFile("Data\\packed.bin", content, true);
    WriteFile("Data.mix", w.Build());

    // Both members are atomic because a completion may run while another thread sets the flag. The
    // flag is set after Close has returned, so any completion beginning later counts as late, the
    // close's own included.
    struct Watch {
        std::atomic<bool> closed{false};
        std::atomic<int> late{0};
        static void Completion(CEnAsyncFile*, uint32_t, uint32_t, int32_t, uint32_t, void* data)
        {
            Watch* w = static_cast<Watch*>(data);
            if (w->closed) w->late++;
        }
    };
    struct Case {
        const char* name;
        int source;
    };
    const Case cases[] = {{"Data\\loose.bin", kFileSourceDisk},
                          {"Data\\stored.bin", kFileSourceArchives},
                          {"Data\\packed.bin", kFileSourceArchives}};
    auto rounds = [&](int thread, int* differing) {
        std::vector<uint8_t> buf(content.size());
        for (int round = 0; round < 60; ++round) {
            // In any one round the three threads work on different files: in round 0 thread 0
            // takes the loose file, thread 1 the stored entry and thread 2 the packed one.
            const Case& c = cases[(round + thread) % 3];
            Watch watch;
            CEnAsyncFile* f = MemNew<CEnAsyncFile>();
            f->SetCompletion(&Watch::Completion, &watch);
            if (!f->Open(c.name, "rb", c.source)) {
                ++*differing;
                // A failed open still leaves an object to free, and the round counts as differing.
                f->Release();
                continue;
            }
            // Some rounds close before the open has finished, others with a read running.
            if (round % 2 == 0) ZUN::WaitForAsyncFiles();
            std::fill(buf.begin(), buf.end(), uint8_t(0xA5));
            f->Read(buf.data(), 1, int64_t(buf.size()));
            // Spins for 0 to 1200 fences, depending on the round, to move the moment at which
            // Close meets the running read.
            for (int spin = 0; spin < (round % 7) * 200; ++spin) std::atomic_thread_fence(std::memory_order_seq_cst);
            f->Close();
            watch.closed = true;
            // From here on the buffer belongs to the test again. Every byte has to remain 0x5A;
            // the 0xA5 written before the read, or file data, would show a write after Close.
            std::fill(buf.begin(), buf.end(), uint8_t(0x5A));
            // Released before the wait on purpose: work still running for this file would then
            // touch freed memory, which AddressSanitizer reports.
            f->Release();
            ZUN::WaitForAsyncFiles();
            if (std::count(buf.begin(), buf.end(), uint8_t(0x5A)) != int64_t(buf.size()) || watch.late != 0)
                ++*differing;
        }
    };
    // Each thread counts in its own element, so no lock is needed; the sum is taken after the
    // joins.
    int differing[3] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) threads.emplace_back(rounds, t, &differing[t]);
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(differing[0] + differing[1] + differing[2], 0);

    // The same through the engine's functions on the game's file system.
    std::vector<uint8_t> buf(content.size());
    int late = 0;
    for (int round = 0; round < 60; ++round) {
        // The source changes together with the name: the loose file is only on disk and the stored
        // entry only in the archive.
        SetGlobalFileSource(round % 2 ? kFileSourceArchives : kFileSourceDisk);
        ZUN::GFileA* h = ZUN::fopenA(round % 2 ? "Data\\stored.bin" : "Data\\loose.bin", ZUN::kFileRead,
                                     [](ZUN::GFile*, uint32_t, uint32_t, int32_t, uint32_t, void*) {}, nullptr);
        ASSERT_NE(h, nullptr);
        // Rounds 0 and 1 of every four wait for the open and rounds 2 and 3 don't, so both files
        // are closed in both states.
        if (round % 4 < 2) ZUN::fsyncA(h, true);
        ZUN::freadA(buf.data(), 1, buf.size(), h);
        ZUN::fcloseA(h);
        std::fill(buf.begin(), buf.end(), uint8_t(0x5A));
        ZUN::WaitForAsyncFiles();
        // Adds at most 1 per round, however many bytes were changed.
        late += std::count(buf.begin(), buf.end(), uint8_t(0x5A)) != int64_t(buf.size()) ? 1 : 0;
    }
    EXPECT_EQ(late, 0);
    // Each handle from fopenA has to be given back by its fcloseA, even when that close overtook
    // the open.
    EXPECT_EQ(CMixerFileSystem::GetInstance()->GetOpenHandleCount(), 0);
}
