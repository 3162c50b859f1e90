// The variant XML documents of the online layer read into named-value trees.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cmake/TestTempFolder.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/variantxml/VariantXmlReader.h"

namespace {

// Checks the reader by loading XML files and comparing the trees it builds, the elements it drops
// and the messages it keeps. The input is either one of the two data files named here or a small
// document that WriteXml puts in the temporary folder. The XML manager is shared by the process,
// so the fixture switches it to text parsing before each test and puts its options back
// afterwards. Each test has a reader of its own, so no tree passes from one test to the next.
const std::string kOnline = QEL_TEST_DATA "/Online.xml";
const std::string kOnline2 = QEL_TEST_DATA "/Online2.xml";

// Reads XML text (the tools' mode) for the length of a test.
class VariantXmlReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the change, so TearDown can restore what other tests in the process rely
        // on.
        m_saved = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    }
    void TearDown() override { GetXmlManager()->SetOptions(m_saved); }

    static std::string WriteXml(const char* name, const std::string& body)
    {
        const std::string path = (std::filesystem::path(QelTest::TempFolder()) / name).string();
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before a test loads it. The body becomes the children of the root.
        std::ofstream(path) << "<?xml version=\"1.0\"?>\n<List>" << body << "</List>\n";
        return path;
    }

    // GoogleTest builds a new fixture for each test, so this reader starts empty every time.
    VariantXmlReader reader;
    uint32_t m_saved = 0;
};

TEST_F(VariantXmlReaderTest, ReadsEachTopLevelElementAsATreeUnderItsKey)
{
    ZUN::TString error;
    ASSERT_TRUE(reader.Load(kOnline.c_str(), &error)) << error;
    EXPECT_EQ(reader.GetCount(), 2u) << "only the root's children named \"element\"";
    EXPECT_TRUE(reader.Contains("MatchData"));
    EXPECT_TRUE(reader.Contains("game_to_platform"));
    EXPECT_FALSE(reader.Contains("ignored"));

    const NamedParameterList& map = reader.GetContainer("game_to_platform");
    EXPECT_STREQ(map.GetName(), "game_to_platform");
    EXPECT_EQ(map.GetVariant("rally").GetType(), ZUN::GVariant::kString);
    EXPECT_EQ(map.GetVariant("rally").GetString(), "RALLY_KEY");
    EXPECT_EQ(map.GetVariant("track").GetString(), "TRACK_KEY");
    EXPECT_TRUE(reader.GetMessages().empty());
}

TEST_F(VariantXmlReaderTest, AStructKeepsNoValueButCollectsAttributesAndChildrenInOrder)
{
    ASSERT_TRUE(reader.Load(kOnline.c_str()));
    const NamedParameterList& match = reader.GetContainer("MatchData");
    // The type "struct" makes Fill skip the value, though attributes and children are still read.
    EXPECT_TRUE(match.GetValue().IsEmpty());
    ASSERT_EQ(match.GetAttributes().size(), 1u);
    EXPECT_STREQ(match.GetAttributes()[0].m_szName, "version");
    EXPECT_EQ(match.GetAttributes()[0].m_Value, ZUN::GVariant::FromInt(3));

    const char* const order[] = {"maxplayers", "rally", "privacy", "damage"};
    ASSERT_EQ(match.GetChildren().size(), 4u) << "the \"note\" child is skipped";
    for (size_t i = 0; i < 4; ++i) EXPECT_STREQ(match.GetChildren()[i].GetName(), order[i]);
    EXPECT_EQ(match.GetInt("maxplayers"), 8);
    // Here "rally" is an unsigned number, while the tree in the other test holds a string under
    // the same name: the type comes from each tag.
    EXPECT_EQ(match.GetVariant("rally").GetType(), ZUN::GVariant::kUInt);
    EXPECT_EQ(match.GetVariant("rally").GetUInt(), 77u);
    EXPECT_EQ(match.FindChild("damage")->GetVariant("inner").GetString(), "x");
}

TEST_F(VariantXmlReaderTest, TemplatesReachOnlyTheElementsAfterThemAndTakeTheTagsValues)
{
    ASSERT_TRUE(reader.Load(kOnline.c_str()));
    const NamedParameterList& match = reader.GetContainer("MatchData");
    // Templates are copied when a child is read, so one standing before the block gets none.
    EXPECT_TRUE(match.FindChild("maxplayers")->GetAttributes().empty()) << "declared before the templates";
    EXPECT_EQ(match.Find("custom"), nullptr) << "templates never reach the declaring node";

    const NamedParameterList* rally = match.FindChild("rally");
    ASSERT_EQ(rally->GetAttributes().size(), 2u);
    EXPECT_STREQ(rally->GetAttributes()[0].m_szName, "custom");
    EXPECT_EQ(rally->GetAttributes()[0].m_Value, ZUN::GVariant::FromBool(false));
    EXPECT_STREQ(rally->GetAttributes()[1].m_szName, "limit");
    EXPECT_EQ(rally->Find("limit")->m_Value, ZUN::GVariant::FromInt(8)) << "the tag's text 8 as the template's integer";
    EXPECT_EQ(match.FindChild("privacy")->Find("limit")->m_Value, ZUN::GVariant::FromInt(2));

    const NamedParameterList* damage = match.FindChild("damage");
    ASSERT_EQ(damage->GetAttributes().size(), 3u) << "every template declared so far, in declaration order";
    EXPECT_STREQ(damage->GetAttributes()[2].m_szName, "searchable");
    // "privacy" stands before the block that adds "searchable" and "damage" after it, which is why
    // only the latter has three attributes.
    EXPECT_EQ(match.FindChild("privacy")->Find("searchable"), nullptr);
    EXPECT_TRUE(damage->GetChildren()[0].GetAttributes().empty()) << "templates end with the declaring element";
}

TEST_F(VariantXmlReaderTest, ASecondFileAddsTreesAndReplacesOnesOfTheSameKey)
{
    ASSERT_TRUE(reader.Load(kOnline.c_str()));
    ASSERT_TRUE(reader.Load(kOnline2.c_str()));
    // Two trees from the first file and one new key from the second; "MatchData" is in both and
    // counts once.
    EXPECT_EQ(reader.GetCount(), 3u);
    const NamedParameterList& match = reader.GetContainer("MatchData");
    // The tree is replaced and not merged: the earlier "version" attribute and the four earlier
    // children are gone, and the tree now has a plain integer value.
    EXPECT_EQ(match.GetValue(), ZUN::GVariant::FromInt(5));
    EXPECT_TRUE(match.GetAttributes().empty());
    ASSERT_EQ(match.GetChildren().size(), 1u);
    EXPECT_EQ(match.GetInt("policy"), 2);
    // A tree whose key the second file does not repeat is left as it was.
    EXPECT_EQ(reader.GetContainer("game_to_platform").GetVariant("track").GetString(), "TRACK_KEY");
}

TEST_F(VariantXmlReaderTest, AKeyNeverReadGivesAnEmptyTreeStoredUnderIt)
{
    EXPECT_FALSE(reader.Contains("game_to_platform"));
    NamedParameterList& empty = reader.FindDocument("game_to_platform");
    EXPECT_STREQ(empty.GetName(), "game_to_platform");
    EXPECT_TRUE(empty.GetValue().IsEmpty());
    EXPECT_TRUE(empty.GetChildren().empty());
    EXPECT_TRUE(reader.Contains("game_to_platform"));
    EXPECT_TRUE(empty.GetVariant("rally").IsEmpty());
    // The first look-up stored the tree, so the second returns the same object and not another
    // empty one.
    EXPECT_EQ(&empty, &reader.GetContainer("game_to_platform"));
}

TEST_F(VariantXmlReaderTest, MissingAttributesAndUnreadableValuesGiveEmptyOnes)
{
    // The outer element has no key and lands under the empty one. "many" does not read as an
    // integer and "nosuchtype" is unknown, yet both children are kept with empty values; the bare
    // attribute gets an empty name.
    const std::string path = WriteXml("Loose.xml",
                                      "<element><element key=\"a\" type=\"int\" value=\"many\"/>"
                                      "<element key=\"b\" type=\"nosuchtype\" value=\"1\"/><attribute/></element>");
    ASSERT_TRUE(reader.Load(path.c_str()));
    const NamedParameterList& node = reader.GetContainer("");
    EXPECT_STREQ(node.GetName(), "");
    EXPECT_TRUE(node.GetValue().IsEmpty());
    ASSERT_EQ(node.GetChildren().size(), 2u);
    EXPECT_TRUE(node.GetVariant("a").IsEmpty());
    EXPECT_TRUE(node.GetVariant("b").IsEmpty());
    ASSERT_EQ(node.GetAttributes().size(), 1u);
    EXPECT_STREQ(node.GetAttributes()[0].m_szName, "");
}

TEST_F(VariantXmlReaderTest, TextsOver63CharactersDropTheirElementWithAMessage)
{
    // The two lengths stand on either side of the limit: 63 is the longest that fits and 64 the
    // shortest that is dropped.
    const std::string fits(63, 'k');
    const std::string over(64, 'v');
    const std::string path = WriteXml(
        "Long.xml", "<element key=\"Top\" type=\"struct\">"
                    "<element key=\"" + fits + "\" type=\"string\" value=\"" + fits + "\"/>"
                    "<element key=\"long\" type=\"string\" value=\"" + over + "\"/>"
                    "<attribute key=\"" + over + "\" type=\"int\" value=\"1\"/>"
                    "<attribute key=\"kept\" type=\"int\" value=\"2\"/>"
                    "</element>"
                    "<element key=\"" + over + "\" type=\"int\" value=\"1\"/>");
    ASSERT_TRUE(reader.Load(path.c_str()));
    EXPECT_EQ(reader.GetCount(), 1u) << "the top-level element with a long key is dropped";
    const NamedParameterList& top = reader.GetContainer("Top");
    ASSERT_EQ(top.GetChildren().size(), 1u);
    EXPECT_EQ(top.GetVariant(fits).GetString(), fits) << "63 characters fit";
    ASSERT_EQ(top.GetAttributes().size(), 1u);
    EXPECT_STREQ(top.GetAttributes()[0].m_szName, "kept");
    // One child for its value, one attribute for its key and one top-level element for its key.
    EXPECT_EQ(reader.GetDroppedCount(), 3u);
    ASSERT_EQ(reader.GetMessages().size(), 3u);
    // Messages follow document order, so the child named "long" comes first.
    EXPECT_NE(reader.GetMessages()[0].find("\"long\""), std::string::npos) << reader.GetMessages()[0];
    EXPECT_NE(reader.GetMessages()[0].find("63"), std::string::npos);
}

TEST_F(VariantXmlReaderTest, ElementsNestedTooDeeplyAreDroppedNotFollowed)
{
    std::string body;
    // With a limit of 64 this nests 66 elements: 64 are kept, the 65th is dropped and the 66th
    // goes with it unseen.
    for (size_t i = 0; i < VariantXmlReader::kMaxDepth + 2; ++i) body += "<element key=\"n\" type=\"int\" value=\"1\">";
    for (size_t i = 0; i < VariantXmlReader::kMaxDepth + 2; ++i) body += "</element>";
    ASSERT_TRUE(reader.Load(WriteXml("Deep.xml", body).c_str()));
    // Starts at 1 because the top-level tree is itself the first level.
    size_t depth = 1;
    for (const NamedParameterList* n = &reader.GetContainer("n"); !n->GetChildren().empty(); n = &n->GetChildren()[0]) ++depth;
    EXPECT_EQ(depth, VariantXmlReader::kMaxDepth);
    // Only the element where reading stopped is counted, not those inside it.
    EXPECT_EQ(reader.GetDroppedCount(), 1u);
}

TEST_F(VariantXmlReaderTest, AFileThatCannotBeReadIsRefusedWithItsReasonAndChangesNothing)
{
    ASSERT_TRUE(reader.Load(kOnline.c_str()));
    ZUN::TString error;
    const std::string missing = (std::filesystem::path(QelTest::TempFolder()) / "Absent.xml").string();
    EXPECT_FALSE(reader.Load(missing.c_str(), &error));
    EXPECT_FALSE(error.empty());
    // The tag is never closed, so the text does not parse. It names a key already held, so a
    // partial read would show as a changed tree below.
    const std::string broken = WriteXml("Broken.xml", "<element key=\"MatchData\"");
    EXPECT_FALSE(reader.Load(broken.c_str(), &error));
    EXPECT_EQ(reader.GetCount(), 2u);
    EXPECT_EQ(reader.GetContainer("MatchData").GetInt("maxplayers"), 8);
}

TEST_F(VariantXmlReaderTest, TheProcessReaderIsOneObject)
{
    EXPECT_EQ(&VariantXmlReader::GetInstance(), &VariantXmlReader::GetInstance());
}

} // namespace
