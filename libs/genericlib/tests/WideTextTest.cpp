/*
 * Pins down the UTF-16 text helpers: bounded copies and appends, search, comparison, narrowing and
 * number parsing. Copies are checked through marker characters around the written range, and
 * comparisons through the exact difference rather than its sign. The parsers are fed text that
 * stops being a number part way, including characters whose low byte alone would pass for a digit
 * or sign.
 */
#include "libs/genericlib/WideText.h"

#include <gtest/gtest.h>

#include <string>

using namespace GenericLib;

TEST(WideText, CopiesStayInsideTheirBuffers)
{
    char16_t buf[6];
    EXPECT_EQ(WideCopy(buf, 6, u"abc"), 3u);
    EXPECT_EQ(std::u16string(buf), u"abc");
    EXPECT_EQ(WideCopy(buf, 6, u"abcdefgh"), 5u); // cut to capacity - 1, still terminated
    EXPECT_EQ(std::u16string(buf), u"abcde");

    // The x units are markers: they show which elements a call wrote and where it stopped.
    char16_t n[6] = {u'x', u'x', u'x', u'x', u'x', u'x'};
    EXPECT_EQ(WideCopyN(n, u"ab", 5), n);
    EXPECT_EQ(n[0], u'a');
    EXPECT_EQ(n[1], u'b');
    EXPECT_EQ(n[2], 0); // the rest of the five are cleared
    EXPECT_EQ(n[4], 0);
    EXPECT_EQ(n[5], u'x'); // and nothing beyond them
    // Puts the marker back at index 4, just behind the four units the next call may write.
    n[4] = u'x';
    EXPECT_EQ(WideCopyCount(n, u"abcdefg", 4), 4u);
    EXPECT_EQ(n[3], u'd');
    EXPECT_EQ(n[4], u'x'); // a longer source leaves the n characters unterminated
    EXPECT_EQ(WideCopyCount(n, u"xy", 4), 2u);

    char16_t joined[8];
    WideCopy(joined, 8, u"ab");
    EXPECT_EQ(std::u16string(WideAppend(joined, 8, u"cd")), u"abcd");
    // Four units are in place and one of the eight is kept for the terminator, so efg fits and hij
    // is dropped.
    EXPECT_EQ(std::u16string(WideAppend(joined, 8, u"efghij")), u"abcdefg");
    EXPECT_EQ(WideLength(joined), 7u);
}

TEST(WideText, FindAndCompare)
{
    const char16_t* text = u"rally";
    EXPECT_EQ(WideFindChar(text, u'l'), text + 2);
    EXPECT_EQ(WideFindChar(text, u'z'), nullptr);
    // A search for zero finds the terminator at index 5 instead of returning null.
    EXPECT_EQ(WideFindChar(text, 0), text + 5);

    struct Case { const char16_t* a; const char16_t* b; int plain; int noCase; };
    // The expected numbers are the differences of the first unequal units: ab against abc gives 0
    // - 'c'. The brackets lie 0x20 apart just as a letter pair does, so they show that folding
    // tests for letters first.
    const Case cases[] = {
        {u"abc", u"abc", 0, 0},
        {u"ABC", u"abc", u'A' - u'a', 0},
        {u"abd", u"abc", 1, 1},
        {u"ab", u"abc", -u'c', -u'c'},
        {u"\u00C9", u"\u00E9", 0xC9 - 0xE9, 0xC9 - 0xE9}, // only a-z fold
        {u"[", u"{", u'[' - u'{', u'[' - u'{'},
        {u"Stage", u"stAGE", u'S' - u's', 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WideCompare(c.a, c.b), c.plain);
        EXPECT_EQ(WideCompareNoCaseAscii(c.a, c.b), c.noCase);
    }
    EXPECT_EQ(WideCompareN(u"abcX", u"abcY", 3), 0);
    EXPECT_EQ(WideCompareN(u"abcX", u"abcY", 4), u'X' - u'Y');
    // A limit of 0 compares nothing and counts as equal; a limit beyond both texts ends at their
    // terminators.
    EXPECT_EQ(WideCompareN(u"a", u"b", 0), 0);
    EXPECT_EQ(WideCompareN(u"ab", u"ab", 10), 0);
}

TEST(WideText, NarrowCopyKeepsLowBytes)
{
    char buf[5];
    // Five bytes hold four characters and the terminator, so the y is cut off. U+00E9 becomes the
    // single byte 0xE9, not a UTF-8 pair.
    EXPECT_STREQ(WideToNarrowCopy(buf, 5, u"Ra\u00E9ly"), "Ra\xE9l");
    EXPECT_STREQ(WideToNarrowCopy(buf, 5, u"\u4E41"), "A"); // 0x4E41: low byte 'A'
}

TEST(WideText, NumberConversions)
{
    EXPECT_EQ(WideToInt(u"  -42xyz"), -42);
    // WideToInt reads decimal and stops at the x, while WideScanInt takes the base from the
    // prefix: 0x10 is 16 and 010 is 8.
    EXPECT_EQ(WideToInt(u"0x10"), 0);
    EXPECT_EQ(WideToInt(nullptr), 0);
    EXPECT_EQ(WideToUInt(u"4000000000"), 4000000000u);
    EXPECT_FLOAT_EQ(WideToFloat(u"2.5e1"), 25.0f);
    EXPECT_EQ(WideScanInt(u"0x10"), 16);
    EXPECT_EQ(WideScanInt(u"010"), 8);
    EXPECT_EQ(WideScanInt(u"-7"), -7);
    EXPECT_EQ(WideScanInt(u"none"), 0);
    EXPECT_EQ(WideScanHex(u"ff"), 255u);
    EXPECT_EQ(WideScanHex(u"0x7FFFFFFF"), 0x7FFFFFFFu);

    const char16_t* text = u"3.25 m";
    const char16_t* end = nullptr;
    EXPECT_EQ(WideToDouble(text, &end), 3.25);
    // The end pointer is left on the space, the first unit that does not belong to the number.
    EXPECT_EQ(end, text + 4);
    EXPECT_EQ(WideToDouble(u"x", &end), 0.0);
}

TEST(WideText, ACharacterOutsideAsciiEndsTheNumber)
{
    // Each unit's low byte would read as a digit, a sign, a point or an exponent.
    EXPECT_EQ(WideToInt(u"\u0135\u0132"), 0);
    EXPECT_EQ(WideToInt(u"7\u0132"), 7);
    EXPECT_EQ(WideToInt(u"\u012D5"), 0) << "U+012D is not a minus sign";
    EXPECT_EQ(WideToUInt(u"12\u0133"), 12u);
    EXPECT_FLOAT_EQ(WideToFloat(u"1\u012E5"), 1.0f) << "U+012E is not a decimal point";
    EXPECT_EQ(WideScanInt(u"0\u0178" u"10"), 0) << "U+0178 is not the x of a hexadecimal prefix";
    EXPECT_EQ(WideScanHex(u"\u0141\u0142"), 0u);
    const char16_t* text = u"2\u0165" u"3";
    const char16_t* end = nullptr;
    EXPECT_EQ(WideToDouble(text, &end), 2.0) << "U+0165 is not an exponent";
    EXPECT_EQ(end, text + 1);
}
