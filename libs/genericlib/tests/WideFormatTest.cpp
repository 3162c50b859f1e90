/*
 * Checks that WideFormat writes printf-style conversions into a UTF-16 string, replaces what the
 * string held and returns the length written. Most calls share one output string within a test, so
 * text left over from an earlier call would make the next comparison fail. Two rules differ from
 * plain printf: an argument's type need not match its conversion, and a conversion that cannot be
 * served appears in the output as its own text.
 */
#include "libs/genericlib/WideFormat.h"

#include <gtest/gtest.h>

using GenericLib::WideFormat;

TEST(WideFormat, FormatsLikeThePrintfFamily)
{
    ZUN::TWString out = u"old text";
    EXPECT_EQ(WideFormat(out, u"%d - %d", 3, 5), 5u);
    EXPECT_EQ(out, u"3 - 5");

    ZUN::TWString s;
    const ZUN::TWString name = u"Jyv\u00E4skyl\u00E4";
    WideFormat(s, u"Stage %s: %5.2f km", name, 12.5);
    EXPECT_EQ(s, u"Stage Jyv\u00E4skyl\u00E4: 12.50 km");
    WideFormat(s, u"%s", u"\u65E5\u672C"); // wide text passes untouched
    EXPECT_EQ(s, u"\u65E5\u672C");
    WideFormat(s, u"%sX", "narrow"); // text glued to a conversion follows it
    EXPECT_EQ(s, u"narrowX");
    WideFormat(s, u"%03d,%x,%X,%u,%c", 7, 255, 255u, 4000000000u, 'A');
    EXPECT_EQ(s, u"007,ff,FF,4000000000,A");
    WideFormat(s, u"%.1f%% done", 99.5);
    EXPECT_EQ(s, u"99.5% done");
    WideFormat(s, u"%e", 1500.0f);
    EXPECT_EQ(s, u"1.500000e+03");
    // The value does not fit in 32 bits, so a plain %d has to carry the full 64-bit argument.
    WideFormat(s, u"%d", int64_t(-9000000000));
    EXPECT_EQ(s, u"-9000000000");
    WideFormat(s, u"%ld and %lu", -1L, 2UL); // length modifiers do not change the argument
    EXPECT_EQ(s, u"-1 and 2");
    EXPECT_EQ(WideFormat(s, u"no conversions"), 14u);
    EXPECT_EQ(s, u"no conversions");
    EXPECT_EQ(WideFormat(s, u""), 0u);
    EXPECT_EQ(s, u"");
}

TEST(WideFormat, EachConversionTakesOneArgumentOfAnyType)
{
    ZUN::TWString s;
    WideFormat(s, u"%f %d", 3, 2.9); // numbers convert to what the conversion needs
    EXPECT_EQ(s, u"3.000000 2");
    WideFormat(s, u"%d %s %d", 1, u"two", 3);
    EXPECT_EQ(s, u"1 two 3");
}

TEST(WideFormat, ConversionsWithoutArgumentsAreWrittenAsTheyStand)
{
    ZUN::TWString s;
    WideFormat(s, u"%d of %d", 1);
    EXPECT_EQ(s, u"1 of %d");
    WideFormat(s, u"%*d|%n|%q", 5, 6, 7);
    EXPECT_EQ(s, u"%*d|%n|%q");
    WideFormat(s, u"50%");
    EXPECT_EQ(s, u"50%");
    WideFormat(s, u"%s and %s", u"one");
    EXPECT_EQ(s, u"one and %s");
}

TEST(WideFormat, WidthsAndPrecisionsAbove4096AreWrittenAsTheyStand)
{
    ZUN::TWString s;
    // The output is 4,095 spaces, the 7 and the bar, 4,097 units in all, which puts the 7 at index
    // 4095.
    EXPECT_EQ(WideFormat(s, u"%4096d|", 7), 4097u) << "4,096 is still a width";
    EXPECT_EQ(s.substr(4094), u" 7|");
    struct Case { const char16_t* format; const char16_t* expected; };
    // The digits in the last case exceed a 64-bit integer, so reading them must not wrap round to
    // a small number that would be accepted.
    const Case cases[] = {
        {u"%999999999d", u"%999999999d"},
        {u"%4097d", u"%4097d"},
        {u"%.4097f", u"%.4097f"},
        {u"%-04097x", u"%-04097x"},
        {u"%1.99999999999999999999e", u"%1.99999999999999999999e"},
    };
    for (const Case& c : cases) {
        WideFormat(s, c.format, 1);
        EXPECT_EQ(s, c.expected);
    }
    WideFormat(s, u"%99999d %d", 1);
    EXPECT_EQ(s, u"%99999d 1") << "the refused conversion leaves its argument to the next one";
}
