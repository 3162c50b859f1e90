// Text entries: what they show, when they count as changed, parameters and composition.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "libs/text/TextDictionaryBuilder.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/text/TextEntry.h"
#include "libs/text/TextEntryProperty.h"
#include "libs/genericlib/PropertiesRegister.h"
#include "libs/genericlib/TypeDescriptor.h"
#include "libs/text/ZTextDictionary.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "cmake/TestTempFolder.h"

using TextLib::TextEntry;

namespace {

// Fixture whose member set holds one dictionary, compiled afresh from kSource before each test.
// Tests build entries on the stack, give them parameters and compare what Shown returns, so the
// path under test runs from dictionary source through the binary image and the set to the composed
// text.
class Entries : public ::testing::Test {
protected:
    void SetUp() override { Add("Main.ztd", kSource); }
    // Compiles the source into a binary image and loads that, so each text passes through the real
    // builder. An ASSERT leaves just this helper: after a failure in SetUp gtest skips the test
    // body, but a test that calls Add itself runs on.
    void Add(const char* name, const char* source)
    {
        TextDictionaryBuilder builder;
        std::vector<uint8_t> image;
        ASSERT_TRUE(builder.ParseSource(source, nullptr));
        ASSERT_TRUE(builder.Build(&image, nullptr));
        ASSERT_TRUE(set.AddDictionaryImage(name, image.data(), image.size()));
    }
    // Resolve has to come first, because it puts the parameters into the text that GetRawText then
    // returns. A null pointer becomes "<null>", which keeps it apart from the empty string a
    // missing text gives.
    std::u16string Shown(TextEntry& e)
    {
        e.Resolve(&set);
        const char16_t* t = e.GetRawText(&set);
        return t ? std::u16string(t) : std::u16string(u"<null>");
    }
    // A name given twice makes rows in source order: ROWS is "zero" at row 0 and "one" at row 1.
    // Many expected strings below are copied from these lines, so a change here must be followed
    // there.
    static constexpr const char* kSource = "TWICE = %%A%% and %%A%%\n"
                                           "PLAIN = no placeholders\n"
                                           "LEFT = %%B%% then %%C%%\n"
                                           "GREET = Hello %%NAME%%, %%RANK%%\n"
                                           "RANK_1 = champion\n"
                                           "TIME_FORMAT_1 = %%sign%%%%mm%%:%%ss%%.%%ms%%\n"
                                           "DURATION = %%dd%%d %%hh%%h %%mm%%m\n"
                                           "BUTTON_NAME_PAD_A = A button\n"
                                           "ROWS = zero\nROWS = one\n"
                                           "PLACES = first %%A%%\nPLACES = second %%A%%\n";
    TextDictionarySet set;
};

TEST_F(Entries, PlaceholdersAreFilledFromParameters)
{
    struct Case {
        const char* text;
        const char16_t* param;
        const char16_t* value;
        const char16_t* expected;
    };
    // The third case shows that filling is a single pass: B becomes the characters %%C%%, which
    // stay as they are although they look like a placeholder.
    const Case cases[] = {
        {"TWICE", u"A", u"x", u"x and x"},
        {"PLAIN", u"A", u"x", u"no placeholders"},
        {"LEFT", u"B", u"%%C%%", u"%%C%% then %%C%%"}, // replaced text is not searched again
        {"LEFT", u"Z", u"z", u"%%B%% then %%C%%"},     // placeholders without parameter stay
    };
    for (const Case& c : cases) {
        TextEntry e(c.text, 0);
        e.SetParamText(c.param, c.value);
        EXPECT_EQ(Shown(e), c.expected) << c.text;
    }
}

TEST_F(Entries, ParametersCanBeOtherTextsAndNumbers)
{
    TextEntry e("GREET", 0);
    e.SetParamText(u"NAME", u"Ana");
    e.SetParamName(u"RANK", "RANK_1", 0);
    EXPECT_EQ(Shown(e), u"Hello Ana, champion");
    // Setting a name again replaces the earlier value even when its kind differs, here a number
    // over a text.
    e.SetParamInt(u"NAME", -3);
    TextEntry literal;
    literal.SetText(u"guest");
    e.SetParamEntry(u"RANK", literal);
    EXPECT_EQ(Shown(e), u"Hello -3, guest");
    // A reference to a text no dictionary holds fills nothing.
    e.SetParamName(u"RANK", "NO_SUCH_TEXT", 0);
    // Compare LEFT in the test above: a placeholder with no parameter stays visible, while one
    // whose parameter refers to an unknown text becomes empty. Hence the space left after the
    // comma.
    EXPECT_EQ(Shown(e), u"Hello -3, ");
}

TEST_F(Entries, MissingTextsShowNothingButLiteralTemplatesStillCompose)
{
    TextEntry missing("NO_SUCH_TEXT", 0);
    EXPECT_EQ(Shown(missing), u"");
    // The text reads as empty, yet IsMissing recognises the returned pointer. Code that must tell
    // a missing text from an empty one has to ask this, not compare strings.
    EXPECT_TRUE(CXR_ZTextDictionary::IsMissing(missing.GetRawText(&set)));

    TextEntry literal;
    literal.SetText(u"%%N%% laps");
    literal.SetParamUInt(u"N", 3);
    EXPECT_EQ(Shown(literal), u"3 laps");
    // The literal template keeps its placeholder for the next value.
    literal.SetParamUInt(u"N", 4);
    EXPECT_EQ(Shown(literal), u"4 laps");
}

TEST_F(Entries, RowsAndRawTextWithoutSet)
{
    // Row 1 is the second ROWS line. The text is read without Resolve, which is enough when there
    // are no parameters to fill.
    TextEntry e("ROWS", 1);
    EXPECT_EQ(std::u16string(e.GetRawText(&set)), u"one");
    // With no set there is nowhere to look a name up, so the result is null and not the empty text
    // of a failed lookup.
    EXPECT_EQ(e.GetRawText(nullptr), nullptr);
    EXPECT_EQ(e.GetRow(), 1);
    EXPECT_TRUE(e.HasId(ZUN::CObjectId("ROWS")));
}

TEST_F(Entries, ChangedFlagFollowsEffectiveChanges)
{
    TextEntry e;
    // A new entry starts out changed, so code that draws on change also handles it the first time.
    EXPECT_TRUE(e.IsChanged());
    e.ClearChanged();
    e.SetText(u"same");
    EXPECT_TRUE(e.IsChanged());
    e.ClearChanged();
    e.SetText(u"same");
    // Setting equal text leaves the flag down; what counts is a different result, not the call.
    EXPECT_FALSE(e.IsChanged());
    // A null pointer does not raise the flag either.
    e.SetText(static_cast<const char16_t*>(nullptr));
    EXPECT_FALSE(e.IsChanged());

    e.SetFromName("PLAIN", 0);
    EXPECT_TRUE(e.IsChanged());
    // Pointing the entry at a dictionary name ends its literal state; the two sources exclude each
    // other.
    EXPECT_FALSE(e.HasLiteralText());
    e.ClearChanged();
    e.SetFromName("PLAIN", 0);
    EXPECT_FALSE(e.IsChanged());
    e.SetNumber(12);
    EXPECT_EQ(e.GetLiteralText(), u"12");
    // The second argument is the width: 7 padded to 3 digits gives 007.
    e.SetPaddedNumber(7, 3);
    EXPECT_EQ(e.GetLiteralText(), u"007");
    e.ClearChanged();
    // The flag is lowered just before, so the change seen next comes from Clear alone.
    e.Clear();
    EXPECT_TRUE(e.IsChanged());
    EXPECT_TRUE(e.GetId().IsEmpty());
}

// The smallest value matters most: 2147483648 does not fit an int32_t, so code that negates first
// and then writes digits would overflow on it.
TEST(TextEntryNumbers, ANumberIsWrittenInDecimalWithItsSign)
{
    const struct {
        int32_t value;
        const char16_t* text;
    } cases[] = {{0, u"0"},           {7, u"7"},           {-7, u"-7"},
                 {1000, u"1000"},     {-1000, u"-1000"},   {2147483647, u"2147483647"},
                 {INT32_MIN, u"-2147483648"}};
    for (const auto& c : cases) {
        TextLib::TextEntry e;
        e.SetNumber(c.value);
        EXPECT_EQ(e.GetLiteralText(), c.text) << c.value;
        EXPECT_TRUE(e.IsChanged()) << c.value;
    }
}

TEST_F(Entries, SameParameterTextMarksChangeOnlyOnce)
{
    TextEntry e("GREET", 0);
    e.SetParamText(u"NAME", u"Ana");
    EXPECT_TRUE(e.AreParamsChanged());
    e.Resolve(&set);
    // Resolve takes the parameter changes in and lowers their flag; the later checks rely on this
    // to start from a clean state.
    EXPECT_FALSE(e.AreParamsChanged());
    e.SetParamText(u"NAME", u"Ana");
    EXPECT_FALSE(e.AreParamsChanged());
    e.SetParamName(u"RANK", "RANK_1", 0);
    e.Resolve(&set);
    e.SetParamName(u"RANK", "RANK_1", 0);
    // Unlike equal literal text, setting the same reference again does raise the flag.
    EXPECT_TRUE(e.AreParamsChanged());
    // A literal where a reference was is a change.
    e.Resolve(&set);
    e.SetParamText(u"RANK", u"champion");
    EXPECT_TRUE(e.AreParamsChanged());
}

TEST_F(Entries, ParameterNamesLongerThanSixteenAreRefused)
{
    TextEntry e("GREET", 0);
    // Seventeen letters, A to Q: the call adds no parameter. The next name ends at P, has sixteen
    // and is taken, which pins the limit from both sides.
    e.SetParamText(u"ABCDEFGHIJKLMNOPQ", u"x");
    EXPECT_EQ(e.GetParamCount(), 0u);
    e.SetParamText(u"ABCDEFGHIJKLMNOP", u"x");
    EXPECT_EQ(e.GetParamCount(), 1u);
}

TEST_F(Entries, PointingElsewhereDropsLiteralAndParameters)
{
    TextEntry e("GREET", 0);
    e.SetParamText(u"NAME", u"Ana");
    e.SetFromName("PLAIN", 0);
    // The count drops at SetFromName itself, before anything is composed, so a value set for GREET
    // cannot reach the next text.
    EXPECT_EQ(e.GetParamCount(), 0u);
    EXPECT_EQ(Shown(e), u"no placeholders");
}

TEST_F(Entries, EqualityAndAssignment)
{
    TextEntry a, b;
    EXPECT_TRUE(a == b);
    a.SetFromName("PLAIN", 0);
    EXPECT_FALSE(a == b);
    b.SetFromName("PLAIN", 1);
    EXPECT_TRUE(a == b); // rows are not compared
    b.SetText(u"PLAIN");
    // A literal that spells PLAIN differs from a reference to the text named PLAIN, while two
    // equal literals compare equal.
    EXPECT_FALSE(a == b);
    TextEntry c;
    c.SetText(u"PLAIN");
    EXPECT_TRUE(b == c);

    TextEntry greet("GREET", 0);
    greet.SetParamText(u"NAME", u"Ana");
    greet.SetParamText(u"RANK", u"1st");
    EXPECT_EQ(Shown(greet), u"Hello Ana, 1st");
    // An entry that composed another text earlier takes the new text and its template.
    TextEntry twice("TWICE", 0);
    twice.SetParamText(u"A", u"q");
    EXPECT_EQ(Shown(twice), u"q and q");
    twice.ClearChanged();
    twice = greet;
    // Assignment raises the flag on the target, although it was lowered one line earlier.
    EXPECT_TRUE(twice.IsChanged());
    twice.SetParamText(u"NAME", u"Bo");
    // Just NAME was set after the assignment, so "1st" proves that the parameters came along with
    // the text.
    EXPECT_EQ(Shown(twice), u"Hello Bo, 1st");

    TextEntry copy(greet);
    // The copy keeps its own reference to GREET and takes the values of twice, so Ana gives way to
    // Bo.
    copy.CopyParams(twice);
    EXPECT_TRUE(copy.AreParamsChanged());
    EXPECT_EQ(Shown(copy), u"Hello Bo, 1st");
}

TEST_F(Entries, ComposingAfterTheDictionariesChangedLooksTheTextUpAgain)
{
    TextEntry e("TWICE", 0);
    e.SetParamText(u"A", u"1");
    EXPECT_EQ(Shown(e), u"1 and 1");
    // The entry has already composed from the old template. The new dictionary says "or" where the
    // old one said "and", so a kept template would show up as "2 and 2".
    set.UnloadAll();
    Add("Other.ztd", "TWICE = %%A%% or %%A%%\n");
    e.SetParamText(u"A", u"2");
    EXPECT_EQ(Shown(e), u"2 or 2");
}

TEST_F(Entries, AnEntryPointedElsewhereComposesFromTheTemplateOfWhatItShowsNow)
{
    TextDictionarySet other;
    {
        TextDictionaryBuilder builder;
        std::vector<uint8_t> image;
        ASSERT_TRUE(builder.ParseSource("TWICE = %%A%% or %%A%%\n", nullptr));
        ASSERT_TRUE(builder.Build(&image, nullptr));
        ASSERT_TRUE(other.AddDictionaryImage("Other.ztd", image.data(), image.size()));
    }
    // Each step points the entry somewhere (or keeps it), gives A a new value and composes in
    // a set.
    const struct {
        const char* text;
        uint16_t row;
        bool otherSet;
        const char16_t* expected;
    } steps[] = {
        {"TWICE", 0, false, u"a0 and a0"},
        {"PLAIN", 0, false, u"no placeholders"},
        {"TWICE", 0, false, u"a2 and a2"}, // back to the text it showed before
        {"PLACES", 0, false, u"first a3"},
        {"PLACES", 1, false, u"second a4"}, // the same text, another row
        {"PLACES", 0, false, u"first a5"},
        {"TWICE", 0, false, u"a6 and a6"},
        {"TWICE", 0, true, u"a7 or a7"}, // the same text in another set
        {"TWICE", 0, false, u"a8 and a8"},
    };
    // One entry goes through all steps on purpose: what it remembers from one step is what could
    // spoil the next.
    TextEntry e;
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        e.SetFromName(steps[i].text, steps[i].row);
        // Step i uses the value "a" plus its digit, so a result left over from an earlier step
        // cannot pass for the current one. The digit is u'0' + i, which limits the table to ten
        // steps.
        const std::u16string value = u"a" + std::u16string(1, char16_t(u'0' + i));
        e.SetParamText(u"A", value);
        TextDictionarySet* in = steps[i].otherSet ? &other : &set;
        e.Resolve(in);
        EXPECT_EQ(std::u16string(e.GetRawText(in)), steps[i].expected) << i;
    }
}

TEST_F(Entries, HasPlaceholder)
{
    TextEntry e("GREET", 0);
    const CXR_ZTextDictionary* d = set.GetDictionary(0);
    EXPECT_TRUE(e.HasPlaceholder(d, u"NAME"));
    // Names must match in full; NAM is just the start of NAME.
    EXPECT_FALSE(e.HasPlaceholder(d, u"NAM"));
    TextEntry literal;
    literal.SetText(u"%%X%%");
    // A literal entry is searched in its own text, since X occurs nowhere in the dictionary passed
    // along.
    EXPECT_TRUE(literal.HasPlaceholder(d, u"X"));
}

// The time is rounded to whole milliseconds before it is split, so 59.9996 carries over to
// 1:00.000. The sign is dropped, and 6000 seconds, which would be 100 minutes, stops at 99:59.999.
TEST(TextTimes, SplitRaceTime)
{
    struct Case {
        float t;
        int m, s, ms;
    };
    const Case cases[] = {{61.2345f, 1, 1, 235}, {-5.0f, 0, 5, 0}, {6000.0f, 99, 59, 999}, {59.9996f, 1, 0, 0},
                          {0.0f, 0, 0, 0}};
    for (const Case& c : cases) {
        // Starting from -1, which no case expects, shows that each output is written, zeros
        // included.
        int m = -1, s = -1, ms = -1;
        TextLib::SplitRaceTime(c.t, &m, &s, &ms);
        EXPECT_EQ(m, c.m) << c.t;
        EXPECT_EQ(s, c.s) << c.t;
        EXPECT_EQ(ms, c.ms) << c.t;
    }
    uint32_t d, h, mi;
    // 90061 is 86400 + 3600 + 60 + 1: one day, one hour and one minute, with the last second
    // dropped.
    TextLib::SplitDuration(90061.0f, &d, &h, &mi);
    EXPECT_EQ(d, 1u);
    EXPECT_EQ(h, 1u);
    EXPECT_EQ(mi, 1u);
}

TEST_F(Entries, TimeFormats)
{
    struct Case {
        float t;
        int decimals;
        const char16_t* expected;
    };
    // Fewer decimals cut digits and do not round: 5.007 with two gives 00, not 01. With none, ms
    // is empty but the point stays, because it belongs to the template. The sign is a parameter of
    // its own.
    const Case cases[] = {{61.2345f, 3, u"+01:01.235"}, {-5.007f, 2, u"-00:05.00"}, {75.5f, 0, u"+01:15."}};
    for (const Case& c : cases) {
        TextEntry e;
        TextEntry::SetRaceTime(e, c.t, c.decimals, "TIME_FORMAT_1");
        EXPECT_EQ(Shown(e), c.expected) << c.t;
    }
    TextEntry d;
    TextEntry::SetDurationParams(d, 2, 3, 4, "DURATION");
    EXPECT_EQ(Shown(d), u"2d 3h 4m");
}

// Stands in for the game's input names: 1 has a BUTTON_NAME_ text in kSource, 2 has a name but no
// such text, and other ids have no name.
const char* PadNames(int id) { return id == 1 ? "PAD_A" : id == 2 ? "PAD_UNNAMED" : nullptr; }

TEST_F(Entries, KeyNames)
{
    TextLib::SetInputNameLookup(PadNames);
    struct Case {
        int key;
        int input;
        const char16_t* expected;
    };
    // The input name wins when the dictionary has a text for it. Input 2 finds no text and falls
    // back to the key, giving Space; input 0 has no name, so the key decides, and a key without a
    // name shows [?].
    const Case cases[] = {{0, 1, u"A button"}, {32, 2, u"Space"}, {37, 0, u"Left"}, {'Q', 0, u"Q"}, {255, 0, u"[?]"}};
    for (const Case& c : cases) {
        TextEntry e;
        TextEntry::SetKeyName(e, &set, c.key, c.input);
        EXPECT_EQ(Shown(e), c.expected) << c.key;
    }
    // The lookup is shared by the whole process, so it is taken out again before other tests run.
    TextLib::SetInputNameLookup(nullptr);
}

// Holds texts both as a plain member and in a growing array, the two shapes the XML test reads.
struct Caption {
    TextEntry m_oTitle;
    ZUN::CGrowableArray<TextEntry> m_aLines;
    ZUN_METADATA_DECLARE(Caption);
};

} // namespace

ZUN_METADATA_DEFINE(Caption, "Test::Caption")
{
    // These names are the element names in the XML below; each further Line element adds one entry
    // to the array.
    c.Member("Title", &Caption::m_oTitle);
    c.Member("Line", &Caption::m_aLines);
}

namespace {
// A record with two texts in place, as menu records keep a title and a subtitle.
struct TitlePair {
    int32_t m_iIndex = 0;
    TextEntry m_aoTexts[2];
    ZUN_METADATA_DECLARE(TitlePair);
};
} // namespace

ZUN_METADATA_DEFINE(TitlePair, "Test::TitlePair")
{
    c.Member("Index", &TitlePair::m_iIndex);
    // The whole array is registered by one member pointer, which is why the property reports a
    // cardinality of 2.
    c.Member("Texts", &TitlePair::m_aoTexts);
}

namespace {

TEST(TextEntryMember, TwoEntriesInPlaceAreOneMemberOfTwoElements)
{
    const ZUN::Metadata::Property* texts = TitlePair::GetMetaClass()->FindProperty("Texts");
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->eType, ZUN::Metadata::kTypeStruct);
    EXPECT_EQ(texts->psStruct, TextEntry::GetMetaClass());
    // No value class and no pointer flag: the entries lie inside the record itself, so element
    // addresses can be computed from the offset.
    EXPECT_EQ(texts->pValueClass, nullptr);
    EXPECT_EQ(texts->iCardinality, 2);
    EXPECT_FALSE(texts->bPointer);

    TitlePair pair;
    EXPECT_EQ(reinterpret_cast<char*>(&pair) + texts->iOffset, reinterpret_cast<char*>(&pair.m_aoTexts[0]));
    EXPECT_EQ(texts->GetElementCount(&pair), 2u);
    EXPECT_EQ(texts->GetElementAddress(&pair, 1), &pair.m_aoTexts[1]);
    // An index at the cardinality gives null instead of an address past the record.
    EXPECT_EQ(texts->GetElementAddress(&pair, 2), nullptr);
    // The second entry's own members are reached through the entry's class.
    const ZUN::Metadata::Property* row = TextEntry::GetMetaClass()->FindProperty("Row");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->SetFromText(texts->GetElementAddress(&pair, 1), 0, "4"));
    EXPECT_EQ(pair.m_aoTexts[1].GetRow(), 4);
    // The write went through the address of element 1, so its neighbour must keep row 0.
    EXPECT_EQ(pair.m_aoTexts[0].GetRow(), 0);
}

TEST_F(Entries, ReadFromDataFiles)
{
    std::string path = QelTest::TempFolder() + "Caption.xml";
    FILE* f = std::fopen(path.c_str(), "wb");
    // Caption has no Text member; that element is there for the ReadFromXml calls at the end. The
    // second Line leaves out Row and so reads row 0.
    std::fputs("<Caption><Title ID=\"GREET\" Row=\"0\"/><Line ID=\"ROWS\" Row=\"1\"/>"
               "<Line ID=\"PLAIN\"/><Text entry=\"ROWS\" row=\"1\"/></Caption>",
               f);
    std::fclose(f);
    CXR_XmlDoc* doc = GetXmlManager()->Open(path.c_str(), true);
    ASSERT_TRUE(GetXmlManager()->Reparse(doc, false));
    XmlMetadataSerializer loader;
    auto* caption = static_cast<Caption*>(loader.ReadRootObject(doc->GetRootElement(), Caption::GetMetaClass()));
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->m_oTitle.HasId(ZUN::CObjectId("GREET")));
    ASSERT_EQ(caption->m_aLines.Count(), 2u);
    EXPECT_EQ(std::u16string(caption->m_aLines[0].GetRawText(&set)), u"one");
    EXPECT_EQ(std::u16string(caption->m_aLines[1].GetRawText(&set)), u"no placeholders");

    TextEntry e;
    EXPECT_FALSE(e.ReadFromXml(doc->GetRootElement()->FindChild("Title"), u"text"));
    // The name is passed as TEXT while the element is written Text, and the read still succeeds.
    EXPECT_TRUE(e.ReadFromXml(doc->GetRootElement()->FindChild("Text"), u"TEXT"));
    EXPECT_EQ(std::u16string(e.GetRawText(&set)), u"one");
    GetXmlManager()->Close(doc);
    // The loader created the object through its metadata, so it goes back through the class's
    // instancer and not through delete.
    Caption::GetMetaClass()->GetInstancer()->Destroy(caption);
}

} // namespace

TEST(TextEntryProperty, NameAndRowFromADescriptorValue)
{
    struct Case {
        const char* text;
        const char* name;
        uint16_t row;
        bool clean;
    };
    // Empty fields are skipped, so ",TXT_B,,2" still reads as name and row. The row keeps 16 bits:
    // 65537 - 65536 = 1. A row that is no number makes the result false, but the name is still
    // taken and the row becomes 0.
    const Case cases[] = {
        {"TXT_A,3", "TXT_A", 3, true},
        {"TXT_A", "TXT_A", 0, true},
        {" TXT_A , 7 ", "TXT_A", 7, true},
        {",TXT_B,,2", "TXT_B", 2, true},
        {"TXT_A,65537", "TXT_A", 1, true},
        {"TXT_A,x", "TXT_A", 0, false},
        {"", "", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The entry starts with a name and row no case expects, so even the empty value is seen to
        // overwrite both.
        TextLib::TextEntry entry("OLD", 9);
        EXPECT_EQ(TextLib::ReadPropertyValue(c.text, &entry), c.clean);
        EXPECT_TRUE(entry.GetId().IsEqual(ZUN::CObjectId(c.name)));
        EXPECT_EQ(entry.GetRow(), c.row);
    }
}

namespace {
// A minimal owner whose setter takes a TextEntry, so registering it makes the template pick the
// conversion from text to entry.
struct Captioned {
    static constexpr ZUN::TypeDescriptor kType{"Captioned", nullptr};
    void SetCaption(const TextLib::TextEntry& entry) { caption = entry; }
    TextLib::TextEntry caption;
};
} // namespace

TEST(TextEntryProperty, TheSetterTemplateFindsTheReading)
{
    CPropertiesRegister reg;
    reg.RegisterProperty("Text", &Captioned::SetCaption, "TXT_DEFAULT,1");
    Captioned c;
    const ZUN::CObjectId cls = Captioned::kType.GetId();
    EXPECT_EQ(reg.SetProperty(cls, &c, ZUN::CObjectId("Text"), "TXT_A,3"), PropertyOutcome::kApplied);
    EXPECT_TRUE(c.caption.GetId().IsEqual(ZUN::CObjectId("TXT_A")));
    EXPECT_EQ(c.caption.GetRow(), 3);
    // This word stands for the default given at registration, so the entry becomes TXT_DEFAULT at
    // row 1.
    EXPECT_EQ(reg.SetProperty(cls, &c, ZUN::CObjectId("Text"), "USE_DEFAULT"), PropertyOutcome::kApplied);
    EXPECT_TRUE(c.caption.GetId().IsEqual(ZUN::CObjectId("TXT_DEFAULT")));
    EXPECT_EQ(c.caption.GetRow(), 1);
    EXPECT_EQ(reg.SetProperty(cls, &c, ZUN::CObjectId("Text"), "TXT_B,row"), PropertyOutcome::kUnreadable);
    // The row was 1 before the call, so an unreadable value still reaches the setter, with row 0.
    EXPECT_EQ(c.caption.GetRow(), 0);
}
