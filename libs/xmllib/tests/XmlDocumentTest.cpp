// Documents through the manager: parsing, loading from images, the element queries the
// readers rely on, documents built in memory, and what parsing refuses to do.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "libs/xmllib/XmlMng.h"
#include "cmake/TestTempFolder.h"

namespace {

const std::string kData = QEL_TEST_DATA;

// Binary mode keeps line ends as they are, which the exact comparison of a saved file needs. A
// file that does not open reads as an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    // The stream closes when the function returns, so the whole text is in the file before the
    // manager opens it.
    std::ofstream f(path, std::ios::binary);
    f << text;
}

// Sets the parse option for the lifetime of a test.
struct ParseOption {
    explicit ParseOption(bool on) : saved(GetXmlManager()->GetOptions())
    {
        // Replaces the whole option word, so other bits are cleared too until the destructor puts
        // the saved value back. Being a destructor, it also runs when an ASSERT leaves the test
        // early.
        GetXmlManager()->SetOptions(on ? CXR_AbsXmlMng::kOptionParseXml : 0);
    }
    ~ParseOption() { GetXmlManager()->SetOptions(saved); }
    uint32_t saved;
};

// The parameter is true for the image run and false for the text run. Both must give the same
// answers to every query below, which is what lets readers ignore the form a document came from.
class StagesDocument : public ::testing::TestWithParam<bool> {
protected:
    // Each test runs once on the parsed text and once on the image made from it.
    void SetUp() override
    {
        std::string xml = QelTest::TempFolder() + "Stages.xml";
        WriteFile(xml, ReadFile(kData + "/Stages.xml"));
        // Removes the image of an earlier run, so the one loaded below can only be the one written
        // here.
        std::remove((QelTest::TempFolder() + "Stages.bml").c_str());
        std::string error;
        ASSERT_TRUE(GetXmlManager()->WriteImage(xml.c_str(), (QelTest::TempFolder() + "Stages.bml").c_str(), false, &error))
            << error;
        // Lives until SetUp returns, which is long enough: loading happens here and the tests only
        // query the finished document.
        ParseOption parse(!GetParam());
        // Both runs open the .xml name; the option alone decides whether the text or the .bml is
        // read.
        doc = GetXmlManager()->Open(xml.c_str(), true);
        ASSERT_TRUE(GetXmlManager()->LoadDocument(doc, false));
        root = doc->GetRootElement();
        ASSERT_NE(root, nullptr);
        // Read from the image exactly when the parse option is off.
        ASSERT_EQ(root->GetRecord() != nullptr, GetParam());
        track = root->GetChild(0);
        ASSERT_NE(track, nullptr);
    }
    // googletest calls this even after an ASSERT failed in SetUp, so it can run before doc was
    // set; hence the null initialisers below.
    void TearDown() override { GetXmlManager()->Close(doc); }

    CXR_XmlDoc* doc = nullptr;
    CXR_XmlElement* root = nullptr;
    CXR_XmlElement* track = nullptr;
};

TEST_P(StagesDocument, KeepsElementsAttributesAndTextsButNoCommentsOrBlanks)
{
    EXPECT_EQ(root->GetNameView(), u"Stages");
    // Track, Track, Empty, Mixed, Data and the processing instruction.
    ASSERT_EQ(root->GetChildCount(), 6u);
    // Wrapped in a view because the function returns a pointer, and comparing that directly would
    // compare addresses.
    EXPECT_EQ(std::u16string_view(root->GetAttribute(u"version")), u"2");
    EXPECT_EQ(std::u16string_view(root->GetAttribute(u"R\u00e9gion")), u"Alpes");
    ASSERT_EQ(root->GetAttributeCount(), 2u);
    EXPECT_EQ(std::u16string_view(root->GetAttributeName(1)), u"R\u00e9gion");
    // With two attributes the valid indices are 0 and 1; the first one past the end gives null.
    EXPECT_EQ(root->GetAttributeName(2), nullptr);

    EXPECT_EQ(std::u16string_view(track->GetAttribute("Name")), u"Col de Brumelle");
    // Surface, Quoted, Flag, Number, Big, Colour, Alpha, Two: the comment is gone.
    EXPECT_EQ(track->GetChildCount(), 8u);
    EXPECT_EQ(track->FindChild(u"Surface")->GetValue(), u"Tarmac");
    EXPECT_EQ(root->GetChild(1)->FindChild("surface")->GetValue(), u"Gravel & snow");
    EXPECT_EQ(root->GetChild(2)->GetChildCount(), 0u);

    CXR_XmlElement* mixed = root->FindChild("Mixed");
    // Text and elements share one child list in document order, so code that walks the children of
    // mixed content meets text nodes too.
    ASSERT_EQ(mixed->GetChildCount(), 3u);
    EXPECT_EQ(mixed->GetChild(0)->GetTextView(), u"before");
    // GetValue is asked of the element and gives the text inside it, while GetTextView above is
    // asked of the text node itself.
    EXPECT_EQ(mixed->GetChild(1)->GetValue(), u"bold");
    EXPECT_EQ(mixed->GetChild(2)->GetTextView(), u"after");
    // CDATA reads as text.
    EXPECT_EQ(root->FindChild("Data")->GetValue(), u"a < b");
    CXR_XmlElement* pi = root->GetChild(5);
    EXPECT_EQ(pi->GetType(), uint32_t(kXmlPINode));
    EXPECT_EQ(pi->GetNameView(), u"render");
    // A processing instruction also answers true here, so code that needs real elements has to
    // look at GetType.
    EXPECT_TRUE(pi->IsElement());
}

TEST_P(StagesDocument, ChildrenByIndexAndByName)
{
    // -1 and 6 are the nearest indices outside the valid 0 to 5; both give null.
    EXPECT_EQ(root->GetChild(-1), nullptr);
    EXPECT_EQ(root->GetChild(6), nullptr);
    EXPECT_EQ(root->GetChild(5)->GetNextSibling(), nullptr);
    // Child names match in any ASCII case, and of the two Track elements the first is returned.
    EXPECT_EQ(root->FindChild(u"TRACK"), track);
    EXPECT_EQ(track->GetParent(), root);
    EXPECT_EQ(root->FindChild(u"Nothing"), nullptr);
    // Only a-z fold: an accented capital does not match its small letter.
    EXPECT_TRUE(root->HasAttribute(u"R\u00e9gion"));
    EXPECT_FALSE(root->HasAttribute(u"R\u00c9gion"));
    // Differs from the stored name only in the ASCII letter R, yet does not match: attribute names
    // are compared with their case, unlike the child names above.
    EXPECT_FALSE(root->HasAttribute(u"r\u00e9gion"));
}

TEST_P(StagesDocument, MissingAttributeIsEmptyNotNull)
{
    // Surface is a child of the track, not an attribute, so this also shows that the two are not
    // mixed up. GetAttribute can be read without a null check; FindAttribute returns null and
    // HasAttribute false, which tells an absent attribute from an empty one.
    const char16_t* missing = track->GetAttribute(u"Surface");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing[0], 0);
    EXPECT_FALSE(track->HasAttribute(u"Surface"));
    EXPECT_TRUE(track->HasAttribute(u"Length"));
    EXPECT_EQ(track->FindAttribute("Surface"), nullptr);
    char16_t buffer[5];
    // The size counts the terminator: 5 units hold the four characters "Col " and the closing
    // zero.
    EXPECT_EQ(std::u16string_view(track->GetAttribute(u"Name", buffer, 5)), u"Col ");
}

TEST_P(StagesDocument, ValuesLoseTheirQuotesOnlyInTheResult)
{
    CXR_XmlElement* quoted = track->FindChild("Quoted");
    EXPECT_EQ(quoted->GetValue(), u"ice");
    // Asked a second time because stripping the quotes in place would change what later calls see.
    // The text node checked next must still hold them.
    EXPECT_EQ(quoted->GetValue(), u"ice");
    EXPECT_EQ(quoted->GetFirstChild()->GetTextView(), u"\"ice\"");
    char16_t buffer[8];
    // The overload that fills a buffer strips the quotes as well.
    quoted->GetValue(buffer, 8);
    EXPECT_EQ(std::u16string_view(buffer), u"ice");
}

TEST_P(StagesDocument, TypedValues)
{
    EXPECT_TRUE(track->FindChild("Flag")->GetBool(false));
    // The default differs from the expected number, so a reader that merely returned its default
    // would fail.
    EXPECT_EQ(track->FindChild("Number")->GetInt(7), -42);
    EXPECT_EQ(track->FindChild("Number")->GetFloat(0.0f), -42.0f);
    EXPECT_EQ(track->FindChild("Big")->GetUInt64(0), UINT64_MAX);
    // A text that is not a number gives 0, not the default 7; the default is kept for an element
    // with nothing inside.
    EXPECT_EQ(track->FindChild("Surface")->GetInt(7), 0);
    // No first child: the default, also through the output.
    int32_t out = 0;
    EXPECT_EQ(root->FindChild("Empty")->GetInt(7, &out), 7);
    // Started at 0, so the 7 shows that the default is written through the pointer and not only
    // returned.
    EXPECT_EQ(out, 7);
    EXPECT_TRUE(root->FindChild("Empty")->GetBool(true));

    uint32_t colour = 0;
    EXPECT_TRUE(track->FindChild("Colour")->GetColor(&colour));
    EXPECT_EQ(colour, 0xFFFF0000u);
    EXPECT_TRUE(track->FindChild("Alpha")->GetColor(&colour));
    EXPECT_EQ(colour, 0x04010203u);
    // A refused colour still writes the output: all ones replace the 0x04010203 left by the line
    // before, so callers must test the result if they want to keep their own value.
    EXPECT_FALSE(track->FindChild("Two")->GetColor(&colour));
    EXPECT_EQ(colour, 0xFFFFFFFFu);
}

// The suffix Image or Text takes the place of the index in the test names, so a failure shows
// which form it came from.
INSTANTIATE_TEST_SUITE_P(TextAndImage, StagesDocument, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Image" : "Text"; });

TEST(XmlDocument, BoolIsTrueOrFalseInAnyCaseElseTheDefault)
{
    struct Case {
        const char* text;
        bool def;
        bool expected;
    };
    // For the four spellings that are understood, the default is the opposite of the expected
    // result, so it cannot be mistaken for a reading. For "1" and "yes" the two are equal, once
    // false and once true.
    const Case cases[] = {{"TRUE", false, true}, {"True", false, true}, {"false", true, false},
                          {"FALSE", true, false}, {"1", false, false},  {"yes", true, true}};
    for (const Case& c : cases) {
        std::string path = QelTest::TempFolder() + "bool.xml";
        WriteFile(path, std::string("<a>") + c.text + "</a>");
        CXR_XmlDoc* doc = GetXmlManager()->Open(path.c_str(), true);
        // Called directly, since LoadDocument would parse the text only with the parse option on.
        ASSERT_TRUE(GetXmlManager()->Reparse(doc, false));
        EXPECT_EQ(doc->GetRootElement()->GetBool(c.def), c.expected) << c.text;
        GetXmlManager()->Close(doc);
    }
}

TEST(XmlDocument, WithoutParseOptionAMissingImageFailsEvenIfTheXmlExists)
{
    ParseOption parse(false);
    std::string path = QelTest::TempFolder() + "OnlyText.xml";
    WriteFile(path, "<a/>");
    // An image left by an earlier run would make the load below succeed.
    std::remove((QelTest::TempFolder() + "OnlyText.bml").c_str());
    CXR_XmlDoc* doc = GetXmlManager()->Open(path.c_str(), true);
    EXPECT_FALSE(GetXmlManager()->LoadDocument(doc, false));
    EXPECT_EQ(doc->GetRootElement(), nullptr);
    GetXmlManager()->Close(doc);

    // Overlaps the first ParseOption. They are destroyed in reverse order, so this one restores 0
    // and the first then restores the value from before the test.
    ParseOption parseOn(true);
    doc = GetXmlManager()->Open(path.c_str(), true);
    EXPECT_TRUE(GetXmlManager()->LoadDocument(doc, false));
    GetXmlManager()->Close(doc);
}

TEST(XmlDocument, ParseFailureFallsBackToTheImage)
{
    std::string path = QelTest::TempFolder() + "Fallback.xml";
    WriteFile(path, "<a><b>1</b></a>");
    {
        ParseOption parse(true);
        CXR_XmlDoc* doc = GetXmlManager()->Open(path.c_str(), true);
        ASSERT_TRUE(GetXmlManager()->LoadDocument(doc, false));
        // Builds the image from the parsed tree and writes it out, which gives the second load
        // something to fall back on. The document must be loaded first, as the tree is what the
        // image is made from.
        ASSERT_TRUE(doc->PrecomputeBinaryData() && doc->WriteBinaryData());
        GetXmlManager()->Close(doc);
    }
    // The text now ends with both elements open, so it cannot be parsed; the image still holds the
    // earlier content.
    WriteFile(path, "<a><b>");
    ParseOption parse(true);
    CXR_XmlDoc* doc = GetXmlManager()->Open(path.c_str(), true);
    ASSERT_TRUE(GetXmlManager()->LoadDocument(doc, false));
    // The damaged text has no value in b, so the 1 can only have come from the image.
    EXPECT_EQ(doc->GetRootElement()->FindChild("b")->GetInt(0), 1);
    GetXmlManager()->Close(doc);
}

TEST(XmlDocument, ADamagedTextWithoutImageIsReportedWithTheParsersMessage)
{
    std::string path = QelTest::TempFolder() + "DamagedNoImage.xml";
    WriteFile(path, "<a>\n<b>\n</a>");
    std::remove((QelTest::TempFolder() + "DamagedNoImage.bml").c_str());
    ParseOption parse(true);
    CXR_XmlDoc* doc = GetXmlManager()->Open(path.c_str(), true);
    EXPECT_FALSE(GetXmlManager()->LoadDocument(doc, false));
    // Tells a text that was found but could not be parsed from one that is not there, the case
    // further down.
    EXPECT_TRUE(doc->IsTextRefused());
    EXPECT_NE(doc->GetLastError().find("DamagedNoImage.xml:3:"), std::string::npos) << doc->GetLastError();
    // The image was tried after the text and failed too, but its failure must not replace the
    // parser's message, which is the one that helps the user.
    EXPECT_EQ(doc->GetLastError().find(".bml"), std::string::npos) << doc->GetLastError();
    GetXmlManager()->Close(doc);

    // Neither text nor image: the image, the form the game reads, is what is missing.
    std::string missing = QelTest::TempFolder() + "NeitherTextNorImage.xml";
    std::remove(missing.c_str());
    doc = GetXmlManager()->Open(missing.c_str(), true);
    EXPECT_FALSE(GetXmlManager()->LoadDocument(doc, false));
    // There was no text to refuse, so the flag stays false and the message names the image
    // instead.
    EXPECT_FALSE(doc->IsTextRefused());
    EXPECT_NE(doc->GetLastError().find("NeitherTextNorImage.bml"), std::string::npos) << doc->GetLastError();
    GetXmlManager()->Close(doc);
}

TEST(XmlDocument, MalformedXmlFailsWithItsLine)
{
    std::string path = kData + "/Broken.xml";
    CXR_XmlDoc* doc = GetXmlManager()->Open(path.c_str(), true);
    EXPECT_FALSE(GetXmlManager()->Reparse(doc, false));
    // A failed parse leaves no partial tree: the root is null, so the document cannot be read by
    // mistake.
    EXPECT_EQ(doc->GetRootElement(), nullptr);
    EXPECT_NE(doc->GetLastError().find("Broken.xml:5:"), std::string::npos) << doc->GetLastError();
    GetXmlManager()->Close(doc);
}

TEST(XmlDocument, EntityReferencesAreRefusedNotDropped)
{
    // Declared entities are never expanded nor loaded; a document using one is refused with
    // the entity's name rather than read without its text.
    CXR_XmlDoc* doc = GetXmlManager()->Open((kData + "/Entities.xml").c_str(), true);
    EXPECT_FALSE(GetXmlManager()->Reparse(doc, false));
    EXPECT_EQ(doc->GetRootElement(), nullptr);
    EXPECT_NE(doc->GetLastError().find("Entities.xml:6: entity reference &word;"), std::string::npos)
        << doc->GetLastError();
    GetXmlManager()->Close(doc);

    const std::string dir = QelTest::TempFolder() + "xmllib_entities";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* body;
        bool loads;
    };
    // The first case holds the references that must still work: the five predefined entities and
    // character numbers, where 65 gives A and hexadecimal 42 gives B. The next two use a declared
    // entity in an attribute and two levels down in text, so the whole tree has to be searched.
    // The last declares an entity without using it, which is no reason to refuse.
    const Case cases[] = {
        {"<Root sponsor=\"by &amp;&lt;&gt;&quot;&apos;&#65;&#x42;!\"><A>x&amp;y</A></Root>", true},
        {"<!DOCTYPE Root [<!ENTITY team \"Qel\">]><Root sponsor=\"by &team;!\"/>", false},
        {"<!DOCTYPE Root [<!ENTITY team \"Qel\">]><Root><A><B>by &team;</B></A></Root>", false},
        {"<!DOCTYPE Root [<!ENTITY team \"Qel\">]><Root><A/><B>no reference</B></Root>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const std::string path = dir + "/Case.xml";
        // The temporary stream is destroyed at the end of this statement, so the file is complete
        // before Reparse opens it.
        std::ofstream(path) << "<?xml version=\"1.0\"?>\n" << c.body << "\n";
        CXR_XmlDoc* d = GetXmlManager()->Open(path.c_str(), true);
        EXPECT_EQ(GetXmlManager()->Reparse(d, false), c.loads) << d->GetLastError();
        if (c.loads) {
            ASSERT_NE(d->GetRootElement(), nullptr);
            // Of the two cases that load, only the first has this attribute.
            if (d->GetRootElement()->HasAttribute(u"sponsor")) {
                EXPECT_EQ(std::u16string_view(d->GetRootElement()->GetAttribute(u"sponsor")), u"by &<>\"'AB!");
            }
        } else {
            EXPECT_NE(d->GetLastError().find("&team;"), std::string::npos) << d->GetLastError();
        }
        GetXmlManager()->Close(d);
    }
}

TEST(XmlDocument, NestedEntityBombIsRefused)
{
    // Only the refusal and the null root are checked, so the test does not depend on how the
    // parser words this error.
    CXR_XmlDoc* doc = GetXmlManager()->Open((kData + "/Laughs.xml").c_str(), true);
    EXPECT_FALSE(GetXmlManager()->Reparse(doc, false));
    EXPECT_EQ(doc->GetRootElement(), nullptr);
    GetXmlManager()->Close(doc);
}

TEST(XmlDocument, NamesLongerThanADocumentKeepsAreRefused)
{
    std::string longName(CXR_AbsXmlDoc::kMaxFileName + 1, 'a');
    EXPECT_EQ(GetXmlManager()->Open(longName.c_str(), true), nullptr);
    // Dropping one letter leaves exactly kMaxFileName, the longest name that is accepted. No such
    // file has to exist, because Open does not look at the disk.
    CXR_XmlDoc* doc = GetXmlManager()->Open(longName.substr(1).c_str(), true);
    EXPECT_NE(doc, nullptr);
    GetXmlManager()->Close(doc);
}

TEST(XmlDocument, DocumentBuiltInMemoryIsSavedWhenLoaded)
{
    std::string path = QelTest::TempFolder() + "Built.xml";
    // With a null root name the title of the path is used, so Built.xml gets a root called Built.
    CXR_XmlDoc* doc = GetXmlManager()->CreateDocument(path.c_str(), nullptr, true);
    ASSERT_NE(doc, nullptr);
    CXR_XmlElement* root = doc->GetRootElement();
    EXPECT_EQ(root->GetNameView(), u"Built");
    CXR_XmlElement* car = doc->NewElement(u"Car");
    ASSERT_TRUE(car->SetAttribute(u"Id", u"C4"));
    // Setting a name again replaces its value; the saved element has a single Id, C3.
    ASSERT_TRUE(car->SetAttribute(u"Id", u"C3"));
    ASSERT_TRUE(root->AddChild(car));
    // The flag puts quotation marks around the text, as the saved file shows.
    CXR_XmlElement* text = doc->NewText(u"fast", true);
    ASSERT_TRUE(car->AddChild(text));
    ASSERT_TRUE(root->AddChild(doc->NewComment(u"note")));
    // The document owns its elements from their creation, so Close also destroys this one, which
    // was never added; it must not turn up in the saved file.
    doc->NewElement(u"NeverLinked");
    // For a document created in memory this call writes the file instead of reading one.
    ASSERT_TRUE(GetXmlManager()->LoadDocument(doc, false));
    GetXmlManager()->Close(doc);
    EXPECT_EQ(ReadFile(path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<Built>\n  <Car Id=\"C3\">\"fast\"</Car>\n  <!--note-->\n</Built>\n");
}

TEST(XmlDocument, RootNamesAreHeldTo259BytesWithoutSplittingACharacter)
{
    // 130 two-byte characters: 258 bytes fit, the 130th would straddle the 259th byte.
    std::string name;
    for (int i = 0; i < 130; ++i) name += "\xC3\xA9";
    // Passed as UTF-16, where the name is only 130 units long: the limit is counted in UTF-8
    // bytes, of which it has 260.
    CXR_XmlDoc* doc = GetXmlManager()->CreateDocument("Long.xml", ZUN::Utf8ToUtf16(name).c_str());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(ZUN::Utf16ToUtf8(doc->GetRootElement()->GetNameView()), name.substr(0, 258));
    GetXmlManager()->Close(doc);
}

TEST(XmlDocument, ScopedDocumentClosesAndReportsLoad)
{
    // The data is read as text here. Declared before the documents, the option is restored only
    // after both have been closed.
    ParseOption parse(true);
    ScopedXmlDocument missing((QelTest::TempFolder() + "NoSuchFile.xml").c_str());
    EXPECT_FALSE(missing.IsLoaded());
    // GetRoot checks the load flag itself, so callers may ask for the root without testing
    // IsLoaded.
    EXPECT_EQ(missing.GetRoot(), nullptr);
    ScopedXmlDocument stages((kData + "/Stages.xml").c_str());
    ASSERT_TRUE(stages.IsLoaded());
    EXPECT_EQ(stages.GetRoot()->GetNameView(), u"Stages");
}

TEST(XmlDocument, ReleasingTheImageReadsFromTheParsedNodes)
{
    std::string path = QelTest::TempFolder() + "Release.xml";
    WriteFile(path, "<a k=\"1\"><b>t</b></a>");
    CXR_XmlDoc* doc = GetXmlManager()->Open(path.c_str(), true);
    ASSERT_TRUE(GetXmlManager()->Reparse(doc, false));
    // Attaches a record of the image to the nodes already parsed, down to the text inside b, as
    // the two checks below show.
    ASSERT_TRUE(doc->PrecomputeBinaryData());
    CXR_XmlElement* root = doc->GetRootElement();
    ASSERT_NE(root->GetRecord(), nullptr);
    ASSERT_NE(root->GetFirstChild()->GetFirstChild()->GetRecord(), nullptr);
    // The image wins while both are there: an attribute set on the node is not seen.
    ASSERT_TRUE(root->SetAttribute(u"k", u"2"));
    EXPECT_EQ(std::u16string_view(root->GetAttribute(u"k")), u"1");
    doc->ReleaseBinaryImage();
    // The elements outlive the image, so their records must be gone with it, or they would point
    // into released memory.
    EXPECT_EQ(root->GetRecord(), nullptr);
    // The 2 was stored in the node all along and only hidden by the image.
    EXPECT_EQ(std::u16string_view(root->GetAttribute(u"k")), u"2");
    EXPECT_EQ(root->FindChild("b")->GetValue(), u"t");
    GetXmlManager()->Close(doc);
}

} // namespace

TEST(XmlImageWriting, AFileThatCannotBeReadGivesItsReasonAndNoImage)
{
    const std::string broken = QelTest::TempFolder() + "BrokenImageSource.xml";
    // Open has no end tag, so the end of Root does not match and parsing fails.
    WriteFile(broken, "<Root><Open></Root>");
    const struct {
        std::string source;
        // Only labels the failure output; the expectations are the same for both sources.
        const char* name;
    } cases[] = {{QelTest::TempFolder() + "NoSuchImageSource.xml", "missing"}, {broken, "malformed"}};
    for (const auto& c : cases) {
        const std::string image = QelTest::TempFolder() + "ImageOfNothing.bml";
        // Both cases use this image path, so a file left there earlier would make the check for
        // its absence fail.
        std::remove(image.c_str());
        std::string error;
        EXPECT_FALSE(GetXmlManager()->WriteImage(c.source.c_str(), image.c_str(), false, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // Not even an empty or half-written image may remain, since a later load could pick it up.
        EXPECT_FALSE(std::filesystem::exists(image)) << c.name;
    }
}
