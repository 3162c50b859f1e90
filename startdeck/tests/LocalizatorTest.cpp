// The launcher's string tables: the shipped table, look-ups that fall back to the id, the
// duplicate rule, and documents that must be refused.
#include "startdeck/core/Localizator.h"

#include "StartdeckTestSupport.h"

#include "platform/engine/String.h"

#include <gtest/gtest.h>

using namespace Startdeck;

namespace {

bool ParseText(CXR_Localizator& loc, const std::string& xml)
{
    return loc.Parse(reinterpret_cast<const uint8_t*>(xml.data()), xml.size());
}

// Reports a failed parse with EXPECT, because ASSERT can only be used in functions returning void;
// the test then goes on with whatever was parsed. No language is chosen here, so callers must call
// SetLanguage before asking for texts.
CXR_Localizator Shipped()
{
    CXR_Localizator loc;
    size_t size = 0;
    const uint8_t* data = EmbeddedStringTable(&size);
    EXPECT_TRUE(loc.Parse(data, size)) << loc.LastError();
    return loc;
}

} // namespace

TEST(StringTables, ShippedTableHoldsTenLanguagesWithTheirGaps)
{
    // Has to exist before the table is parsed, or warnings raised during parsing would be missed.
    // The check that it stays empty means that the shipped table has no duplicate ids and no
    // skipped languages.
    StartdeckTest::MessageRecorder messages;
    CXR_Localizator loc = Shipped();
    // The exact number of texts for each LangID. Adding or removing a string in the shipped table
    // means changing the numbers here, and the 77 for language 9 in the last test.
    const struct {
        uint32_t id;
        size_t count;
    } languages[] = {{9, 77}, {12, 76}, {16, 76}, {7, 76}, {10, 76}, {25, 73}, {21, 77}, {101, 70}, {102, 69}, {103, 67}};
    for (const auto& l : languages) {
        EXPECT_TRUE(loc.HasLanguage(l.id)) << l.id;
        EXPECT_EQ(loc.StringCount(l.id), l.count) << l.id;
    }
    EXPECT_TRUE(messages.messages.empty()) << messages.All();

    ASSERT_TRUE(loc.SetLanguage(9));
    EXPECT_EQ(loc.GetText("PATCH"), "UPDATES");
    EXPECT_EQ(loc.GetText("HZ"), " Hz") << "the leading space is part of the text";
    EXPECT_EQ(loc.GetText("CANNOTSAVECONFIG"), "Cannot save Config.ini");

    ASSERT_TRUE(loc.SetLanguage(12));
    EXPECT_EQ(loc.GetText("README_FILENAME"), "README_FILENAME") << "an untranslated id shows itself";
    EXPECT_NE(loc.GetText("PLAY"), "PLAY");

    ASSERT_TRUE(loc.SetLanguage(25));
    // The id is spelled this way in the look-up, and a missing text returns it letter for letter.
    EXPECT_EQ(loc.GetText("PHOTO_ISTRUCTIONS"), "PHOTO_ISTRUCTIONS");
    EXPECT_EQ(loc.GetText("DEFAULT_HZ"), "DEFAULT_HZ") << "an id no language has";
    // GetString takes and returns UTF-16, unlike GetText. The ten UTF-8 bytes are five Cyrillic
    // letters, so five units are expected.
    EXPECT_EQ(loc.GetString(u"EXIT"), ZUN::Utf8ToUtf16("\xD0\x92\xD0\xAB\xD0\xA5\xD0\x9E\xD0\x94"));

    EXPECT_FALSE(loc.SetLanguage(17)) << "Japanese is not in the table";
    EXPECT_EQ(loc.Language(), 25u) << "a failed switch keeps the language";
}

TEST(StringTables, DuplicateIdWarnsOnceAndKeepsTheFirstText)
{
    StartdeckTest::MessageRecorder messages;
    CXR_Localizator loc;
    ASSERT_TRUE(ParseText(loc, "<T><L LangID=\"9\"><S ID=\"PLAY\" Value=\"first\"/>"
                               "<S ID=\"PLAY\" Value=\"second\"/></L></T>"));
    ASSERT_EQ(messages.messages.size(), 1u);
    // The wording is compared exactly, including the missing space after the id.
    EXPECT_EQ(messages.messages[0].text, "Warning: StringID PLAYduplicated");
    loc.SetLanguage(9);
    EXPECT_EQ(loc.GetText("PLAY"), "first");
}

TEST(StringTables, DocumentRulesAndByteOrderMark)
{
    // EXIT and PLAY count for language 12, the latter although its element is called Other.
    // NOVALUE lacks a text, and the entry under NoLanguage has no LangID above it, so neither adds
    // to the count.
    const std::string body = "<Anything>\n  <!-- note -->\n  <Lang LangID=\"12\" Lang=\"French\">\n"
                             "    <String ID=\"EXIT\" Value=\"QUITTER\"/>\n"
                             "    <String ID=\"NOVALUE\"/>\n"
                             "    <Other ID=\"PLAY\" Value=\"JOUER &amp; GAGNER\"/>\n"
                             "  </Lang>\n  <NoLanguage><String ID=\"X\" Value=\"Y\"/></NoLanguage>\n</Anything>\n";
    // The second round puts the three-byte UTF-8 mark in front; it must be skipped without
    // changing the result.
    for (const std::string& xml : {body, "\xEF\xBB\xBF" + body}) {
        CXR_Localizator loc;
        ASSERT_TRUE(ParseText(loc, xml)) << loc.LastError();
        EXPECT_EQ(loc.StringCount(12), 2u) << "a text needs both attributes; element names are not examined";
        ASSERT_TRUE(loc.SetLanguage(12));
        EXPECT_EQ(loc.GetText("PLAY"), "JOUER & GAGNER");
        EXPECT_EQ(loc.GetText("NOVALUE"), "NOVALUE");
    }
}

TEST(StringTables, MalformedDocumentsAreRefused)
{
    StartdeckTest::MessageRecorder messages;
    // Both documents with a DOCTYPE are well-formed XML, so a syntax check alone would let them
    // through. They must be refused as well, whether the declaration defines entities or names an
    // outside DTD.
    const std::string bad[] = {
        "",
        "<T><L LangID=\"9\"><S ID=\"A\" Value=\"B\"></L></T>",
        "<?xml version=\"1.0\"?><!DOCTYPE T [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
        "<T><L LangID=\"9\"><S ID=\"A\" Value=\"&b;\"/></L></T>",
        "<?xml version=\"1.0\"?><!DOCTYPE T SYSTEM \"http://127.0.0.1:9/t.dtd\"><T/>",
        "not xml at all",
    };
    for (const std::string& xml : bad) {
        // A new object for each document, so the error text cannot be left over from the one
        // before.
        CXR_Localizator loc;
        EXPECT_FALSE(ParseText(loc, xml)) << xml;
        EXPECT_FALSE(loc.LastError().empty());
    }
    CXR_Localizator loc;
    EXPECT_FALSE(ParseText(loc, "<T><L LangID=\"9\"><S ID=\"A\" Value=\"B\"/></T>"));
    EXPECT_NE(loc.LastError().find("line 1"), std::string::npos) << loc.LastError();

    CXR_Localizator lang;
    // A LangID that is not a number costs only that language: the parse succeeds and a message
    // tells of it. The second L shows that a language without any strings still counts as present.
    ASSERT_TRUE(ParseText(lang, "<T><L LangID=\"nine\"><S ID=\"A\" Value=\"B\"/></L><L LangID=\"9\"/></T>"));
    EXPECT_TRUE(messages.Contains("LangID \"nine\" skipped"));
    EXPECT_TRUE(lang.HasLanguage(9));
}

TEST(StringTables, LanguageFollowsTheUserLocale)
{
    StartdeckTest::ScratchFolder scratch;
    const struct {
        const char* locale;
        uint32_t language;
    } cases[] = {{"de_DE.UTF-8", 7}, {"it_IT", 16}, {"ru_RU.UTF-8", 25}, {"ja_JP.UTF-8", 9}, {"C", 9}, {"pl_PL", 21}};
    // LC_ALL takes precedence over the other locale variables, so the result does not depend on
    // the machine's own settings. Names with and without an encoding suffix must work, and a
    // locale whose language is not in the table, such as ja_JP, gets 9.
    for (const auto& c : cases) {
        ::setenv("LC_ALL", c.locale, 1);
        CXR_Localizator loc;
        ASSERT_TRUE(loc.Load()) << loc.LastError();
        EXPECT_EQ(loc.Language(), c.language) << c.locale;
    }
    ::setenv("LC_ALL", "C", 1);
}

TEST(StringTables, TableFileCanReplaceTheShippedOne)
{
    StartdeckTest::ScratchFolder scratch;
    const std::string path = scratch.Root() + "/Table.xml";
    scratch.Write(path, "<T><L LangID=\"9\"><S ID=\"PLAY\" Value=\"GO\"/></L></T>");
    // The path is kept outside the localizator and applies to each later Load, so the test has to
    // put it back before it ends.
    SetStringTableFile(path);
    CXR_Localizator loc;
    EXPECT_TRUE(loc.Load()) << loc.LastError();
    // No SetLanguage call is needed: Load has already chosen the language.
    EXPECT_EQ(loc.GetText("PLAY"), "GO");

    SetStringTableFile(scratch.Root() + "/Missing.xml");
    // A named file that is missing is an error; Load does not quietly fall back to the shipped
    // table.
    EXPECT_FALSE(loc.Load());
    EXPECT_NE(loc.LastError().find("not found"), std::string::npos);
    SetStringTableFile("");
    EXPECT_TRUE(loc.Load());
    EXPECT_EQ(loc.StringCount(9), 77u);
}
