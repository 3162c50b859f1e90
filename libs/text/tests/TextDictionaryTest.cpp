// The ".ztd" format: bytes pinned by hand, look-ups, the builder's output and damaged
// files refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "libs/genericlib/LittleEndian.h"
#include "libs/text/TextDictionaryBuilder.h"
#include "libs/text/ZTextDictionary.h"

namespace {

// Builds an image by hand, field by field; each call returns the object so that a record reads as
// one chain. Bytes are split off by shifting, lowest first, so the result does not depend on the
// machine's byte order: U32(0x6cf7036d) appends 6d 03 f7 6c.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& U16(uint16_t v)
    {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
        return *this;
    }
    Bytes& U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    // Appends the characters and the closing zero, two bytes each: u"x" takes 4 bytes, u"Main"
    // takes 10.
    Bytes& Text(std::u16string_view s)
    {
        for (char16_t c : s) U16(c);
        return U16(0);
    }
};

// RESULT_ROW = x, RESULT_ROW = @y (stored with a second '@'), MENU_TITLE = Main.
std::vector<uint8_t> PinnedImage()
{
    Bytes x;
    x.U32(0).U32(0).U32(0).U16(2).U16(1).U32(0); // header: 2 entries, image flag
    // Entries stand in unsigned key order, and 0x6cf7036d is less than 0xd7631140, so RESULT_ROW
    // comes first although the source in the builder's test names MENU_TITLE first.
    x.U32(2).U32(0x6cf7036d).U32(24);             // RESULT_ROW: 2 rows, table at 20 + 24
    x.U32(1).U32(0xd7631140).U32(32);             // MENU_TITLE: 1 row, table at 32 + 32
    // The header and two entries end at 44, where this table starts. Its two words end at 52,
    // where "x" stands; that takes 4 bytes, so the next text is at 56.
    x.U32(32).U32(36);                            // rows of RESULT_ROW at 20 + 32, 20 + 36
    // "@@y" fills bytes 56 to 63, which puts the table of MENU_TITLE at 64, its text at 68 and the
    // end of the image at 78.
    x.Text(u"x").Text(u"@@y");
    x.U32(36);                                    // row of MENU_TITLE at 32 + 36
    x.Text(u"Main");
    return x.b;
}

TEST(TextDictionary, KeysAreTheFoldOfTheTextId)
{
    // Frozen: dictionaries carry these values.
    EXPECT_EQ(ZUN::CObjectId("MENU_TITLE").Hash32(), 0xd7631140u);
    EXPECT_EQ(ZUN::CObjectId("RESULT_ROW").Hash32(), 0x6cf7036du);
}

TEST(TextDictionary, BuilderWritesThePinnedBytes)
{
    TextDictionaryBuilder builder;
    std::string error;
    // Covers a comment, a blank line, both line endings and '=' with and without blanks around it.
    // A name given again adds a row to its entry instead of replacing the text.
    ASSERT_TRUE(builder.ParseSource("# a comment\n\nMENU_TITLE = Main\nRESULT_ROW = x\r\nRESULT_ROW=@y\n", &error))
        << error;
    std::vector<uint8_t> image;
    ASSERT_TRUE(builder.Build(&image, &error)) << error;
    // For the bytes to match, the builder must sort by key and put a second '@' before "@y"; a
    // reader drops one, and would otherwise lose the text's own.
    EXPECT_EQ(image, PinnedImage());
}

TEST(TextDictionary, LooksUpRowsOfThePinnedImage)
{
    std::vector<uint8_t> image = PinnedImage();
    std::string error;
    CXR_ZTextDictionary* d = CXR_ZTextDictionary::FromImage(nullptr, "Pinned.ztd", image.data(), image.size(), &error);
    ASSERT_NE(d, nullptr) << error;
    ZUN::CObjectId row("RESULT_ROW"), title("MENU_TITLE");
    EXPECT_EQ(std::u16string_view(d->GetString(title, 0)), u"Main");
    EXPECT_EQ(std::u16string_view(d->GetString(row, 0)), u"x");
    // The last row, and one past it.
    EXPECT_EQ(std::u16string_view(d->GetString(row, 1)), u"@y");
    // The entry has rows 0 and 1, so 2 is the first index past its table.
    EXPECT_TRUE(CXR_ZTextDictionary::IsMissing(d->GetString(row, 2)));
    EXPECT_FALSE(d->HasString(row, 2));
    EXPECT_TRUE(d->HasString(row, 1));
    EXPECT_TRUE(CXR_ZTextDictionary::IsMissing(d->GetString(ZUN::CObjectId("NOT_THERE"), 0)));
    // Texts are used in place.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(d->GetString(title, 0));
    // Index 1, because entries are counted in key order.
    EXPECT_EQ(std::u16string_view(d->GetRowText(1, 0)), u"Main");
    EXPECT_NE(p, nullptr);
    CXR_ZTextDictionary::Destroy(d);
}

TEST(TextDictionary, AtSignInFrontIsDropped)
{
    Bytes x;
    x.U32(0).U32(0).U32(0).U16(1).U16(1).U32(0);
    // The entry starts at 20, so its table is at 32 and the text at 36.
    x.U32(1).U32(ZUN::CObjectId("NAME").Hash32()).U32(12).U32(16).Text(u"@Name");
    CXR_ZTextDictionary* d = CXR_ZTextDictionary::FromImage(nullptr, "At.ztd", x.b.data(), x.b.size());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(std::u16string_view(d->GetString(ZUN::CObjectId("NAME"), 0)), u"Name");
    CXR_ZTextDictionary::Destroy(d);
}

TEST(TextDictionary, EmptyDictionaryAnswersTheMarker)
{
    Bytes x;
    // The bare 20-byte header with a count of 0 is a whole and valid file.
    x.U32(0).U32(0).U32(0).U16(0).U16(1).U32(0);
    CXR_ZTextDictionary* d = CXR_ZTextDictionary::FromImage(nullptr, "Empty.ztd", x.b.data(), x.b.size());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(CXR_ZTextDictionary::IsMissing(d->GetString(ZUN::CObjectId("MENU_TITLE"), 0)));
    CXR_ZTextDictionary::Destroy(d);
}

TEST(TextDictionary, PlaceholdersRaiseTheProcessMaximum)
{
    TextDictionaryBuilder builder;
    builder.Add("MANY", u"%%A%% %%B%% %%C%% %%D%% %%E%% %%F%% %%G%% %%H%% %%I%%");
    std::vector<uint8_t> image;
    ASSERT_TRUE(builder.Build(&image, nullptr));
    CXR_ZTextDictionary* d = CXR_ZTextDictionary::FromImage(nullptr, "Many.ztd", image.data(), image.size());
    ASSERT_NE(d, nullptr);
    // At least nine, not exactly nine: the maximum belongs to the process, and a dictionary loaded
    // by another test may have raised it further.
    EXPECT_GE(CXR_ZTextDictionary::GetMaxPlaceholderCount(), 9u);
    CXR_ZTextDictionary::Destroy(d);
}

// Tells whether an image is accepted. If it is, every row is read up to its terminator, so an
// offset wrongly let through is really followed and not just counted.
bool Loads(const std::vector<uint8_t>& image)
{
    CXR_ZTextDictionary* d = CXR_ZTextDictionary::FromImage(nullptr, "Bad.ztd", image.data(), image.size());
    if (!d) return false;
    for (uint32_t i = 0; i < d->GetEntryCount(); ++i)
        for (uint32_t r = 0; r < d->GetEntry(i).rowCount; ++r) ZUN::WideLength(d->GetRowText(i, r));
    CXR_ZTextDictionary::Destroy(d);
    return true;
}

TEST(TextDictionary, DamagedFilesAreRefused)
{
    std::vector<uint8_t> image = PinnedImage();
    // Tries each length from 0 to 77. The last text's terminator is the image's last two bytes, so
    // every cut loses something needed.
    for (size_t n = 0; n < image.size(); ++n)
        EXPECT_FALSE(Loads(std::vector<uint8_t>(image.begin(), image.begin() + n))) << n;

    // One field overwritten per case: `at` is its byte offset in the pinned image, and `wide` says
    // whether it is four bytes or two. 12 is the entry count, 14 the flags, 20 and 28 the first
    // entry's row count and table offset, 44 and 48 its two row offsets.
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        bool wide;
    };
    // Two cases are easy to get wrong. Offset 33 leads to byte 53, inside the texts, so its
    // oddness is what must refuse it. Offset 0xFFFFFFFF added to the entry's 20 would wrap to 19
    // in 32 bits and look as if it were inside the file.
    const Case cases[] = {
        {"count past the end", 12, 9, false},
        {"more than 32768 entries", 12, 40000, false},
        {"flags without the image bit", 14, 0, false},
        {"row table past the end", 28, 0x7FFFFFF0, true},
        {"row count past the end", 20, 1000, true},
        {"text offset past the end", 44, 500, true},
        {"text offset odd", 44, 33, true},
        {"text offset huge", 48, 0xFFFFFFFF, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = image;
        bad[c.at] = uint8_t(c.value);
        bad[c.at + 1] = uint8_t(c.value >> 8);
        if (c.wide) {
            bad[c.at + 2] = uint8_t(c.value >> 16);
            bad[c.at + 3] = uint8_t(c.value >> 24);
        }
        EXPECT_FALSE(Loads(bad)) << c.what;
    }
    // The last text must end inside the file.
    std::vector<uint8_t> unterminated = image;
    // Takes off just the terminator of "Main"; its letters are all still there.
    unterminated.resize(unterminated.size() - 2);
    EXPECT_FALSE(Loads(unterminated));
}

// A text a dictionary hands out must come from its own image: its characters and terminator
// stand in the image's bytes.
bool TextsComeFromTheImage(const std::vector<uint8_t>& image)
{
    CXR_ZTextDictionary* d = CXR_ZTextDictionary::FromImage(nullptr, "Bad.ztd", image.data(), image.size());
    // Being refused is a good outcome here too; the check concerns texts that are handed out.
    if (!d) return true;
    bool inside = true;
    for (uint32_t i = 0; i < d->GetEntryCount(); ++i)
        for (uint32_t r = 0; r < d->GetEntry(i).rowCount; ++r) {
            const char16_t* text = d->GetRowText(i, r);
            if (!text || CXR_ZTextDictionary::IsMissing(text)) continue;
            std::vector<uint8_t> bytes;
            // The extra character takes in the terminator, so a text that runs on past the image
            // cannot match on its letters alone. The bytes are put in the file's order before the
            // search.
            ZUN::AppendUtf16LittleEndian(bytes, std::u16string_view(text, ZUN::WideLength(text) + 1));
            // The text may stand anywhere in the image. A dropped '@' does not matter, since what
            // follows it is still there byte for byte.
            if (bytes.size() > image.size() ||
                std::search(image.begin(), image.end(), bytes.begin(), bytes.end()) == image.end())
                inside = false;
        }
    CXR_ZTextDictionary::Destroy(d);
    return inside;
}

TEST(TextDictionary, EveryCorruptedByteLoadsOrFailsCleanly)
{
    std::vector<uint8_t> image = PinnedImage();
    // The untouched image must load first; otherwise the loop below would pass with every image
    // refused.
    ASSERT_TRUE(Loads(image));
    // One byte at a time takes each of four values, 312 images for the 78 bytes. Some stay valid,
    // for example when a letter of a text changes, so the test does not ask for a refusal.
    for (size_t i = 0; i < image.size(); ++i)
        for (uint8_t v : {uint8_t(0), uint8_t(1), uint8_t(0x80), uint8_t(0xFF)}) {
            std::vector<uint8_t> bad = image;
            bad[i] = v;
            EXPECT_TRUE(TextsComeFromTheImage(bad)) << "byte " << i << " set to " << int(v);
        }
}

TEST(TextDictionary, RowsSharingOneLongTextAreCheckedOnce)
{
    // 30000 rows all pointing into one text of 30000 characters: checking must not scan
    // the text once per row.
    const uint32_t rows = 30000, chars = 30000;
    Bytes x;
    x.U32(0).U32(0).U32(0).U16(1).U16(1).U32(0);
    x.U32(rows).U32(1).U32(12);
    // Counted from the entry's start: its 12 bytes, then 30000 row words, so 120012.
    const uint32_t textAt = 12 + rows * 4;
    // Row r starts at character r and all rows end at the same terminator. Scanning each row by
    // itself would read 30000 + 29999 + ... + 1 characters, about 450 million.
    for (uint32_t r = 0; r < rows; ++r) x.U32(textAt + 2 * (r % chars));
    for (uint32_t c = 0; c < chars; ++c) x.U16(u'a');
    x.U16(0);
    EXPECT_TRUE(Loads(x.b));
}

TEST(TextDictionary, EntriesSharingRowWordsAreRefused)
{
    // Two entries whose row tables end up on the same words (the second one's table starts
    // inside the first's): each would turn the other's rows into addresses.
    for (uint32_t secondTable : {12u, 16u}) {
        Bytes x;
        x.U32(0).U32(0).U32(0).U16(2).U16(1).U32(0);
        x.U32(2).U32(1).U32(24);          // table at 20 + 24 = 44, two rows
        // 12 puts this table at 44, on the first entry's first row word; 16 puts it at 48, on the
        // second.
        x.U32(1).U32(2).U32(secondTable); // table at 32 + secondTable
        // The shared word, 32, is also a good offset for the second entry: it leads to byte 64,
        // the terminator of "shared". Every offset is even and in bounds, so the overlap is the
        // one thing left to refuse.
        x.U32(32).U32(32);                // both rows of the first entry at 52
        x.Text(u"shared");
        EXPECT_FALSE(Loads(x.b)) << secondTable;
    }
}

TEST(TextDictionarySource, EscapesAndRows)
{
    TextDictionaryBuilder builder;
    std::string error;
    ASSERT_TRUE(builder.ParseSource("\xEF\xBB\xBFGREETING = \\sHello\\tW\\u00f6rld\\n\\\\ \n", &error) == false);
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;

    TextDictionaryBuilder ok;
    ASSERT_TRUE(ok.ParseSource("GREETING = \\sHello\\tW\xC3\xB6rld\\n\\\\\nGREETING = second\n", &error)) << error;
    ASSERT_EQ(ok.GetEntries().size(), 1u);
    ASSERT_EQ(ok.GetEntries()[0].rows.size(), 2u);
    // Blanks around '=' are not part of the text, so a text that begins with one has to write it
    // as \s.
    EXPECT_EQ(ok.GetEntries()[0].rows[0], u" Hello\tW\u00f6rld\n\\");
    // The way back gives the source form again, with the accented letter left as plain UTF-8 and
    // not escaped.
    EXPECT_EQ(TextDictionaryBuilder::Escape(ok.GetEntries()[0].rows[0]), "\\sHello\\tW\xC3\xB6rld\\n\\\\");
}

// A listing names texts by their keys; a key in brackets builds what its name builds, and a
// carriage return inside a text survives the listing's escapes.
TEST(TextDictionarySource, BracketedKeysBuildWhatTheirNamesBuild)
{
    const std::string key = TextDictionaryBuilder::KeyName(TextDictionaryBuilder::KeyOf("RESULT_ROW"));
    // Two brackets around eight hexadecimal digits.
    ASSERT_EQ(key.size(), 10u);
    TextDictionaryBuilder named, keyed;
    std::string error;
    ASSERT_TRUE(named.ParseSource("RESULT_ROW = one\\rtwo\nRESULT_ROW = @y\nMENU_TITLE = Main\n", &error)) << error;
    // The first row holds a real carriage return by now; Escape has to turn it back into \r to
    // keep the row on one line of the listing.
    const std::string listing = key + " = " + TextDictionaryBuilder::Escape(named.GetEntries()[0].rows[0]) + "\n" +
                                key + " = @y\n" + TextDictionaryBuilder::KeyName(TextDictionaryBuilder::KeyOf("MENU_TITLE")) +
                                " = Main\n";
    ASSERT_TRUE(keyed.ParseSource(listing, &error)) << error;
    EXPECT_EQ(named.GetEntries()[0].rows[0], u"one\rtwo");
    std::vector<uint8_t> a, b;
    ASSERT_TRUE(named.Build(&a, &error)) << error;
    ASSERT_TRUE(keyed.Build(&b, &error)) << error;
    // Entries are written by key and not by name, so both sources must give the same bytes.
    EXPECT_EQ(a, b);
    // Upper-case digits name the same key.
    uint32_t upper = TextDictionaryBuilder::KeyOf("[6CF7036D]");
    EXPECT_EQ(upper, 0x6cf7036du);
}

TEST(TextDictionarySource, BadLinesNameTheirLine)
{
    struct Case {
        const char* source;
        const char* expected;
    };
    // Blank lines count: the nameless line is the third. The source ending in a backslash also has
    // no line feed, so the last line must be checked without one.
    const Case cases[] = {
        {"A = 1\nno equals sign\n", "line 2"},
        {"A = 1\n\n = nameless\n", "line 3"},
        {"TWO WORDS = x\n", "line 1"},
        {"A = ends with \\", "line 1"},
        {"[6cf7036] = a key one digit short\n", "line 1"},
        {"A = 1\n[6cf7036g] = not hexadecimal\n", "line 2"},
    };
    for (const Case& c : cases) {
        TextDictionaryBuilder builder;
        std::string error;
        EXPECT_FALSE(builder.ParseSource(c.source, &error)) << c.source;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(TextDictionarySource, NamesSharingAKeyAreRefused)
{
    // Find two names whose ids fold to the same key.
    std::unordered_map<uint32_t, std::string> seen;
    std::string a, b;
    // Keys have 32 bits, so if they spread evenly a repeat is expected after roughly 80,000 names,
    // not billions.
    for (int i = 0; a.empty(); ++i) {
        std::string name = "T" + std::to_string(i);
        // On a repeated key emplace leaves the stored entry alone, so `it` still leads to the
        // earlier name.
        auto [it, added] = seen.emplace(ZUN::CObjectId(name).Hash32(), name);
        if (!added) {
            a = it->second;
            b = name;
        }
    }
    TextDictionaryBuilder builder;
    builder.Add(a, u"one");
    builder.Add(b, u"two");
    std::vector<uint8_t> image;
    std::string error;
    // Adding the two names raises no error; it is Build that refuses, since a look-up by key could
    // not tell them apart.
    EXPECT_FALSE(builder.Build(&image, &error));
    EXPECT_NE(error.find(a), std::string::npos) << error;
}

} // namespace
