// Text struct scripts: tags, format digits, text and binary records, nested records and
// the bounds of text fields.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/iolib/RWStruct.h"
#include "libs/iolib/tests/IoTestSupport.h"

namespace {

// Feeds short scripts, from memory or from disk, to CRWStruct and compares the C structs it fills
// with the expected values. Descriptor tables tie a field's name and kind to its offset, and Read
// uses them for text and binary records alike. Script opens a string for most tests, while Le32,
// F32 and BinarySound compose the binary ones. Records that Read makes for pointer fields pass to
// the caller, so the tests free them with MemFreeAligned. Successive reads on one slot continue
// where the last one stopped, unless the read asks to return to its start.
struct Wheel {
    float fRadius;
    int32_t iFlags;
};

// Small members and an odd-sized text make the compiler insert padding: szName starts at 17 and
// ends at 25, while vPosition starts at 28. Values therefore have to be placed by the table's
// offsets, not by a running sum of sizes.
struct Sound {
    int32_t iId;
    int32_t iMask;
    float fVolume;
    char bLoop;
    char cKey;
    int16_t sPitch;
    int8_t yPriority;
    char szName[8];
    float vPosition[2][3];
    float vColour[4];
    Wheel oWheel;
    Wheel* pSpare;
};

const RWFieldDescriptor kWheelFields[] = {
    {"Radius", RWFieldDescriptor::kFloat, offsetof(Wheel, fRadius), nullptr, 1},
    {"Flags", RWFieldDescriptor::kHex, offsetof(Wheel, iFlags), nullptr, 1},
};
// The second number is the length of the field array and must change with it.
const RWStructDescription kWheel = {sizeof(Wheel), 2, kWheelFields};

// Row order matters for binary records, which carry no names: BinarySound writes its values in
// just this order. Text records are matched by name instead. The last column counts bytes for a
// text (8 for szName) but elements for vectors, so Position with 2 takes six floats.
const RWFieldDescriptor kSoundFields[] = {
    {"Id", RWFieldDescriptor::kInt, offsetof(Sound, iId), nullptr, 1},
    {"Mask", RWFieldDescriptor::kHex, offsetof(Sound, iMask), nullptr, 1},
    {"Volume", RWFieldDescriptor::kFloat, offsetof(Sound, fVolume), nullptr, 1},
    {"Loop", RWFieldDescriptor::kFlag, offsetof(Sound, bLoop), nullptr, 1},
    {"Key", RWFieldDescriptor::kChar, offsetof(Sound, cKey), nullptr, 1},
    {"Pitch", RWFieldDescriptor::kShort, offsetof(Sound, sPitch), nullptr, 1},
    {"Priority", RWFieldDescriptor::kByte, offsetof(Sound, yPriority), nullptr, 1},
    {"Name", RWFieldDescriptor::kText, offsetof(Sound, szName), nullptr, sizeof(Sound::szName)},
    {"Position", RWFieldDescriptor::kVector3, offsetof(Sound, vPosition), nullptr, 2},
    {"Colour", RWFieldDescriptor::kVector4, offsetof(Sound, vColour), nullptr, 1},
    {"Wheel", RWFieldDescriptor::kStruct, offsetof(Sound, oWheel), &kWheel, 1},
    {"Spare", RWFieldDescriptor::kStructPtr, offsetof(Sound, pSpare), &kWheel, 1},
};
const RWStructDescription kSound = {sizeof(Sound), 12, kSoundFields};

struct Script {
    // The script is opened over the struct's own copy of the text, so a temporary argument may go
    // away. Because bytes is declared before rw, it is built first and destroyed last, and the
    // buffer outlives its reader.
    explicit Script(const std::string& text) : bytes(text) { slot = rw.OpenFromBuffer(bytes.data(), bytes.size()); }
    std::string bytes;
    CRWStruct rw;
    int slot;
};

Sound Zeroed()
{
    Sound s;
    // Clearing the whole struct leaves pSpare null and makes a field that the script doesn't name
    // compare as zero.
    std::memset(&s, 0, sizeof s);
    return s;
}

TEST(TextStructScript, TagsSelectTheFormOfTheRecords)
{
    struct Case {
        const char* start;
        int state;
    };
    // The states behave like two bits: 1 marks binary, and 2 marks records without a format digit.
    // Text with no tag, or too short to hold one, still opens but has state -1.
    const Case cases[] = {{"TXT0", 0}, {"BIN0", 1}, {"TXT1", 2}, {"BIN1", 3}, {"0 Id", -1}, {"TX", -1}};
    for (const Case& c : cases) {
        Script s(c.start);
        ASSERT_GE(s.slot, 0);
        EXPECT_EQ(s.rw.GetState(s.slot), c.state) << c.start;
    }
}

TEST(TextStructScript, TextRecordWithEveryKindOfField)
{
    // The tag is exactly four characters, so a field name may follow it directly. The script also
    // covers comment lines, a name missing from the table, a vector array running over two lines,
    // and nested records closed by their own EndStruct. After Spare, the token x merely says that
    // a record follows.
    Script s("TXT1"
             "// a comment line before the fields\r\n"
             "@@ another\r\n"
             "Id 42\r\n"
             "Mask 0x1F\r\n"
             "Volume -2.5\r\n"
             "Loop 1\r\n"
             "Key K\r\n"
             "Pitch 70000\r\n"
             "Priority 300\r\n"
             "Name Engine loop, far too long for the field\r\n"
             "Unknown 1 2 3\r\n"
             "Position 1 2 3\r\n 4 5 6\r\n"
             "Colour 0.5 0.25 1 0\r\n"
             "Wheel Radius 0.3\r\nFlags 0x10\r\nEndStruct\r\n"
             "Spare x Radius 0.4 EndStruct\r\n"
             "EndStruct\r\n");
    Sound snd = Zeroed();
    ASSERT_TRUE(s.rw.Read(s.slot, &snd, kSound));
    EXPECT_EQ(snd.iId, 42);
    EXPECT_EQ(snd.iMask, 31);
    EXPECT_FLOAT_EQ(snd.fVolume, -2.5f);
    EXPECT_EQ(snd.bLoop, 1);
    EXPECT_EQ(snd.cKey, 'K');
    // Integers too wide for their field keep the low bits: 70000 - 65536 = 4464 here, and 300 -
    // 256 = 44 for the priority.
    EXPECT_EQ(snd.sPitch, int16_t(70000));
    EXPECT_EQ(snd.yPriority, int8_t(300));
    EXPECT_STREQ(snd.szName, "Engine ");           // cut to the field's 8 bytes
    EXPECT_FLOAT_EQ(snd.vPosition[1][2], 6.0f);    // two vectors of three
    EXPECT_FLOAT_EQ(snd.vColour[1], 0.25f);
    EXPECT_FLOAT_EQ(snd.oWheel.fRadius, 0.3f);
    EXPECT_EQ(snd.oWheel.iFlags, 16);
    ASSERT_NE(snd.pSpare, nullptr);
    EXPECT_FLOAT_EQ(snd.pSpare->fRadius, 0.4f);
    EXPECT_EQ(snd.pSpare->iFlags, 0);              // a new record starts zeroed
    MemFreeAligned(snd.pSpare);
}

TEST(TextStructScript, ANumberTooLargeForAFloatIsRefusedByItsFieldAndChangesNothing)
{
    Script s("TXT1"
             "Volume 123456789012345678901234567890123456789012345\r\n"
             "Colour 0.5 999999999999999999999999999999999999999999 1 -999999999999999999999999999999999999999999\r\n"
             "Id 7\r\n"
             "EndStruct\r\n");
    Sound snd = Zeroed();
    // A value other than zero tells a field left alone from one that was cleared.
    snd.fVolume = 0.75f;
    ASSERT_TRUE(s.rw.Read(s.slot, &snd, kSound));
    EXPECT_FLOAT_EQ(snd.fVolume, 0.75f) << "kept as it was";
    EXPECT_FLOAT_EQ(snd.vColour[0], 0.5f);
    EXPECT_FLOAT_EQ(snd.vColour[1], 0.0f);
    EXPECT_FLOAT_EQ(snd.vColour[2], 1.0f);
    EXPECT_FLOAT_EQ(snd.vColour[3], 0.0f);
    EXPECT_EQ(snd.iId, 7) << "the fields after it are read";
    // An entry is added for each refused number, not for each field: Colour appears twice, for its
    // second and fourth components.
    EXPECT_EQ(s.rw.GetRefusedFields(), (std::vector<std::string>{"Volume", "Colour", "Colour"}));
}

TEST(TextStructScript, UntaggedRecordsStartWithAFormatDigit)
{
    // Text ahead of the digit is passed over, and the digit may be indented.
    Script s("first record\n0\nId 1\nEndStruct\n  0\nId 2\nLoop 0\nEndStruct\n");
    EXPECT_EQ(s.rw.GetState(s.slot), -1);
    Sound a = Zeroed(), b = Zeroed();
    ASSERT_TRUE(s.rw.Read(s.slot, &a, kSound));
    ASSERT_TRUE(s.rw.Read(s.slot, &b, kSound));
    EXPECT_EQ(a.iId, 1);
    EXPECT_EQ(b.iId, 2);
    EXPECT_EQ(b.bLoop, 0);
    Sound c = Zeroed();
    EXPECT_FALSE(s.rw.Read(s.slot, &c, kSound)); // the end while looking for a digit
}

TEST(TextStructScript, NullPointerToken)
{
    Script s("TXT1Spare null\nEndStruct\n");
    Sound snd = Zeroed();
    // This record lives on the stack, so the reader must drop the pointer without freeing it.
    Wheel existing{};
    snd.pSpare = &existing;
    ASSERT_TRUE(s.rw.Read(s.slot, &snd, kSound));
    EXPECT_EQ(snd.pSpare, nullptr);
}

struct Link {
    int32_t iValue;
    Link* pNext;
};
const RWFieldDescriptor kLinkFields[] = {
    {"Value", RWFieldDescriptor::kInt, offsetof(Link, iValue), nullptr, 1},
    {"Next", RWFieldDescriptor::kStructPtr, offsetof(Link, pNext), nullptr, 1},
};
const RWStructDescription kLink = {sizeof(Link), 2, kLinkFields};

TEST(TextStructScript, RecordMadeForAPointerIsFreedWhenALaterValueDropsIt)
{
    // A pointer given a record and, later in the same record, no record (the token NULL or,
    // in binary form, a zero byte): the record made for it (and the one made inside it) is
    // freed, not lost. A record the caller gave is only let go.
    RWFieldDescriptor fields[2] = {kLinkFields[0], kLinkFields[1]};
    RWStructDescription link = {sizeof(Link), 2, fields};
    // This closes a loop, link to fields and back to link, so both locals must stay alive and in
    // place while Read uses them.
    fields[1].pNested = &link;
    struct Case {
        const char* what;
        std::string script;
    };
    // In the first script, x makes a record and y one inside it; both are closed before Next NULL
    // drops them and Value 5 goes to the head. In the second, the binary record after x holds
    // value 6, a pointer byte 1 and an inner record with value 7. The record after y then puts 8
    // over the 6, and its zero byte drops the inner one. The head ends with 5 and a single linked
    // record holding 8.
    const Case cases[] = {
        {"NULL token", std::string("TXT1Next x Next y Value 3 EndStruct EndStruct\nNext NULL\nValue 5\nEndStruct\n")},
        // Text records whose nested records are binary: the second binary record read for
        // the first link says "no record" for the pointer the first one filled.
        {"zero byte", std::string("0\nNext x 1") + std::string("\x06\0\0\0\x01", 5) + "1" +
                          std::string("\x07\0\0\0\0", 5) + "\nNext y 1" + std::string("\x08\0\0\0\0", 5) +
                          "\nValue 5\nEndStruct\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script s(c.script);
        // Taken after the script is opened, so the reader's own memory for it doesn't count as a
        // leak.
        const int64_t before = ZUN::GetAllocatorStats().liveBytes.load();
        Link head{};
        ASSERT_TRUE(s.rw.Read(s.slot, &head, link));
        EXPECT_EQ(head.iValue, 5);
        // Only the zero byte case leaves a record; it must be freed before the byte counts are
        // compared.
        if (head.pNext) {
            EXPECT_EQ(head.pNext->iValue, 8);
            EXPECT_EQ(head.pNext->pNext, nullptr);
            MemFreeAligned(head.pNext);
        }
        EXPECT_EQ(ZUN::GetAllocatorStats().liveBytes.load(), before) << "nothing made is left behind";
    }
    Script s("TXT1Next NULL\nEndStruct\n");
    Link given{};
    Link head{0, &given};
    ASSERT_TRUE(s.rw.Read(s.slot, &head, link));
    EXPECT_EQ(head.pNext, nullptr);
}

TEST(TextStructScript, TextFieldOfCountOneFillsItsRoom)
{
    // A text is one text whatever its count: with count 1 it may fill the bytes up to the
    // next field (or the record's end); a count past that room is held to it.
    struct Titled {
        char szTitle[12];
        int32_t iAfter;
        char szLast[6];
    };
    for (int32_t count : {1, 0, 100}) {
        SCOPED_TRACE(count);
        const RWFieldDescriptor fields[] = {
            {"Title", RWFieldDescriptor::kText, offsetof(Titled, szTitle), nullptr, count},
            {"After", RWFieldDescriptor::kInt, offsetof(Titled, iAfter), nullptr, 1},
            {"Last", RWFieldDescriptor::kText, offsetof(Titled, szLast), nullptr, count},
        };
        const RWStructDescription titled = {sizeof(Titled), 3, fields};
        // After comes before Title in the script, so a title written past its 12 bytes would spoil
        // the 7 already stored.
        Script s("TXT1After 7\nTitle Rally of the hills\nLast Finland\nEndStruct\n");
        Titled t;
        // The fill is not zero, so the texts end properly only if the reader writes the closing
        // zero itself.
        std::memset(&t, 0x55, sizeof t);
        ASSERT_TRUE(s.rw.Read(s.slot, &t, titled));
        EXPECT_STREQ(t.szTitle, "Rally of th");
        EXPECT_EQ(t.iAfter, 7);
        // The room of the last field includes the struct's tail padding: with szLast at 16 and a
        // size of 24 there are 8 bytes, enough for the 7 letters of Finland and the zero.
        EXPECT_EQ(std::string(t.szLast), std::string("Finland").substr(0, sizeof(Titled) - offsetof(Titled, szLast) - 1));
    }
}

TEST(TextStructScript, ReturnToStartReadsTheSameRecordAgain)
{
    Script s("TXT1Id 7\nEndStruct\nId 8\nEndStruct\n");
    Sound a = Zeroed(), b = Zeroed(), c = Zeroed();
    // The last argument puts the position back after the read, so b gets record 7 again and only c
    // reaches record 8.
    ASSERT_TRUE(s.rw.Read(s.slot, &a, kSound, true));
    ASSERT_TRUE(s.rw.Read(s.slot, &b, kSound));
    ASSERT_TRUE(s.rw.Read(s.slot, &c, kSound));
    EXPECT_EQ(a.iId, 7);
    EXPECT_EQ(b.iId, 7);
    EXPECT_EQ(c.iId, 8);
}

// The shifts put the low byte first whatever the host's order, and the braces build the string
// from single characters, so zero bytes are kept: 0x1F becomes 1F 00 00 00.
std::string Le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string F32(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return Le32(bits);
}

// Writes the fields in kSoundFields order with no names and no padding. The name takes its own
// length plus a zero, not the field's 8 bytes, so a reader must consume it to its zero to find
// what follows.
std::string BinarySound(const std::string& name, bool digits = true)
{
    const std::string digit = digits ? "1" : "";
    std::string r = Le32(42) + Le32(0x1F) + F32(1.5f) + std::string(1, '\x02') + "K" + std::string("\x10\x00", 2) +
                    std::string(1, '\x05') + name + std::string(1, '\0');
    for (int i = 0; i < 6; ++i) r += F32(float(i));
    for (int i = 0; i < 4; ++i) r += F32(0.5f);
    // Nested records of a "BIN0" script start with their own digit too.
    r += digit + F32(0.3f) + Le32(7);                        // the nested wheel in place
    // A pointer field starts with a byte saying whether a record follows; the digit, where used,
    // comes after that byte.
    r += std::string(1, '\x01') + digit + F32(0.4f) + Le32(9); // a spare wheel
    return r;
}

TEST(TextStructScript, BinaryRecords)
{
    // "BIN0": each record starts with its digit; "1" selects the binary form.
    Script s("BIN0" "1" + BinarySound("Horn") + "1" + BinarySound("A very long horn name"));
    Sound a = Zeroed(), b = Zeroed();
    ASSERT_TRUE(s.rw.Read(s.slot, &a, kSound));
    ASSERT_TRUE(s.rw.Read(s.slot, &b, kSound));
    EXPECT_EQ(a.iId, 42);
    EXPECT_EQ(a.iMask, 31);
    EXPECT_EQ(a.bLoop, 1);
    EXPECT_EQ(a.sPitch, 16);
    EXPECT_STREQ(a.szName, "Horn");
    // The six position floats count 0 to 5, so the second vector starts with 3.
    EXPECT_FLOAT_EQ(a.vPosition[1][0], 3.0f);
    EXPECT_EQ(a.oWheel.iFlags, 7);
    ASSERT_NE(a.pSpare, nullptr);
    EXPECT_EQ(a.pSpare->iFlags, 9);
    // A text longer than its field is cut, and the record after it still lines up.
    EXPECT_STREQ(b.szName, "A very ");
    EXPECT_EQ(b.iId, 42);
    EXPECT_EQ(b.oWheel.iFlags, 7);
    MemFreeAligned(a.pSpare);
    MemFreeAligned(b.pSpare);
}

TEST(TextStructScript, BinaryRecordsWithoutDigits)
{
    Script s("BIN1" + BinarySound("Horn", false) + BinarySound("Siren", false));
    Sound a = Zeroed(), b = Zeroed();
    ASSERT_TRUE(s.rw.Read(s.slot, &a, kSound));
    ASSERT_TRUE(s.rw.Read(s.slot, &b, kSound));
    EXPECT_STREQ(a.szName, "Horn");
    EXPECT_STREQ(b.szName, "Siren");
    EXPECT_EQ(b.oWheel.iFlags, 7);
    ASSERT_NE(b.pSpare, nullptr);
    // The spare wheel is the last value of the second record, so a single byte lost or taken too
    // many anywhere before it would show here.
    EXPECT_EQ(b.pSpare->iFlags, 9);
    MemFreeAligned(a.pSpare);
    MemFreeAligned(b.pSpare);
}

TEST(TextStructScript, CountsAndNames)
{
    Script text("TXT1 3\nFirst name\r\nSecond\nThird\n");
    EXPECT_EQ(text.rw.ReadCount(text.slot), 3);
    char name[8];
    // The rest of the count's line is an empty name.
    text.rw.ReadName(text.slot, name, sizeof name);
    // The full line has 10 characters; the buffer of 8 holds 7 and the zero, and the length
    // returned is that of the cut name.
    EXPECT_EQ(text.rw.ReadName(text.slot, name, sizeof name), 7);
    EXPECT_STREQ(name, "First n");
    EXPECT_TRUE(text.rw.SkipToName(text.slot, "Third"));
    EXPECT_FALSE(text.rw.SkipToName(text.slot, "Fourth"));

    // Names in a binary script fill a fixed field of kNameSize bytes padded with zeros. The length
    // returned below is that of the text, 4, not of the field.
    std::string field(CRWStruct::kNameSize, '\0');
    std::memcpy(field.data(), "Horn", 4);
    Script bin("BIN1" + Le32(2) + field);
    EXPECT_EQ(bin.rw.ReadCount(bin.slot), 2);
    char longName[300];
    EXPECT_EQ(bin.rw.ReadName(bin.slot, longName, sizeof longName), 4);
    EXPECT_STREQ(longName, "Horn");
}


TEST(TextStructScript, EndlessNestingStops)
{
    // Patch the self reference in (the table above cannot name itself).
    RWFieldDescriptor fields[2] = {kLinkFields[0], kLinkFields[1]};
    RWStructDescription link = {sizeof(Link), 2, fields};
    fields[1].pNested = &link;
    std::string text = "TXT1";
    // Each "Next x " opens a record inside the previous one and none is ever closed. Read must
    // stop making records at its limit instead of recursing 10000 deep, and it still reports
    // success.
    for (int i = 0; i < 10000; ++i) text += "Next x ";
    Script s(text);
    Link head{};
    ASSERT_TRUE(s.rw.Read(s.slot, &head, link));
    int depth = 0;
    for (Link* l = head.pNext; l; l = l->pNext) ++depth;
    EXPECT_LE(depth, CRWStruct::kMaxNesting);
    for (Link* l = head.pNext; l;) {
        // The link has to be saved before the record holding it is freed.
        Link* next = l->pNext;
        MemFreeAligned(l);
        l = next;
    }
}

TEST(TextStructScript, TenScriptsAtOnce)
{
    CRWStruct rw;
    std::string text = "TXT1";
    // Slots are handed out from 0 upwards. Once all are taken, opening gives -1, and after slot 3
    // is closed it is the only one free, so the next open must return it.
    for (int i = 0; i < CRWStruct::kMaxFiles; ++i) EXPECT_EQ(rw.OpenFromBuffer(text.data(), text.size()), i);
    EXPECT_EQ(rw.OpenFromBuffer(text.data(), text.size()), -1);
    rw.Close(3);
    EXPECT_EQ(rw.OpenFromBuffer(text.data(), text.size()), 3);
}

class ScriptFiles : public iotest::LayerTest {};

CRWStruct::MissingAnswer RetryOnce(const char*)
{
    static int calls = 0;
    // The count lasts across calls: the first question is answered with a retry and later ones
    // with ignore, so asking about a file that never appears comes to an end.
    return ++calls == 1 ? CRWStruct::kRetry : CRWStruct::kIgnore;
}

TEST_F(ScriptFiles, OpensThroughTheFileLayerAndAsksForMissingOnes)
{
    WriteText("Sfx/Scripts/Car.tml", "TXT1Id 5\nEndStruct\n");
    CRWStruct rw;
    int slot = rw.Open("SFX\\scripts\\car.TML", false);
    ASSERT_GE(slot, 0);
    Sound snd = Zeroed();
    ASSERT_TRUE(rw.Read(slot, &snd, kSound));
    EXPECT_EQ(snd.iId, 5);
    // A missing file gives -2, which differs from the -1 for having no free slot.
    EXPECT_EQ(rw.Open("Sfx\\Scripts\\Missing.tml", false), -2);
    CRWStruct::SetMissingFileHandler(&RetryOnce);
    EXPECT_EQ(rw.Open("Sfx\\Scripts\\Missing.tml", true), -2);
    // The handler is set for the whole class, not for this reader, so it is taken out again.
    CRWStruct::SetMissingFileHandler(nullptr);
}

} // namespace

class CutShortScript : public iotest::LayerTest {};

TEST_F(CutShortScript, SkippingToANameEndsWhenTheFileIsCutShortWhileOpen)
{
    std::string text = "TXT1 1\n";
    // The names come to almost 389000 bytes, so the end of the file is far away when the count has
    // been read.
    for (int i = 0; i < 40000; ++i) text += "Name" + std::to_string(i) + "\n";
    WriteText("cut.txt", text);
    CRWStruct rw;
    const int slot = rw.Open("cut.txt", false);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(rw.ReadCount(slot), 1);
    // Another program rewrites the file shorter under the open script.
    std::filesystem::resize_file(Native("cut.txt"), 16);
    EXPECT_FALSE(rw.SkipToName(slot, "Absent"));
    rw.Close(slot);
}
