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
        // Bytes of 0x80 and above fold in unsigned: UTF-8 names with accents.
        {"\x80", 0xAF643D4C8602915Full},
        {"\xC3\xA9", 0x0AC21707B7181E01ull},                 // "é"
        {"Citro\xC3\xABn", 0x77BA93D61AB125B0ull},           // "Citroën"
        {"Jyv\xC3\xA4skyl\xC3\xA4", 0x44D9367C548ADD6Dull}, // "Jyväskylä"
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
        {"\x80", 0x850B939Fu},
        {"\xC3\xA9", 0x1E9DE8C1u},
        {"Citro\xC3\xABn", 0x0D2A1790u},
        {"Jyv\xC3\xA4skyl\xC3\xA4", 0xA0E69B0Du},
    };
    for (const auto& c : cases) EXPECT_EQ(ZUN::Hash32(c.name), c.hash) << c.name;
}

TEST(Hash, CaseIsKeptAndLengthFormsAgree)
{
    EXPECT_NE(ZUN::Hash64("Race.Settings"), ZUN::Hash64("race.settings"));
    EXPECT_EQ(ZUN::Hash64("Race.Settings"), ZUN::Hash64("Race.Settings.FSM", 13));
    EXPECT_EQ(ZUN::Hash32(std::string_view("GInt")), ZUN::Hash32("GInt"));
    static_assert(ZUN::Hash64("a") == 0xAF63DC4C8601EC8Cull, "usable at compile time");
    EXPECT_EQ(ZUN::Hash64Append(ZUN::Hash64("Race"), ".Settings"), ZUN::Hash64("Race.Settings"));
    EXPECT_EQ(ZUN::Hash64Append(ZUN::Hash64(""), "Jyv\xC3\xA4skyl\xC3\xA4"), 0x44D9367C548ADD6Dull);
}
