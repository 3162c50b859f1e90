// The page classes' descriptor properties: the order they are registered and copied in,
// and what the rows of views, plug-ins and the basic widgets do with their texts.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "game/online/widgets/EventWidget.h"
#include "game/registration/PageCreatorRows.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/PropertiesRegister.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Button.h"
#include "libs/widget/ClippedImage.h"
#include "libs/widget/DynamicMenuBar.h"
#include "libs/widget/DynamicModelView.h"
#include "libs/widget/DynamicTableView.h"
#include "libs/widget/Label.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/ProgressBar.h"
#include "libs/widget/View.h"

namespace {

using Widgets::Descriptors::CPageFactory;

ZUN::CObjectId NameId(const char* name) { return ZUN::CObjectId(name); }

// The names a class's list holds.
std::set<uint64_t> Names(const CPropertiesRegister& reg, const char* cls)
{
    // A class without a list gives an empty set, just like a class whose list is empty, so a test
    // that needs the class to exist has to check that separately.
    std::set<uint64_t> names;
    if (const CPropertiesRegister::PropertyList* list = reg.FindClass(NameId(cls)))
        for (const auto& entry : *list) names.insert(entry.name.Get64());
    return names;
}

// The register is reached through a reference into the factory, so the factory has to be declared
// first: members are initialised in declaration order, and the constructor body fills the rows
// once both stand.
struct Rows {
    CPageFactory factory;
    CPropertiesRegister& reg = factory.GetPropertiesRegister();
    Rows() { Registration::RegisterPageCreators(factory); }
};

} // namespace

// Runs the steps twice. The first pass collects what the classes register themselves; the second
// replays the whole order on one register and checks every copy step against the state at that
// moment and against the steps still to come.
TEST(PagePropertyRows, EachCopyFollowsItsBaseAndNoNameIsBothRegisteredAndReceived)
{
    const auto& steps = Registration::GetPagePropertySteps();
    ASSERT_FALSE(steps.empty());
    // The names each class registers itself, each step on a register of its own.
    std::map<std::string, std::set<uint64_t>> own;
    for (const auto& step : steps) {
        // A step without an own function is a copy step, from its base to its class; the second
        // pass handles those.
        if (!step.own) continue;
        // The register is made anew inside the loop, so the class count below speaks for this step
        // alone and a step writing to a second class would show as 2.
        CPropertiesRegister alone;
        step.own(alone);
        ASSERT_EQ(alone.GetClassCount(), 1u) << step.cls << ": a step registers one class";
        ASSERT_NE(alone.FindClass(NameId(step.cls)), nullptr) << step.cls;
        const std::set<uint64_t> names = Names(alone, step.cls);
        // Names are merged rather than assigned, because one class may be registered by more than
        // one step.
        own[step.cls].insert(names.begin(), names.end());
    }
    CPropertiesRegister reg;
    for (size_t i = 0; i < steps.size(); ++i) {
        const auto& step = steps[i];
        if (step.own) {
            step.own(reg);
            continue;
        }
        // The base has properties, and nothing after this step adds to it.
        EXPECT_NE(reg.FindClass(NameId(step.base)), nullptr) << step.base << " -> " << step.cls;
        // A copy takes what the base holds at that time. If a later step, own or copy, still added
        // to the base, the class copied into would lack those properties, so no later step may
        // have this base as its class.
        for (size_t later = i + 1; later < steps.size(); ++later)
            EXPECT_STRNE(steps[later].cls, step.base) << "step " << later << " adds to " << step.base
                                                      << " after it was copied into " << step.cls;
        // This includes names the base itself received from earlier copies, so a clash with a more
        // distant ancestor is caught too. They are compared with all of the class's own names from
        // the first pass, whether registered before or after this step.
        const std::set<uint64_t> before = Names(reg, step.base);
        for (uint64_t name : before)
            EXPECT_EQ(own[step.cls].count(name), 0u) << step.cls << " registers a name it receives from " << step.base;
        // The copy is really made, since a later step may use this class as its base and must then
        // find the full list.
        reg.InheritProperties(NameId(step.base), NameId(step.cls));
    }
    // Counts classes with properties of their own or copied ones; a step for a new class changes
    // this number.
    EXPECT_EQ(reg.GetClassCount(), 56u);
}

// The counts are totals, so they shift together: DynamicTableView's 33 are DynamicModelView's 22
// and the 11 table settings, and a property added to View also raises the classes that copy from
// it.
TEST(PagePropertyRows, ClassesHoldTheirOwnAndCopiedProperties)
{
    Rows rows;
    const struct {
        const char* cls;
        size_t count;
    } cases[] = {{"View", 18}, {"Plugin", 2}, {"Widget", 5}, {"Button", 14}, {"Label", 14}, {"Image", 5},
                 {"Bitmap", 6}, {"ClippedImage", 7}, {"ProgressBar", 9}, {"FillBar", 6}, {"Time", 8}, {"Box", 5},
                 {"Balloon", 5}, {"SlideShow", 6}, {"DynamicModelView", 22}, {"DynamicTableView", 33}, {"MenuBar", 4}, {"StaticMenuBar", 7},
                 {"StaticMenuBarView", 21}, {"NavBar", 3}, {"NavBarView", 18}, {"Switch", 8},
                 {"LabelSwitch", 9}, {"LabelImageSwitch", 8}, {"Slider", 10},
                 {"DynamicMenuBar", 17}, {"DynamicMenuBarView", 27}};
    for (const auto& c : cases) {
        // Stops the test here, because the next line dereferences the list.
        ASSERT_NE(rows.reg.FindClass(NameId(c.cls)), nullptr) << c.cls;
        EXPECT_EQ(rows.reg.FindClass(NameId(c.cls))->size(), c.count) << c.cls;
    }
}

// A front-end page's own view (the start page's, an options page's, a pause bar's) takes the
// descriptor properties of its nearest ancestor that has rows.
TEST(PagePropertyRows, FrontEndViewsTakeTheirAncestorsProperties)
{
    Rows rows;
    const struct {
        const char* cls;
        const char* ancestor;
    } cases[] = {{"StartPageView", "View"},
                 {"GameOptionsView", "View"},
                 {"PauseStaticMenuBarView", "StaticMenuBarView"},
                 {"OL_StartingGridSSSView", "OL_StartingGridView"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        const std::set<uint64_t> names = Names(rows.reg, c.cls);
        // Needed beside the comparison below: two missing classes would both give an empty set and
        // compare equal.
        EXPECT_FALSE(names.empty());
        EXPECT_EQ(names, Names(rows.reg, c.ancestor));
    }
    // Looks up one inherited property by class and name, the way a page's descriptor would reach
    // it, and not just as part of a set.
    EXPECT_NE(rows.reg.FindProperty(NameId("StartPageView"), NameId("FlashFile")), nullptr);
}

TEST(PagePropertyRows, ViewLayerKeysTakeTheirDefaultsAndCase)
{
    Rows rows;
    Widgets::View view(nullptr, "V", nullptr);
    const ZUN::CObjectId cls = Widgets::View::kType.GetId();
    // All cases run on the same view, so their order matters and each row states both values after
    // its text. "system" sets the type to 4 and "System" puts it back to 1, as the match is exact
    // in case; "top" then moves the position to 9 while the type stays 1, and "Top" returns the
    // position to 1.
    const struct {
        const char* key;
        const char* text;
        int32_t type;
        int32_t position;
    } cases[] = {
        {"LayerType", "always_on_top", 2, 1}, {"LayerType", "USE_DEFAULT", 1, 1},   {"LayerType", "system", 4, 1},
        {"LayerType", "", 4, 1},              {"LayerType", "System", 1, 1},        {"LayerPosition", "top", 1, 9},
        {"LayerPosition", "Top", 1, 1},       {"LayerPosition", "bottom", 1, 0},    {"LayerPosition", "USE_DEFAULT", 1, 1},
    };
    for (const auto& c : cases) {
        // The outcome is kApplied for a text that matches no known word as well, so it can't be
        // used to tell whether the text was understood; the two getters show that.
        EXPECT_EQ(rows.reg.SetProperty(cls, &view, NameId(c.key), c.text), PropertyOutcome::kApplied) << c.text;
        EXPECT_EQ(view.GetLayerType(), c.type) << c.key << " " << c.text;
        EXPECT_EQ(view.GetLayerPosition(), c.position) << c.key << " " << c.text;
    }
    // After the event's name come types with their values. Here int with 3 and float with 0.5 make
    // two values, and the "x" between them ends up in neither.
    EXPECT_EQ(rows.reg.SetProperty(cls, &view, NameId("EventNotification"), "EV,int,3,x,float,0.5"),
              PropertyOutcome::kApplied);
    // A type with no value after it counts for nothing, so this event has 0 values. It is added
    // behind the first one and doesn't replace it.
    EXPECT_EQ(rows.reg.SetProperty(cls, &view, NameId("EventNotification"), "EV2,int"), PropertyOutcome::kApplied);
    ASSERT_EQ(view.GetEventNotifications().size(), 2u);
    const auto& first = view.GetEventNotifications()[0];
    EXPECT_TRUE(first.event.IsEqual(NameId("EV")));
    EXPECT_EQ(first.valueCount, 2);
    EXPECT_EQ(first.valueType[0], "int");
    EXPECT_EQ(first.value[0], "3");
    EXPECT_EQ(first.valueType[1], "float");
    EXPECT_EQ(first.value[1], "0.5");
    EXPECT_EQ(view.GetEventNotifications()[1].valueCount, 0);
    for (const char* t : {"Lib", "LIB", "Other"}) rows.reg.SetProperty(cls, &view, NameId("TextureLibrary"), t);
    EXPECT_EQ(view.GetTextureLibraries().size(), 2u) << "the same library in any case is added once";
    EXPECT_EQ(rows.reg.SetProperty(cls, &view, NameId("DataView"), "PageData"), PropertyOutcome::kApplied);
    EXPECT_TRUE(view.GetDataViewClassId().IsEqual(NameId("PageData")));
}

TEST(PagePropertyRows, ColorScrollingAndTheWidgetRowsReadTheirTexts)
{
    Rows rows;
    Widgets::Label label("L");
    const ZUN::CObjectId labelClass = Widgets::Label::kType.GetId();
    EXPECT_EQ(rows.reg.SetProperty(labelClass, &label, NameId("Color"), "1,0.5,0,1"), PropertyOutcome::kApplied);
    // Offsets: red, green, blue, alpha.
    EXPECT_EQ(label.GetColorTransform().add[0], 255);
    // Colour parts are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 127.
    EXPECT_EQ(label.GetColorTransform().add[1], 127);
    EXPECT_EQ(label.GetColorTransform().add[2], 0);
    EXPECT_EQ(label.GetColorTransform().add[3], 255);

    // Speed and direction are kept apart: the speed is stored as its magnitude, 2 for "-2", and
    // the sign goes into the scroll mode together with the vertical flag. Negative and vertical
    // give mode 4, negative and not vertical 2, positive and vertical 3.
    rows.reg.SetProperty(labelClass, &label, NameId("ScrollingSpeed"), "-2");
    rows.reg.SetProperty(labelClass, &label, NameId("VerticalScrool"), "true");
    EXPECT_EQ(label.GetScrollingSpeed(), 2.0f);
    EXPECT_EQ(label.GetScrollMode(), 4);
    // Changing the flag alone works the mode out again with the earlier negative sign, so the two
    // properties may come in either order.
    rows.reg.SetProperty(labelClass, &label, NameId("VerticalScrool"), "false");
    EXPECT_EQ(label.GetScrollMode(), 2);
    rows.reg.SetProperty(labelClass, &label, NameId("VerticalScrool"), "true");
    rows.reg.SetProperty(labelClass, &label, NameId("ScrollingSpeed"), "3");
    EXPECT_EQ(label.GetScrollMode(), 3);
    // A speed of zero means mode 0 although the vertical flag is still set from before.
    rows.reg.SetProperty(labelClass, &label, NameId("ScrollingSpeed"), "0");
    EXPECT_EQ(label.GetScrollMode(), 0);
    // Alignment words match in any case, unlike the layer words of a view, and an unknown word
    // such as "Middle" leaves the last alignment in place.
    rows.reg.SetProperty(labelClass, &label, NameId("TextAlignment"), "cEnTeR");
    EXPECT_EQ(label.GetTextAlignment(), 1);
    rows.reg.SetProperty(labelClass, &label, NameId("TextAlignment"), "Middle");
    EXPECT_EQ(label.GetTextAlignment(), 1);

    Widgets::ClippedImage clipped("C", 1, 3);
    const ZUN::CObjectId clippedClass = Widgets::ClippedImage::kType.GetId();
    // The flags are bits, 1 for Y and 2 for X. A text other than exactly "Y" or "X" sets both,
    // which is why lower-case "y" gives 3. The second "X" brings the flags down to 2 first, so the
    // 3 after "YX" is seen to be a change.
    const struct {
        const char* text;
        uint8_t flags;
    } axes[] = {{"Y", 1}, {"X", 2}, {"XY", 3}, {"y", 3}, {"X", 2}, {"YX", 3}, {"Z", 3}};
    for (const auto& a : axes) {
        rows.reg.SetProperty(clippedClass, &clipped, NameId("StretchDirection"), a.text);
        EXPECT_EQ(clipped.GetStretchDirections(), a.flags) << a.text;
    }
    EXPECT_EQ(rows.reg.SetProperty(clippedClass, &clipped, NameId("Visible"), "false"), PropertyOutcome::kApplied)
        << "a clipped image takes the widget's properties through the image";

    Widgets::ProgressBar bar("P");
    const ZUN::CObjectId barClass = Widgets::ProgressBar::kType.GetId();
    // Both ends are cut to whole numbers, 2.9 to 2 and 10.7 to 10.
    rows.reg.SetProperty(barClass, &bar, NameId("Range"), "2.9,10.7");
    EXPECT_EQ(bar.GetMinimum(), 2u);
    EXPECT_EQ(bar.GetMaximum(), 10u);
    EXPECT_EQ(bar.GetValue(), 10u) << "a bar without a value takes the maximum";

    Widgets::Button button("B");
    const ZUN::CObjectId buttonClass = Widgets::Button::kType.GetId();
    rows.reg.SetProperty(buttonClass, &button, NameId("DescriptionAlignment"), "right");
    EXPECT_EQ(button.GetDescriptionAlignment(), 2);
    // "Top" is no alignment for the description, so the 2 set by "right" stays.
    rows.reg.SetProperty(buttonClass, &button, NameId("DescriptionAlignment"), "Top");
    EXPECT_EQ(button.GetDescriptionAlignment(), 2);
    // The icon starts hidden; giving the button an image both names the texture and shows the
    // icon, with no separate Visible needed.
    EXPECT_FALSE(button.GetIcon().IsVisible());
    rows.reg.SetProperty(buttonClass, &button, NameId("Image"), "Icon");
    EXPECT_TRUE(button.GetIcon().GetTextureId().IsEqual(NameId("Icon")));
    EXPECT_TRUE(button.GetIcon().IsVisible());
    rows.reg.SetProperty(buttonClass, &button, NameId("CanHaveFocus"), "false");
    EXPECT_FALSE(button.IsSelectable());

    Widgets::Bitmap bitmap("M");
    rows.reg.SetProperty(Widgets::Bitmap::kType.GetId(), &bitmap, NameId("Image"), "");
    EXPECT_TRUE(bitmap.GetTextureId().IsEmpty());
}

TEST(PagePropertyRows, APluginsVisibilityReachesItsPluginsAndWidgets)
{
    Rows rows;
    Widgets::Plugin plugin("P", nullptr);
    // Builds two levels: the inner widget hangs on the inner plugin alone, so it can become
    // invisible only if the outer plugin's change is passed on through the inner one.
    auto* inner = MemNew<Widgets::Plugin>("Inner", nullptr);
    auto* widget = MemNew<Widgets::Widget>("W");
    auto* innerWidget = MemNew<Widgets::Widget>("IW");
    inner->AddWidget(innerWidget);
    plugin.AddPlugin(inner);
    plugin.AddWidget(widget);
    const ZUN::CObjectId cls = Widgets::Plugin::kType.GetId();
    EXPECT_EQ(rows.reg.SetProperty(cls, &plugin, NameId("Visible"), "false"), PropertyOutcome::kApplied);
    EXPECT_FALSE(inner->IsVisible());
    EXPECT_FALSE(widget->IsVisible());
    EXPECT_FALSE(innerWidget->IsVisible());
    EXPECT_EQ(rows.reg.SetProperty(cls, &plugin, NameId("SaveData"), "a,b,c"), PropertyOutcome::kApplied);
    EXPECT_EQ(plugin.GetSaveDataNames(), (std::vector<std::string>{"a", "b", "c"}));
    // A second text replaces the list, where a view's EventNotification adds to its own.
    rows.reg.SetProperty(cls, &plugin, NameId("SaveData"), "d");
    EXPECT_EQ(plugin.GetSaveDataNames(), (std::vector<std::string>{"d"}));
}

// A page whose rows stand in a column makes its bar vertical: up and down step it.
TEST(PagePropertyRows, ADynamicMenuBarTurnsVerticalByItsProperty)
{
    Rows rows;
    Widgets::DynamicMenuBar bar("MenuBar", nullptr);
    const ZUN::CObjectId cls = Widgets::DynamicMenuBar::kType.GetId();
    EXPECT_FALSE(bar.IsVertical()) << "a row by default";
    EXPECT_EQ(rows.reg.SetProperty(cls, &bar, NameId("Vertical"), "true"), PropertyOutcome::kApplied);
    EXPECT_TRUE(bar.IsVertical());
    // Turning it back shows that the text's value is read, and not merely that the property was
    // given.
    EXPECT_EQ(rows.reg.SetProperty(cls, &bar, NameId("Vertical"), "false"), PropertyOutcome::kApplied);
    EXPECT_FALSE(bar.IsVertical());
}

TEST(PagePropertyRows, ADynamicModelViewKeepsItsQueriesAndTheViewsProperties)
{
    Rows rows;
    ASSERT_NE(rows.factory.FindViewCreator(NameId("DynamicModelView")), nullptr);
    Widgets::DynamicModelView view(nullptr, "Standings", nullptr);
    const ZUN::CObjectId cls = Widgets::DynamicModelView::kType.GetId();
    // The parts of a query are split at commas and the blanks after them dropped. "Driver, 1,
    // Time" becomes the path Driver, column 1 and the converter Time; "Flag, 0" has no converter;
    // the state query has no column, just a path and a converter.
    const struct {
        const char* key;
        const char* text;
    } rowsOfTexts[] = {{"StateQuery", "State, State"}, {"ImageQuery", "Flag, 0"}, {"TextQuery", "Driver, 1, Time"},
                       {"WidgetQuery", "Visible, 2"}, {"DataView", "StandingsData"}};
    for (const auto& r : rowsOfTexts)
        EXPECT_EQ(rows.reg.SetProperty(cls, &view, NameId(r.key), r.text), PropertyOutcome::kApplied) << r.key;
    const Widgets::DynamicModelDescription& d = view.GetDescription();
    EXPECT_STREQ(d.GetStatePath(), "State");
    EXPECT_TRUE(d.GetStateConverter().IsEqual(NameId("State")));
    // The size is asserted before the first element is read, here and for the text and widget
    // columns.
    ASSERT_EQ(d.GetImageColumns().size(), 1u);
    EXPECT_STREQ(d.GetImageColumns()[0].path.c_str(), "Flag");
    ASSERT_EQ(d.GetTextColumns().size(), 1u);
    EXPECT_EQ(d.GetTextColumns()[0].column, 1);
    EXPECT_TRUE(d.GetTextColumns()[0].converter.IsEqual(NameId("Time")));
    ASSERT_EQ(d.GetWidgetColumns().size(), 1u);
    EXPECT_EQ(d.GetWidgetColumns()[0].column, 2);
    EXPECT_TRUE(view.GetDataViewClassId().IsEqual(NameId("StandingsData"))) << "a view property";
    EXPECT_TRUE(view.GetTypeDescriptor()->IsA(Widgets::View::kType)) << "a view";
    EXPECT_TRUE(view.GetTypeDescriptor()->GetId().IsEqual(NameId("DynamicModelView")));
}

TEST(PagePropertyRows, ADynamicTableViewIsMadeByNameAndTakesItsTableSettings)
{
    Rows rows;
    Widgets::Descriptors::ViewCreator make = rows.factory.FindViewCreator(NameId("DynamicTableView"));
    ASSERT_NE(make, nullptr);
    Widgets::View* made = make(nullptr, "Results", nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->GetTypeDescriptor()->GetId().IsEqual(NameId("DynamicTableView")));
    // Makes the static cast below valid; without it a creator returning another view would be used
    // as a table view.
    ASSERT_TRUE(made->GetTypeDescriptor()->IsA(Widgets::DynamicTableView::kType));
    auto& view = *static_cast<Widgets::DynamicTableView*>(made);
    const ZUN::CObjectId cls = Widgets::DynamicTableView::kType.GetId();
    // Applied before OnShow, after which the table is expected to stand with these settings. The
    // table texts come as columns 1, 0, 1 to test both the sorting and the replacing.
    const struct {
        const char* key;
        const char* text;
    } settings[] = {{"NumRows", "4"},          {"NumTableTexts", "2"},        {"NumTableImages", "1"},
                    {"NumTableWidgets", "1"},  {"RowsAreButtons", "false"},   {"Highlightable", "true"},
                    {"RowPrefix", "MOV_pos"},  {"HighlightedRowPrefix", "MOV_your_pos"},
                    {"TableText", "1,TXT_time"}, {"TableText", "0,TXT_name"}, {"TableText", "1,TXT_gap"},
                    {"TableImage", "0,IMG_flag"}, {"TableWidget", "0,MOV_new"}, {"TextQuery", "Name, 0"},
                    {"DataView", "ResultsData"}};
    for (const auto& r : settings)
        EXPECT_EQ(rows.reg.SetProperty(cls, &view, NameId(r.key), r.text), PropertyOutcome::kApplied) << r.key;
    // Column order, and column 1 given twice keeps the newer name.
    using Cells = std::vector<Widgets::DynamicTableView::CellName>;
    EXPECT_EQ(view.GetTableTexts(), (Cells{{0, "TXT_name"}, {1, "TXT_gap"}}));
    EXPECT_EQ(view.GetTableImages(), (Cells{{0, "IMG_flag"}}));
    EXPECT_EQ(view.GetTableWidgets(), (Cells{{0, "MOV_new"}}));
    ASSERT_EQ(view.GetDescription().GetTextColumns().size(), 1u) << "a dynamic model view's query";
    EXPECT_TRUE(view.GetDataViewClassId().IsEqual(NameId("ResultsData"))) << "a view property";

    view.OnShow();
    PTK_Table& table = view.GetTable();
    ASSERT_TRUE(table.IsBuilt());
    EXPECT_EQ(table.GetRowCount(), 4u);
    EXPECT_EQ(table.GetLayoutFlags(), 12u) << "highlightable: disabled and highlighted looks";
    EXPECT_FALSE(table.IsHighlightable()) << "rows that are no buttons";
    // Row names are the prefix and the row's index from 0 in two digits, so the last of 4 rows
    // ends in 03.
    EXPECT_STREQ(table.GetRow(3).m_oAlternative.GetName(), "MOV_your_pos03");
    EXPECT_STREQ(table.GetRow(3).m_oNormal.GetLabel(1)->GetName(), "TXT_gap");

    // A pair that is not a column and a name changes nothing.
    for (const char* bad : {"TXT_name", "x,TXT_name", "2", "-1,TXT_name"})
        rows.reg.SetProperty(cls, &view, NameId("TableText"), bad);
    // The four texts fail in turn for having no column, a column that is no number, no name, and a
    // negative column.
    EXPECT_EQ(view.GetTableTexts(), (Cells{{0, "TXT_name"}, {1, "TXT_gap"}}));
    // The creator's view is the test's to delete. The references to the view and its table end
    // with it, so this comes last.
    MemDeleteObject(made);
}

TEST(PagePropertyRows, AnEventWidgetIsMadeByItsClassNameAndTakesItsLabelNames)
{
    Rows rows;
    const Widgets::Descriptors::WidgetCreator create = rows.factory.FindWidgetCreator(EventWidget::kType.GetId());
    ASSERT_NE(create, nullptr);
    Widgets::Widget* made = create("MOV_timer");
    ASSERT_NE(made, nullptr);
    // The creator returns the base type; the cast shows that an EventWidget was really made, and
    // gives access to its label names.
    auto* widget = dynamic_cast<EventWidget*>(made);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(rows.reg.SetProperty(EventWidget::kType.GetId(), made, NameId("LabelNames"), "FRM_END,FRM_SHOWN"),
              PropertyOutcome::kApplied);
    EXPECT_EQ(widget->GetLabelNames(), (std::vector<std::string>{"FRM_END", "FRM_SHOWN"}));
    EXPECT_EQ(rows.reg.SetProperty(EventWidget::kType.GetId(), made, NameId("Visible"), "false"), PropertyOutcome::kApplied)
        << "and the widget's own";
    MemDeleteObject(made);
}
