// Buffered files: where a name is found, and the text and number reads of data files.
#include "IoTestSupport.h"

#include <thread>

using namespace iotest;

// Writes small files and archives into a test folder and reads them back through buffered files.
// One group of tests covers parsing, where each read goes on exactly where the last one stopped,
// so the order of the checks matters. The other covers lookup: which source, platform folder,
// language folder or archive wins for a name. File source, language and progress callback are
// settings outside any one file, so tests set them first and reset them where a later step depends
// on it.
class BufferedFile : public LayerTest {
protected:
    void OpenText(CEnFile& f, const std::string& content, const char* mode = "r")
    {
        WriteText("t.txt", content);
        ASSERT_TRUE(f.Open("t.txt", mode));
    }
};

TEST_F(BufferedFile, TextModeJoinsCrLfBinaryModeKeepsIt)
{
    CEnFile t;
    OpenText(t, "a\r\nb\rc", "rt");
    std::vector<int> got;
    // A negative result marks the end, so the bytes are collected until then.
    for (int c; (c = t.GetChar()) >= 0;) got.push_back(c);
    EXPECT_EQ(got, (std::vector<int>{'a', '\n', 'b', '\r', 'c'})) << "a lone CR stays, nothing lost";
    t.Close();
    CEnFile b;
    ASSERT_TRUE(b.Open("t.txt", "rb"));
    got.clear();
    for (int c; (c = b.GetChar()) >= 0;) got.push_back(c);
    EXPECT_EQ(got, (std::vector<int>{'a', '\r', '\n', 'b', '\r', 'c'}));
}

TEST_F(BufferedFile, LinesTokensAndNumbers)
{
    CEnFile f;
    OpenText(f, "abcdef\nline two\n  0x1F 12 -2.5e3 +7 word\t next");
    char line[16];
    // The size includes the terminator: with 4, three characters are returned and the rest of the
    // line stays for the next call.
    EXPECT_STREQ(f.GetString(line, 4), "abc");
    EXPECT_STREQ(f.GetString(line, 16), "def\n");
    EXPECT_STREQ(f.GetString(line, 16), "line two\n");
    int v = -1;
    EXPECT_TRUE(f.ReadHex(&v));
    EXPECT_EQ(v, 31);
    // True means only that the end was not reached, not that a number was found: "12" has no
    // prefix, so the value becomes 0 and the digits stay for ReadInt.
    EXPECT_TRUE(f.ReadHex(&v));
    EXPECT_EQ(v, 0) << "no 0x prefix";
    EXPECT_TRUE(f.ReadInt(&v));
    EXPECT_EQ(v, 12) << "the digits were left unread";
    float x = 0;
    EXPECT_TRUE(f.ReadFloat(&x));
    // Reading stops at the "e", so -2.5e3 gives -2.5 and leaves "e3" as the next token.
    EXPECT_FLOAT_EQ(x, -2.5f);
    char tok[16];
    EXPECT_TRUE(f.ReadToken(tok, 16));
    EXPECT_STREQ(tok, "e3") << "the exponent is not part of the number";
    // A leading plus sign is accepted as part of the number.
    EXPECT_TRUE(f.ReadInt(&v));
    EXPECT_EQ(v, 7);
    EXPECT_TRUE(f.ReadToken(tok, 16));
    EXPECT_STREQ(tok, "word");
    EXPECT_TRUE(f.ReadToken(tok, 16));
    EXPECT_STREQ(tok, "next");
    EXPECT_FALSE(f.ReadToken(tok, 16));
    EXPECT_FALSE(f.ReadInt(&v)) << "false only at the end";
}

TEST_F(BufferedFile, WideReads)
{
    std::u16string text = u"x1\r\nz";
    std::vector<uint8_t> bytes;
    for (char16_t c : text) {
        // Low byte first, which is UTF-16 in little-endian order, and without a byte order mark.
        bytes.push_back(uint8_t(c));
        bytes.push_back(uint8_t(c >> 8));
    }
    WriteFile("w.txt", bytes);
    CEnFile f;
    ASSERT_TRUE(f.Open("w.txt", "rt"));
    char16_t buf[8];
    // Stops in front of the first character from the given set. The digit 1 is not consumed, which
    // is why ReadIntT below still finds it.
    EXPECT_EQ(f.ReadTextT(buf, 8, u"0123456789", 0, false), 1);
    EXPECT_EQ(buf[0], u'x');
    int v;
    EXPECT_TRUE(f.ReadIntT(&v));
    EXPECT_EQ(v, 1);
    // Text mode joins CR and LF for wide characters too: one call takes both and the next gives
    // 'z'.
    EXPECT_EQ(f.GetCharT(), '\n');
    EXPECT_EQ(f.GetCharT(), 'z');
}

TEST_F(BufferedFile, TenOpenFilesAtMost)
{
    WriteText("f.txt", "x");
    // Holding the files here keeps them all open; the limit counts open files, not objects.
    std::vector<std::unique_ptr<CEnFile>> files;
    for (int i = 0; i < CEnFile::kMaxOpenFiles; ++i) {
        files.push_back(std::make_unique<CEnFile>());
        ASSERT_TRUE(files.back()->Open("f.txt", "rb"));
    }
    CEnFile eleventh;
    EXPECT_FALSE(eleventh.Open("f.txt", "rb"));
    // Closing a file frees its place at once, though the object still exists.
    files[0]->Close();
    EXPECT_TRUE(eleventh.Open("f.txt", "rb"));
}

TEST_F(BufferedFile, SourcesDecideWhereNamesAreFound)
{
    WriteText("Data/loose.txt", "disk");
    CMixWriter w;
    w.AddFile("Data\\packed.txt", Bytes("arch"), false);
    w.AddFile("Data\\loose.txt", Bytes("arch-copy"), false);
    WriteFile("Data.mix", w.Build());
    bool ok;
    EXPECT_EQ(ReadThroughLayer("data\\LOOSE.txt", kFileSourceDiskThenArchives), Bytes("disk"));
    EXPECT_EQ(ReadThroughLayer("data\\LOOSE.txt", kFileSourceArchivesThenDisk), Bytes("arch-copy"));
    // The disk is tried first and has no such file, so the search goes on to the archive.
    EXPECT_EQ(ReadThroughLayer("Data\\packed.txt", kFileSourceDiskThenArchives), Bytes("arch"));
    ReadThroughLayer("Data\\packed.txt", kFileSourceDisk, &ok);
    EXPECT_FALSE(ok);
    ReadThroughLayer("Data\\loose.txt", 7, &ok);
    EXPECT_FALSE(ok) << "an unknown source opens nothing";

    WriteText("Only/disk.txt", "d");
    SetGlobalFileSource(kFileSourceArchives);
    // With 0 given as the source, the global setting decides, and archives alone don't hold this
    // file.
    ReadThroughLayer("Only\\disk.txt", 0, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(CountErrors("Only\\disk.txt"), 1u);
    // The setting made inside belongs to this thread. The join before the next check shows that it
    // doesn't leak into the main thread, even after it was used.
    std::thread other([&] {
        SetThreadFileSource(kFileSourceDisk);
        EXPECT_EQ(ReadThroughLayer("Only\\disk.txt"), Bytes("d")) << "this thread reads loose files";
    });
    other.join();
    ReadThroughLayer("Only\\disk.txt", 0, &ok);
    EXPECT_FALSE(ok) << "the main thread still reads archives only";
    // The file exists only as an archive entry, so the check follows the file source and doesn't
    // look at the disk alone.
    EXPECT_TRUE(FileExists("Data\\packed.txt"));
    EXPECT_FALSE(FileExists("Data\\none.txt"));
}

TEST_F(BufferedFile, PlatformAndLanguageFoldersComeFirst)
{
    SetLanguageFolder("ITA");
    SetGlobalFileSource(kFileSourceArchives);
    {
        CMixWriter w;
        w.AddFile("Data\\PC_ZUN\\Text.xml", Bytes("platform"), false);
        w.AddFile("Data\\ITA\\Text.xml", Bytes("italian"), false);
        w.AddFile("Data\\Text.xml", Bytes("plain"), false);
        WriteFile("Data.mix", w.Build());
        EXPECT_EQ(ReadThroughLayer("Data\\Text.xml"), Bytes("platform"));
    }
    // Needed before Data.mix is written anew without the platform entry; language and source are
    // then set again.
    ResetLayer();
    SetLanguageFolder("ITA");
    SetGlobalFileSource(kFileSourceArchives);
    {
        CMixWriter w;
        w.AddFile("Data\\ITA\\Text.xml", Bytes("italian"), false);
        w.AddFile("Data\\Text.xml", Bytes("plain"), false);
        WriteFile("Data.mix", w.Build());
        EXPECT_EQ(ReadThroughLayer("Data\\Text.xml"), Bytes("italian"));
    }
    SetGlobalFileSource(kFileSourceDisk);
    WriteText("Menu/ITA/a.txt", "ita");
    WriteText("Menu/a.txt", "plain");
    EXPECT_EQ(ReadThroughLayer("Menu\\a.txt"), Bytes("ita"));
    char found[64];
    // The folder goes in front of the file name, and the result keeps the game's backslashes.
    ASSERT_TRUE(FindDiskVariant(found, sizeof found, "Menu\\a.txt"));
    EXPECT_STREQ(found, "Menu\\ITA\\a.txt");
}

// A translation in an archive of its own, named after the language's folder (Data/Text/ITA.mix
// for Data/Text/ITA), is read before the plain file an archive already open holds, though
// nothing opened it yet.
TEST_F(BufferedFile, ALanguagesArchiveNotYetOpenIsFoundBeforeThePlainFile)
{
    SetGlobalFileSource(kFileSourceArchives);
    {
        CMixWriter w;
        w.AddFile("Data\\Text\\x.txt", Bytes("plain"), false);
        WriteFile("Data.mix", w.Build());
    }
    {
        CMixWriter w;
        w.AddFile("Data\\Text\\ITA\\x.txt", Bytes("italian"), false);
        WriteFile("Data/Text/ITA.mix", w.Build());
    }
    EXPECT_EQ(ReadThroughLayer("Data\\Text\\x.txt"), Bytes("plain")) << "no language: the plain file";
    SetLanguageFolder("ITA");
    EXPECT_EQ(ReadThroughLayer("Data\\Text\\x.txt"), Bytes("italian"));
    // No FRA archive exists, so this lookup falls back to the plain entry and must not pick the
    // Italian one opened before.
    SetLanguageFolder("FRA");
    EXPECT_EQ(ReadThroughLayer("Data\\Text\\x.txt"), Bytes("plain")) << "a language without its archive";
    EXPECT_EQ(CountErrors("Data\\Text\\FRA\\x.txt"), 0u) << "a walk that finds nothing is no error";
    SetLanguageFolder("");
}

TEST_F(BufferedFile, ExternalEntryReadsTheLooseFileBesideTheArchive)
{
    CMixWriter w;
    // The entry holds no data, just the size 5 of the loose file that is read in its place.
    w.AddStored("DATA\\X.XML", {}, 5, false, true);
    WriteFile("DLC/PACK/Data.mix", w.Build());
    WriteText("DLC/PACK/Data/x.xml", "extra");
    // Content packages' archives are opened by their own path; their entries are then found
    // by the game's names.
    CMixerRTLib* dlc = CMixerRTLib::Open("DLC\\PACK\\DATA.MIX", false);
    ASSERT_NE(dlc, nullptr);
    SetGlobalFileSource(kFileSourceArchives);
    EXPECT_EQ(ReadThroughLayer("Data\\x.xml"), Bytes("extra"));
    dlc->ReleaseUse();
}

namespace {
// A plain int is enough: the second thread must not reach Pump, and the count is checked after the
// join.
int g_pumps = 0;
void Pump() { ++g_pumps; }
} // namespace

TEST_F(BufferedFile, ProgressPumpCountsOnlyTheRegisteringThread)
{
    WriteFile("p.bin", Pattern(10000, 1));
    CEnFile::SetReadProgressCallback(&Pump);
    CEnFile::EnableReadProgress(true);
    g_pumps = 0;
    {
        CEnFile f;
        ASSERT_TRUE(f.Open("p.bin", "rb"));
        char buf[1000];
        for (int i = 0; i < 10; ++i) f.Read(buf, 1, 1000);
    }
    // Ten reads, 10000 bytes in all, give two calls, so the callback doesn't run for every Read.
    EXPECT_EQ(g_pumps, 2);
    std::thread other([] {
        CEnFile f;
        ASSERT_TRUE(f.Open("p.bin", "rb"));
        char buf[1000];
        for (int i = 0; i < 10; ++i) f.Read(buf, 1, 1000);
    });
    other.join();
    EXPECT_EQ(g_pumps, 2);
    // Callback and switch are shared by all files, so they are cleared for the tests that follow.
    CEnFile::EnableReadProgress(false);
    CEnFile::SetReadProgressCallback(nullptr);
}

TEST_F(BufferedFile, WritingGoesToDiskAndDataPathsStayInside)
{
    CEnFile f;
    ASSERT_TRUE(f.Open("out.bin", "wb"));
    // Two elements of 2 bytes: the result counts elements, not bytes.
    EXPECT_EQ(f.Write("1234", 2, 2), 2);
    f.Close();
    EXPECT_EQ(ReadNative("out.bin"), Bytes("1234"));
    EXPECT_FALSE(f.Open("..\\escape.txt", "wb"));
    EXPECT_FALSE(f.Open("/etc/passwd", "rb"));
    // Going down one folder and up two ends above the root, so looking at the start of the path
    // alone would not catch it.
    EXPECT_FALSE(f.Open("Data\\..\\..\\x", "rb"));
    // Checks the disk as well, since a refused open could still have created the file.
    EXPECT_FALSE(std::filesystem::exists(m_root.parent_path() / "escape.txt"));
}

TEST_F(BufferedFile, FailedOpenNamesItsOwnReason)
{
    // The reason left by an earlier open, or by the archives tried on the way, is never the
    // reason given for this file.
    WriteText("Data/here.txt", "x");
    struct Case {
        int source;
        const char* reason;
    };
    // The wording depends on the source: "cannot open" wherever the disk is among the places
    // searched, "not found" for archives alone.
    for (const Case& c : {Case{kFileSourceDiskThenArchives, "cannot open Data\\Sub\\missing.bml"},
                          Case{kFileSourceArchivesThenDisk, "cannot open Data\\Sub\\missing.bml"},
                          Case{kFileSourceArchives, "not found: Data\\Sub\\missing.bml"}}) {
        SCOPED_TRACE(c.source);
        // Plants an old reason that the failing open has to replace.
        ZUN::SetLastFileError("stale reason");
        CEnFile f;
        EXPECT_FALSE(f.Open("Data\\Sub\\missing.bml", "rb", c.source));
        const std::string why = ZUN::GetLastFileError();
        // rfind with position 0 matches only at the start, so this tests for a prefix and allows
        // further text after it.
        EXPECT_EQ(why.rfind(c.reason, 0), 0u) << why;
        EXPECT_EQ(why.find(".mix"), std::string::npos) << why;
        EXPECT_TRUE(f.Open("Data\\here.txt", "rb", kFileSourceDisk));
        EXPECT_STREQ(ZUN::GetLastFileError(), "") << "a file that opens leaves no reason";
    }
}
