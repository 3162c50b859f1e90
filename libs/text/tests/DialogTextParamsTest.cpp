// A dialog's text parameters: found or added in name order, names cut to 15 characters.
#include <gtest/gtest.h>

#include <string>

#include "libs/text/DialogTextParams.h"

using TextLib::DialogTextParams;
using TextLib::TextEntryParam;

namespace {

// Joins the names in index order with a comma after each, so one string compare checks their order
// and their number together.
std::u16string NamesOf(const DialogTextParams& params)
{
    std::u16string names;
    for (size_t i = 0; i < params.Count(); ++i) names += std::u16string(params.At(i).name.view()) + u",";
    return names;
}

TEST(DialogTextParams, ANewNameIsAddedInNameOrderWithTheDefaultValue)
{
    DialogTextParams params;
    // The names come out of order on purpose: Count has to go in front of the two added before it,
    // while Title goes behind all three.
    for (const char16_t* name : {u"InfoText", u"IsBackEnabled", u"Count", u"Title"}) {
        const size_t before = params.Count();
        const TextEntryParam& added = params.GetOrAdd(name);
        EXPECT_EQ(params.Count(), before + 1);
        EXPECT_EQ(added.kind, TextEntryParam::kLiteral);
        EXPECT_TRUE(added.text.empty());
        EXPECT_EQ(added.row, -1);
        EXPECT_TRUE(added.id.IsEqual(ZUN::CObjectId()));
    }
    EXPECT_EQ(NamesOf(params), u"Count,InfoText,IsBackEnabled,Title,");
    EXPECT_EQ(params.LowerBound(u"IsBackEnabled"), 2u);
    // LowerBound gives the first index whose name is not less than the one asked. "J" sorts after
    // IsBackEnabled and before Title, so 3; "Zzz" sorts after all four, so the answer equals
    // Count().
    EXPECT_EQ(params.LowerBound(u"J"), 3u);
    EXPECT_EQ(params.LowerBound(u"Zzz"), 4u);
    EXPECT_EQ(params.Find(u"Missing"), nullptr);
}

TEST(DialogTextParams, APresentNameGivesTheSameValueAndAddsNothing)
{
    DialogTextParams params;
    params.GetOrAdd(u"InfoText") = TextEntryParam::Literal(u"Connecting");
    params.GetOrAdd(u"IsBackEnabled");
    TextEntryParam& first = params.GetOrAdd(u"InfoText");
    TextEntryParam& second = params.GetOrAdd(u"InfoText");
    // Comparing addresses is sound here because no new name is added between the two calls.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(params.Count(), 2u);
    EXPECT_EQ(first.text, u"Connecting");
    ASSERT_NE(params.Find(u"InfoText"), nullptr);
    EXPECT_EQ(params.Find(u"InfoText")->text, u"Connecting");
}

TEST(DialogTextParams, ANameLongerThanFifteenCharactersIsKeptCut)
{
    DialogTextParams params;
    params.GetOrAdd(u"ABCDEFGHIJKLMNOPQ") = TextEntryParam::Literal(u"x"); // 17 characters
    ASSERT_EQ(params.Count(), 1u);
    // A to Q is cut after the fifteenth letter, O.
    EXPECT_EQ(params.At(0).name.view(), u"ABCDEFGHIJKLMNO");
    // The same first fifteen characters reach the same entry.
    EXPECT_EQ(params.GetOrAdd(u"ABCDEFGHIJKLMNOxyz").text, u"x");
    EXPECT_EQ(params.Count(), 1u);
    // Exactly fifteen is kept whole.
    params.GetOrAdd(u"123456789012345");
    // Digits sort before letters, so the new name takes index 0 and the cut one moves to 1.
    EXPECT_EQ(params.At(0).name.view(), u"123456789012345");
}

} // namespace
