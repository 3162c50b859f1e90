// The ".bml" image format: bytes pinned by hand, the tree read back from them, and damaged
// images refused without reading outside the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "libs/xmllib/XmlChunkHeader.h"
#include "libs/xmllib/XmlMng.h"
#include "cmake/TestTempFolder.h"

namespace {

struct Bytes {
    std::vector<uint8_t> b;
    Bytes& W(uint32_t v)
    {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    // UTF-16LE characters as given (terminator and padding written by the caller).
    Bytes& C(std::u16string_view s)
    {
        for (char16_t c : s) {
            b.push_back(uint8_t(c));
            b.push_back(uint8_t(c >> 8));
        }
        return *this;
    }
};

// <r k="v">hi</r>, written field by field.
std::vector<uint8_t> SmallImage()
{
    Bytes x;
    x.W(0).W(12).W(2);                                  // header: reserved, root at 12, 2 nodes
    x.W(0).W(36).W(132).W(1).W(0).W(1).W(44).W(1).W(68); // root "r": size 132, 1 attribute at 44, 1 child at 68
    x.W(4).C(u"r").C(std::u16string(1, u'\0'));         // name: length 4, 'r', terminator
    x.W(24).W(0);                                       // attribute record of 24 bytes
    x.W(4).C(u"k").C(std::u16string(1, u'\0'));
    x.W(4).C(u"v").C(std::u16string(1, u'\0'));
    x.W(0).W(36).W(64).W(3).W(52).W(0).W(0).W(0).W(0); // text child: size 64, content at 52
    x.W(12).C(u"text").C(std::u16string(2, u'\0'));     // "text": 10 bytes rounded up to 12
    x.W(8).C(u"hi").C(std::u16string(2, u'\0'));        // "hi": 6 bytes rounded up to 8
    return x.b;
}

CXR_XmlDoc* ParseString(const std::string& xml, const std::string& name)
{
    std::string path = QelTest::TempFolder() + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(xml.data(), 1, xml.size(), f);
    std::fclose(f);
    CXR_XmlDoc* doc = GetXmlManager()->Open(path.c_str(), true);
    EXPECT_TRUE(GetXmlManager()->Reparse(doc, false)) << doc->GetLastError();
    return doc;
}

TEST(XmlImage, WriterPinsTheBytesOfASmallDocument)
{
    CXR_XmlDoc* doc = ParseString("<r k=\"v\">hi</r>", "small.xml");
    ASSERT_TRUE(doc->PrecomputeBinaryData());
    std::vector<uint8_t> image(doc->GetImage(), doc->GetImage() + doc->GetImageSize());
    EXPECT_EQ(image, SmallImage());
    GetXmlManager()->Close(doc);
}

TEST(XmlImage, ReaderBuildsTheTreeFromPinnedBytes)
{
    std::vector<uint8_t> image = SmallImage();
    CXR_XmlDoc* doc = GetXmlManager()->Open("small.xml", true);
    ASSERT_TRUE(doc->LoadBinaryImage(image.data(), image.size())) << doc->GetLastError();
    CXR_XmlElement* root = doc->GetRootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetNameView(), u"r");
    EXPECT_EQ(std::u16string_view(root->GetAttribute(u"k")), u"v");
    ASSERT_EQ(root->GetChildCount(), 1u);
    EXPECT_TRUE(root->GetFirstChild()->IsText());
    EXPECT_EQ(root->GetValue(), u"hi");
    // The texts are read in place from the image.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(root->GetName());
    EXPECT_GE(p, doc->GetImage());
    EXPECT_LT(p, doc->GetImage() + doc->GetImageSize());
    GetXmlManager()->Close(doc);
}

TEST(XmlImage, BareElementIsFixedPartAndName)
{
    struct Case {
        const char* xml;
        std::vector<uint8_t> name; // the name string record
    };
    const Case cases[] = {
        // "ab": 6 bytes rounded up to 8, so two zero characters follow.
        {"<ab/>", {8, 0, 0, 0, 'a', 0, 'b', 0, 0, 0, 0, 0}},
        // "abc": exactly 8 bytes, one zero character.
        {"<abc/>", {8, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CXR_XmlDoc* doc = ParseString(c.xml, "bare.xml");
        ASSERT_TRUE(doc->PrecomputeBinaryData());
        const uint8_t* img = doc->GetImage();
        ASSERT_EQ(doc->GetImageSize(), 12 + 36 + c.name.size()) << c.xml;
        EXPECT_EQ(XmlImage::Get32(img + 8), 1u);                       // one node
        EXPECT_EQ(XmlImage::Get32(img + 12 + 8), 36 + c.name.size()); // total size
        EXPECT_EQ(XmlImage::Get32(img + 12 + 16), 0u);                // no content
        EXPECT_EQ(XmlImage::Get32(img + 12 + 24), 0u);                // no attributes
        EXPECT_EQ(XmlImage::Get32(img + 12 + 32), 0u);                // no children
        EXPECT_EQ(std::vector<uint8_t>(img + 48, img + doc->GetImageSize()), c.name) << c.xml;
        GetXmlManager()->Close(doc);
    }
}

TEST(XmlImage, NodeCountIncludesTextChildren)
{
    CXR_XmlDoc* doc = ParseString("<a><b>x</b><c/><!-- gone --><d>y</d></a>", "count.xml");
    ASSERT_TRUE(doc->PrecomputeBinaryData());
    // a, b, text, c, d, text: the comment is not part of the image.
    EXPECT_EQ(XmlImage::Get32(doc->GetImage() + 8), 6u);
    GetXmlManager()->Close(doc);
}

TEST(XmlImage, WriterRefusesOverlongAttributes)
{
    std::string longName(1024, 'n'), longValue(4096, 'v');
    const std::string cases[] = {"<a " + longName + "=\"1\"/>", "<a v=\"" + longValue + "\"/>"};
    for (const std::string& xml : cases) {
        CXR_XmlDoc* doc = ParseString(xml, "long.xml");
        EXPECT_FALSE(doc->PrecomputeBinaryData());
        GetXmlManager()->Close(doc);
    }
    // The longest that fit are kept whole.
    CXR_XmlDoc* doc = ParseString("<a " + longName.substr(1) + "=\"" + longValue.substr(1) + "\"/>", "long.xml");
    ASSERT_TRUE(doc->PrecomputeBinaryData());
    EXPECT_EQ(ZUN::WideLength(doc->GetRootElement()->GetAttributeValue(0)), 4095u);
    GetXmlManager()->Close(doc);
}

bool Loads(const std::vector<uint8_t>& image)
{
    CXR_XmlDoc* doc = GetXmlManager()->Open("damaged.xml", true);
    bool ok = doc->LoadBinaryImage(image.data(), image.size());
    if (ok) {
        // Walk everything a reader could ask for: every text that is not empty lies, with its
        // terminator, inside the document's copy of the image.
        const uint8_t* begin = doc->GetImage();
        const uint8_t* end = begin + doc->GetImageSize();
        auto inside = [&](const char16_t* text) {
            const size_t n = ZUN::WideLength(text);
            const auto* p = reinterpret_cast<const uint8_t*>(text);
            EXPECT_TRUE(n == 0 || (p >= begin && p + 2 * (n + 1) <= end)) << "a text outside the image";
        };
        std::vector<CXR_XmlElement*> todo{doc->GetRootElement()};
        while (!todo.empty()) {
            CXR_XmlElement* e = todo.back();
            todo.pop_back();
            inside(e->GetName());
            for (size_t i = 0; i < e->GetAttributeCount(); ++i) {
                inside(e->GetAttributeName(i));
                inside(e->GetAttributeValue(i));
            }
            inside(e->GetText());
            for (CXR_XmlElement* c = e->GetFirstChild(); c; c = c->GetNextSibling()) todo.push_back(c);
        }
    }
    GetXmlManager()->Close(doc);
    return ok;
}

// The tree an image loads as, one line per element (indented by depth): name, attributes
// and text; "refused" when it does not load.
std::string Describe(const std::vector<uint8_t>& image)
{
    CXR_XmlDoc* doc = GetXmlManager()->Open("damaged.xml", true);
    std::string out;
    if (doc->LoadBinaryImage(image.data(), image.size())) {
        std::vector<std::pair<CXR_XmlElement*, int>> todo{{doc->GetRootElement(), 0}};
        while (!todo.empty()) {
            auto [e, depth] = todo.back();
            todo.pop_back();
            out += std::string(size_t(depth), ' ') + ZUN::Utf16ToUtf8(e->GetName());
            for (size_t i = 0; i < e->GetAttributeCount(); ++i)
                out += " " + ZUN::Utf16ToUtf8(e->GetAttributeName(i)) + "=" + ZUN::Utf16ToUtf8(e->GetAttributeValue(i));
            out += " [" + ZUN::Utf16ToUtf8(e->GetText()) + "]\n";
            std::vector<CXR_XmlElement*> kids;
            for (CXR_XmlElement* c = e->GetFirstChild(); c; c = c->GetNextSibling()) kids.push_back(c);
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) todo.push_back({*it, depth + 1});
        }
    } else {
        out = "refused";
    }
    GetXmlManager()->Close(doc);
    return out;
}

TEST(XmlImage, TruncatedImagesAreRefused)
{
    std::vector<uint8_t> image = SmallImage();
    ASSERT_TRUE(Loads(image));
    for (size_t n = 0; n < image.size(); ++n)
        EXPECT_FALSE(Loads(std::vector<uint8_t>(image.begin(), image.begin() + n))) << n;
    // Bytes after the root record are not part of any image either.
    std::vector<uint8_t> longer = image;
    longer.push_back(0);
    EXPECT_FALSE(Loads(longer));
}

TEST(XmlImage, InconsistentImagesAreRefused)
{
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    const Case cases[] = {
        {"root offset", 4, 16},
        {"node count too high", 8, 3},
        {"node count too low", 8, 1},
        {"root size past the end", 12 + 8, 136},
        {"root size below the fixed part", 12 + 8, 20},
        {"name offset outside the record", 12 + 4, 400},
        {"name offset inside the fixed part", 12 + 4, 8},
        {"attribute count too high", 12 + 20, 9},
        {"attribute offset unaligned", 12 + 24, 45},
        {"child count too high", 12 + 28, 2},
        {"child offset past the record", 12 + 32, 200},
        {"string length past its record", 48, 0x7FFFFFFF},
        {"string length odd", 48, 3},
        {"attribute size zero", 56, 0},
        {"text child size past its parent", 80 + 8, 68},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image = SmallImage();
        XmlImage::Put32(image, c.at, c.value);
        EXPECT_FALSE(Loads(image)) << c.what;
    }
    // A string whose characters do not end with a zero character.
    std::vector<uint8_t> image = SmallImage();
    image[54] = 'x';
    EXPECT_FALSE(Loads(image));
}

TEST(XmlImage, EveryCorruptedByteLoadsOrFailsCleanly)
{
    // What each byte of the small image is to the reader: the outcome of setting it to another
    // value. Whatever loads keeps its texts inside the image (checked by Loads).
    enum Outcome { kRefused, kSameTree, kOtherTree };
    auto expected = [](size_t at, uint8_t value) {
        auto in = [at](size_t from, size_t to) { return at >= from && at < to; };
        // Words the reader skips: the header's and every record's reserved word, the
        // attribute record's spare word, the root's node kind (only a text is told apart).
        // The text child's attribute and child offsets go with counts of 0 and are not read.
        if (in(0, 4) || in(12, 16) || in(24, 28) || in(60, 64) || in(80, 84) || in(104, 108) || in(112, 116))
            return kSameTree;
        // Characters of the names and values (a string may end early: its last character
        // must still be zero): "r", "k", "v", "text" (and its padding) and "hi".
        if (in(52, 54) || in(68, 70) || in(76, 78) || in(120, 130) || in(136, 142)) return kOtherTree;
        // The text child's kind: anything but a text makes it an element without text.
        if (in(92, 96)) return kOtherTree;
        // Offsets and counts that may say "none": the root's name, its attribute count, the
        // child's name and its text.
        if (value == 0 && (at == 16 || at == 32 || at == 84 || at == 96)) return kOtherTree;
        return kRefused;
    };
    const std::vector<uint8_t> image = SmallImage();
    const std::string original = Describe(image);
    ASSERT_NE(original, "refused");
    for (size_t i = 0; i < image.size(); ++i)
        for (uint8_t v : {uint8_t(0x00), uint8_t(0x01), uint8_t(0x7F), uint8_t(0xFF)}) {
            if (image[i] == v) continue;
            std::vector<uint8_t> bad = image;
            bad[i] = v;
            SCOPED_TRACE("byte " + std::to_string(i) + " set to " + std::to_string(v));
            const bool loads = Loads(bad);
            const std::string tree = Describe(bad);
            switch (expected(i, v)) {
            case kRefused: EXPECT_FALSE(loads) << tree; break;
            case kSameTree: EXPECT_EQ(tree, original); break;
            case kOtherTree:
                EXPECT_TRUE(loads);
                EXPECT_NE(tree, original);
                break;
            }
        }
}

TEST(XmlImage, DeepNestingIsRefused)
{
    // A chain of nested empty records, each holding the next.
    const uint32_t depth = XmlImage::kMaxDepth + 2;
    std::vector<uint8_t> image;
    XmlImage::Append32(image, 0);
    XmlImage::Append32(image, 12);
    XmlImage::Append32(image, depth);
    for (uint32_t i = 0; i < depth; ++i) {
        uint32_t size = 36 * (depth - i);
        bool last = i + 1 == depth;
        for (uint32_t v : {0u, 0u, size, 1u, 0u, 0u, 0u, last ? 0u : 1u, last ? 0u : 36u})
            XmlImage::Append32(image, v);
    }
    EXPECT_FALSE(Loads(image));
}

} // namespace
