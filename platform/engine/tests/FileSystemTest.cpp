// The engine's default file system: game paths mapped inside the installation and save
// folders, and asynchronous files completed in order by the worker.
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "platform/engine/PCFileSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>
#include "cmake/TestTempFolder.h"

namespace fs = std::filesystem;

// Gives each test an install folder holding one six-byte file, "tracks", and an empty save folder.
// The roots are set for the whole process, not per object, so TearDown has to clear them or the
// next test would start with folders that are gone.
class Roots : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock value keeps the folder names of successive tests apart.
        std::string tag = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
        m_install = fs::path(QelTest::TempFolder()) / ("qel_install_" + tag);
        m_save = fs::path(QelTest::TempFolder()) / ("qel_save_" + tag);
        fs::create_directories(m_install / "Data" / "DB");
        fs::create_directories(m_save);
        std::ofstream(m_install / "Data" / "DB" / "Tracks.xml") << "tracks";
        ASSERT_TRUE(ZUN::SetInstallRoot(m_install.c_str()));
        ASSERT_TRUE(ZUN::SetSaveRoot(m_save.c_str()));
        // Resolved paths name the real place, so the expected ones are made canonical too;
        // otherwise a temporary folder reached through a link would fail the comparisons.
        m_install = fs::canonical(m_install);
        m_save = fs::canonical(m_save);
        m_fs = ZUN::CPCFileSystem::GetInstance();
    }
    void TearDown() override
    {
        // Queued file work must end before the drives, roots and folders it may be using go away.
        ZUN::WaitForAsyncFiles();
        ZUN::UnmountDrives();
        ZUN::SetInstallRoot("");
        ZUN::SetSaveRoot("");
        fs::remove_all(m_install);
        fs::remove_all(m_save);
    }
    // Reads from the current position, with room for the whole file, and cuts the string to what
    // was really read, so a short read shows up as a shorter text.
    std::string Read(ZUN::GFile* f)
    {
        std::string s(size_t(m_fs->Size(f)), '\0');
        s.resize(m_fs->Read(s.data(), 1, s.size(), f));
        return s;
    }

    fs::path m_install, m_save;
    ZUN::CPCFileSystem* m_fs = nullptr;
};

TEST_F(Roots, DataPathsMapSeparatorsAndLetterCase)
{
    for (const char* name : {"Data\\DB\\Tracks.xml", "DATA\\db\\TRACKS.XML", "data/DB/tracks.xml", ".\\Data\\DB\\Tracks.xml"}) {
        std::string native;
        ASSERT_TRUE(ZUN::ResolveGamePath(name, native)) << name;
        EXPECT_EQ(native, (m_install / "Data" / "DB" / "Tracks.xml").string()) << name;
        ZUN::GFile* f = m_fs->Open(name, ZUN::kFileRead);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(Read(f), "tracks");
        m_fs->Close(f);
    }
    std::string native;
    // Only "Data" exists here, so it takes the spelling on disk, while "New" and "x.bin" have
    // nothing to match.
    ASSERT_TRUE(ZUN::ResolveGamePath("DATA\\New\\x.bin", native));
    EXPECT_EQ(native, (m_install / "Data" / "New" / "x.bin").string()) << "missing parts kept as written";
}

TEST_F(Roots, PathsLeavingTheRootsAreRefused)
{
    std::string native;
    struct Case {
        const char* path;
        const char* why;
    };
    // Each `why` is a piece of the error text expected, so a path refused for the wrong reason
    // fails the test as well.
    const Case refused[] = {
        {"..\\outside.txt", "'..'"},
        {"Data\\..\\..\\outside.txt", "'..'"},
        {"/etc/passwd", "outside"},
        {"C:\\Windows\\win.ini", "unknown drive"},
        {"", "empty"},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(ZUN::ResolveGamePath(c.path, native)) << c.path;
        // The error is looked at before Open runs, since that call fails too and may set its own.
        EXPECT_NE(std::string(ZUN::GetLastFileError()).find(c.why), std::string::npos) << ZUN::GetLastFileError();
        EXPECT_EQ(m_fs->Open(c.path, ZUN::kFileWrite), nullptr) << c.path;
    }
    // The root part is a native path and the rest uses game separators; neither "Saves" nor the
    // file exists, as resolving does not need them.
    std::string inSave = m_save.string() + "\\Saves\\slot.bin";
    ASSERT_TRUE(ZUN::ResolveGamePath(inSave.c_str(), native)) << "the save system names absolute paths in the save root";
    EXPECT_EQ(native, (m_save / "Saves" / "slot.bin").string());
}

// An absolute path spelled through a link (a descriptor's folder, a symbolic link) is taken
// for the place it really names: inside a root it resolves there, outside it is refused as any.
TEST_F(Roots, AbsolutePathsThroughLinksAreTakenForTheirRealPlace)
{
    // The descriptor has to stay open until the last path through it has been used, because its
    // entry under /proc/self/fd goes away when it is closed.
    const int folder = ::open(m_install.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    // The links lie beside the install folder, not in it, so a path through them is inside the
    // root only by where it leads.
    const fs::path links = fs::path(QelTest::TempFolder()) / ("qel_links_" + m_install.filename().string());
    fs::create_directories(links);
    fs::create_directory_symlink(m_install, links / "install");
    fs::create_directory_symlink("/etc", links / "etc");
    const std::string descriptor = "/proc/self/fd/" + std::to_string(folder);
    const std::string tracks = (m_install / "Data" / "DB" / "Tracks.xml").string();
    struct Case {
        std::string path;
        std::string native; // empty: refused
    };
    // The cases cover a descriptor link with exact, game-style and missing parts, then a symbolic
    // link into the root. The refused ones lead to /etc, climb out with "..", or go through
    // standard input's descriptor.
    const Case cases[] = {
        {descriptor + "/Data/DB/Tracks.xml", tracks},
        {descriptor + "\\DATA\\db\\tracks.xml", tracks},
        {descriptor + "/Data/New/x.bin", (m_install / "Data" / "New" / "x.bin").string()},
        {(links / "install" / "Data" / "DB" / "Tracks.xml").string(), tracks},
        {(links / "etc" / "passwd").string(), ""},
        {descriptor + "/../outside.txt", ""},
        {"/proc/self/fd/0/x", ""},
    };
    for (const Case& c : cases) {
        std::string native;
        if (c.native.empty()) {
            EXPECT_FALSE(ZUN::ResolveGamePath(c.path.c_str(), native)) << c.path << " -> " << native;
            continue;
        }
        ASSERT_TRUE(ZUN::ResolveGamePath(c.path.c_str(), native)) << c.path << ": " << ZUN::GetLastFileError();
        EXPECT_EQ(native, c.native) << c.path;
    }
    // Open must accept the same spelling, not just the resolver.
    ZUN::GFile* f = m_fs->Open((descriptor + "/Data/DB/Tracks.xml").c_str(), ZUN::kFileRead);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Read(f), "tracks");
    m_fs->Close(f);
    ::close(folder);
    // Removing the folder deletes the links themselves and does not follow them, so the install
    // folder and /etc are left alone.
    fs::remove_all(links);
}

// A caller that changes the root for a while (a tool, a test) gives back exactly what it found:
// "no root" must come back as "no root", not as the folder that happened to be current.
TEST_F(Roots, TheRootReadBackRestoresItselfAndNoRootStaysNoRoot)
{
    EXPECT_EQ(ZUN::GetInstallRoot(), m_install.string());

    // A null root clears the setting, and it then reads back as an empty string.
    ASSERT_TRUE(ZUN::SetInstallRoot(nullptr));
    EXPECT_EQ(ZUN::GetInstallRoot(), "");
    const std::string here = fs::current_path().string();
    std::string native;
    ASSERT_TRUE(ZUN::ResolveGamePath("Qel_NoRootProbe\\x.txt", native));
    // The probe folder does not exist, so its name is kept as written and only the separator
    // changes.
    EXPECT_EQ(native, here + "/Qel_NoRootProbe/x.txt") << "with no root, game paths resolve in the current folder";

    // This is the empty string, the value a caller would have saved when no root was set.
    const std::string saved = ZUN::GetInstallRoot();
    ASSERT_TRUE(ZUN::SetInstallRoot("/"));
    EXPECT_TRUE(ZUN::ResolveGamePath(m_install.string().c_str(), native)) << "the whole disk holds any path";
    ASSERT_TRUE(ZUN::SetInstallRoot(saved.c_str()));
    EXPECT_EQ(ZUN::GetInstallRoot(), "") << "restoring what was read back leaves no root, as before";
    // The fixture's own root is put back as well, to show that a real root still takes hold after
    // none.
    ASSERT_TRUE(ZUN::SetInstallRoot(m_install.c_str()));
    EXPECT_EQ(ZUN::GetInstallRoot(), m_install.string());
}

TEST_F(Roots, CacheDriveLivesUnderTheSaveRoot)
{
    ASSERT_TRUE(m_fs->MountCacheDrive("cache:\\", "Qel2", true));
    // The drive is mounted as "cache:\" and used as "CACHE:\", so its name is matched without
    // regard to letter case.
    ZUN::GFile* f = m_fs->Open("CACHE:\\shader.bin", ZUN::kFileWrite);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(m_fs->Write("abc", 1, 3, f), 3u);
    m_fs->Close(f);
    EXPECT_TRUE(fs::exists(m_save / "Qel2" / "shader.bin"));
    // The folder name ".." would put the drive outside the save root, so the mount is refused.
    EXPECT_FALSE(m_fs->MountCacheDrive("cache:", "..", true));
}

TEST_F(Roots, ModesReadWriteAppendAndTruncate)
{
    ZUN::GFile* f = m_fs->Open("note.txt", ZUN::kFileWrite);
    ASSERT_NE(f, nullptr);
    // Puts adds no line end: the text reads back below as exactly "hello".
    m_fs->Puts("hello", f);
    m_fs->Close(f);
    f = m_fs->Open("note.txt", ZUN::kFileReadWrite);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Read(f), "hello") << "read-write keeps what is there";
    // Reading left the position at the end; without this seek the "J" would land after "hello"
    // instead of replacing its first letter.
    m_fs->Seek(f, 0, 0);
    m_fs->Write("J", 1, 1, f);
    m_fs->Close(f);
    f = m_fs->Open("note.txt", ZUN::kFileAppend);
    m_fs->Write("!", 1, 1, f);
    m_fs->Close(f);
    f = m_fs->Open("note.txt", ZUN::kFileRead);
    EXPECT_EQ(Read(f), "Jello!");
    // Having read exactly the file's six bytes is enough for Eof to answer 1; C's feof would need
    // a read that tries to go further.
    EXPECT_EQ(m_fs->Eof(f), 1);
    m_fs->Close(f);
    EXPECT_EQ(m_fs->Open("Data", ZUN::kFileRead), nullptr) << "a folder is not a file";
    EXPECT_EQ(m_fs->Remove("note.txt"), 0);
    EXPECT_EQ(m_fs->Open("note.txt", ZUN::kFileRead), nullptr);
}

namespace {
// Records each report as its operation and a 64-bit value joined from two halves. The callback may
// run on the worker while the test reads the list, hence the lock. The object must outlive every
// report, so tests call WaitForAsyncFiles before it goes out of scope.
struct Completions {
    std::mutex lock;
    std::vector<std::pair<uint32_t, uint64_t>> seen;
    static void Fn(ZUN::GFile*, uint32_t lo, uint32_t hi, int32_t, uint32_t op, void* data)
    {
        auto* c = static_cast<Completions*>(data);
        std::lock_guard<std::mutex> g(c->lock);
        c->seen.emplace_back(op, uint64_t(lo) | uint64_t(hi) << 32);
    }
};
} // namespace

TEST_F(Roots, AsynchronousOperationsCompleteInOrder)
{
    Completions c;
    ZUN::GFileA* f = m_fs->OpenA("data\\db\\tracks.xml", ZUN::kFileRead, &Completions::Fn, &c);
    ASSERT_NE(f, nullptr);
    // The buffer starts as zeros and the read can fill at most four bytes, so the text in it is
    // always terminated.
    char buf[8] = {};
    m_fs->SeekA(f, 2, 0);
    // Eight bytes are asked for from offset 2 of a six-byte file, so the read gives the four that
    // are left and still counts as done.
    m_fs->ReadA(buf, 1, 8, f);
    EXPECT_EQ(m_fs->SyncA(f, true), ZUN::kFileStatusDone);
    EXPECT_STREQ(buf, "acks");
    // From the current position, 6, this would lead to -94, before the start of the file, so the
    // seek fails.
    m_fs->SeekA(f, -100, 1);
    m_fs->SyncA(f, true);
    EXPECT_EQ(m_fs->StatusA(f), ZUN::kFileStatusFailed);
    m_fs->CloseA(f);
    ZUN::WaitForAsyncFiles();
    // The five reports are the open, the seek, the read, the failed seek and the close. The open
    // reports the file's size, 6, the seek its new position and the read its byte count.
    ASSERT_EQ(c.seen.size(), 5u);
    EXPECT_EQ(c.seen[0], std::make_pair(uint32_t(ZUN::kAsyncOpened), uint64_t(6)));
    EXPECT_EQ(c.seen[1], std::make_pair(uint32_t(ZUN::kAsyncSeeked), uint64_t(2)));
    EXPECT_EQ(c.seen[2], std::make_pair(uint32_t(ZUN::kAsyncRead), uint64_t(4)));
    EXPECT_EQ(c.seen[3].first, ZUN::kAsyncSeeked | ZUN::kAsyncFailureBit);
    EXPECT_EQ(c.seen[4].first, uint32_t(ZUN::kAsyncClosed));
    // A missing file is refused at the call itself with null, so there is no handle to close.
    EXPECT_EQ(m_fs->OpenA("missing.bin", ZUN::kFileRead, &Completions::Fn, &c), nullptr);
}

TEST_F(Roots, AsynchronousAppendLandsAtTheEndAndKnowsWhere)
{
    ZUN::GFile* f = m_fs->Open("log.txt", ZUN::kFileWrite);
    ASSERT_NE(f, nullptr);
    m_fs->Puts("start", f);
    m_fs->Close(f);
    Completions c;
    ZUN::GFileA* a = m_fs->OpenA("log.txt", ZUN::kFileAppend, &Completions::Fn, &c);
    ASSERT_NE(a, nullptr);
    m_fs->WriteA("-one", 1, 4, a);
    m_fs->SeekA(a, 0, 0); // an appending file still writes at its end
    m_fs->WriteA("-two", 1, 4, a);
    EXPECT_EQ(m_fs->SyncA(a, true), ZUN::kFileStatusDone);
    // Starts at a value no position can have, so a GetPosA that stored nothing would be noticed.
    int64_t pos = -1;
    m_fs->GetPosA(a, &pos);
    // "start" is 5 bytes and each write adds 4: 5 + 4 + 4 = 13. Had the seek to 0 counted, the
    // second write would have ended at 4.
    EXPECT_EQ(pos, 13) << "the position follows the bytes to the end of the file";
    m_fs->CloseA(a);
    ZUN::WaitForAsyncFiles();
    f = m_fs->Open("log.txt", ZUN::kFileRead);
    EXPECT_EQ(Read(f), "start-one-two");
    m_fs->Close(f);
}

TEST_F(Roots, CloseWaitsForQueuedOperationsOrDropsThemFromACompletion)
{
    // From another thread the close lets the queued reads finish first.
    Completions c;
    ZUN::GFileA* f = m_fs->OpenA("data\\db\\tracks.xml", ZUN::kFileRead, &Completions::Fn, &c);
    ASSERT_NE(f, nullptr);
    char buf[3][8] = {};
    // There is no SyncA after these reads, so it is left to CloseA to wait for them.
    for (auto& b : buf) m_fs->ReadA(b, 1, 2, f);
    m_fs->CloseA(f);
    {
        // The worker may be adding the close's report at this moment, so the list is read under
        // its lock.
        std::lock_guard<std::mutex> g(c.lock);
        // The open and the three reads were reported before the close returned; the close's
        // own report may already have followed.
        ASSERT_GE(c.seen.size(), 4u);
        // Place 0 is the open, so place 3 is the last of the three reads.
        EXPECT_EQ(c.seen[3], std::make_pair(uint32_t(ZUN::kAsyncRead), uint64_t(2)));
        EXPECT_LE(c.seen.size(), 5u);
    }
    // Three reads of two bytes follow one another through the file: "tr", "ac", "ks".
    EXPECT_EQ(std::string(buf[0]) + buf[1] + buf[2], "tracks");
    ZUN::WaitForAsyncFiles();
    EXPECT_EQ(c.seen.back().first, uint32_t(ZUN::kAsyncClosed));

    // A completion that closes its own file cannot wait for the worker: what is still queued
    // is dropped and reported failed before the close returns, and nothing more is queued.
    struct Closer {
        ZUN::CPCFileSystem* fs;
        char more[3][8] = {};
        // Needs no lock: the test reads it only after WaitForAsyncFiles, when the callbacks are
        // over.
        std::vector<uint32_t> ops;
        static void Fn(ZUN::GFile* f, uint32_t, uint32_t, int32_t, uint32_t op, void* data)
        {
            Closer* self = static_cast<Closer*>(data);
            self->ops.push_back(op);
            // Only the open's report starts the reads and the close. The later reports are just
            // recorded, or each failed read would queue and close again.
            if (op != ZUN::kAsyncOpened) return;
            for (auto& b : self->more) self->fs->ReadA(b, 1, 2, f);
            self->fs->CloseA(f);
            // The 0 marks the moment CloseA returned, so the list shows which reports came before
            // it and which after.
            self->ops.push_back(0); // the close returned
            char late[2];
            EXPECT_EQ(self->fs->ReadA(late, 1, 2, f), 0u) << "nothing is queued after the close";
        }
    } closer{m_fs};
    ASSERT_NE(m_fs->OpenA("data\\db\\tracks.xml", ZUN::kFileRead, &Closer::Fn, &closer), nullptr);
    ZUN::WaitForAsyncFiles();
    const uint32_t failedRead = ZUN::kAsyncRead | ZUN::kAsyncFailureBit;
    // The three failed reads stand before the 0, so they were reported inside CloseA; the close's
    // own report comes after it.
    EXPECT_EQ(closer.ops, (std::vector<uint32_t>{ZUN::kAsyncOpened, failedRead, failedRead, failedRead, 0,
                                                 ZUN::kAsyncClosed}));
    for (auto& b : closer.more) EXPECT_STREQ(b, "") << "a dropped read writes nothing";
}

TEST_F(Roots, OnlyRegularFilesOpenAndNothingWaitsForAWriter)
{
    // A FIFO would block an open for reading until a writer comes; a device is no data file.
    const fs::path fifo = m_install / "Data" / "pipe.bin";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    // The link itself lies inside the root but leads to a device.
    fs::create_symlink("/dev/zero", m_install / "Data" / "zero.bin");
    for (const char* name : {"Data\\pipe.bin", "Data\\zero.bin"}) {
        SCOPED_TRACE(name);
        for (int mode : {int(ZUN::kFileRead), int(ZUN::kFileReadWrite)}) {
            // The opens run on a thread of their own, so that one which blocks leaves the test
            // able to time out.
            auto opened = std::async(std::launch::async, [&] {
                ZUN::GFile* f = m_fs->Open(name, mode);
                bool got = f != nullptr;
                if (f) m_fs->Close(f);
                ZUN::GFileA* a = m_fs->OpenA(name, mode, nullptr, nullptr);
                if (a) m_fs->CloseA(a);
                // The reason is kept per thread.
                return std::make_pair(got || a != nullptr, std::string(ZUN::GetLastFileError()));
            });
            // The future's destructor waits for its thread, so a blocked open has to be freed
            // here, or the test would hang rather than fail.
            if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
                // Let the blocked open go before failing.
                int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                // This read end frees an open blocked for writing, as the write end above frees
                // one blocked for reading. O_NONBLOCK keeps these two opens from waiting
                // themselves.
                int r = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
                ADD_FAILURE() << "the open waited for a writer";
                opened.wait();
                // Both ends stay open until the thread has finished.
                if (w >= 0) ::close(w);
                if (r >= 0) ::close(r);
                continue;
            }
            const auto [any, reason] = opened.get();
            EXPECT_FALSE(any);
            // The text was fetched on the opening thread after both attempts; asked for here, it
            // would be this thread's own last error.
            EXPECT_NE(reason.find("not a file"), std::string::npos) << reason;
        }
    }
}
