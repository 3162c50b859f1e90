#include "platform/engine/Hash.h"

#include <gtest/gtest.h>

// These values are carried by data files, dictionaries, saves and network messages:
// a change here breaks every file already written.
TEST(Hash, GoldenVectors64)
{
    struct Case { const char* name; uint64_t hash; };
    const Case cases[] = {
        {"", 0xCBF29CE484222325ull},
        {"a", 0xAF63DC4C8601EC8Cull},
        {"foobar", 0x85944171F73967E8ull},
    };
    for (const auto& c : cases) EXPECT_EQ(ZUN::Hash64(c.name), c.hash) << c.name;
}

TEST(Hash, GoldenVectors32)
{
    struct Case { const char* name; uint32_t hash; };
    const Case cases[] = {
        {"", 0x811C9DC5u},
        {"a", 0xE40C292Cu},
        {"foobar", 0xBF9CF968u},
    };
    for (const auto& c : cases) EXPECT_EQ(ZUN::Hash32(c.name), c.hash) << c.name;
}

TEST(Hash, CaseIsKeptAndLengthFormsAgree)
{
    EXPECT_NE(ZUN::Hash64("Race.Settings"), ZUN::Hash64("race.settings"));
    EXPECT_EQ(ZUN::Hash64("Race.Settings"), ZUN::Hash64("Race.Settings.FSM", 13));
    EXPECT_EQ(ZUN::Hash32(std::string_view("GInt")), ZUN::Hash32("GInt"));
    static_assert(ZUN::Hash64("a") == 0xAF63DC4C8601EC8Cull, "usable at compile time");
}
