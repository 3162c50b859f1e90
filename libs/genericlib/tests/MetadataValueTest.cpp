// The text forms of the value classes are the formats of the game's data files: every
// class is checked in both directions, with texts that do not read as the class.
#include "libs/genericlib/Metadata.h"
#include "platform/engine/Hash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>

using namespace ZUN::Metadata;

namespace {

// One text and the target's value around it. The value before matters, since some classes write 0
// for a text they cannot read while others leave the target alone; a start that differs from both
// results shows which.
template <typename T>
struct ParseCase {
    const char* text;
    T before; // what the target held
    T after;  // what it holds once the text is read
};

// Reads each text into a fresh copy of the starting value. FromString must return the target it
// was given, and the result is compared byte for byte, so T may have no padding, and floats must
// match to the last bit.
template <typename T>
void ExpectParses(Type* cls, std::initializer_list<ParseCase<T>> cases)
{
    ASSERT_NE(cls, nullptr);
    for (const auto& c : cases) {
        T value = c.before;
        // The null text is a case of its own, so the message replaces it with a word instead of
        // printing a null pointer.
        EXPECT_EQ(cls->FromString(&value, c.text, nullptr), &value) << cls->GetName() << " '" << (c.text ? c.text : "(null)") << "'";
        EXPECT_EQ(std::memcmp(&value, &c.after, sizeof(T)), 0) << cls->GetName() << " '" << (c.text ? c.text : "(null)") << "'";
    }
}

template <typename T>
struct FormatCase {
    T value;
    const char* text;
};

// The reverse direction. No property is passed, so each class prints in its default form.
template <typename T>
void ExpectFormats(Type* cls, std::initializer_list<FormatCase<T>> cases)
{
    ASSERT_NE(cls, nullptr);
    for (const auto& c : cases) EXPECT_EQ(cls->ToText(&c.value), c.text) << cls->GetName();
}

// Four bytes in memory order, used for colours: index 0 is blue, 1 green, 2 red and 3 alpha.
struct Bytes4 {
    uint8_t b[4];
};
// This type and the two below are bare runs of floats of 8, 12 and 16 bytes, the sizes expected of
// the vector classes, so a handler can write straight into them.
struct Vec2 {
    float v[2];
};
struct Vec3 {
    float v[3];
};
struct Vec4 {
    float v[4];
};

// Kept in single precision because the angles are compared byte for byte; a pi of double precision
// could round to a different last bit.
constexpr float kSinglePi = 3.14159265f;

} // namespace

TEST(MetadataValueClasses, NamesAndSizesAreThoseOfTheData)
{
    // The name is part of the file format and the size is what a handler may write at its target,
    // so a change of either breaks existing data or the members read through it.
    struct Case { Type* cls; const char* name; uint32_t size; };
    const Case cases[] = {
        {GetIntTypeHandler(), "GInt", 4},       {GetRealTypeHandler(), "GReal", 4},
        {GetBoolTypeHandler(), "GBool", 1},     {GetInt16TypeHandler(), "GInt16", 2},
        {GetUInt8TypeHandler(), "GUInt8", 1},   {GetUInt64TypeHandler(), "GUInt64", 8},
        {GetObjectIdTypeHandler(), "CObjectId", uint32_t(sizeof(ZUN::CObjectId))},
        {GetStringTypeHandler(), "GString", uint32_t(sizeof(ZUN::TString))},
        {GetCharPointerTypeHandler(), "GChar*", uint32_t(sizeof(char*))},
        {GetWideCharPointerTypeHandler(), "GWChar*", uint32_t(sizeof(char16_t*))},
        {GetHashTypeHandler(), "Hash", 4},      {GetTimeTypeHandler(), "Time", 4},
        {GetDateTypeHandler(), "Date", 4},      {GetSpeedTypeHandler(), "Speed", 4},
        {GetAngleTypeHandler(), "Angle", 4},    {GetColorTypeHandler(), "GColor", 4},
        {GetVector2TypeHandler(), "GVector2", 8}, {GetVector3TypeHandler(), "GVector3", 12},
        {GetVector4TypeHandler(), "GVector4", 16},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.cls, nullptr) << c.name;
        EXPECT_STREQ(c.cls->GetName(), c.name);
        EXPECT_TRUE(c.cls->GetId().EqualsName(c.name));
        EXPECT_EQ(c.cls->GetByteSize(), c.size) << c.name;
        // Only types that are classes are looked up by name; the others are checked through their
        // handler alone.
        if (c.cls->IsClass()) {
            EXPECT_EQ(FindClass(c.name), c.cls) << c.name << " is found by name";
        }
    }
    EXPECT_EQ(GetEnumTypeHandler()->GetByteSize(), 4u);
    // Having no name, this handler cannot take part in the name checks above, so its size and id
    // are checked apart.
    EXPECT_TRUE(GetEnumTypeHandler()->GetId().IsEmpty()) << "the enumeration class has the empty name";
}

TEST(MetadataValueClasses, NumbersReadAndWriteAsTheDataFilesDo)
{
    // Reading skips leading blanks and stops at the first character that does not fit, so "12abc"
    // gives 12. Where no number begins, the target becomes 0 and does not keep its 9.
    ExpectParses<int32_t>(GetIntTypeHandler(), {
        {"42", 9, 42}, {"-7", 9, -7}, {" 5", 9, 5}, {"12abc", 9, 12}, {"abc", 9, 0}, {"", 9, 0}, {nullptr, 9, 0},
    });
    ExpectFormats<int32_t>(GetIntTypeHandler(), {{42, "42"}, {-7, "-7"}, {0, "0"}});

    // Exponents are understood, "2e3" being 2000, and as with integers an unreadable or empty text
    // gives 0.
    ExpectParses<float>(GetRealTypeHandler(), {
        {"1.5", 9.0f, 1.5f}, {"-0.25", 9.0f, -0.25f}, {"2e3", 9.0f, 2000.0f}, {"x1", 9.0f, 0.0f}, {"", 9.0f, 0.0f},
    });
    // Trailing zeros and a bare decimal point are dropped, so 2.0 prints as "2" and 100.0 as
    // "100".
    ExpectFormats<float>(GetRealTypeHandler(), {{1.5f, "1.5"}, {2.0f, "2"}, {0.25f, "0.25"}, {-0.5f, "-0.5"}, {100.0f, "100"}, {0.0f, "0"}});

    // A value that is too large wraps to 16 bits instead of stopping at the limit: 40000 - 65536
    // is -25536.
    ExpectParses<int16_t>(GetInt16TypeHandler(), {{"-3", 9, -3}, {"40000", 9, int16_t(40000 - 65536)}, {"no", 9, 0}});
    ExpectFormats<int16_t>(GetInt16TypeHandler(), {{-3, "-3"}, {32767, "32767"}});

    // The same wrapping in 8 bits: 300 - 256 is 44.
    ExpectParses<uint8_t>(GetUInt8TypeHandler(), {{"7", 9, 7}, {"300", 9, 44}, {"?", 9, 0}});
    ExpectFormats<uint8_t>(GetUInt8TypeHandler(), {{255, "255"}, {0, "0"}});
}

TEST(MetadataValueClasses, BooleanTextIsTrueOnlyForTrueInAnyCase)
{
    // The whole text has to match. A leading blank or a trailing letter makes it false, and so
    // does "1". A text that is not true always writes false; the old value never stays.
    ExpectParses<bool>(GetBoolTypeHandler(), {
        {"true", false, true}, {"TRUE", false, true}, {"True", false, true}, {"tRuE", false, true},
        {"1", true, false}, {"yes", true, false}, {"truex", true, false}, {" true", true, false}, {"", true, false},
    });
    ExpectFormats<bool>(GetBoolTypeHandler(), {{true, "true"}, {false, "false"}});
}

// The loader asks each value class whether a text reads whole as its kind before taking
// it: a word where a number belongs ("six") or a flag that is neither true nor false
// ("maybe") used to read silently as 0 or false.
TEST(MetadataValueClasses, TextsOfTheWrongKindAreFoundBeforeTheyAreRead)
{
    struct Case {
        Type* cls;
        const char* text;
        const char* expected; // null: taken
    };
    // The check is stricter than the reading: "12kg" would read as 12 but is refused here. Blanks
    // around a number are allowed, and the empty text passes for each kind that is tried with it.
    // The refusal is a phrase that names what was expected, ready to be put into a message.
    const Case cases[] = {
        {GetRealTypeHandler(), "1200", nullptr},
        {GetRealTypeHandler(), " -0.5 ", nullptr},
        {GetRealTypeHandler(), "1e-3", nullptr},
        {GetRealTypeHandler(), "1e39", nullptr}, // a number: its range is the record's to judge
        {GetRealTypeHandler(), "", nullptr},     // left unset
        {GetRealTypeHandler(), "six", "a number"},
        {GetRealTypeHandler(), "12kg", "a number"},
        {GetRealTypeHandler(), "1,5", "a number"},
        {GetSpeedTypeHandler(), "36", nullptr},
        {GetSpeedTypeHandler(), "fast", "a number"},
        {GetAngleTypeHandler(), "90", nullptr},
        {GetAngleTypeHandler(), "right", "a number"},
        {GetIntTypeHandler(), "6", nullptr},
        {GetIntTypeHandler(), " -2 ", nullptr},
        {GetIntTypeHandler(), "six", "a whole number"},
        {GetIntTypeHandler(), "6.5", "a whole number"},
        {GetIntTypeHandler(), "99999999999", "a whole number"},
        {GetInt16TypeHandler(), "-32768", nullptr},
        {GetInt16TypeHandler(), "40000", "a whole number from -32768 to 32767"},
        {GetUInt8TypeHandler(), "255", nullptr},
        {GetUInt8TypeHandler(), "-127", nullptr}, // a byte read as signed (steering)
        {GetUInt8TypeHandler(), "256", "a whole number from -128 to 255"},
        {GetBoolTypeHandler(), "true", nullptr},
        {GetBoolTypeHandler(), "FALSE", nullptr},
        {GetBoolTypeHandler(), "", nullptr},
        {GetBoolTypeHandler(), "maybe", "\"true\" or \"false\""},
        {GetBoolTypeHandler(), "1", "\"true\" or \"false\""},
        {GetVector3TypeHandler(), "0.1,0.5,0.95", nullptr},
        {GetVector3TypeHandler(), "4", nullptr}, // the components it lacks keep their value
        {GetVector3TypeHandler(), "", nullptr},
        {GetVector3TypeHandler(), "0.1;0.5;0.95", "numbers separated by commas"},
        {GetVector2TypeHandler(), "1,up", "numbers separated by commas"},
        {GetVector4TypeHandler(), "1,0,0,", "numbers separated by commas"},
        // Every text is some value of these kinds.
        {GetObjectIdTypeHandler(), "six", nullptr},
        {GetHashTypeHandler(), "maybe", nullptr},
        {GetStringTypeHandler(), "anything", nullptr},
    };
    for (const Case& c : cases) {
        // This local is what the class answered, while c.expected is what the table awaits. In the
        // branch for accepted texts it is printed only when the check fails, and then it is not
        // null.
        const char* expected = c.cls->CheckText(c.text, nullptr);
        if (c.expected) EXPECT_STREQ(expected, c.expected) << c.cls->GetName() << " '" << c.text << "'";
        else EXPECT_EQ(expected, nullptr) << c.cls->GetName() << " '" << c.text << "': " << expected;
    }
}

TEST(MetadataValueClasses, HashesReadHexadecimalAfter0xAndHashAnyOtherText)
{
    // Only the 0x prefix makes a text a number. "31" has none, so it is hashed like any name and
    // does not give 31. Prefix and digits may be in either case.
    ExpectParses<uint64_t>(GetUInt64TypeHandler(), {
        {"0x1F", 5, 31}, {"0X1f", 5, 31}, {"0xffffffffffffffff", 5, UINT64_MAX},
        {"31", 5, ZUN::Hash64("31")}, {"DB_Tracks", 5, ZUN::Hash64("DB_Tracks")},
        {"0xZZ", 5, 5}, // no digits after the prefix: the value stays
    });
    // Printed in lower case without leading zeros, but always with the prefix, so the printed text
    // reads back as the same number instead of being hashed.
    ExpectFormats<uint64_t>(GetUInt64TypeHandler(), {{31, "0x1f"}, {0, "0x0"}, {0xABCDEF0123456789ull, "0xabcdef0123456789"}});

    // Follows the same rules with the 32-bit hash, so a name gives a different value here than in
    // a 64-bit member.
    ExpectParses<uint32_t>(GetHashTypeHandler(), {
        {"0X1f", 5, 31}, {"0x0", 5, 0}, {"Gravel", 5, ZUN::Hash32("Gravel")}, {"0xq", 5, 5},
    });
    ExpectFormats<uint32_t>(GetHashTypeHandler(), {{31, "0x1f"}, {0xDEADBEEF, "0xdeadbeef"}});
}

TEST(MetadataValueClasses, ObjectIdsAreHashedAndPrintAsNothing)
{
    Type* cls = GetObjectIdTypeHandler();
    // Starts as an id that is not empty, so that each read below has something to replace.
    ZUN::CObjectId id = ZUN::CObjectId::FromHash(1);
    cls->FromString(&id, "ValBrumeux", nullptr);
    EXPECT_EQ(id, ZUN::CObjectId("ValBrumeux"));
    cls->FromString(&id, "", nullptr);
    EXPECT_TRUE(id.IsEmpty()) << "the empty text gives the fixed empty id";
    cls->FromString(&id, nullptr, nullptr);
    EXPECT_TRUE(id.IsEmpty());
    EXPECT_EQ(cls->ToText(&id), "");

    // Without a target the instancer makes a new id.
    void* made = cls->FromString(nullptr, "Rally", nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(*static_cast<ZUN::CObjectId*>(made), ZUN::CObjectId("Rally"));
    // The id was made by the class's instancer, so it goes back to the same instancer to be
    // destroyed.
    cls->GetInstancer()->Destroy(made);
}

TEST(MetadataValueClasses, EngineStringsCopyTheirText)
{
    Type* cls = GetStringTypeHandler();
    ZUN::TString s = "old";
    cls->FromString(&s, "Col de Brumelle", nullptr);
    EXPECT_EQ(s, "Col de Brumelle");
    // An empty text is a real value here: it clears the string and does not leave the old one.
    cls->FromString(&s, "", nullptr);
    EXPECT_EQ(s, "");
    ZUN::TString t = "Sweden";
    EXPECT_EQ(cls->ToText(&t), "Sweden");
}

TEST(MetadataValueClasses, TimesSpeedsAndAnglesConvertUnits)
{
    // Fields are counted from the right: seconds, then minutes, then hours. "1:02:03" is 3600 +
    // 120 + 3 = 3723 and "2:30" is 120 + 30 = 150. The seconds may have a fraction.
    ExpectParses<float>(GetTimeTypeHandler(), {
        {"1:02:03", 9.0f, 3723.0f}, {"2:30", 9.0f, 150.0f}, {"90", 9.0f, 90.0f}, {"0:0:1.5", 9.0f, 1.5f},
        {"abc", 9.0f, 0.0f}, {"", 9.0f, 0.0f},
    });
    // The hours wrap after a day: 90000 seconds are 25 hours and print as "01:00:00". Fractions of
    // a second are cut, not rounded, so 59.9 shows 59.
    ExpectFormats<float>(GetTimeTypeHandler(), {
        {3723.0f, "01:02:03"}, {90000.0f, "01:00:00"}, {59.9f, "00:00:59"}, {0.0f, "00:00:00"},
    });

    // A date has no working text form in either direction: reading leaves the target as it was and
    // printing gives the empty text.
    ExpectParses<float>(GetDateTypeHandler(), {{"2011-10-07", 7.0f, 7.0f}});
    ExpectFormats<float>(GetDateTypeHandler(), {{12345.0f, ""}});

    // The text is in kilometres per hour and the value in metres per second, so 36 / 3.6 gives 10.
    ExpectParses<float>(GetSpeedTypeHandler(), {{"36", 9.0f, 10.0f}, {"0", 9.0f, 0.0f}, {"fast", 9.0f, 0.0f}});
    // Printing gives a whole number only, with the sign mirrored. Reading "36" and printing the
    // result therefore gives "35", so the text does not survive a round trip.
    ExpectFormats<float>(GetSpeedTypeHandler(), {{10.0f, "35"}, {0.0f, "0"}, {-10.0f, "-35"}});

    // Values no 32-bit integer holds are kept to its range; NaN reads as 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    ExpectFormats<float>(GetSpeedTypeHandler(), {
        {nan, "0"}, {1e30f, "2147483647"}, {inf, "2147483647"}, {-1e30f, "-2147483648"}, {-inf, "-2147483648"},
    });
    // 2147483647 is 7 past a multiple of 24 and of 60.
    ExpectFormats<float>(GetTimeTypeHandler(), {{nan, "00:00:00"}, {1e30f, "07:07:07"}, {inf, "07:07:07"}});

    // Degrees in the text, radians in memory.
    ExpectParses<float>(GetAngleTypeHandler(), {{"90", 9.0f, kSinglePi / 2}, {"180", 9.0f, kSinglePi}, {"x", 9.0f, 0.0f}});
    ExpectFormats<float>(GetAngleTypeHandler(), {{kSinglePi / 2, "90"}, {kSinglePi, "180"}, {0.0f, "0"}});
}

TEST(MetadataValueClasses, ColoursReadRedGreenBlueAlphaIntoBlueGreenRedAlphaBytes)
{
    // The text names red first but memory starts with blue, so "10,20" puts 10 at index 2 and 20
    // at index 1, while blue and alpha keep their 1 and 4. A text without a number changes
    // nothing.
    ExpectParses<Bytes4>(GetColorTypeHandler(), {
        {"255,128,0,255", {{1, 2, 3, 4}}, {{0, 128, 255, 255}}},
        {"10,20", {{1, 2, 3, 4}}, {{1, 20, 10, 4}}}, // missing components stay
        {"red", {{1, 2, 3, 4}}, {{1, 2, 3, 4}}},
    });
    ExpectFormats<Bytes4>(GetColorTypeHandler(), {{{{0, 128, 255, 255}}, "255,128,0,255"}, {{{0, 0, 0, 0}}, "0,0,0,0"}});
}

TEST(MetadataValueClasses, VectorsReadCommaSeparatedFloatsAndPrintThemTrimmed)
{
    // Components that are not read keep their value, so "3" leaves the second at 9 and "x" leaves
    // both. This differs from a single float, where an unreadable text gives 0.
    ExpectParses<Vec2>(GetVector2TypeHandler(), {
        {"1.5,-2", {{9, 9}}, {{1.5f, -2.0f}}}, {"3", {{9, 9}}, {{3.0f, 9.0f}}}, {"x", {{9, 9}}, {{9, 9}}},
    });
    ExpectFormats<Vec2>(GetVector2TypeHandler(), {{{{1.0f, 0.5f}}, "1,0.5"}});
    ExpectParses<Vec3>(GetVector3TypeHandler(), {{"1,2,3", {{0, 0, 0}}, {{1, 2, 3}}}});
    ExpectFormats<Vec3>(GetVector3TypeHandler(), {{{{1.0f, 0.5f, -2.0f}}, "1,0.5,-2"}});
    // The values chosen are exact in binary, which the byte comparison needs.
    ExpectParses<Vec4>(GetVector4TypeHandler(), {{"1,2,3,4.25", {{0, 0, 0, 0}}, {{1, 2, 3, 4.25f}}}});
    ExpectFormats<Vec4>(GetVector4TypeHandler(), {{{{0.0f, 1.0f, 2.5f, -1.0f}}, "0,1,2.5,-1"}});
}

TEST(MetadataValueClasses, TextsHeldInPlaceStayInsideTheirCapacity)
{
    // Each text is followed directly by a guard, so a write past the capacity lands in bytes the
    // test can check.
    struct Holder {
        char name[8];
        char guard[8];
        char16_t wide[4];
        char16_t wideGuard[4];
    } h;
    // No byte is zero after this, so a terminator found later must have been written by the
    // handler.
    std::memset(&h, 'G', sizeof(h));
    Property narrow("Name", kTypeString);
    // For a text held in place this is the capacity in characters, with the terminator counted: 8
    // leaves room for seven letters.
    narrow.iCardinality = 8;
    Type* chars = GetCharPointerTypeHandler();
    EXPECT_EQ(chars->FromString(h.name, "Lenoir", &narrow), h.name);
    EXPECT_STREQ(h.name, "Lenoir");
    EXPECT_EQ(chars->FromString(h.name, "Sebastien Lenoir drives far too fast", &narrow), h.name);
    EXPECT_STREQ(h.name, "Sebasti") << "cut to the capacity with its terminator";
    EXPECT_EQ(std::memcmp(h.guard, "GGGGGGGG", 8), 0) << "nothing written past the member";
    // Without the property the handler cannot know where the member ends. It returns null, unlike
    // the successful reads, which return the target.
    EXPECT_EQ(chars->FromString(h.name, "x", nullptr), nullptr) << "an in-place text of unknown capacity is not written";

    Property wide("Wide", kTypeWString);
    // Counted in 16-bit units, not bytes: 4 units hold three characters and the terminator.
    wide.iCardinality = 4;
    Type* wchars = GetWideCharPointerTypeHandler();
    // The input is UTF-8, where the third letter takes two bytes. It becomes one 16-bit unit, so
    // the cut falls after three letters and not after three bytes.
    EXPECT_EQ(wchars->FromString(h.wide, "Gr\xC3\xB6nholm", &wide), h.wide);
    EXPECT_EQ(std::u16string(h.wide), u"Grö");
    // Both bytes of a unit were filled with 'G', so the expected value is the same in either byte
    // order.
    for (char16_t c : h.wideGuard) EXPECT_EQ(c, char16_t('G' | ('G' << 8)));
    EXPECT_EQ(wchars->ToText(h.wide), "Gr\xC3\xB6");

    // Without a target a new text is made; the caller frees it.
    char* made = static_cast<char*>(chars->FromString(nullptr, "Serrat", nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made, "Serrat");
    EXPECT_EQ(chars->ToText(made), "Serrat");
    MemFree(made);
    char16_t* madeWide = static_cast<char16_t*>(wchars->FromString(nullptr, "Marvola", nullptr));
    ASSERT_NE(madeWide, nullptr);
    EXPECT_EQ(std::u16string(madeWide), u"Marvola");
    MemFree(madeWide);

    // Wide texts print as at most 255 bytes.
    std::u16string longWide(300, u'a');
    // The text of 300 letters is cut at the limit, as each letter takes one byte.
    EXPECT_EQ(wchars->ToText(longWide.c_str()).size(), 255u);
    std::u16string longAccented(200, u'\u00e9');
    // Each letter takes two bytes in UTF-8. 127 of them make 254 bytes and one more would need
    // 256, so the last odd byte stays unused.
    EXPECT_EQ(wchars->ToText(longAccented.c_str()).size(), 254u) << "never half a character";
}

TEST(MetadataValueClasses, PrintingIntoAShortBufferCutsAndTerminates)
{
    ZUN::TString text(300, 'x');
    char buffer[16];
    std::memset(buffer, 'G', sizeof(buffer));
    // A size of 8 allows seven characters and the terminator. The returned 300 lets a caller see
    // that the text was cut and how much room it needs.
    EXPECT_EQ(GetStringTypeHandler()->ToString(&text, buffer, 8, nullptr), 300u) << "the whole length is reported";
    EXPECT_STREQ(buffer, "xxxxxxx");
    // The first byte past the size that was given; the buffer is really larger, so an overrun
    // would show here.
    EXPECT_EQ(buffer[8], 'G');
    uint64_t v = UINT64_MAX;
    // The full text is "0x" and sixteen digits, 18 in all. A size of 5 keeps four characters of
    // it.
    EXPECT_EQ(GetUInt64TypeHandler()->ToString(&v, buffer, 5, nullptr), 18u);
    EXPECT_STREQ(buffer, "0xff");
    float t = 3723.0f;
    // The length of "01:02:03" is still reported, so a call without room can be used to measure a
    // text.
    EXPECT_EQ(GetTimeTypeHandler()->ToString(&t, buffer, 0, nullptr), 8u) << "a zero-sized buffer gets nothing";
}

TEST(MetadataValueClasses, EnumerationItemsMatchIgnoringCase)
{
    static const XmlEnumItem kItems[] = {{"Tarmac", 0}, {"Gravel", 1}, {"Snow", 2}};
    static const XmlEnum kTable(kItems);
    Property p("Surface", kTypeEnum);
    // The shared handler has no items of its own; it finds them through the property, so without
    // this pointer it can only print numbers.
    p.psEnum = &kTable;
    Type* cls = GetEnumTypeHandler();
    struct Case { const char* text; int32_t before; int32_t after; };
    // Case is ignored but blanks are not trimmed, so "Snow " matches nothing. A text that matches
    // no item leaves the target as it was, as "Mud" keeps 2 and "" keeps 1.
    const Case cases[] = {{"Gravel", 0, 1}, {"gravel", 0, 1}, {"SNOW", 0, 2}, {"Mud", 2, 2}, {"", 1, 1}, {"Snow ", 1, 1}};
    for (const Case& c : cases) {
        int32_t v = c.before;
        EXPECT_EQ(cls->FromString(&v, c.text, &p), &v);
        EXPECT_EQ(v, c.after) << c.text;
    }
    int32_t one = 1, nine = 9;
    EXPECT_EQ(cls->ToText(&one, &p), "Gravel");
    EXPECT_EQ(cls->ToText(&nine, &p), "") << "a value without item prints nothing";
    EXPECT_EQ(cls->ToText(&nine), "9") << "without a table the number is printed";
    int32_t keep = 1;
    // Starts at 1, while "Snow" would be 2, so the check below shows that nothing was written.
    cls->FromString(&keep, "Snow", nullptr);
    EXPECT_EQ(keep, 1) << "without a table nothing is read";

    // An enumeration type over its own items matches names exactly.
    Enum own("SurfaceKind", kItems, 3);
    int32_t v = 0;
    own.FromString(&v, "snow", nullptr);
    EXPECT_EQ(v, 0);
    own.FromString(&v, "Snow", nullptr);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(own.ToText(&v), "Snow");
    EXPECT_EQ(own.ToText(&nine), "");
    ASSERT_EQ(own.GetEnumItemCount(), 3u);
    EXPECT_STREQ(own.GetEnumItemName(1), "Gravel");
    // Index 3 is one past the last item and gives null.
    EXPECT_EQ(own.GetEnumItemName(3), nullptr);
}

TEST(MetadataValueClasses, ComparisonsAnswerEqualGreaterLessOrNotComparable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    int32_t i1 = -5, i2 = 3;
    float f1 = 1.0f, f2 = 2.0f;
    // The top bit of u1 is set. Compared as signed numbers it would be negative and come out less
    // than 1.
    uint64_t u1 = 0x8000000000000000ull, u2 = 1;
    bool b0 = false, b1 = true;
    // The first id has only its high word set and the second only its low word, so a comparison
    // that began with the low word would give the opposite answer.
    ZUN::CObjectId idA = ZUN::CObjectId::FromHash(0x100000000ull), idB = ZUN::CObjectId::FromHash(0xFFFFFFFFull);
    ZUN::TString sA = "Alpha", sB = "alpha";
    const char* cA = "abc";
    const char* cB = "abd";
    const char* cShort = "ab";
    // The first letter has code 233 and a plain 'e' has 101, so the order goes by code and not by
    // the alphabet.
    const char16_t* wA = u"\u00e9t\u00e9";
    const char16_t* wB = u"ete";
    // The first difference is at index 2, where colA has 1 and colB has 0. Read as one
    // little-endian integer, the 9 in colB's last byte would decide instead.
    Bytes4 colA{{0, 0, 1, 0}}, colB{{0, 0, 0, 9}};
    Vec3 vA{{1, 2, 3}}, vB{{1, 2, 4}}, vNan{{1, nan, 3}};
    // As an unsigned number -1 becomes 4294967295, which puts 1 below it.
    int32_t e1 = 1, e2 = -1;

    struct Case { const char* what; Type* cls; const void* a; const void* b; int expected; };
    // A NaN gives greater on whichever side it stands, so swapping the operands does not swap the
    // answer, and a sort that relies on that must not meet one. The C texts are passed as the text
    // pointer itself, while strings and numbers are passed by the address of the value.
    const Case cases[] = {
        {"int less", GetIntTypeHandler(), &i1, &i2, kCompareLess},
        {"int greater", GetIntTypeHandler(), &i2, &i1, kCompareGreater},
        {"int equal", GetIntTypeHandler(), &i2, &i2, kCompareEqual},
        {"float less", GetRealTypeHandler(), &f1, &f2, kCompareLess},
        {"float greater", GetRealTypeHandler(), &f2, &f1, kCompareGreater},
        {"float NaN is greater", GetRealTypeHandler(), &nan, &f1, kCompareGreater},
        {"float against NaN is greater", GetRealTypeHandler(), &f1, &nan, kCompareGreater},
        {"time equal", GetTimeTypeHandler(), &f1, &f1, kCompareEqual},
        {"uint64 unsigned", GetUInt64TypeHandler(), &u1, &u2, kCompareGreater},
        {"bool", GetBoolTypeHandler(), &b0, &b1, kCompareLess},
        {"object id high word first", GetObjectIdTypeHandler(), &idA, &idB, kCompareGreater},
        {"string respects case", GetStringTypeHandler(), &sA, &sB, kCompareLess},
        {"string equal", GetStringTypeHandler(), &sA, &sA, kCompareEqual},
        {"C text", GetCharPointerTypeHandler(), cA, cB, kCompareLess},
        {"C text ending first is less", GetCharPointerTypeHandler(), cShort, cA, kCompareLess},
        {"C text longer is greater", GetCharPointerTypeHandler(), cA, cShort, kCompareGreater},
        {"C text with null", GetCharPointerTypeHandler(), cA, nullptr, kCompareNone},
        {"wide text by code", GetWideCharPointerTypeHandler(), wA, wB, kCompareGreater},
        {"wide text with null", GetWideCharPointerTypeHandler(), nullptr, wB, kCompareNone},
        {"colour in byte order", GetColorTypeHandler(), &colA, &colB, kCompareGreater},
        {"vector first unequal component", GetVector3TypeHandler(), &vA, &vB, kCompareLess},
        {"vector equal", GetVector3TypeHandler(), &vA, &vA, kCompareEqual},
        {"vector NaN component", GetVector3TypeHandler(), &vNan, &vA, kCompareGreater},
        {"vector with null", GetVector3TypeHandler(), &vA, nullptr, kCompareNone},
        {"enumeration unsigned", GetEnumTypeHandler(), &e1, &e2, kCompareLess},
        {"enumeration with null", GetEnumTypeHandler(), nullptr, &e1, kCompareNone},
        {"structure not comparable", Class::GetMetaClass(), &i1, &i2, kCompareNone},
    };
    for (const Case& c : cases) EXPECT_EQ(c.cls->Compare(c.a, c.b), c.expected) << c.what;
}
