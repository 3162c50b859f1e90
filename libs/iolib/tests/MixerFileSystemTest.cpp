// The game's file system as the engine sees it through its file functions.
#include "IoTestSupport.h"

#include "libs/iolib/RawInflater.h"

using namespace iotest;

// Runs the engine's C-style file calls (fopen, fgets, fseek, fwrite and the rest) against loose
// files, archives and the RAM drive. Where an archive is needed, a test builds it with CMixWriter,
// writes it to disk and then selects archives as the global source before it opens anything.
// Handles come from a limited set, so a test closes what it opens. The last test swaps in an error
// callback to tell a question about a file from a failed read.
class GameFileSystem : public LayerTest {};

TEST_F(GameFileSystem, IsCurrentAndReadsThroughTheLayer)
{
    ASSERT_EQ(ZUN::IFileSystem::GetCurrentFileSystem(), CMixerFileSystem::GetInstance());
    CMixWriter w;
    w.AddFile("Data\\a.txt", Bytes("one\ntwo"), false);
    WriteFile("Data.mix", w.Build());
    SetGlobalFileSource(kFileSourceArchives);
    ZUN::GFile* f = ZUN::fopen("data\\A.TXT", ZUN::kFileRead);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ZUN::fsize(f), 7);
    char line[16];
    // The line keeps its newline, so 4 of the 7 bytes are used and ftell gives 4. The second line
    // ends with the entry instead of a newline, which also sets the end-of-file state.
    EXPECT_STREQ(ZUN::fgets(line, 16, f), "one\n");
    EXPECT_EQ(ZUN::ftell(f), 4);
    EXPECT_STREQ(ZUN::fgets(line, 16, f), "two");
    EXPECT_EQ(ZUN::_feof(f), 1);
    EXPECT_EQ(ZUN::fseek(f, 1, 0), 0);
    char c;
    EXPECT_EQ(ZUN::fread(&c, 1, 1, f), 1u);
    EXPECT_EQ(c, 'n');
    EXPECT_EQ(ZUN::fwrite("x", 1, 1, f), 0u) << "read files take no writes";
    EXPECT_EQ(ZUN::fclose(f), 0);
}

TEST_F(GameFileSystem, SeventeenthOpenFails)
{
    WriteText("a.txt", "a");
    std::vector<ZUN::GFile*> open;
    for (int i = 0; i < CMixerFileSystem::MAXFILESYSTEMFILES; ++i) {
        // Nine read handles and then append handles share one limit, so neither kind has places of
        // its own.
        ZUN::GFile* f = ZUN::fopen("a.txt", i < 9 ? ZUN::kFileRead : ZUN::kFileAppend);
        ASSERT_NE(f, nullptr) << i;
        open.push_back(f);
    }
    EXPECT_EQ(ZUN::fopen("a.txt", ZUN::kFileRead), nullptr);
    ZUN::fclose(open.back());
    open.pop_back();
    ZUN::GFile* again = ZUN::fopen("a.txt", ZUN::kFileRead);
    EXPECT_NE(again, nullptr);
    open.push_back(again);
    for (ZUN::GFile* f : open) ZUN::fclose(f);
    EXPECT_EQ(CMixerFileSystem::GetInstance()->GetOpenHandleCount(), 0);
}

TEST_F(GameFileSystem, WritesNeverTouchArchivesOrTheRamDrive)
{
    CMixWriter w;
    w.AddFile("Saves\\s.bin", Bytes("archived"), false);
    WriteFile("Saves.mix", w.Build());
    int64_t size = 0;
    void* data = MemAllocAligned(3, 32);
    std::memcpy(data, "ram", 3);
    CXR_RamDrive::GetInstance()->AddFile("Saves\\s.bin", data, 3, 1);
    std::filesystem::create_directories(Native("Saves"));
    ZUN::GFile* f = ZUN::fopen("Saves\\s.bin", ZUN::kFileWrite);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ZUN::fwrite("saved", 1, 5, f), 5u);
    ZUN::fclose(f);
    // Three files now share the name: 8 bytes in the archive, 3 in the RAM drive and 5 on disk.
    // Reading the disk directly shows where the write went, as a read through the layer could be
    // answered by another copy.
    EXPECT_EQ(ReadNative("Saves/s.bin"), Bytes("saved"));
    (void)size;
}

TEST_F(GameFileSystem, UnknownModeReadsAsText)
{
    WriteText("m.txt", "a\r\nb");
    ZUN::GFile* f = ZUN::fopen("m.txt", 77);
    ASSERT_NE(f, nullptr);
    char buf[8] = {};
    // Four bytes include the carriage return; a translated read would give three.
    EXPECT_EQ(ZUN::fread(buf, 1, 8, f), 4u) << "opened for reading; binary reads are not translated";
    EXPECT_EQ(std::string(buf, 4), "a\r\nb");
    ZUN::fclose(f);
    EXPECT_EQ(CMixerFileSystem::EngineModeFromText("rb"), ZUN::kFileRead);
    EXPECT_EQ(CMixerFileSystem::EngineModeFromText("r+b"), ZUN::kFileReadWrite);
    EXPECT_EQ(CMixerFileSystem::EngineModeFromText("wb"), ZUN::kFileWrite);
    EXPECT_EQ(CMixerFileSystem::EngineModeFromText("w+b"), ZUN::kFileReadWrite);
    EXPECT_EQ(CMixerFileSystem::EngineModeFromText("ab"), ZUN::kFileReadWrite);
}

TEST_F(GameFileSystem, SeekingADamagedCompressedEntryFails)
{
    std::vector<uint8_t> content = Pattern(20000, 4);
    CMixWriter w;
    w.AddFile("Data\\good.bin", std::vector<uint8_t>(20000, 7), true);
    std::vector<uint8_t> packed;
    ASSERT_TRUE(DeflateRawBlock(content.data(), content.size(), packed));
    packed.resize(packed.size() / 2); // the stream stops half way
    // The stored bytes go in as given while the record claims the full 20000, so only decoding can
    // reveal the damage.
    w.AddStored("Data\\cut.bin", packed, uint32_t(content.size()), true);
    // A raw deflate stream starting with 0xFF asks for block type 3, which the format reserves, so
    // decoding fails at once.
    w.AddStored("Data\\bad.bin", std::vector<uint8_t>(300, 0xFF), 1000, true);
    WriteFile("Data.mix", w.Build());
    SetGlobalFileSource(kFileSourceArchives);

    ZUN::GFile* good = ZUN::fopen("Data\\good.bin", ZUN::kFileRead);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(ZUN::fseek(good, 15000, 0), 0);
    uint8_t b = 0;
    EXPECT_EQ(ZUN::fread(&b, 1, 1, good), 1u);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(ZUN::fseek(good, 0, 2), 0) << "the end of the entry";
    ZUN::fclose(good);

    // The cache decodes whole blocks, so neither entry gives a byte anywhere: a seek says so
    // as a read would.
    for (const char* name : {"Data\\cut.bin", "Data\\bad.bin"}) {
        SCOPED_TRACE(name);
        ZUN::GFile* f = ZUN::fopen(name, ZUN::kFileRead);
        ASSERT_NE(f, nullptr);
        // Offset 900 lies inside both claimed sizes, 20000 and 1000, so the failure comes from
        // decoding and not from the range.
        EXPECT_EQ(ZUN::fseek(f, 900, 0), -1);
        EXPECT_EQ(ZUN::fread(&b, 1, 1, f), 0u);
        ZUN::fclose(f);
    }
}

namespace {
// The callback is a plain function without a context argument, so the count has to live outside
// the test.
int g_ioErrors = 0;
int CountIoError(const char*)
{
    ++g_ioErrors;
    return 0;
}
} // namespace

// Asking whether a file is there is no read: a name no archive holds answers false and
// reports no input/output error, while opening it reports one.
TEST_F(GameFileSystem, AskingForAMissingFileReportsNoIoError)
{
    CMixWriter w;
    w.AddFile("Data\\a.txt", Bytes("one"), false);
    WriteFile("Data.mix", w.Build());
    SetGlobalFileSource(kFileSourceArchives);
    CMixerRTLib::SetIOErrorCallback(&CountIoError);
    g_ioErrors = 0;
    EXPECT_TRUE(FileExists("Data\\a.txt"));
    EXPECT_FALSE(FileExists("Gfx\\CarEffects\\SmokeSystemCfg1.xml"));
    EXPECT_FALSE(FileExists("Data\\b.txt"));
    EXPECT_EQ(g_ioErrors, 0) << "a question is not a read";
    // Were lookups still quiet here, the failed open below would go uncounted.
    EXPECT_FALSE(CMixerRTLib::QuietLookups::IsQuiet());
    CEnFile f;
    EXPECT_FALSE(f.Open("Gfx\\CarEffects\\SmokeSystemCfg1.xml", "r", kFileSourceDefault, false));
    EXPECT_EQ(g_ioErrors, 1) << "a read of a path no archive holds is reported";
    // The callback is global and would otherwise stay set for later tests.
    CMixerRTLib::SetIOErrorCallback(nullptr);
}
