// The RAM drive: references, categories, packages and the look-up before everything else.
#include "IoTestSupport.h"

using namespace iotest;

namespace {
// Builds packages byte by byte and loads them, along with loose files, into the RAM drive to check
// what it holds and which bytes the file layer then returns. Package writes two leading words, one
// record per member, and then the members' data in the same order. A loaded package counts as a
// file itself beside its members, which come and go with it. The damaged and clashing packages
// must be refused as a whole, leaving the drive as it was.
std::vector<uint8_t> Package(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members)
{
    std::vector<uint8_t> p;
    Put32(p, 0x4B4150);
    Put32(p, uint32_t(members.size()));
    for (const auto& [name, data] : members) {
        // The record's length includes its own four bytes: five 4-byte fields, the name and its
        // zero, so "m1" gives 20 + 2 + 1 = 23.
        Put32(p, uint32_t(20 + name.size() + 1));
        Put32(p, 0);
        Put32(p, uint32_t(data.size()));
        Put32(p, 0);
        Put32(p, 0);
        p.insert(p.end(), name.begin(), name.end());
        p.push_back(0);
    }
    for (const auto& m : members) p.insert(p.end(), m.second.begin(), m.second.end());
    return p;
}
} // namespace

class RamDrive : public LayerTest {
protected:
    // The drive is one instance for the whole process, so the exact file counts below hold only
    // when a test starts with it empty.
    CXR_RamDrive* m_drive = CXR_RamDrive::GetInstance();
};

TEST_F(RamDrive, ReferencesKeepAFileUntilTheLastUnload)
{
    WriteText("Menu/a.mwf", "movie");
    ASSERT_TRUE(m_drive->Load("Menu\\a.mwf", 2));
    // Another case and separator still name the same file, so this adds a second reference, and
    // two unloads are needed to drop it.
    ASSERT_TRUE(m_drive->Load("menu/A.MWF", 7));
    EXPECT_EQ(m_drive->Find("MENU\\a.mwf")->m_category, 2) << "the first category stays";
    // With the disk's copy gone, the next read can only be answered from memory.
    std::filesystem::remove(Native("Menu/a.mwf"));
    EXPECT_EQ(ReadThroughLayer("cache:\\Menu\\A.MWF"), Bytes("movie")) << "drive and separator dropped";
    EXPECT_TRUE(m_drive->Unload("Menu\\a.mwf"));
    EXPECT_TRUE(m_drive->HasFile("Menu\\a.mwf"));
    EXPECT_TRUE(m_drive->Unload("Menu\\a.mwf"));
    EXPECT_FALSE(m_drive->HasFile("Menu\\a.mwf"));
    EXPECT_FALSE(m_drive->Unload("Menu\\a.mwf"));
    EXPECT_FALSE(m_drive->Load("Menu\\missing.mwf", 2));

    // An empty file of the RAM drive has no data, and still hides the disk's file.
    WriteText("Menu/empty.txt", "disk");
    ASSERT_TRUE(m_drive->AddFile("Menu\\empty.txt", nullptr, 0, 2));
    bool opened = false;
    EXPECT_TRUE(ReadThroughLayer("Menu\\empty.txt", 0, &opened).empty());
    // An empty result alone could also mean a failed open; the flag tells the two apart.
    EXPECT_TRUE(opened);
}

TEST_F(RamDrive, PackageBringsItsMembersAndTakesThemAway)
{
    std::vector<uint8_t> big = Pattern(70000, 3); // crosses the first block
    WriteFile("Data/UIPak.pak", Package({{"Menu\\x.lib", Bytes("xx")}, {"Menu\\big.bin", big}, {"Menu\\y.res", Bytes("yyy")}}));
    ASSERT_TRUE(m_drive->Load("Data\\UIPak.pak", 2));
    // Three members and the package itself.
    EXPECT_EQ(m_drive->GetFileCount(), 4u);
    EXPECT_EQ(ReadThroughLayer("Menu\\big.bin"), big);
    EXPECT_EQ(ReadThroughLayer("menu\\Y.RES"), Bytes("yyy"));
    ASSERT_TRUE(m_drive->Unload("Data\\UIPak.pak"));
    EXPECT_EQ(m_drive->GetFileCount(), 0u);
}

TEST_F(RamDrive, CategoriesAndRemoval)
{
    for (auto [name, cat] : {std::pair<const char*, int>{"a", 3}, {"b", 2}, {"c", 3}}) {
        void* d = MemAllocAligned(1, 32);
        m_drive->AddFile(name, d, 1, cat);
    }
    m_drive->Load("a", 3); // a second reference does not protect it from its category's unload
    m_drive->UnloadCategory(3);
    // Only "b", in category 2, is left.
    EXPECT_EQ(m_drive->GetFileCount(), 1u);
    EXPECT_TRUE(m_drive->RemoveFile("b"));
    EXPECT_FALSE(m_drive->RemoveFile("b"));
}

TEST_F(RamDrive, DamagedPackagesLeaveNothingBehind)
{
    std::vector<uint8_t> good = Package({{"m1", Bytes("abc")}, {"m2", Bytes("de")}});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> shortData(good.begin(), good.end() - 1);
    std::vector<uint8_t> hugeCount = good;
    // The count's bytes become FF 00 00 7F, or 0x7F0000FF: huge, yet still positive as a signed
    // number, so a test for negative counts would not catch it.
    hugeCount[4] = 0xFF;
    hugeCount[7] = 0x7F;
    std::vector<uint8_t> tinyRecord = good;
    // The first record starts at byte 8, and a length of 3 doesn't even cover the length field.
    tinyRecord[8] = 3;
    std::vector<uint8_t> longRecord = good;
    // This is the second byte of the length, which goes from 23 (0x17) to 0x1017, or 4119, far
    // past the end of the package.
    longRecord[9] = 0x10;
    std::vector<uint8_t> noZero = good;
    // Byte 30 is the zero after "m1": 8 for the header, 20 for the fields and 2 for the name.
    noZero[8 + 20 + 2] = 'x';
    std::vector<uint8_t> hugeMember = good;
    // Byte 19 is the top byte of the first member's size, which turns 3 into 0x7F000003.
    hugeMember[8 + 8 + 3] = 0x7F;
    // The names differ only in case, which the drive ignores, so they clash.
    std::vector<uint8_t> twice = Package({{"m1", Bytes("abc")}, {"M1", Bytes("de")}});
    const Case cases[] = {
        {"two members of one name", twice},
        {"data cut short", shortData},         {"count past the header", hugeCount},
        {"record shorter than its fields", tinyRecord}, {"record past the block", longRecord},
        {"name without its zero", noZero},     {"member larger than the package", hugeMember},
        {"four bytes", {1, 2, 3, 4}},          {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("Bad.Pak.pak", c.bytes);
        EXPECT_FALSE(m_drive->Load("Bad.Pak.pak", 1));
        EXPECT_EQ(m_drive->GetFileCount(), 0u);
    }
    // The intact package loads under the same file name, so the refusals above were due to the
    // bytes alone.
    WriteFile("Bad.Pak.pak", good);
    EXPECT_TRUE(m_drive->Load("Bad.Pak.pak", 1));
    EXPECT_EQ(m_drive->GetFileCount(), 3u);
}

TEST_F(RamDrive, MemberNamedLikeALoadedFileRefusesThePackage)
{
    // A loose file, and a member of another package, already loaded: a package bringing a
    // file of either name is refused, whether its data would have been read whole or not,
    // and what was loaded keeps its bytes.
    WriteText("Menu/x.lib", "loose");
    ASSERT_TRUE(m_drive->Load("Menu\\x.lib", 2));
    WriteFile("Data/FirstPak.pak", Package({{"Menu\\y.res", Bytes("first")}}));
    ASSERT_TRUE(m_drive->Load("Data\\FirstPak.pak", 2));
    // The new member comes before the clashing one, so a loader that adds members as it goes must
    // take it out again.
    const std::vector<uint8_t> whole = Package({{"Menu\\new.bin", Bytes("n")}, {"MENU/X.LIB", Bytes("packed")}});
    // The data is 7 bytes, "n" and "packed"; the cut removes the last two, so the clashing member
    // is also incomplete.
    const std::vector<uint8_t> cut(whole.begin(), whole.end() - 2);
    const std::vector<uint8_t> other = Package({{"menu\\Y.RES", Bytes("second")}});
    for (const auto& [what, bytes] : {std::pair<const char*, std::vector<uint8_t>>{"whole", whole},
                                      {"cut short", cut},
                                      {"member of another package", other}}) {
        SCOPED_TRACE(what);
        WriteFile("Data/ClashPak.pak", bytes);
        EXPECT_FALSE(m_drive->Load("Data\\ClashPak.pak", 2));
        // The loose file, the first package and its one member.
        EXPECT_EQ(m_drive->GetFileCount(), 3u);
        EXPECT_FALSE(m_drive->HasFile("Menu\\new.bin"));
        EXPECT_EQ(ReadThroughLayer("Menu\\x.lib"), Bytes("loose"));
        EXPECT_EQ(ReadThroughLayer("Menu\\y.res"), Bytes("first"));
    }
    ASSERT_TRUE(m_drive->Unload("Data\\FirstPak.pak"));
    // Unloading the first package still takes its member away, so the refused packages left no
    // extra reference on it.
    EXPECT_FALSE(m_drive->HasFile("Menu\\y.res"));
    EXPECT_TRUE(m_drive->HasFile("Menu\\x.lib"));
}
