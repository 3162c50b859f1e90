// Named value readers and the hand-written reader base.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/xmllib/XMLParser.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/xmllib/XmlEscape.h"
#include "libs/xmllib/XmlValueReaders.h"
#include "cmake/TestTempFolder.h"

namespace {

const std::string kValues = std::string(QEL_TEST_DATA) + "/Values.xml";

class ValueReaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = GetXmlManager()->Open(kValues.c_str(), true);
        ASSERT_TRUE(GetXmlManager()->Reparse(doc, false)) << doc->GetLastError();
        root = doc->GetRootElement();
    }
    void TearDown() override { GetXmlManager()->Close(doc); }
    CXR_XmlDoc* doc = nullptr;
    CXR_XmlElement* root = nullptr;
};

TEST_F(ValueReaders, AbsentNameLeavesTheOutputAndAnswersNull)
{
    float f = 9.0f;
    int32_t i = 9;
    uint32_t u = 9, colour = 9;
    bool b = true;
    float v[3] = {9, 9, 9};
    ZUN::TString s = "keep";
    char buffer[8] = "keep";
    EXPECT_EQ(XmlReadFloatValue("None", &f, root), nullptr);
    EXPECT_EQ(XmlReadFloatAttribute("None", &f, root), nullptr);
    EXPECT_EQ(XmlReadIntAttribute("None", &i, root), nullptr);
    EXPECT_EQ(XmlReadUIntAttribute("None", &u, root), nullptr);
    EXPECT_EQ(XmlReadBoolAttribute("None", &b, root), nullptr);
    EXPECT_EQ(XmlReadVector3Value("None", v, root), nullptr);
    EXPECT_EQ(XmlReadColorAttribute("None", &colour, root), nullptr);
    EXPECT_EQ(XmlReadTStringValue("None", &s, root), nullptr);
    EXPECT_EQ(XmlReadStringValue("None", buffer, sizeof buffer, root), nullptr);
    EXPECT_EQ(f, 9.0f);
    EXPECT_EQ(i, 9);
    EXPECT_EQ(u, 9u);
    EXPECT_TRUE(b);
    EXPECT_EQ(v[0], 9.0f);
    EXPECT_EQ(colour, 9u);
    EXPECT_EQ(s, "keep");
    EXPECT_STREQ(buffer, "keep");
    // Names are compared exactly.
    EXPECT_EQ(XmlReadFloatValue("friction", &f, root), nullptr);
}

TEST_F(ValueReaders, ChildTextsAreReadAndTheChildReturned)
{
    float f = 0;
    EXPECT_EQ(XmlReadFloatValue("Friction", &f, root), root->FindChild("Friction"));
    EXPECT_FLOAT_EQ(f, 0.75f);
    // A child without text sets the value to 0.
    f = 5;
    EXPECT_EQ(XmlReadFloatValue("Empty", &f, root), root->FindChild("Empty"));
    EXPECT_EQ(f, 0.0f);
    float v[3] = {5, 5, 5};
    ASSERT_NE(XmlReadVector3Value("Offset", v, root), nullptr);
    EXPECT_FLOAT_EQ(v[1], 2.5f);
    EXPECT_FLOAT_EQ(v[2], -3.0f);
    XmlReadVector3Value("Empty", v, root);
    EXPECT_EQ(v[0] + v[1] + v[2], 0.0f);

    int32_t i = 0;
    uint32_t u = 0;
    XmlReadIntAttribute("Neg", &i, root);
    XmlReadUIntAttribute("Unsigned", &u, root);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(u, 4000000000u);

    // The first child of the name wins; a child that holds no text is skipped by the text
    // reader only.
    ZUN::TString s;
    EXPECT_EQ(XmlReadTStringValue("Name", &s, root), root->FindChild("Name"));
    EXPECT_EQ(s, "Gravel");
    EXPECT_EQ(XmlReadTStringValue("Bare", &s, root), nullptr);
    char buffer[4];
    XmlReadStringValue("Label", buffer, sizeof buffer, root);
    EXPECT_STREQ(buffer, "Loo");
}

TEST_F(ValueReaders, FlagsAreTrueOnlyForTheWordTrue)
{
    struct Case {
        const char* name;
        bool expected;
    };
    for (const Case& c : {Case{"Upper", true}, Case{"Flag", false}, Case{"Wet", true}}) {
        bool b = !c.expected;
        ASSERT_NE(XmlReadBoolAttribute(c.name, &b, root), nullptr) << c.name;
        EXPECT_EQ(b, c.expected) << c.name;
    }
}

TEST_F(ValueReaders, ColourStoresTheNumbersFromTheHighByteDown)
{
    uint32_t colour = 0;
    ASSERT_NE(XmlReadColorAttribute("Tint", &colour, root), nullptr);
    const uint8_t expected[4] = {4, 3, 2, 1};
    EXPECT_EQ(std::memcmp(&colour, expected, 4), 0);
    XmlReadColorAttribute("Short", &colour, root);
    EXPECT_EQ(colour, 0x09080000u);
}

TEST_F(ValueReaders, AttributesOfTheParentStandInForMissingChildren)
{
    float f = 0;
    int32_t i = 0;
    float v[3] = {};
    EXPECT_EQ(XmlReadFloatAttribute("Grip", &f, root), root->FindChild("Grip"));
    EXPECT_FLOAT_EQ(f, 0.5f); // the child wins over the attribute
    EXPECT_EQ(XmlReadIntAttribute("Count", &i, root), root);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(XmlReadVector3Attribute("Position", v, root), root);
    EXPECT_FLOAT_EQ(v[0], 1.5f);
    EXPECT_FLOAT_EQ(v[1], -2.0f);
}

TEST_F(ValueReaders, TextOfAnAttribute)
{
    ZUN::TString s = "old";
    XmlReadText(&s, root, u"Grip");
    EXPECT_EQ(s, "0.85");
    XmlReadText(&s, root, u"Missing");
    EXPECT_EQ(s, "");
}

class GripReader : public XMLParser {
public:
    bool Parse(CXR_XmlElement* rootElement) override
    {
        ++calls;
        name = ZUN::Utf16ToUtf8(rootElement->GetName());
        missingResult = ReadFloatAttribute(rootElement, u"Missing", &missing);
        return ReadFloatAttribute(rootElement, u"Grip", &grip);
    }
    int calls = 0;
    std::string name;
    float grip = 0, missing = 5;
    bool missingResult = true;
};

TEST(XmlParserBase, ParsesTheRootAndTreatsMissingFilesAsNothingToRead)
{
    uint32_t saved = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    GripReader reader;
    EXPECT_FALSE(reader.ParseFile(kValues));
    EXPECT_EQ(reader.calls, 1);
    EXPECT_EQ(reader.name, "Terrain");
    EXPECT_FLOAT_EQ(reader.grip, 0.85f);
    // A missing attribute reads as an empty text: the value becomes 0.
    EXPECT_FALSE(reader.missingResult);
    EXPECT_EQ(reader.missing, 0.0f);

    EXPECT_TRUE(reader.ParseFile(QelTest::TempFolder() + "NoSuchTerrain.xml"));
    EXPECT_TRUE(reader.ParseFile(""));
    EXPECT_EQ(reader.calls, 1);
    float out = 3;
    EXPECT_TRUE(reader.ReadFloatAttribute(nullptr, u"Grip", &out));
    EXPECT_EQ(out, 3.0f);
    EXPECT_EQ(reader.ReadAttribute(nullptr, u"Grip"), nullptr);
    GetXmlManager()->SetOptions(saved);
}

} // namespace

TEST(XmlEscape, TheFiveSpecialCharactersBecomeEntitiesAndTheRestStays)
{
    EXPECT_EQ(XmlEscaped("a<b>&\"c'd é"), "a&lt;b&gt;&amp;&quot;c&apos;d é");
    EXPECT_EQ(XmlEscaped(""), "");
}
