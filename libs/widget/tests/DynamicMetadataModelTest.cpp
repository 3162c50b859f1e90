// The dynamic list model over query rows and over a data-view model: which cells it
// refuses, the built-in column kinds of both sources, the description texts and the
// chained model; and the time-gap texts the results columns use.
#include "libs/widget/DynamicMetadataModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/DynamicModelDescription.h"
#include "libs/widget/Model.h"
#include "libs/widget/TimeGapText.h"
#include "libs/widget/ValueFormatters.h"
#include "libs/widget/WrappedProperty.h"

namespace ListModelTest {

// One row with a field for each kind of column under test: text, number, time, flag, state and
// text entry. The defaults fill the name with zero bytes, on which SetUp relies.
struct Entry {
    char m_szName[32] = {};
    int32_t m_iPoints = 0;
    float m_fTime = 0.0f;
    bool m_bEnabled = false;
    int32_t m_iState = 0;
    TextLib::TextEntry m_Label;
    ZUN_METADATA_DECLARE(Entry);
};

struct Board {
    ZUN::CGrowableArray<Entry> m_aEntry;
    ZUN_METADATA_DECLARE(Board);
};

// These strings are the paths the column queries use. "Missing", "Whatever" and "MY_TEXT" in the
// tests are deliberately not among them.
ZUN_METADATA_DEFINE(Entry, "ListModelTest::Entry")
{
    c.Member("Name", &Entry::m_szName);
    c.Member("Points", &Entry::m_iPoints);
    c.Member("Time", &Entry::m_fTime);
    c.Member("Enabled", &Entry::m_bEnabled);
    c.Member("State", &Entry::m_iState);
    c.Member("Label", &Entry::m_Label);
}
ZUN_METADATA_DEFINE(Board, "ListModelTest::Board")
{
    c.Member("Entry", &Board::m_aEntry);
}

} // namespace ListModelTest

namespace {

using namespace Widgets;
using ListModelTest::Board;
using ListModelTest::Entry;

// Reads the literal text of an entry, which is what number columns produce. Entries that refer to
// a text by id are checked with HasId instead.
std::string ModelShown(const TextLib::TextEntry& e) { return std::string(ZUN::Utf16ToLatin1(e.GetLiteralText().c_str())); }

// Makes a column from a path and a converter name. Neither is checked here, so a test can pass a
// converter that does not exist and see what the model does with it.
DynamicColumnEntry Column(const char* path, const char* converter)
{
    DynamicColumnEntry e;
    e.path.Assign(std::string_view(path));
    e.converter = ZUN::CObjectId(converter);
    return e;
}

class DynamicMetadataModelTest : public ::testing::Test {
protected:
    // Fills the board, puts it in the registry and keeps the query over its three rows in rows3,
    // the usual source of the tests.
    void SetUp() override
    {
        // The converters are found by name, so they are registered before a model is asked for a
        // cell.
        RegisterDefaultValueFormatters();
        struct Row {
            const char* name;
            int32_t points;
            float time;
            bool enabled;
            int32_t state;
        };
        // The values tell the cases apart: one row is not enabled, the states are 0, 3 and 7, one
        // number is negative, and the times are exact in binary, so cutting to hundredths loses
        // nothing.
        const Row rows[] = {{"Rasmo", 25, 61.25f, true, 0}, {"Lenoir", 18, 62.5f, false, 3}, {"Halvarsen", -4, 70.0f, true, 7}};
        for (const Row& r : rows) {
            Entry* e = board.m_aEntry.EmplaceBack();
            // Copies at most 31 characters. The last byte stays zero from the field's initialiser,
            // so the name is terminated even when it is cut.
            std::strncpy(e->m_szName, r.name, sizeof(e->m_szName) - 1);
            e->m_iPoints = r.points;
            e->m_fTime = r.time;
            e->m_bEnabled = r.enabled;
            e->m_iState = r.state;
            // The 2 is the row within the text, which must come through the TextEntry converter
            // unchanged.
            e->m_Label.SetFromName(r.name, 2);
        }
        registry.InsertObject("Board", &board);
        // The path is the object's name in the registry, then its registered array member; each
        // element becomes one result.
        ASSERT_TRUE(page.Select("Board/Entry", rows3));
        ASSERT_EQ(rows3.GetCount(), 3u);
    }

    Board board;
    ZUN::CXR_MetadataRegistryContext registry;
    // Holds the registry's address, so the registry must stay declared before it.
    MetadataQuery page{&registry};
    MetadataQuery rows3;
};

TEST_F(DynamicMetadataModelTest, ACellIsRefusedPastItsKindsColumnCountOrTheRowCountOrWithAnUnknownConverter)
{
    DynamicMetadataModel model;
    model.SetQueryResult(rows3);
    model.AddTextColumn(0, Column("Name", "StaticText"));
    // Index 5 has an entry, but there are only three text columns.
    model.AddTextColumn(5, Column("Name", "IndexPlusOne"));
    model.AddTextColumn(1, Column("Name", "NoSuchKind"));
    // The count is the number of columns added, whatever their index and whether or not their
    // converter exists.
    ASSERT_EQ(model.GetTextColumns().size(), 3u);
    TextLib::TextEntry out;
    EXPECT_TRUE(model.GetText(0, 0, &out));
    EXPECT_FALSE(model.GetText(0, 5, &out)) << "column 5 is not below the three text columns";
    EXPECT_FALSE(model.GetText(0, 1, &out)) << "an unknown converter supplies nothing";
    EXPECT_FALSE(model.GetText(0, 2, &out)) << "no entry of index 2";
    EXPECT_FALSE(model.GetText(3, 0, &out)) << "row equal to the count";
    EXPECT_FALSE(model.GetText(-1, 0, &out));

    // Row 2 has state 7, so the 0 shows that an unknown converter yields the neutral state instead
    // of the raw value. A row past the end gives 0 as well.
    model.SetStateQuery("State", ZUN::CObjectId("NoSuchState"));
    EXPECT_EQ(model.GetRowState(2), 0);
    model.SetStateQuery("State", ZUN::CObjectId("State"));
    EXPECT_EQ(model.GetRowState(2), 7);
    EXPECT_EQ(model.GetRowState(3), 0);
}

TEST_F(DynamicMetadataModelTest, TheBuiltInQueryKindsReadTheRowsValues)
{
    DynamicMetadataModel model;
    model.SetQueryResult(rows3);
    model.AddTextColumn(0, Column("Label", "TextEntry"));
    model.AddTextColumn(1, Column("Points", "Number"));
    model.AddTextColumn(2, Column("Time", "Time"));
    // This kind needs only the row index, so the path may name nothing at all.
    model.AddTextColumn(3, Column("Whatever", "IndexPlusOne"));
    // Here the path is not looked up in the row: it is itself the name of the text.
    model.AddTextColumn(4, Column("MY_TEXT", "StaticText"));
    // The converter exists but the row has no such member, which is a different refusal from an
    // unknown converter.
    model.AddTextColumn(5, Column("Missing", "Number"));
    model.AddImageColumnByName(0, "Name");
    model.AddWidgetColumn(0, Column("Enabled", "Widget"));
    model.AddWidgetColumn(1, Column("Enabled", "WidgetNegated"));

    TextLib::TextEntry out;
    ASSERT_TRUE(model.GetText(1, 0, &out));
    EXPECT_TRUE(out.HasId(ZUN::CObjectId("Lenoir")));
    EXPECT_EQ(out.GetRow(), 2);
    ASSERT_TRUE(model.GetText(2, 1, &out));
    EXPECT_EQ(ModelShown(out), "-4");
    ASSERT_TRUE(model.GetText(0, 2, &out));
    EXPECT_TRUE(out.HasId(ZUN::CObjectId("TIME_FORMAT_2")));
    // 61.25 seconds is one minute and 1.25 seconds, so ss is "01". The parameter ms holds
    // hundredths here, "25".
    EXPECT_EQ(std::string(ZUN::Utf16ToLatin1(out.FindParam(u"ss")->text.c_str())), "01");
    EXPECT_EQ(std::string(ZUN::Utf16ToLatin1(out.FindParam(u"ms")->text.c_str())), "25");
    ASSERT_TRUE(model.GetText(0, 3, &out));
    EXPECT_EQ(ModelShown(out), "1") << "the first row is number one";
    ASSERT_TRUE(model.GetText(0, 4, &out));
    EXPECT_TRUE(out.HasId(ZUN::CObjectId("MY_TEXT")));
    TextLib::TextEntry untouched;
    EXPECT_FALSE(model.GetText(0, 5, &untouched)) << "a path without a value supplies nothing";
    EXPECT_TRUE(untouched.GetLiteralText().empty());

    ZUN::CObjectId image;
    ASSERT_TRUE(model.GetImage(2, 0, &image));
    EXPECT_TRUE(image.EqualsName("Halvarsen"));
    EXPECT_TRUE(model.GetWidgetFlag(0, 0));
    EXPECT_FALSE(model.GetWidgetFlag(1, 0));
    // Row 1 is not enabled: the plain column gives false for it and the negated one true.
    EXPECT_TRUE(model.GetWidgetFlag(1, 1));
}

TEST_F(DynamicMetadataModelTest, AsATablesListItWalksItsRowsAndAnswersItsCells)
{
    DynamicMetadataModel model;
    model.SetQueryResult(rows3);
    model.SetStateQuery("State", ZUN::CObjectId("State"));
    model.AddImageColumnByName(0, "Name");
    model.AddWidgetColumn(0, Column("Enabled", "Widget"));
    // The calls below go through the base class, the way a table sees its list, and must agree
    // with the model's own answers.
    PTK_ListModel& list = model;
    EXPECT_EQ(list.GetFirst(), 0);
    EXPECT_EQ(list.GetLast(), 2);
    EXPECT_EQ(list.Next(2), 2) << "stepping stops at the last row";
    EXPECT_EQ(list.Previous(0), 0) << "and at the first";
    EXPECT_EQ(list.Next(0), 1);
    EXPECT_EQ(list.GetRowState(2), 7);
    EXPECT_TRUE(list.IsWidgetVisible(0, 0));
    EXPECT_FALSE(list.IsWidgetVisible(1, 0));
    ZUN::CObjectId image;
    ASSERT_TRUE(list.GetImage(1, 0, &image));
    EXPECT_TRUE(image.EqualsName("Lenoir"));
    // The columns and the state query stay set. Only the rows go, and with them every valid index.
    model.SetQueryResult(MetadataQuery());
    EXPECT_EQ(list.GetLast(), -1) << "an empty result is an empty list";
    EXPECT_FALSE(list.IsValidIndex(0));
}

TEST_F(DynamicMetadataModelTest, DisableableIsOneOnlyForAFalseValue)
{
    DynamicMetadataModel model;
    model.SetQueryResult(rows3);
    // The value is turned round: an enabled row has state 0, a row whose value is false has state
    // 1.
    model.SetStateQuery("Enabled", ZUN::CObjectId("Disableable"));
    EXPECT_EQ(model.GetRowState(0), 0);
    EXPECT_EQ(model.GetRowState(1), 1);
    // No value is not the same as false. If it were, every row of a list without this member would
    // turn disabled.
    model.SetStateQuery("Missing", ZUN::CObjectId("Disableable"));
    EXPECT_EQ(model.GetRowState(1), 0) << "a path without results leaves the row enabled";
    // Resetting puts the "Default" converter back, under which row 1 is no longer disabled.
    model.ResetStateQuery();
    EXPECT_TRUE(model.GetStateConverter().EqualsName("Default"));
    EXPECT_EQ(model.GetRowState(1), 0);
}

TEST_F(DynamicMetadataModelTest, ANewResultReportsAChangeOnlyBetweenTwoNonEmptyCountsThatDiffer)
{
    MetadataQuery two;
    // The filter keeps the first and the third row, which gives a count that differs from three
    // without being empty.
    ASSERT_TRUE(page.Select("Board/Entry[Enabled=true]", two));
    ASSERT_EQ(two.GetCount(), 2u);
    MetadataQuery none;
    DynamicMetadataModel model;
    EXPECT_FALSE(model.SetQueryResult(rows3)) << "from no rows";
    EXPECT_FALSE(model.SetQueryResult(rows3)) << "same count";
    // Three rows, then two: both counts are non-empty and differ, so this is the one call here
    // that reports a change.
    EXPECT_TRUE(model.SetQueryResult(two));
    // Going from two rows to none is not reported, although the rows are really gone, as the next
    // two checks show.
    EXPECT_FALSE(model.SetQueryResult(none));
    EXPECT_EQ(model.GetRowCount(), 0u);
    EXPECT_EQ(model.GetLastIndex(), -1);
}

// A data-view model whose rows are the properties "0", "1", ... each with "Name/Text",
// "On", "Seconds", "Icon" and "Value".
struct SourceRows {
    // Holds a row's models and properties together, because they refer to one another by address
    // once registered.
    struct Row {
        Widgets::DataView::IModel row;
        Widgets::DataView::IModel name;
        Widgets::DataView::WrappedProperty<TextLib::TextEntry> text;
        Widgets::DataView::WrappedProperty<bool> on;
        Widgets::DataView::WrappedProperty<float> seconds;
        Widgets::DataView::WrappedProperty<const char*> icon;
        Widgets::DataView::WrappedProperty<int32_t> value;
    };
    Widgets::DataView::IModel root;
    // Each row is allocated on its own, so its address stays the same when the vector grows; root
    // and the row's models keep pointers to it.
    std::vector<std::unique_ptr<Row>> rows;

    // Adds a row below root, with the text one level deeper, under "Name". A null icon is allowed
    // and stands for a row without an image.
    void Add(const char* textName, bool on, float seconds, const char* icon, int32_t value)
    {
        auto r = std::make_unique<Row>();
        r->text.GetValue().SetFromName(textName, 0);
        r->on.Set(on);
        r->seconds.Set(seconds);
        r->icon.Set(icon);
        r->value.Set(value);
        r->name.RegisterProperty("Text", &r->text);
        r->row.RegisterProperty("Name", &r->name);
        r->row.RegisterProperty("On", &r->on);
        r->row.RegisterProperty("Seconds", &r->seconds);
        r->row.RegisterProperty("Icon", &r->icon);
        r->row.RegisterProperty("Value", &r->value);
        // The name is the row's index, so it has to be taken before the push: with no rows yet the
        // first is "0". The address is also taken before the move, which leaves r null.
        root.RegisterProperty(std::to_string(rows.size()), &r->row);
        rows.push_back(std::move(r));
    }
};

TEST_F(DynamicMetadataModelTest, SourceModeReadsTheRowNumberedPropertiesAndHasNoIndexPlusOne)
{
    SourceRows source;
    source.Add("FIRST", true, 5.5f, "icon_a", 4);
    source.Add("SECOND", false, 7.0f, nullptr, 9);

    // The row number is the first step and the path follows below it, so this finds "1", then
    // "Name", then "Text". An unknown name or a row past the end gives null.
    EXPECT_NE(FindRowProperty(&source.root, "Name/Text", 1), nullptr);
    EXPECT_EQ(FindRowProperty(&source.root, "Name/Nope", 1), nullptr);
    EXPECT_EQ(FindRowProperty(&source.root, "Name/Text", 2), nullptr);

    DynamicMetadataModel model;
    // No change is reported because the model had no rows before, the same rule as for query
    // results.
    EXPECT_FALSE(model.SetSource(&source.root));
    EXPECT_TRUE(model.IsSourceMode());
    EXPECT_EQ(model.GetRowCount(), 2u);
    model.AddTextColumn(0, Column("Name/Text", "TextEntry"));
    // The property holds a text entry and not a number; with a model as source the Number kind
    // passes the entry on.
    model.AddTextColumn(1, Column("Name/Text", "Number"));
    model.AddTextColumn(2, Column("Seconds", "Time"));
    model.AddTextColumn(3, Column("Name/Text", "IndexPlusOne"));
    model.AddImageColumn(0, Column("Icon", "ImageQuery"));
    model.AddWidgetColumn(0, Column("On", "Widget"));
    // No row has a property "Gone". A missing flag counts as false, which the negated kind turns
    // into true.
    model.AddWidgetColumn(1, Column("Gone", "WidgetNegated"));
    model.SetStateQuery("Value", ZUN::CObjectId("State"));

    TextLib::TextEntry out;
    ASSERT_TRUE(model.GetText(1, 0, &out));
    EXPECT_TRUE(out.HasId(ZUN::CObjectId("SECOND")));
    TextLib::TextEntry number;
    ASSERT_TRUE(model.GetText(0, 1, &number)) << "a model's number is its text entry";
    EXPECT_TRUE(number.HasId(ZUN::CObjectId("FIRST")));
    ASSERT_TRUE(model.GetText(0, 2, &out));
    EXPECT_TRUE(out.HasId(ZUN::CObjectId("TIME_FORMAT_2")));
    EXPECT_FALSE(model.GetText(0, 3, &out)) << "no row numbers from a model source";
    ZUN::CObjectId image;
    EXPECT_TRUE(model.GetImage(0, 0, &image));
    EXPECT_TRUE(image.EqualsName("icon_a"));
    EXPECT_FALSE(model.GetImage(1, 0, &image)) << "a null name shows no image";
    EXPECT_TRUE(model.GetWidgetFlag(0, 0));
    EXPECT_FALSE(model.GetWidgetFlag(1, 0));
    EXPECT_TRUE(model.GetWidgetFlag(0, 1)) << "negated with no property is true";
    EXPECT_EQ(model.GetRowState(1), 9);

    // A second source of a different size shows that the change is reported across sources, and
    // below also across the switch from a source back to a query.
    SourceRows other;
    other.Add("ONLY", true, 1.0f, "c", 0);
    EXPECT_TRUE(model.SetSource(&other.root)) << "two rows, then one";
    EXPECT_EQ(model.GetRowCount(), 1u);
    EXPECT_TRUE(model.SetQueryResult(rows3)) << "leaving source mode: one row, then three";
    EXPECT_FALSE(model.IsSourceMode());
}

TEST_F(DynamicMetadataModelTest, TheDescriptionReadsColumnTextsWithTheKindsDefaultConverters)
{
    DynamicModelDescription description;
    // The fields are a path, a column and an optional converter, separated by commas; spaces
    // around them are dropped.
    EXPECT_TRUE(description.Load(" Label , 1 "));
    EXPECT_TRUE(description.Load("Points, 0, Number"));
    EXPECT_TRUE(description.Load("Time, 1, Time")) << "replaces column 1";
    EXPECT_TRUE(description.LoadImageColumns("Name,0"));
    EXPECT_TRUE(description.LoadWidgetColumns("Enabled, 0"));
    // With no converter named the state query gets "Default", which is checked below before the
    // query is loaded again.
    EXPECT_TRUE(description.LoadStateQuery("Enabled"));
    struct Bad {
        // In turn: nothing at all, no column, a column that is no number, a number with a letter
        // behind it, an empty path, and one field too many.
        const char* text;
    } const bad[] = {{""}, {"Label"}, {"Label, x"}, {"Label, 1x"}, {", 1"}, {"Label, 1, Number, More"}};
    for (const Bad& b : bad) EXPECT_FALSE(description.Load(b.text)) << b.text;
    // A state query has no column, so it takes two fields at most.
    EXPECT_FALSE(description.LoadStateQuery("State, Default, More"));
    EXPECT_FALSE(description.Load(std::string(200, 'a') + ", 2")) << "longer than a column path holds";

    ASSERT_EQ(description.GetTextColumns().size(), 2u);
    // Column 1 was loaded first, yet column 0 comes first in the list: the entries are ordered by
    // column, not by loading.
    EXPECT_EQ(description.GetTextColumns()[0].column, 0);
    EXPECT_TRUE(description.GetTextColumns()[0].converter.EqualsName("Number"));
    EXPECT_TRUE(description.GetTextColumns()[1].converter.EqualsName("Time"));
    EXPECT_TRUE(description.GetImageColumns()[0].converter.EqualsName("ImageQuery"));
    EXPECT_TRUE(description.GetWidgetColumns()[0].converter.EqualsName("Widget"));
    EXPECT_TRUE(description.GetStateConverter().EqualsName("Default"));
    DynamicModelDescription labels;
    ASSERT_TRUE(labels.Load("Label, 0"));
    EXPECT_TRUE(labels.GetTextColumns()[0].converter.EqualsName("TextEntry"));

    DynamicMetadataModel model;
    // A column the description does not have, there to show that applying the description replaces
    // the model's columns and does not add to them.
    model.AddTextColumn(7, Column("Name", "StaticText"));
    // Gives the model a chained model with rows of its own before the description is applied, so
    // that ApplyTo has both to fill.
    model.SetChainedQueryResult(rows3);
    // Takes the place of the earlier state query, whose "Default" converter would not mark row 1.
    ASSERT_TRUE(description.LoadStateQuery("Enabled, Disableable"));
    description.ApplyTo(model);
    ASSERT_EQ(model.GetTextColumns().size(), 2u) << "the old columns go";
    // Set only after the columns, which do not depend on the rows being there.
    model.SetQueryResult(rows3);
    TextLib::TextEntry out;
    ASSERT_TRUE(model.GetText(2, 0, &out));
    // Column 0 reads Points as a number, and row 2 has -4 points.
    EXPECT_EQ(ModelShown(out), "-4");
    EXPECT_EQ(model.GetRowState(1), 1);
    ASSERT_NE(model.GetChained(), nullptr);
    ZUN::CObjectId image;
    EXPECT_TRUE(model.GetChained()->GetImage(0, 0, &image)) << "the chained model got the image column";
    EXPECT_TRUE(image.EqualsName("Rasmo"));
}

TEST(TimeGapText, TheDifferenceCutsBothTimesWhileTheGapRoundsOneValue)
{
    struct Case {
        float a, b;
        // Asks for the long form, TIME_GAP_FORMAT_1 with two-digit fields, even when the gap has
        // no minutes.
        bool force;
        const char* format;
        // The sign is a parameter of its own and the other fields hold the size of the gap: 60.0
        // against 61.5 gives "-", 1 and 50. Equal times count as "+".
        const char* sign;
        const char* mm;
        const char* ss;
        const char* ms;
    } const cases[] = {
        // 61.251 and 60.009 cut to 61.25 and 60.00: +1.25, where their plain difference
        // (1.242) shows 1.24. The short form writes minutes, and seconds without minutes,
        // in as few digits as they need.
        {61.251f, 60.009f, false, "TIME_GAP_FORMAT_2", "+", "0", "1", "25"},
        {60.0f, 61.5f, false, "TIME_GAP_FORMAT_2", "-", "0", "1", "50"},
        {190.0f, 60.0f, false, "TIME_GAP_FORMAT_1", "+", "2", "10", "00"},
        {62.345f, 60.1f, false, "TIME_GAP_FORMAT_2", "+", "0", "2", "24"},
        {1.0f, 1.0f, true, "TIME_GAP_FORMAT_1", "+", "00", "00", "00"},
        {9000.0f, 0.0f, false, "TIME_GAP_FORMAT_1", "+", "99", "59", "99"},
        {6000.0f, 0.0f, true, "TIME_GAP_FORMAT_1", "+", "99", "59", "99"},
    };
    // 190 against 60 is 130 seconds, 2 minutes and 10, so format 1 is chosen without force. 62.345
    // and 60.1 are cut to 62.34 and 60.10, which leaves 2.24. 9000 seconds are 150 minutes and
    // 6000 are 100, both over what two digits of minutes can show, so they stop at 99:59.99.
    for (const Case& c : cases) {
        TextLib::TextEntry e;
        // The 2 is the number of decimals; the last check passes 1 for tenths.
        FormatTimeDifference(e, c.a, c.b, 2, c.force);
        EXPECT_TRUE(e.HasId(ZUN::CObjectId(c.format))) << c.a << " " << c.b;
        // The result of FindParam is used without a check, so each format must supply all four
        // parameters.
        auto param = [&](const char16_t* name) { return std::string(ZUN::Utf16ToLatin1(e.FindParam(name)->text.c_str())); };
        EXPECT_EQ(param(u"sign"), c.sign);
        EXPECT_EQ(param(u"mm"), c.mm);
        EXPECT_EQ(param(u"ss"), c.ss);
        EXPECT_EQ(param(u"ms"), c.ms);
    }
    TextLib::TextEntry gap;
    // The same two times as in the first case, but subtracted beforehand: 1.242 shows 24 where
    // cutting each time first shows 25.
    FormatTimeGap(gap, 61.251f - 60.009f, 2, true);
    EXPECT_EQ(std::string(ZUN::Utf16ToLatin1(gap.FindParam(u"ms")->text.c_str())), "24");
    // With one decimal 1.2569 shows 2, not the 3 that rounding straight to tenths would give.
    FormatTimeGap(gap, 1.2569f, 1, true);
    EXPECT_EQ(std::string(ZUN::Utf16ToLatin1(gap.FindParam(u"ms")->text.c_str())), "2");
    TextLib::TextEntry tenths;
    // 10.19 is cut to 10.1 before the subtraction, so the gap is one tenth, although the plain
    // difference of 0.19 is nearer to two.
    FormatTimeDifference(tenths, 10.19f, 10.0f, 1, false);
    EXPECT_EQ(std::string(ZUN::Utf16ToLatin1(tenths.FindParam(u"ms")->text.c_str())), "1");
}

} // namespace
