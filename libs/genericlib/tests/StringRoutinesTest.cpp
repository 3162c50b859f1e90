// Text conversions into fixed buffers never write past them, and named variant values are
// found by name.
#include "libs/genericlib/StringRoutines.h"
#include "libs/genericlib/VariantMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

TEST(StringRoutines, WideTextsFillFixedNarrowBuffersWithinBounds)
{
    struct Guarded {
        char text[16];
        char guard[4];
    } g;
    std::memset(&g, 'G', sizeof(g));
    EXPECT_TRUE(ZUN::WideToNarrow16(u"ABCDEFGHIJKLMNO", g.text)) << "15 characters and the terminator fit";
    EXPECT_STREQ(g.text, "ABCDEFGHIJKLMNO");
    EXPECT_FALSE(ZUN::WideToNarrow16(u"ABCDEFGHIJKLMNOP-too-long", g.text));
    EXPECT_STREQ(g.text, "ABCDEFGHIJKLMNO") << "cut to the buffer";
    EXPECT_EQ(std::memcmp(g.guard, "GGGG", 4), 0);
    EXPECT_FALSE(ZUN::WideToNarrow16(u"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", g.text));
    EXPECT_EQ(std::strlen(g.text), 14u) << "never half a character";
    EXPECT_TRUE(ZUN::WideToNarrow16(nullptr, g.text));
    EXPECT_STREQ(g.text, "");

    char16_t wide[4];
    EXPECT_FALSE(ZUN::NarrowToWideN("Rally", wide, 4));
    EXPECT_EQ(std::u16string(wide), u"Ral");
    EXPECT_TRUE(ZUN::NarrowToWideN("\xC3\xA9t\xC3\xA9", wide, 4));
    EXPECT_EQ(std::u16string(wide), u"\u00e9t\u00e9");
    EXPECT_FALSE(ZUN::NarrowToWideN("x", wide, 0));
}

TEST(StringRoutines, FixedEngineStrings)
{
    EXPECT_EQ(ZUN::ConstructWide16FromNarrow("Lenoir").view(), u"Lenoir");
    EXPECT_EQ(ZUN::ConstructWide16FromNarrow("A very long driver name").size(), 15u);
    ZUN::TFixedStringW<64> w(u"old");
    EXPECT_EQ(ZUN::AssignWide64FromNarrow(w, "").view(), u"") << "an empty text leaves only the terminator";
    EXPECT_EQ(ZUN::AssignWide64FromNarrow(w, "Orlanne").view(), u"Orlanne");
    EXPECT_TRUE(ZUN::WideStringLess(ZUN::TFixedStringW<16>(u"Abc"), ZUN::TFixedStringW<16>(u"abc")));
    EXPECT_FALSE(ZUN::WideStringLess(ZUN::TFixedStringW<16>(u"abc"), ZUN::TFixedStringW<16>(u"abc")));
    EXPECT_EQ(ZUN::ConstructFromFixed64(ZUN::TFixedStringA<64>("Monte")), "Monte");
    EXPECT_EQ(ZUN::ConstructNarrowFromWide(u"Gr\u00f6nholm"), "Gr\xC3\xB6nholm");
    ZUN::TWString target = u"kept";
    ZUN::AssignWideTextIfNotNull(target, nullptr);
    EXPECT_EQ(target, u"kept");
    ZUN::AssignWideTextIfNotNull(target, u"set");
    EXPECT_EQ(target, u"set");
    EXPECT_EQ(ZUN::ConstructCopyAt<ZUN::TString>(nullptr, "x"), nullptr) << "no address, nothing built";
    alignas(ZUN::TString) unsigned char slot[sizeof(ZUN::TString)];
    const ZUN::TString source = "A name long enough to live outside the string object";
    ZUN::TString* built = ZUN::ConstructCopyAt(slot, source);
    ASSERT_EQ(static_cast<void*>(built), static_cast<void*>(slot)) << "built at the address given";
    EXPECT_EQ(*built, source);
    EXPECT_NE(built->data(), source.data()) << "a copy of its own";
    std::destroy_at(built);
}

TEST(StringRoutines, TheLongWideBufferCountsItsTerminatorAndCutsAt2048)
{
    auto buffer = std::make_unique<ZUN::FixedWideString2048>();
    buffer->Assign(u"");
    EXPECT_EQ(buffer->GetLength(), 1u) << "the terminator alone";
    buffer->Assign(u"Stage");
    EXPECT_EQ(buffer->GetLength(), 6u);
    EXPECT_EQ(buffer->View(), u"Stage");
    std::u16string exact(2047, u'a');
    buffer->Assign(exact);
    EXPECT_EQ(buffer->GetLength(), 2048u);
    EXPECT_EQ(buffer->View().size(), 2047u);
    std::u16string longer(5000, u'b');
    buffer->Assign(longer.c_str());
    EXPECT_EQ(buffer->GetLength(), 2048u) << "cut, with no room for the terminator";
    EXPECT_EQ(buffer->View().size(), 2048u);
}

TEST(VariantMap, NamedValuesAreSetFoundAndReplaced)
{
    ZUN::VariantMap map;
    EXPECT_TRUE(map.Set("Driver", ZUN::GVariant::FromWideText(u"Lenoir")));
    EXPECT_TRUE(map.Set("Points", ZUN::GVariant::FromInt(25)));
    EXPECT_TRUE(map.Set("Points", ZUN::GVariant::FromInt(18)));
    EXPECT_EQ(map.Count(), 2u);
    ASSERT_NE(map.Find("Points"), nullptr);
    EXPECT_EQ(map.Find("Points")->GetInt(), 18);
    EXPECT_EQ(map.Find("points"), nullptr);
    EXPECT_TRUE(map.Set("AVeryLongParameterName", ZUN::GVariant::FromBool(true)));
    EXPECT_EQ(map.At(2).name.view(), "AVeryLongParame") << "names keep 15 characters";
    EXPECT_NE(map.Find("AVeryLongParameterName"), nullptr);
    EXPECT_TRUE(map.Remove("Driver"));
    EXPECT_EQ(map.Find("Driver"), nullptr);

    auto entry = ZUN::VariantMap::Entry::ConstructWString("Name", u"Serrat");
    EXPECT_EQ(entry.value.GetType(), ZUN::GVariant::kWString);
    EXPECT_EQ(ZUN::VariantMap::Entry::ConstructString("Id", "abc").value.GetString(), "abc");
}

TEST(FixedWideString2048, AppendingDropsTheTerminatorAndCutsAtTheCapacity)
{
    ZUN::FixedWideString2048 text;
    text.Append(u"ab");
    EXPECT_EQ(text.View(), u"ab");
    EXPECT_EQ(text.GetLength(), 3u) << "terminated";
    text.Append(u"cd");
    EXPECT_EQ(text.View(), u"abcd");
    EXPECT_EQ(text.GetLength(), 5u);
    text.Append(std::u16string(ZUN::FixedWideString2048::kCapacity, u'x'));
    EXPECT_EQ(text.GetLength(), ZUN::FixedWideString2048::kCapacity) << "full: no room for the terminator";
    EXPECT_EQ(text.View().substr(0, 5), u"abcdx");
    text.Append(u"more");
    EXPECT_EQ(text.GetLength(), ZUN::FixedWideString2048::kCapacity);
    EXPECT_EQ(text.View().back(), u'x');
}
