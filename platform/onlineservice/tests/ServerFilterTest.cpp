// The list update's filter: the forms it takes, the ones it refuses, and which hosts pass.
#include "platform/onlineservice/ServerFilter.h"

#include <gtest/gtest.h>

using namespace OnlineService;

// Each test feeds filter texts to Parse, which reports through its return value, the error text
// and the clauses it leaves in the filter. Accepted texts are then matched against one host's key
// and value strings, so parsing and matching are checked apart. A refused text must leave the
// filter as it was.
TEST(ServerFilter, ReadsClausesAndRefusesEverythingElse)
{
    // The number bounds are those of int64_t: 9223372036854775807 is taken and one more is
    // refused, not wrapped or clamped. Spacing is exact too, so a doubled or leading space is
    // refused.
    struct Case {
        const char* text;
        bool ok;
        size_t clauses;
    } cases[] = {
        {"", true, 0},
        {"gamemode=3", true, 1},
        {"gamemode=3 and numplayers=-2", true, 2},
        {"a=1 and b=2 and c_3=0", true, 3},
        {"a=-9223372036854775808", true, 1},
        {"a=9223372036854775807", true, 1},
        {"a=9223372036854775808", false, 0},
        {"a=99999999999999999999", false, 0},
        {"a=-9223372036854775809", false, 0},
        {"a=", false, 0},
        {"a=+1", false, 0},
        {"a=1.5", false, 0},
        {"a=x", false, 0},
        {"=1", false, 0},
        {"a 1", false, 0},
        {"a=1 or b=2", false, 0},
        {"a=1 and", false, 0},
        {"a=1  and b=2", false, 0},
        {" a=1", false, 0},
        {"a=1'; DROP TABLE hosts; --", false, 0},
        {"abcdefghijklmnopqrstuvwxyzabcdefg=1", false, 0},
    };
    for (const Case& c : cases) {
        // A new filter for each case, since a refused text keeps earlier clauses and the expected
        // count of 0 would then fail.
        ServerFilter filter;
        std::string error;
        EXPECT_EQ(filter.Parse(c.text, error), c.ok) << c.text;
        EXPECT_EQ(filter.Clauses().size(), c.clauses) << c.text;
        EXPECT_EQ(error.empty(), c.ok) << c.text << ": " << error;
    }
}

TEST(ServerFilter, ARefusedTextKeepsThePreviousFilter)
{
    ServerFilter filter;
    std::string error;
    ASSERT_TRUE(filter.Parse("a=1", error));
    EXPECT_FALSE(filter.Parse("a=1 and b", error));
    // "a=1 and b" is nine characters long, so offset 9 is the end of the text, where the second
    // clause's "=" is missing.
    EXPECT_NE(error.find("offset 9"), std::string::npos) << error;
    ASSERT_EQ(filter.Clauses().size(), 1u);
    EXPECT_EQ(filter.Clauses()[0].key, "a");
}

TEST(ServerFilter, AHostPassesWhenEveryClauseMatches)
{
    const std::map<std::string, std::string> host = {{"gamemode", "3"}, {"track", "-12"}, {"name", "Rally"}};
    // A key the host lacks fails its clause even when compared with 0, so absence is not read as
    // zero.
    struct Case {
        const char* filter;
        bool passes;
    } cases[] = {
        {"", true},
        {"gamemode=3", true},
        {"gamemode=3 and track=-12", true},
        {"gamemode=4", false},
        {"gamemode=3 and track=12", false},
        {"missing=0", false},
        {"name=0", false}, // a text value is not a number
    };
    for (const Case& c : cases) {
        ServerFilter filter;
        std::string error;
        ASSERT_TRUE(filter.Parse(c.filter, error)) << c.filter;
        EXPECT_EQ(filter.Matches(host), c.passes) << c.filter;
    }
}
