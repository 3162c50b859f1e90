// Filling "%%name%%" placeholders: every one of them, only the named one, and never what a
// value brings in.
#include <gtest/gtest.h>

#include <string>

#include "libs/text/SubstituteTextParameter.h"

using TextLib::SubstituteTextParameter;

TEST(SubstituteTextParameter, ReplacesEveryPlaceholderOfTheNameAndNothingElse)
{
    struct Case {
        const char16_t* text;
        const char16_t* name;
        const char16_t* value;
        const char16_t* expected;
        size_t replaced;
    };
    const Case cases[] = {
        {u"%%NAME%% beat %%NAME%%!", u"NAME", u"Ann", u"Ann beat Ann!", 2},
        {u"no placeholder here", u"NAME", u"Ann", u"no placeholder here", 0},
        {u"%%OTHER%% and %%NAM%% stay", u"NAME", u"Ann", u"%%OTHER%% and %%NAM%% stay", 0},
        {u"%%%NAME%%%", u"NAME", u"x", u"%x%", 1},
        {u"%%NAME%%%%NAME%%", u"NAME", u"", u"", 2},
        {u"open %%NAME", u"NAME", u"x", u"open %%NAME", 0},
        {u"", u"NAME", u"x", u"", 0},
    };
    for (const Case& c : cases) {
        ZUN::TWString text = c.text;
        EXPECT_EQ(SubstituteTextParameter(text, c.name, c.value), c.replaced) << ZUN::TWString(c.text).size();
        EXPECT_EQ(text, ZUN::TWString(c.expected));
    }
}

TEST(SubstituteTextParameter, AValueHoldingThePlaceholderIsNotExpandedAgain)
{
    // A remote player called "%%NAME%%%%NAME%%" must not make the text grow without end.
    ZUN::TWString text = u"Waiting for %%NAME%% (%%NAME%%)";
    EXPECT_EQ(SubstituteTextParameter(text, u"NAME", u"%%NAME%%%%NAME%%"), 2u);
    EXPECT_EQ(text, ZUN::TWString(u"Waiting for %%NAME%%%%NAME%% (%%NAME%%%%NAME%%)"));

    // Nor does a value close a placeholder that began before it.
    ZUN::TWString joined = u"%%A%%B%%";
    EXPECT_EQ(SubstituteTextParameter(joined, u"A", u"%%"), 1u);
    EXPECT_EQ(joined, ZUN::TWString(u"%%B%%"));
}
