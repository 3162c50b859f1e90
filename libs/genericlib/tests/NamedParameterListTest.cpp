// Trees of named, typed values: names, look-ups and what absent names answer.
#include <gtest/gtest.h>

#include <string>

#include "libs/genericlib/NamedParameterList.h"

TEST(NamedParameterList, NamesAreCutTo63Characters)
{
    // One character more than a name keeps, so the cut to 63 shows on the node's own name and on
    // the attribute's.
    const std::string long64(64, 'n');
    NamedParameterList node(long64);
    EXPECT_EQ(std::string(node.GetName()), long64.substr(0, 63));
    node.AddAttribute(long64, ZUN::GVariant::FromInt(1));
    EXPECT_EQ(std::string(node.GetAttributes()[0].m_szName).size(), 63u);
    EXPECT_STREQ(node.AddChild("c").GetName(), "c");
}

TEST(NamedParameterList, LooksUpTheFirstOfANameAndAnswersEmptyForAnAbsentOne)
{
    NamedParameterList node("root");
    node.AddAttribute("a", ZUN::GVariant::FromInt(1));
    // Adding a name again keeps both entries; the look-up below returns the value added first, 1.
    node.AddAttribute("a", ZUN::GVariant::FromInt(2));
    node.AddChild("x").SetValue(ZUN::GVariant::FromInt(7));
    node.AddChild("x").SetValue(ZUN::GVariant::FromInt(9));
    EXPECT_EQ(node.Find("a")->m_Value.GetInt(), 1);
    EXPECT_EQ(node.Find("b"), nullptr);
    EXPECT_EQ(node.GetInt("x"), 7);
    EXPECT_EQ(node.FindChild("y"), nullptr);
    EXPECT_TRUE(node.GetVariant("y").IsEmpty());
    // An absent child reads as 0, the same as a stored zero, so only FindChild or IsEmpty tells
    // the two apart.
    EXPECT_EQ(node.GetInt("y"), 0);

    NamedParameterList copy = node;
    // Cleared after the copy was taken: the node loses its name and children, while the copy must
    // still have both "x" children.
    node.Clear();
    EXPECT_STREQ(node.GetName(), "");
    EXPECT_TRUE(node.GetChildren().empty());
    EXPECT_EQ(copy.GetChildren().size(), 2u) << "a copy owns its own tree";
}
