// Archives: damage reports, the table of open archives, the list of usable archives and the
// integrity test.
#include "IoTestSupport.h"

#include <cctype>
#include <functional>
#include <thread>

#include "libs/genericlib/ReportSink.h"
#include "libs/iolib/MixFormat.h"
#include "libs/iolib/SHA1.h"

using namespace iotest;

namespace {
// Overwrites a little-endian 32-bit value in place.
void Patch32(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    // The caller makes sure that at + 4 does not pass the end of v; nothing is checked here.
    for (int i = 0; i < 4; ++i) v[at + size_t(i)] = uint8_t(x >> (8 * i));
}
// What the archives told the program's report.
std::vector<std::string> g_reported;
void KeepReport(const char* source, const std::string& text) { g_reported.push_back(std::string(source) + ": " + text); }

// Built anew for each use, so a test can damage its copy. Both entries are stored as they are,
// which puts 5 + 6 = 11 content bytes between the header and the table; the damage cases count on
// these sizes.
std::vector<uint8_t> SmallArchive()
{
    CMixWriter w;
    w.AddFile("Data\\one.txt", Bytes("first"), false);
    w.AddFile("Data\\two.txt", Bytes("second"), false);
    return w.Build();
}
} // namespace

class MixArchive : public LayerTest {};

TEST_F(MixArchive, DamagedArchivesReportAndOpenEmpty)
{
    // One way to damage a fresh archive, with the number of callback messages and of usable
    // entries expected after opening it.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        size_t reports;
        size_t entries;
        // The reason the program's report gives beside the callback's text ("": no report).
        const char* reason;
    };
    // Offsets used below: the header takes 16 bytes, with the version at 0, the entry count at 4
    // and the table offset at 8. The contents take 11, so the table starts at 27. The first record
    // has a 4-byte name length and a 13-byte name (12 characters and a zero), so its next fields
    // start at 44, with the unpacked size at 52 and the compression flag at 56.
    const Case cases[] = {
        {"version 2", [](std::vector<uint8_t>& a) { Patch32(a, 0, 2); }, 1, 0, "version 2, not 1"},
        {"table offset at the end", [](std::vector<uint8_t>& a) { Patch32(a, 8, uint32_t(a.size())); }, 1, 0,
         "lies past its end"},
        {"table offset far past the end", [](std::vector<uint8_t>& a) { Patch32(a, 8, 0xFFFFFFF0u); }, 1, 0,
         "its table at offset 4294967280 lies past its end"},
        {"no entries", [](std::vector<uint8_t>& a) { Patch32(a, 4, 0); }, 0, 0, ""},
        {"negative count", [](std::vector<uint8_t>& a) { Patch32(a, 4, 0xFFFFFFFBu); }, 1, 0,
         "a negative entry count (-5)"},
        {"count past the table, reported once", [](std::vector<uint8_t>& a) { Patch32(a, 4, 0x7FFFFFFFu); }, 1, 2,
         "its table ends at record 3 of 2147483647"},
        {"table cut inside a record", [](std::vector<uint8_t>& a) { a.resize(a.size() - 10); }, 1, 1,
         "its table ends inside record 2 of 2"},
        {"name longer than the table", [](std::vector<uint8_t>& a) { Patch32(a, 16 + 11, 261); }, 1, 0,
         "record 1 of 2: a name of 261 bytes (1 to 260)"},
        {"entry bytes past the end", [](std::vector<uint8_t>& a) { Patch32(a, 16 + 11 + 4 + 13, 0x10000); }, 1, 1,
         "1 entries whose bytes lie outside the archive were left out"},
        {"header cut short", [](std::vector<uint8_t>& a) { a.resize(10); }, 1, 0,
         "its header is cut short (10 of 16 bytes)"},
        // The first entry's 5 stored bytes, taken as deflate, can give at most 6184 bytes.
        {"compressed size no stream can reach",
         [](std::vector<uint8_t>& a) {
             // The size alone would not be judged this way for a stored entry, so the flag at 56
             // is set as well to have the bytes taken as compressed.
             Patch32(a, 16 + 11 + 4 + 13 + 8, 0xFFFFFFFFu);
             a[16 + 11 + 4 + 13 + 12] = 1;
         },
         1, 1, "1 entries whose bytes lie outside the archive were left out"},
        {"compressed size at the most a stream can reach",
         [](std::vector<uint8_t>& a) {
             // 5 * 1032 + 1024 = 6184 is the limit itself and is still accepted. Opening judges
             // only the sizes; the content is not unpacked, so it does not matter that "first" is
             // no compressed stream.
             Patch32(a, 16 + 11 + 4 + 13 + 8, 5 * 1032 + 1024);
             a[16 + 11 + 4 + 13 + 12] = 1;
         },
         0, 2, ""},
    };
    ReportSink::SetReceiver(&KeepReport);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closes the previous case's archive, which has the same name, and empties the error list;
        // without it the next Open could be answered by the old archive and the counts would add
        // up.
        ResetLayer();
        std::vector<uint8_t> a = SmallArchive();
        c.damage(a);
        WriteFile("Data.mix", a);
        CMixerRTLib* lib = CMixerRTLib::Open("Data.mix", false);
        // Damage does not make Open fail: the archive opens with the entries that could be read,
        // possibly none.
        ASSERT_NE(lib, nullptr);
        EXPECT_EQ(CountErrors(CMixerRTLib::kDamagedMessage), c.reports);
        EXPECT_EQ(lib->GetEntryCount(), c.entries);
        // The archive's name and what is wrong, beside the callback's text.
        if (*c.reason) {
            ASSERT_EQ(g_reported.size(), 1u);
            EXPECT_NE(g_reported[0].find("archive: "), std::string::npos) << g_reported[0];
            EXPECT_NE(g_reported[0].find("Data.mix: Mix file damaged! "), std::string::npos) << g_reported[0];
            EXPECT_NE(g_reported[0].find(c.reason), std::string::npos) << g_reported[0];
        } else {
            EXPECT_TRUE(g_reported.empty()) << g_reported.front();
        }
        // ResetLayer does not touch this list, so it is emptied here before the next case.
        g_reported.clear();
        // Open counts as a use. Giving it back lets the next reset free the archive instead of
        // leaving it on the released list.
        lib->ReleaseUse();
    }
    // The receiver is process-wide, so it is taken off again before other tests run.
    ReportSink::SetReceiver(nullptr);
}

TEST_F(MixArchive, ArchiveOfNoEntriesOpensWithoutReport)
{
    // Unlike the "no entries" case, where the count is patched over real records, this file has no
    // records at all.
    WriteFile("Empty.mix", CMixWriter().Build());
    CMixerRTLib* lib = CMixerRTLib::Open("Empty.mix", false);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(CountErrors(CMixerRTLib::kDamagedMessage), 0u);
    EXPECT_EQ(lib->GetEntryCount(), 0u);
    lib->ReleaseUse();
}

TEST_F(MixArchive, LookupsIgnoreCaseSeparatorsAndALeadingSeparator)
{
    CMixWriter w;
    w.AddFile("DATA\\DB\\X.XML", Bytes("x"), false);
    WriteFile("pack.mix", w.Build());
    CMixerRTLib* lib = CMixerRTLib::Open("PACK.MIX", false);
    ASSERT_NE(lib, nullptr);
    // The separator, the letter case, a leading separator and a drive such as "cache:" make no
    // difference to the lookup.
    for (const char* p : {"DATA\\DB\\X.XML", "data/db/x.xml", "\\Data\\Db\\X.xml", "cache:Data\\DB\\X.XML"})
        EXPECT_NE(lib->FindEntry(p), nullptr) << p;
    // The folder is part of the key, so the bare file name under a parent folder finds nothing.
    EXPECT_EQ(lib->FindEntry("DATA\\X.XML"), nullptr);
    EXPECT_EQ(lib->FindEntry("DATA\\DB\\Y.XML"), nullptr);
    // FindEntry drops the drive, so this is the check that tells drives apart: an archive opened
    // without one matches only the path that has none.
    EXPECT_TRUE(lib->MatchesDrive("Data\\x"));
    EXPECT_FALSE(lib->MatchesDrive("cache:\\Data\\x"));
    lib->ReleaseUse();
}

TEST_F(MixArchive, FolderWalkFindsTheNearestArchive)
{
    CMixWriter deep;
    deep.AddFile("Data\\DB\\DB_Tracks.xml", Bytes("deep"), false);
    WriteFile("Data/DB.mix", deep.Build());
    CMixWriter top;
    top.AddFile("Data\\Other.xml", Bytes("top"), false);
    WriteFile("Data.mix", top.Build());
    // With archives as the only source, content that comes back cannot have been read from a loose
    // file.
    SetGlobalFileSource(kFileSourceArchives);
    EXPECT_EQ(ReadThroughLayer("Data\\DB\\DB_Tracks.xml"), Bytes("deep"));
    // "Data\DB.mix" is already open but lacks this path, so the walk goes on to "Data.mix", the
    // archive of its only folder.
    EXPECT_EQ(ReadThroughLayer("Data\\Other.xml"), Bytes("top"));
    // Starts as true, so that false can only come from the failed open.
    bool opened = true;
    ReadThroughLayer("Nowhere.xml", 0, &opened);
    EXPECT_FALSE(opened);
    EXPECT_EQ(CountErrors("Nowhere.xml"), 1u) << "archives only: the missing path is reported";
}

// A path is served by the first open archive, in the order they were opened, that holds it;
// only a path none holds opens one, the deepest folder's first. "Data.mix" opens at the first
// data read, so a mod archive listed before it (or after) serves the files it alone holds,
// under its folder's name ("Data\Physics.mix" for "Data\Physics\..."), and never the ones
// "Data.mix" holds: a changed file of those means making "Data.mix" again.
TEST_F(MixArchive, AModArchiveServesItsOwnFilesButNotTheOnesTheOpenDataArchiveHolds)
{
    CMixWriter data;
    data.AddFile("Data\\GameConfig.xml", Bytes("config"), false);
    data.AddFile("Data\\Physics\\Vehicles\\TestCar\\PlayerData.xml", Bytes("shipped"), false);
    WriteFile("Data.mix", data.Build());
    CMixWriter mod;
    mod.AddFile("Data\\Physics\\Vehicles\\TestCar\\PlayerData.xml", Bytes("changed"), false);
    mod.AddFile("Data\\Physics\\Vehicles\\MyCar\\PlayerData.xml", Bytes("new car"), false);
    WriteFile("Data/Physics.mix", mod.Build());
    WriteText("mixfiles.lst", "Data\\Physics.mix\r\ndata.mix\r\n");
    ASSERT_TRUE(CMixerRTLib::MountArchiveList("mixfiles.lst"));
    SetGlobalFileSource(kFileSourceArchives);
    // This read has to come first. If the TestCar file were read while nothing is open, the walk
    // would go up from its own folder, reach "Data\Physics.mix" before "Data.mix", and return
    // "changed".
    EXPECT_EQ(ReadThroughLayer("Data\\GameConfig.xml"), Bytes("config")) << "the first data read opens Data.mix";
    EXPECT_EQ(ReadThroughLayer("Data\\Physics\\Vehicles\\TestCar\\PlayerData.xml"), Bytes("shipped"))
        << "the open Data.mix holds it, whatever the list's order";
    // No open archive holds MyCar, so the walk tries the folders from the deepest up and stops at
    // "Data\Physics.mix", which is on the list.
    EXPECT_EQ(ReadThroughLayer("Data\\Physics\\Vehicles\\MyCar\\PlayerData.xml"), Bytes("new car"))
        << "a file Data.mix lacks opens the mod archive by the folder walk";
}

TEST_F(MixArchive, ValidListOnlyOpensListedArchives)
{
    CMixWriter w;
    w.AddFile("Data\\a.txt", Bytes("a"), false);
    WriteFile("Data.mix", w.Build());
    // One listed name is enough to shut out the others. With an empty list, as in most tests here,
    // any archive may be opened.
    ASSERT_TRUE(CMixerRTLib::AddValidLib("OTHER.MIX", false));
    SetGlobalFileSource(kFileSourceArchives);
    bool opened = true;
    ReadThroughLayer("Data\\a.txt", 0, &opened);
    EXPECT_FALSE(opened) << "Data.mix is not listed";
    // The list is asked anew on the next read, so the archive that was refused a moment ago now
    // opens.
    CMixerRTLib::AddValidLib("DATA.MIX", false);
    EXPECT_EQ(ReadThroughLayer("Data\\a.txt"), Bytes("a"));
}

TEST_F(MixArchive, ArchiveListFile)
{
    // Covers the forms a line can take: "@" marks an archive to be read whole, blanks around a
    // name are trimmed, blank lines are skipped, and the last line needs no line end. Names are
    // stored in upper case with backslashes, so "data/SUB.mix" is a repeat of "data/sub.mix" and
    // is dropped.
    WriteText("mixfiles.lst", "\r\n\r\n@DATA.MIX\r\ndata/sub.mix\r\n\r\n   \r\ndata/SUB.mix\n\tlast.mix");
    std::vector<std::string> added;
    ASSERT_TRUE(CMixerRTLib::LoadValidLibs("mixfiles.lst", &added));
    EXPECT_EQ(added, (std::vector<std::string>{"DATA.MIX", "DATA\\SUB.MIX", "LAST.MIX"}));
    ASSERT_EQ(CMixerRTLib::GetValidLibCount(), 3u);
    EXPECT_TRUE(CMixerRTLib::IsValidLibWholeFile(0));
    EXPECT_FALSE(CMixerRTLib::IsValidLibWholeFile(1));
    // Returns the position in the list, in any spelling of the name; "DATA\SUB.MIX" is second, so
    // 1.
    EXPECT_EQ(CMixerRTLib::FindValidLib("data/sub.mix"), 1);

    EXPECT_FALSE(CMixerRTLib::MountArchiveList("missing.lst")) << "start-up fails without the list";
    // A line of 300 characters is too long for an archive path, and it fails the whole load
    // instead of being skipped.
    WriteText("long.lst", std::string(300, 'x') + "\n");
    EXPECT_FALSE(CMixerRTLib::LoadValidLibs("long.lst", nullptr));
    EXPECT_TRUE(CMixerRTLib::RemoveValidLib("last.mix"));
    EXPECT_FALSE(CMixerRTLib::RemoveValidLib("last.mix"));
}

// A program that moves on to another installation must not keep reading the first one's
// archives: an open archive answers even once its file is gone.
TEST_F(MixArchive, AnInstallationsArchivesGoWhenItIsUnmounted)
{
    CMixWriter w;
    w.AddFile("Data\\a.txt", Bytes("a"), false);
    WriteFile("Data.mix", w.Build());
    WriteText("mixfiles.lst", "DATA.MIX\r\n");
    ASSERT_TRUE(MountInstallationArchives("mixfiles.lst"));
    EXPECT_EQ(GetGlobalFileSource(), kFileSourceArchives);
    EXPECT_EQ(ReadThroughLayer("Data\\a.txt"), Bytes("a"));
    EXPECT_EQ(CMixerRTLib::GetOpenCount(), 1);
    std::filesystem::remove(Native("Data.mix"));
    EXPECT_EQ(ReadThroughLayer("Data\\a.txt"), Bytes("a")) << "the open archive still answers";

    // Closes the open archive and empties the list. As the file was deleted above, the read that
    // follows has nothing left to reopen.
    UnmountInstallationArchives();
    EXPECT_EQ(CMixerRTLib::GetOpenCount(), 0);
    EXPECT_EQ(CMixerRTLib::GetValidLibCount(), 0u);
    bool opened = true;
    ReadThroughLayer("Data\\a.txt", 0, &opened);
    EXPECT_FALSE(opened);
}

TEST_F(MixArchive, EleventhArchiveEvictsTheIdleOneReadLongestAgo)
{
    std::vector<CMixerRTLib*> libs;
    // The table has ten places. Each Open leaves its archive in use, which protects it from
    // eviction until ReleaseUse.
    for (int i = 0; i < 10; ++i) {
        CMixWriter w;
        w.AddFile("f.txt", Bytes("n" + std::to_string(i)), false);
        WriteFile("a" + std::to_string(i) + ".mix", w.Build());
        libs.push_back(CMixerRTLib::Open(("a" + std::to_string(i) + ".mix").c_str(), false));
        ASSERT_NE(libs.back(), nullptr);
    }
    // All in use but 3 and 5; 3 was built before 5, then 5 was read... so 3 is the oldest.
    libs[3]->ReleaseUse();
    libs[5]->ReleaseUse();
    CMixWriter w;
    w.AddFile("f.txt", Bytes("new"), false);
    WriteFile("b.mix", w.Build());
    CMixerRTLib* b = CMixerRTLib::Open("b.mix", false);
    ASSERT_NE(b, nullptr);
    // The new archive took over a place, so the count stays at ten.
    EXPECT_EQ(CMixerRTLib::GetOpenCount(), 10);
    bool has3 = false, has5 = false;
    for (int i = 0; i < CMixerRTLib::GetOpenCount(); ++i) {
        // Looks for the archives by address only; an evicted one must not be used through its old
        // pointer.
        has3 = has3 || CMixerRTLib::GetOpenLib(i) == libs[3];
        has5 = has5 || CMixerRTLib::GetOpenLib(i) == libs[5];
    }
    EXPECT_FALSE(has3);
    EXPECT_TRUE(has5);
    // 5 makes room for the next; then every archive is in use and the table is full.
    WriteFile("c.mix", w.Build());
    WriteFile("d.mix", w.Build());
    CMixerRTLib* c = CMixerRTLib::Open("c.mix", false);
    ASSERT_NE(c, nullptr);
    // The eight archives never released, b and c fill the ten places and are all in use, so there
    // is nothing to evict and Open gives null.
    EXPECT_EQ(CMixerRTLib::Open("d.mix", false), nullptr);
    // 3 and 5 gave back their use above and have been evicted since, so they are left out; the
    // others are released so that TearDown can free them.
    for (int i = 0; i < 10; ++i)
        if (i != 3 && i != 5) libs[size_t(i)]->ReleaseUse();
    b->ReleaseUse();
    c->ReleaseUse();
}

TEST_F(MixArchive, WholeFileArchiveIsReadOnceAndNeverEvicted)
{
    CMixWriter w;
    std::vector<uint8_t> content = Pattern(50000, 7);
    w.AddFile("Data\\big.bin", content, false);
    WriteFile("Data.mix", w.Build());
    // The second argument asks for the whole file to be loaded into memory, as "@" does in the
    // list file.
    CMixerRTLib::AddValidLib("DATA.MIX", true);
    SetGlobalFileSource(kFileSourceArchives);
    EXPECT_EQ(ReadThroughLayer("Data\\big.bin"), content);
    // The archive lives in memory: deleting the file does not stop later reads.
    std::filesystem::remove(Native("Data.mix"));
    EXPECT_EQ(ReadThroughLayer("Data\\big.bin"), content);
    // The archive is idle by now, since the reads above closed their files, yet it is not a
    // candidate for eviction.
    EXPECT_FALSE(CMixerRTLib::EvictLeastRecent());
}

TEST_F(MixArchive, ClosingAllKeepsArchivesInUseUntilReleased)
{
    WriteFile("Data.mix", SmallArchive());
    SetGlobalFileSource(kFileSourceArchives);
    CEnFile f;
    // The open file holds a use of the archive, and that use is what keeps it alive below.
    ASSERT_TRUE(f.Open("Data\\one.txt", "rb"));
    CMixerRTLib::CloseAll();
    EXPECT_EQ(CMixerRTLib::GetOpenCount(), 0);
    // An archive in use leaves the open table at once but waits on the released list, so new
    // lookups miss it while the open file goes on reading.
    EXPECT_EQ(CMixerRTLib::GetReleaseCount(), 1u);
    CMixerRTLib::FreeReleasedLibs();
    EXPECT_EQ(CMixerRTLib::GetReleaseCount(), 1u) << "the file still reads from it";
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, 1, 5), 5);
    EXPECT_STREQ(buf, "first");
    // Closing the file gives back the last use, and only then does the next FreeReleasedLibs
    // remove the archive.
    f.Close();
    CMixerRTLib::FreeReleasedLibs();
    EXPECT_EQ(CMixerRTLib::GetReleaseCount(), 0u);
}

namespace {
// The archive names passed to the two callbacks below, in order; tests empty it before they count.
std::vector<std::string> g_failed;
// Returning true lets the archive be used in spite of the failed digest; false, as in Refuse,
// makes Open return null.
bool Accept(const char* name)
{
    g_failed.push_back(name);
    return true;
}
bool Refuse(const char* name)
{
    g_failed.push_back(name);
    return false;
}
std::string DigestText(const std::vector<uint8_t>& bytes)
{
    SHA1 sha;
    sha.Input(bytes.data(), bytes.size());
    uint32_t w[5];
    sha.Result(w);
    // Five words of eight digits each and the terminator: 5 * 8 + 1 = 41.
    char t[41];
    SHA1::FormatDigest(w, t);
    return t;
}
} // namespace

TEST_F(MixArchive, DigestOfAGenuineArchiveWithLeadingZerosPasses)
{
    // Find contents whose digest has a word with a leading zero digit: the digest text keeps
    // all 40 digits, so the genuine archive is not flagged.
    std::vector<uint8_t> a;
    std::string digest;
    // A word starts with a zero digit once in 16 times, so about 28 of 100 digests have one among
    // their five words; 200 tries find one for all practical purposes.
    for (int i = 0; i < 200; ++i) {
        CMixWriter w;
        w.AddFile("Data\\a.txt", Bytes("genuine " + std::to_string(i)), false);
        a = w.Build();
        digest = DigestText(a);
        bool leadingZero = false;
        // Word k begins at digit 8 * k of the text.
        for (int k = 0; k < 5; ++k) leadingZero = leadingZero || digest[size_t(8 * k)] == '0';
        if (leadingZero) break;
    }
    WriteFile("data.mix", a);
    g_failed.clear();
    // This callback sets the integrity mark for the data archive, so a mark still clear after Open
    // means that the digest matched.
    CMixerRTLib::SetDigestFailureCallback(&OnDataArchiveCheckFailed);
    // Shows that the comparison takes a digest in lower case too.
    for (char& c : digest) c = char(std::tolower(c));
    SetExpectedDataMixDigest(digest.c_str());
    // Setting the text does not register it; this call does, and it has to come before Open, which
    // does the check.
    ASSERT_TRUE(RegisterDataMixDigest());
    CMixerRTLib* lib = CMixerRTLib::Open("DATA.MIX", false);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->GetEntryCount(), 1u);
    EXPECT_FALSE(GetDataIntegrityMark());
    lib->ReleaseUse();
}

TEST(DataMixDigestSetting, OnlyFortyHexadecimalCharactersAreADigest)
{
    // Forty characters, 16 + 6 + 16 + 2, with the letters in both cases.
    const std::string digest = "0123456789abcdefABCDEF0123456789abcdef01";
    EXPECT_TRUE(IsDataMixDigestText(digest.c_str()));
    const struct {
        const char* what;
        std::string text;
    } refused[] = {
        {"empty", ""},
        {"one short", digest.substr(1)},
        {"one more", digest + "0"},
        {"not hexadecimal", "g" + digest.substr(1)},
        {"space inside", digest.substr(0, 20) + " " + digest.substr(21)},
    };
    // The last two texts are forty characters long as well, so they are refused for a single wrong
    // character and not for their length.
    for (const auto& r : refused) EXPECT_FALSE(IsDataMixDigestText(r.text.c_str())) << r.what;
    EXPECT_FALSE(IsDataMixDigestText(nullptr));
}

TEST_F(MixArchive, ModifiedDataMixIsMarkedOnceAndStillUsed)
{
    WriteFile("data.mix", SmallArchive());
    CMixerRTLib::SetDigestFailureCallback(&Accept);
    // A well-formed digest that the archive does not have. The name is given in mixed case, and
    // the callback is told it in upper case.
    CMixerRTLib::RegisterExpectedDigest("Data.Mix", std::string(40, '1').c_str());
    g_failed.clear();
    SetGlobalFileSource(kFileSourceArchives);
    EXPECT_EQ(ReadThroughLayer("data\\one.txt"), Bytes("first"));
    ASSERT_EQ(g_failed, std::vector<std::string>{"DATA.MIX"}) << "told the registered name";
    // Reopened after eviction: verified once for the run.
    CMixerRTLib::CloseAll();
    // CloseAll dropped the archive, so this read opens it a second time; the callback is not
    // called again.
    EXPECT_EQ(ReadThroughLayer("data\\two.txt"), Bytes("second"));
    EXPECT_EQ(g_failed.size(), 1u);

    SetExpectedDataMixDigest("1234");
    // Four digits do not make a digest, so the registration reports failure.
    EXPECT_FALSE(RegisterDataMixDigest()) << "not a digest: nothing registered";
    SetExpectedDataMixDigest("");

    EXPECT_TRUE(OnDataArchiveCheckFailed("other.mix"));
    // Nothing has set the mark so far: the failed check above went to Accept, which only records
    // the name, and another archive's name is accepted without marking.
    EXPECT_FALSE(GetDataIntegrityMark());
    EXPECT_TRUE(OnDataArchiveCheckFailed("DATA.MIX"));
    EXPECT_TRUE(GetDataIntegrityMark());
}

TEST_F(MixArchive, RefusedArchiveIsNeverUsed)
{
    WriteFile("Data.mix", SmallArchive());
    CMixerRTLib::SetDigestFailureCallback(&Refuse);
    CMixerRTLib::RegisterExpectedDigest("DATA.MIX", std::string(40, '2').c_str());
    EXPECT_EQ(CMixerRTLib::Open("Data.mix", false), nullptr);
    // A refused archive does not keep a place in the open table.
    EXPECT_EQ(CMixerRTLib::GetOpenCount(), 0);
}

TEST_F(MixArchive, TrailingDigestIsCheckedWhenNoTextIsRegistered)
{
    std::vector<uint8_t> a = SmallArchive();
    // The digest covers all bytes before it and is appended as five little-endian words, 20 bytes
    // in all; the check has to split the file at the same point.
    SHA1 sha;
    sha.Input(a.data(), a.size());
    uint32_t w[5];
    sha.Result(w);
    for (uint32_t word : w)
        for (int i = 0; i < 4; ++i) a.push_back(uint8_t(word >> (8 * i)));
    WriteFile("signed.mix", a);
    EXPECT_TRUE(CMixerRTLib::CheckTrailingDigest("signed.mix"));
    // One changed bit before the digest is enough to make the check fail.
    a[3] ^= 1;
    WriteFile("signed.mix", a);
    EXPECT_FALSE(CMixerRTLib::CheckTrailingDigest("signed.mix"));
    // Twenty bytes are just the size of a digest, with no content in front of it.
    WriteFile("tiny.mix", Pattern(20, 1));
    EXPECT_FALSE(CMixerRTLib::CheckTrailingDigest("tiny.mix"));
}

TEST_F(MixArchive, TwoThreadsReadOneArchiveEachGettingTheirOwnBytes)
{
    CMixWriter w;
    // Different seeds, so bytes that reach the wrong thread show up in the comparison. One entry
    // is stored as it is and the other compressed, so both ways of reading run side by side.
    std::vector<uint8_t> a = Pattern(300000, 1), b = Pattern(300000, 2);
    w.AddFile("Data\\a.bin", a, false);
    w.AddFile("Data\\b.bin", b, true);
    WriteFile("Data.mix", w.Build());
    SetGlobalFileSource(kFileSourceArchives);
    std::vector<uint8_t> ra, rb;
    // No archive is open yet, so the two threads may also meet in opening "Data.mix". Each writes
    // only its own vector, and these are read after both joins, so the test needs no lock.
    std::thread t1([&] { ra = ReadThroughLayer("Data\\a.bin"); });
    std::thread t2([&] { rb = ReadThroughLayer("Data\\b.bin"); });
    t1.join();
    t2.join();
    EXPECT_EQ(ra, a);
    EXPECT_EQ(rb, b);
}
