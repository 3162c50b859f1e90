// The typed readers decide which child element fills which field of a record: names
// ignore the case of a-z, and a value that does not read leaves the field alone.
#include "libs/db/XmlRecordReaders.h"

#include <gtest/gtest.h>

#include "libs/db/DB_Date.h"
#include "libs/db/DB_Weekday.h"
#include "libs/genericlib/Memory.h"
#include "libs/text/TextEntry.h"
#include "DbTestSupport.h"
#include "cmake/TestTempFolder.h"

TEST(XmlRecordReaders, NamesIgnoreTheCaseOfLettersAndOtherNamesChangeNothing)
{
    // The tag names differ in case from the names asked for below (NAME against Name, count
    // against Count), so each successful read also shows that case is ignored.
    dbtest::XmlText xml("Readers.xml", "<R><NAME>Rasmo</NAME><count>7</count><Ratio>0.25</Ratio>"
                                       "<Number>300</Number><Id>Driver_1</Id><Empty/></R>");
    ASSERT_NE(xml.Root(), nullptr);
    ZUN::TString name = "unchanged";
    // The element exists but has another name, so the reader returns false and must leave the
    // target untouched, which the next line checks.
    EXPECT_FALSE(XmlReadStringIfNamed(&name, xml.Child("count"), u"Name"));
    EXPECT_EQ(name, "unchanged");
    EXPECT_TRUE(XmlReadStringIfNamed(&name, xml.Child("NAME"), u"Name"));
    EXPECT_EQ(name, "Rasmo");

    int32_t count = 0;
    EXPECT_TRUE(XmlReadIntIfNamed(&count, xml.Child("count"), u"Count"));
    EXPECT_EQ(count, 7);
    float ratio = 0.0f;
    EXPECT_TRUE(XmlReadFloatIfNamed(&ratio, xml.Child("Ratio"), u"ratio"));
    EXPECT_FLOAT_EQ(ratio, 0.25f);
    uint8_t low = 0;
    EXPECT_TRUE(XmlReadByteIfNamed(&low, xml.Child("Number"), u"Number"));
    // 300 is 0x12C; the byte reader keeps the low eight bits, 0x2C or 44, and does not clamp to
    // 255 or refuse the value.
    EXPECT_EQ(low, 300 & 0xFF);
    uint32_t number = 0;
    EXPECT_TRUE(XmlReadUIntIfNamed(&number, xml.Child("Number"), u"Number"));
    EXPECT_EQ(number, 300u);
    ZUN::CObjectId id;
    EXPECT_TRUE(XmlReadIdIfNamed(&id, xml.Child("Id"), u"ID"));
    EXPECT_TRUE(id.EqualsName("Driver_1"));

    // An element without text is no string and no id.
    EXPECT_FALSE(XmlReadStringIfNamed(&name, xml.Child("Empty"), u"Empty"));
    EXPECT_FALSE(XmlReadIdIfNamed(&id, xml.Child("Empty"), u"Empty"));
    EXPECT_EQ(name, "Rasmo");
    EXPECT_TRUE(id.EqualsName("Driver_1"));
}

// Each case starts from true: a matched "no" or "FALSE" then shows as a change to false, while an
// unmatched text shows as true being kept.
TEST(XmlRecordReaders, BoolsReadOnlyTheFourWords)
{
    struct Case {
        const char* text;
        bool matched;
        bool value;
    };
    // The digit 1 is not one of the words, and "yess" shows that the whole text has to match and
    // not just its beginning.
    const Case cases[] = {
        {"<B>True</B>", true, true},   {"<B>YES</B>", true, true}, {"<B>no</B>", true, false},
        {"<B>FALSE</B>", true, false}, {"<B>1</B>", false, true},  {"<B/>", false, true},
        {"<B>yess</B>", false, true},
    };
    for (const Case& c : cases) {
        dbtest::XmlText xml("Bool.xml", std::string("<R>") + c.text + "</R>");
        ASSERT_NE(xml.Child("B"), nullptr) << c.text;
        bool value = true;
        EXPECT_EQ(XmlReadBoolIfNamed(&value, xml.Child("B"), u"b"), c.matched) << c.text;
        EXPECT_EQ(value, c.value) << c.text << ": an unread bool keeps its value";
    }
}

TEST(XmlRecordReaders, OwnedStringsAndTextEntriesAndAttributes)
{
    dbtest::XmlText xml("Owned.xml", "<R Key=\"Track_01\" Empty=\"\" Time=\"62.5\" Bad=\"x\">"
                                     "<Icon>car.dds</Icon><Name entry=\"TRACK_NAME\" row=\"3\"/></R>");
    ASSERT_NE(xml.Root(), nullptr);
    // Starts as null because a later read into the same pointer frees the block it finds there, as
    // the second read below relies on.
    char* icon = nullptr;
    ASSERT_TRUE(XmlReadCStringIfNamed(&icon, xml.Child("Icon"), u"Icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_STREQ(icon, "car.dds");
    ASSERT_TRUE(XmlReadCStringIfNamed(&icon, xml.Child("Icon"), u"Icon")) << "the block read before is freed";
    // The last block read belongs to the caller, who gives it back with MemFree.
    MemFree(icon);

    TextLib::TextEntry text;
    EXPECT_TRUE(XmlReadTextEntryIfNamed(&text, xml.Child("Name"), u"NAME"));
    // The element carries no text: the entry attribute becomes the id and the row attribute the
    // row number.
    EXPECT_TRUE(text.HasId(ZUN::CObjectId("TRACK_NAME")));
    EXPECT_EQ(text.GetRow(), 3);

    ZUN::CObjectId key;
    EXPECT_TRUE(XmlReadIdAttribute(&key, xml.Root(), u"Key"));
    EXPECT_TRUE(key.EqualsName("Track_01"));
    EXPECT_FALSE(XmlReadIdAttribute(&key, xml.Root(), u"key")) << "attribute names are exact";
    // A null element is accepted as input and simply reads nothing.
    EXPECT_FALSE(XmlReadIdAttribute(&key, nullptr, u"Key"));
    // An attribute that is present but empty counts as read and empties the id, unlike an element
    // without text, which returns false and keeps the old id.
    EXPECT_TRUE(XmlReadIdAttribute(&key, xml.Root(), u"Empty"));
    EXPECT_TRUE(key.IsEmpty());

    ZUN::TString value = "kept";
    EXPECT_FALSE(XmlReadStringAttribute(&value, xml.Root(), u"Missing"));
    EXPECT_EQ(value, "kept");
    float time = 1.0f;
    EXPECT_TRUE(XmlNodeReadFloat(&time, xml.Root(), u"Time"));
    EXPECT_FLOAT_EQ(time, 62.5f);
    EXPECT_FALSE(XmlNodeReadFloat(&time, xml.Root(), u"Missing"));
    // The failed read before this leaves 62.5 from the successful one in place, not zero.
    EXPECT_FLOAT_EQ(time, 62.5f);
}

TEST(XmlRecordReaders, LongTextsAreCutAtTheirLimits)
{
    // Longer than the limit, so a size equal to kMaxReadText below can only come from cutting; the
    // read itself still succeeds.
    std::string longText(1500, 'a');
    dbtest::XmlText xml("Long.xml", "<R><S>" + longText + "</S></R>");
    ZUN::TString s;
    ASSERT_TRUE(XmlReadStringIfNamed(&s, xml.Child("S"), u"S"));
    EXPECT_EQ(s.size(), DB::kMaxReadText);
}

TEST(XmlRecordReaders, OpeningAMissingOrBrokenDocumentGivesTheReason)
{
    dbtest::ParseXmlText parse;
    CXR_XmlElement* root = nullptr;
    ZUN::TString error;
    std::string missing = QelTest::TempFolder() + "NoSuchList.xml";
    // Removes a .bml of the same base name as well, so neither form of the document exists when
    // the open is tried. A failing remove does not matter here.
    std::remove((QelTest::TempFolder() + "NoSuchList.bml").c_str());
    EXPECT_EQ(XmlOpenDocument(missing.c_str(), &root, &error), nullptr);
    EXPECT_EQ(root, nullptr);
    EXPECT_FALSE(error.empty());

    std::string broken = dbtest::WriteText("Broken.xml", "<R><Unclosed></R>");
    // Cleared so that the check after the next open cannot pass on the message of the previous
    // failure.
    error.clear();
    EXPECT_EQ(XmlOpenDocument(broken.c_str(), &root, &error), nullptr);
    EXPECT_FALSE(error.empty());

    std::string good = dbtest::WriteText("Good.xml", "<R/>");
    CXR_XmlDoc* doc = XmlOpenDocument(good.c_str(), &root, &error);
    ASSERT_NE(doc, nullptr);
    EXPECT_NE(root, nullptr);
    // A document that opened is the caller's to close; the two failed opens returned null and
    // leave nothing to close.
    XmlCloseDocument(doc);
}

TEST(DBDate, ReadsDayMonthYearAndKeepsItselfOnBadText)
{
    struct Case {
        const char* xml;
        int day, month, year;
    };
    // "1/2" has no year and changes nothing at all, not even day and month. In the last row the
    // fields keep their low bits: 300 becomes 44 in the byte and 70000 becomes 4464 in the 16-bit
    // year.
    const Case cases[] = {
        {"<Date>25/12/2010</Date>", 25, 12, 2010},
        {"<Date>5/3/2011</Date>", 5, 3, 2011},
        {"<Date>1/2</Date>", 9, 9, 1999},
        {"<Date/>", 9, 9, 1999},
        {"<Date>300/1/70000</Date>", 300 & 0xFF, 1, 70000 & 0xFFFF},
    };
    for (const Case& c : cases) {
        dbtest::XmlText xml("Date.xml", std::string("<R>") + c.xml + "</R>");
        CDB_Date date;
        // The starting date 9/9/1999 is what the unreadable rows expect back, and it equals none
        // of the readable dates.
        date.m_ucDay = 9;
        date.m_ucMonth = 9;
        date.m_usYear = 1999;
        EXPECT_FALSE(date.ReadElement(xml.Child("Date"), u"Day"));
        // The result says that the name matched, not that a date was read: it is true for the
        // empty and the incomplete text too.
        EXPECT_TRUE(date.ReadElement(xml.Child("Date"), u"DATE"));
        EXPECT_EQ(date.m_ucDay, c.day) << c.xml;
        EXPECT_EQ(date.m_ucMonth, c.month) << c.xml;
        EXPECT_EQ(date.m_usYear, c.year) << c.xml;
    }
}

TEST(DBDate, DatesAndWeekdaysBindButAreNeverSaved)
{
    ZUN::Metadata::Class* date = CDB_Date::GetMetaClass();
    ASSERT_EQ(date->GetPropertyCount(), 3);
    const char* names[] = {"Day", "Month", "Year"};
    // The order of the properties is checked as well as their names, so reordering their
    // registration fails here.
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(date->GetPropertyAt(i)->szName, names[i]);
        EXPECT_FALSE(date->GetPropertyAt(i)->bSaved);
    }
    ZUN::Metadata::Class* weekday = CDB_Weekday::GetMetaClass();
    const ZUN::Metadata::Property* p = weekday->FindProperty("Weekday");
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->bSaved);
    CDB_Weekday w;
    // An enum property takes its text as the enumerator's name, and GetText gives the same word
    // back.
    EXPECT_TRUE(p->SetFromText(&w, 0, "WEEKDAY_SUNDAY"));
    EXPECT_EQ(w.m_eWeekday, WEEKDAY_SUNDAY);
    EXPECT_EQ(p->GetText(&w), "WEEKDAY_SUNDAY");
}
