// The engine variant: typed values read from data texts by kind name, and their texts.
#include "platform/engine/Variant.h"

#include "platform/engine/Hash.h"

#include <gtest/gtest.h>

using ZUN::GVariant;

// Kind names are matched whatever their case, and also with the engine's G in front: "Bool",
// "WSTRING" and "GInt" all find their kind.
TEST(GVariant, ValuesReadFromTextByKindName)
{
    // expected is what the variant holds after the call, which for a refused text is still the
    // empty variant it started as.
    struct Case { const char* type; const char* text; bool ok; GVariant expected; };
    // The bool kind accepts "1" but reads it as false. 4000000000 lies above the signed 32-bit
    // limit of 2147483647, so it shows that uint is not read through an int. The two bytes C3 B6
    // are UTF-8 for the single wide character 00F6. A kind name that is not known refuses the
    // text.
    const Case cases[] = {
        {"bool", "TRUE", true, GVariant::FromBool(true)},
        {"Bool", "1", true, GVariant::FromBool(false)},
        {"int", "-42", true, GVariant::FromInt(-42)},
        {"GInt", "0x10", true, GVariant::FromInt(16)},
        {"int", "abc", false, GVariant()},
        {"uint", "4000000000", true, GVariant::FromUInt(4000000000u)},
        {"uint64", "0xFFFFFFFFFFFFFFFF", true, GVariant::FromUInt64(UINT64_MAX)},
        {"float", "2.5", true, GVariant::FromFloat(2.5f)},
        {"GReal", "x", false, GVariant()},
        {"string", "Col de Brumelle", true, GVariant::FromText("Col de Brumelle")},
        {"WSTRING", "L\xC3\xB6vmark", true, GVariant::FromWideText(u"L\u00f6vmark")},
        {"matrix", "1", false, GVariant()},
    };
    for (const Case& c : cases) {
        GVariant v;
        EXPECT_EQ(v.FromString(c.text, c.type), c.ok) << c.type << " " << c.text;
        EXPECT_EQ(v, c.expected) << c.type << " " << c.text;
    }
    GVariant kept = GVariant::FromInt(7);
    // This call gives the kind by its enum value, where the table above gives it by name.
    EXPECT_FALSE(kept.FromString("seven", GVariant::kInt));
    EXPECT_EQ(kept.GetInt(), 7) << "a text that does not read leaves the value";

    // A calendar time reads back from the seconds it is written as.
    GVariant when;
    when.SetCalendarTime(1781481600);
    GVariant read;
    ASSERT_TRUE(read.FromString(when.ToString().c_str(), GVariant::kCalendarTime));
    EXPECT_EQ(read, when);
    EXPECT_EQ(read.GetType(), GVariant::kCalendarTime);
}

TEST(GVariant, TextFormsAndConversions)
{
    EXPECT_EQ(GVariant::FromBool(true).ToString(), "true");
    EXPECT_EQ(GVariant::FromInt(-3).ToString(), "-3");
    // The largest 64-bit value: a detour through a signed integer or a double would change its
    // digits.
    EXPECT_EQ(GVariant::FromUInt64(UINT64_MAX).ToString(), "18446744073709551615");
    EXPECT_EQ(GVariant::FromFloat(1.5f).ToString(), "1.5");
    // A whole number loses its point and its zeros, so 2.0 is written "2".
    EXPECT_EQ(GVariant::FromFloat(2.0f).ToString(), "2");
    EXPECT_EQ(GVariant::FromWideText(u"\u00e9").ToString(), "\xC3\xA9");
    EXPECT_EQ(GVariant().ToString(), "");
    EXPECT_EQ(ZUN::FormatTrimmedFloat(0.25f), "0.25");

    // Reading as an integer cuts the fraction off and does not round: 3.9 gives 3.
    GVariant v = GVariant::FromFloat(3.9f);
    EXPECT_EQ(v.GetInt(), 3);
    EXPECT_TRUE(v.GetBool());
    // Setting a text replaces both the number and the kind; the text can then be read back in its
    // wide form.
    v.SetString("text");
    EXPECT_EQ(v.GetInt(), 0) << "a text reads as no number";
    EXPECT_EQ(v.GetWString(), u"text");
    v.Clear();
    EXPECT_TRUE(v.IsEmpty());
    EXPECT_NE(GVariant::FromInt(1), GVariant::FromUInt(1)) << "kinds differ";
}

TEST(GVariant, VectorsAndObjectIdsReadFromText)
{
    // One row: the text, the kind it is read as, whether it reads, and the four components
    // expected afterwards, which are all zero for a refused text.
    struct Case {
        const char* text;
        GVariant::Type type;
        bool read;
        float x, y, z, w;
    };
    const Case cases[] = {
        {"1,2", GVariant::kVector2, true, 1, 2, 0, 0},
        {"1.5,-2,3", GVariant::kVector3, true, 1.5f, -2, 3, 0},
        {"1,0.5,0,1", GVariant::kVector4, true, 1, 0.5f, 0, 1},
        // Missing components are zero, surplus ones dropped.
        {"4", GVariant::kVector3, true, 4, 0, 0, 0},
        {"1,2,3,4", GVariant::kVector2, true, 1, 2, 0, 0},
        // No number at the start: no vector.
        {"", GVariant::kVector3, false, 0, 0, 0, 0},
        {"abc", GVariant::kVector4, false, 0, 0, 0, 0},
        {",1,2", GVariant::kVector2, false, 0, 0, 0, 0},
        // Spaces round the numbers are read; another separator or a word refuses the text.
        {" 1 , 2 ,3 ", GVariant::kVector3, true, 1, 2, 3, 0},
        {"0.1;0.5;0.95", GVariant::kVector3, false, 0, 0, 0, 0},
        {"1,2,x", GVariant::kVector3, false, 0, 0, 0, 0},
        {"1,,2", GVariant::kVector3, false, 0, 0, 0, 0},
        {"1,2,", GVariant::kVector3, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new variant for each row, because a refused text leaves the old value: one carried
        // over from the row before would not be empty.
        GVariant v;
        EXPECT_EQ(v.FromString(c.text, c.type), c.read);
        bool held = false;
        // GetVector4 serves all three vector kinds and gives 0 for the components a kind lacks, so
        // "1,2,3,4" read as a two-part vector comes back as 1, 2, 0, 0.
        ZUN::GVector4 got = v.GetVector4(&held);
        EXPECT_EQ(held, c.read);
        EXPECT_EQ(v.GetType(), c.read ? c.type : GVariant::kEmpty);
        EXPECT_FLOAT_EQ(got.x, c.x);
        EXPECT_FLOAT_EQ(got.y, c.y);
        EXPECT_FLOAT_EQ(got.z, c.z);
        EXPECT_FLOAT_EQ(got.w, c.w);
    }

    GVariant v;
    ASSERT_TRUE(v.FromString("1.5,-2,3", GVariant::kVector3));
    // The text has just the components of its kind, with commas and no spaces, and reads back as
    // the same vector.
    EXPECT_EQ(v.ToString(), "1.5,-2,3");
    GVariant same;
    // 1.5, -2 and 3 are exact in binary floating point, so plain equality holds between the parsed
    // and the set vector.
    same.SetVector3(ZUN::GVector3{1.5f, -2.0f, 3.0f});
    EXPECT_TRUE(v == same);
    // A number is not a vector.
    GVariant number = GVariant::FromInt(3);
    // Starts as true so that the check below proves the call wrote false into it.
    bool held = true;
    EXPECT_FLOAT_EQ(number.GetVector2(&held).x, 0.0f);
    EXPECT_FALSE(held);

    GVariant id;
    ASSERT_TRUE(id.FromString("Button", GVariant::kObjectId));
    EXPECT_EQ(id.GetType(), GVariant::kObjectId);
    // The id is the 64-bit hash of the text's 6 characters, without the closing zero.
    EXPECT_EQ(id.GetObjectId(), ZUN::Hash64("Button", 6));
    ASSERT_TRUE(id.FromString("", GVariant::kObjectId));
    EXPECT_EQ(id.GetObjectId(), 0x33FF64F132C2B49Dull);
    // Another kind is not converted: the integer 5 gives the id 0, not 5.
    EXPECT_EQ(GVariant::FromInt(5).GetObjectId(), 0u);
}
