// The archive format byte for byte: an archive written by hand opens through the layer, and
// the writer's output for a fixed input is pinned.
#include "IoTestSupport.h"

#include "libs/iolib/MixFormat.h"
#include "libs/iolib/RawInflater.h"

using namespace iotest;

namespace {
// A table record with the name scrambled by hand: byte i XOR (i * 0x5B) & 0xFF.
void PutRecord(std::vector<uint8_t>& v, const std::string& name, uint32_t offset, uint32_t stored, uint32_t size,
               uint8_t compressed, uint8_t external)
{
    Put32(v, uint32_t(name.size() + 1));
    for (size_t i = 0; i <= name.size(); ++i) {
        uint8_t c = i < name.size() ? uint8_t(name[i]) : 0;
        v.push_back(uint8_t(c ^ uint8_t(i * 0x5B)));
    }
    Put32(v, offset);
    Put32(v, stored);
    Put32(v, size);
    v.push_back(compressed);
    v.push_back(external);
    Put32(v, 0);
    Put32(v, 0);
}
} // namespace

class MixFormat_ : public LayerTest {};

TEST_F(MixFormat_, HandWrittenArchiveOpensThroughTheLayer)
{
    std::vector<uint8_t> a;
    Put32(a, 1);         // version
    Put32(a, 2);         // entries
    Put32(a, 16 + 9);    // table offset: after "RALLY" and "GO!!"
    Put32(a, 0xDEADBEEF); // not read
    for (char c : std::string("RALLYGO!!")) a.push_back(uint8_t(c));
    PutRecord(a, "Data\\Cars\\A.txt", 16, 5, 5, 0, 0);
    PutRecord(a, "data/b.TXT", 21, 4, 4, 0, 0);
    WriteFile("Data.mix", a);

    SetGlobalFileSource(kFileSourceArchives);
    EXPECT_EQ(ReadThroughLayer("DATA\\CARS\\a.TXT"), Bytes("RALLY"));
    EXPECT_EQ(ReadThroughLayer("Data\\B.txt"), Bytes("GO!!"));
    EXPECT_TRUE(IoErrors().empty());
}

TEST_F(MixFormat_, WriterOutputIsPinned)
{
    CMixWriter w;
    w.AddFile("A\\x.bin", {1, 2, 3}, false);
    w.AddFile("y", {9}, false);
    std::vector<uint8_t> expected;
    Put32(expected, 1);
    Put32(expected, 2);
    Put32(expected, 20);
    Put32(expected, 0);
    expected.insert(expected.end(), {1, 2, 3, 9});
    PutRecord(expected, "A\\x.bin", 16, 3, 3, 0, 0);
    PutRecord(expected, "y", 19, 1, 1, 0, 0);
    EXPECT_EQ(w.Build(), expected);
    // The scrambling as stored: "y" then its zero.
    std::vector<uint8_t> built = w.Build();
    const size_t second = 16 + 4 + (4 + 8 + 22) + 4; // header, data, first record, name length
    EXPECT_EQ(built[second], uint8_t('y'));
    EXPECT_EQ(built[second + 1], uint8_t(0x5B));
}

TEST_F(MixFormat_, CompressedEntriesAreRawDeflateAndOnlyWhenSmaller)
{
    CMixWriter w;
    std::vector<uint8_t> big(4000, 'z');
    ASSERT_TRUE(w.AddFile("big", big, true));
    ASSERT_TRUE(w.AddFile("tiny", {7}, true));
    std::vector<uint8_t> a = w.Build();
    ZUN::ByteReader r(a.data(), a.size());
    MixHeader h = ReadMixHeader(r);
    ASSERT_EQ(h.entryCount, 2);
    r.Seek(h.tableOffset);
    MixTableRecord rec;
    ASSERT_TRUE(ReadMixRecord(r, rec));
    EXPECT_EQ(rec.name, "big");
    EXPECT_EQ(rec.entry.compressed, 1);
    EXPECT_EQ(rec.entry.size, 4000);
    EXPECT_LT(rec.entry.storedSize, 100);
    std::vector<uint8_t> back(4000);
    EXPECT_EQ(InflateRawBlock(a.data() + rec.entry.dataOffset, size_t(rec.entry.storedSize), back.data(), back.size()),
              4000);
    EXPECT_EQ(back, big);
    ASSERT_TRUE(ReadMixRecord(r, rec));
    EXPECT_EQ(rec.entry.compressed, 0) << "one byte does not shrink";
}

TEST_F(MixFormat_, WriterRefusesNamesLongerThanTheTable)
{
    CMixWriter w;
    w.AddFile(std::string(259, 'n'), {1}, false);
    EXPECT_FALSE(w.Build().empty());
    w.AddFile(std::string(260, 'n'), {1}, false);
    EXPECT_TRUE(w.Build().empty());
}
