// UI classes by name: the widget rows of the page factory (creator and descriptor
// properties), the creator scheme's allocation rules, and the toolkit's class tree.
#include "game/registration/PageCreatorRows.h"

#include "game/menu/views/SlideShow.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "libs/genericlib/Memory.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/Model.h"
#include "libs/widget/ProgressBar.h"
#include "libs/widget/NavBar.h"
#include "libs/widget/NavBarView.h"
#include "libs/widget/PanBar.h"
#include "libs/widget/DynamicMenuBar.h"
#include "libs/widget/DynamicMenuBarView.h"
#include "libs/widget/StaticMenuBar.h"
#include "libs/widget/StaticMenuBarView.h"
#include "libs/widget/Time.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/ToolkitClassDescriptors.h"
#include "libs/widget/Widget.h"
#include "platform/engine/Allocator.h"

namespace {

using Widgets::Widget;
using Widgets::Descriptors::CPageFactory;

// A widget class of a later toolkit issue, as it will copy the widget's properties.
class ButtonLike : public Widget {
public:
    // Borrows an existing toolkit descriptor, so the class needs none of its own.
    static constexpr const ZUN::TypeDescriptor& kType = Widgets::kPivotBarTypeDescriptor;
    explicit ButtonLike(const char* name) : Widget(name) {}
    // Without this override the object would report the base widget's type, and the replacement
    // test below could not tell the two classes apart.
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
};

// Shared by the tests of this program, so a test that reads it first sets it back to zero.
int g_constructed = 0;

// Counts its constructions, which shows whether a creator ran the constructor or gave up before
// it.
class CountedModel : public Widgets::DataView::IModel {
public:
    CountedModel() { ++g_constructed; }
};

// Throws after the Widget base is complete, so the base has to be unwound and the memory block
// given back.
class ThrowingWidget : public Widget {
public:
    explicit ThrowingWidget(const char* name) : Widget(name) { throw std::runtime_error("refused"); }
};

ZUN::CObjectId Id(const char* name) { return ZUN::CObjectId(name); }

} // namespace

TEST(PageCreatorRows, WidgetIsCreatableByItsShortNameOnly)
{
    CPageFactory factory;
    Registration::RegisterPageCreators(factory);
    EXPECT_EQ(factory.GetWidgetCreatorCount(), 13u)
        << "the widget, the ten basic widgets, the slide show and the online pages' event widget";
    // Lookup takes the short class name with its exact case; the qualified and the lower-case
    // forms both find nothing.
    EXPECT_EQ(factory.FindWidgetCreator(Id("Widgets::Widget")), nullptr);
    EXPECT_EQ(factory.FindWidgetCreator(Id("widget")), nullptr);
    Widgets::Descriptors::WidgetCreator create = factory.FindWidgetCreator(Id("Widget"));
    ASSERT_NE(create, nullptr);

    Widget* made = create("Title");
    ASSERT_NE(made, nullptr);
    // The creator's argument becomes the id of the instance, while the type descriptor still names
    // the class.
    EXPECT_TRUE(made->GetId().IsEqual(Id("Title")));
    EXPECT_TRUE(made->GetTypeDescriptor()->GetId().IsEqual(Id("Widget")));
    // The caller owns what a creator returns and releases it with MemDeleteObject.
    MemDeleteObject(made);
}

TEST(PageCreatorRows, WidgetPropertiesReachTheWidget)
{
    CPageFactory factory;
    Registration::RegisterPageCreators(factory);
    CPropertiesRegister& reg = factory.GetPropertiesRegister();
    // The register is keyed by the id in the class's type descriptor, so no separate name has to
    // be kept in step.
    const ZUN::CObjectId cls = Widget::kType.GetId();
    ASSERT_NE(reg.FindClass(cls), nullptr);
    // The five are Visible, Enabled, SkinningEnabled, Color and Alpha, each set once or more
    // below.
    EXPECT_EQ(reg.FindClass(cls)->size(), 5u);

    // A widget on the stack is enough, because properties are written to an object pointer and do
    // not need the factory's creator.
    Widget w("Title");
    EXPECT_EQ(reg.SetProperty(cls, &w, Id("Visible"), "false"), PropertyOutcome::kApplied);
    EXPECT_FALSE(w.IsVisible());
    EXPECT_EQ(reg.SetProperty(cls, &w, Id("Enabled"), "false"), PropertyOutcome::kApplied);
    EXPECT_FALSE(w.IsEnabled());
    // Read before the change, so that the switch to true further down is a visible effect and not
    // the starting state.
    EXPECT_FALSE(w.IsSkinningSet());
    EXPECT_EQ(reg.SetProperty(cls, &w, Id("SkinningEnabled"), "true"), PropertyOutcome::kApplied);
    EXPECT_TRUE(w.IsSkinningSet());

    // (1, 0.5, 0, 1): alpha 255, red 255, green 127, blue 0.
    EXPECT_EQ(reg.SetProperty(cls, &w, Id("Color"), "1,0.5,0,1"), PropertyOutcome::kApplied);
    EXPECT_EQ(w.GetColorTransform().add[0], 255);
    // 0.5 of 255 is 127.5, which is cut to 127. The first three entries are red, green and blue,
    // and alpha comes last although some formats put it first.
    EXPECT_EQ(w.GetColorTransform().add[1], 127);
    EXPECT_EQ(w.GetColorTransform().add[2], 0);
    EXPECT_EQ(w.GetColorTransform().add[3], 255);
    EXPECT_TRUE(w.IsColorOverridden());
    // Alpha keeps the low 8 bits of the number.
    EXPECT_EQ(reg.SetProperty(cls, &w, Id("Alpha"), "300"), PropertyOutcome::kApplied);
    // 300 less 256 is 44. Alpha goes to the multiplying part of the transform, while Color above
    // went to the adding part.
    EXPECT_EQ(w.GetColorTransform().mul[3], 44);

    // No defaults: "USE_DEFAULT" and "%NULL_VALUE%" leave the widget as it is.
    EXPECT_EQ(reg.SetProperty(cls, &w, Id("Visible"), "USE_DEFAULT"), PropertyOutcome::kNullValue);
    EXPECT_EQ(reg.SetProperty(cls, &w, Id("Visible"), "%NULL_VALUE%"), PropertyOutcome::kNullValue);
    // Still hidden from the "false" at the start, so neither of the two special texts put the
    // widget back to visible.
    EXPECT_FALSE(w.IsVisible());
    // A colour without numbers is black and transparent.
    EXPECT_EQ(reg.SetProperty(cls, &w, Id("Color"), "red"), PropertyOutcome::kUnreadable);
    // The outcome says unreadable, yet the colour is written all the same: red and alpha both drop
    // from 255 to 0. A caller cannot take this outcome to mean that the widget is unchanged.
    EXPECT_EQ(w.GetColorTransform().add[0], 0);
    EXPECT_EQ(w.GetColorTransform().add[3], 0);
    // Text belongs to other classes, such as the label and the button, so a plain widget reports
    // it as unknown.
    EXPECT_EQ(reg.SetProperty(cls, &w, Id("Text"), "x"), PropertyOutcome::kUnknownProperty);
}

TEST(PageCreatorRows, AButtonAcceptsTheWidgetsFivePropertiesBesidesItsOwnNine)
{
    CPageFactory factory;
    Registration::RegisterPageCreators(factory);
    CPropertiesRegister& reg = factory.GetPropertiesRegister();
    const ZUN::CObjectId cls = Widgets::Button::kType.GetId();
    ASSERT_NE(reg.FindClass(cls), nullptr);
    // Five inherited from the widget and nine of the button's own, as one list under the button's
    // class id.
    EXPECT_EQ(reg.FindClass(cls)->size(), 14u);

    Widgets::Button b("Btn");
    // The same button is passed first as a Widget pointer and later as a Button pointer, and both
    // have to reach it.
    Widget* asWidget = &b;
    for (const char* name : {"Visible", "Enabled", "SkinningEnabled"})
        EXPECT_EQ(reg.SetProperty(cls, asWidget, Id(name), "false"), PropertyOutcome::kApplied) << name;
    EXPECT_EQ(reg.SetProperty(cls, &b, Id("Alpha"), "7"), PropertyOutcome::kApplied);
    EXPECT_EQ(reg.SetProperty(cls, &b, Id("Color"), "0,0,1,1"), PropertyOutcome::kApplied);
    EXPECT_FALSE(b.IsVisible());
    EXPECT_FALSE(b.IsEnabled());
    // Blue is the third number of "0,0,1,1", so a full 1 there arrives as 255 at index 2.
    EXPECT_EQ(b.GetColorTransform().add[2], 255);
    // The button's own nine are only looked up here; some of them are applied in the test of the
    // basic widgets.
    for (const char* name : {"Image", "Response", "Text", "TextScaleIfTooBig", "AutomaticScaleIfTooBig", "CanHaveFocus",
                             "Description", "LongDescription", "DescriptionAlignment"})
        EXPECT_NE(reg.FindProperty(cls, Id(name)), nullptr) << name;
}

TEST(PageCreators, RegistrationReplacesAndUnknownDataViewsGiveNull)
{
    CPageFactory factory;
    factory.RegisterDataViewFactory(&Widgets::Descriptors::CreateDataViewObject<CountedModel>, Id("NavBarDataView"));
    // An id without a creator gives null and no failure, so a caller has to check the result.
    EXPECT_EQ(factory.CreateDataView(Id("Missing")), nullptr);

    // Set to zero just before the call that counts, so earlier tests cannot disturb the result.
    g_constructed = 0;
    Widgets::DataView::IModel* model = factory.CreateDataView(Id("NavBarDataView"));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(g_constructed, 1);
    MemDeleteObject(model);

    auto nothing = []() -> Widgets::DataView::IModel* { return nullptr; };
    // A second registration under the same id takes the place of the first, so the count stays at
    // one. The null from the new creator is handed on, and the old one is not called as a
    // fallback, which the unchanged construction count shows.
    factory.RegisterDataViewFactory(nothing, Id("NavBarDataView"));
    EXPECT_EQ(factory.GetDataViewCreatorCount(), 1u);
    EXPECT_EQ(factory.CreateDataView(Id("NavBarDataView")), nullptr);
    EXPECT_EQ(g_constructed, 1);

    // Two classes are registered under one id; the later one wins, so the widget made below has to
    // report "Widget" and not the borrowed type.
    factory.RegisterWidgetCreator(&Widgets::Descriptors::CreateWidgetObject<ButtonLike>, Id("Widget"));
    factory.RegisterWidgetCreator(&Widgets::Descriptors::CreateWidgetObject<Widget>, Id("Widget"));
    EXPECT_EQ(factory.GetWidgetCreatorCount(), 1u);
    Widget* w = factory.FindWidgetCreator(Id("Widget"))("W");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->GetTypeDescriptor()->GetId().IsEqual(Id("Widget")));
    MemDeleteObject(w);
}

TEST(PageCreators, ARefusingAllocatorGivesNullWithoutConstructing)
{
    g_constructed = 0;
    // Makes the next allocation fail, which must reach the caller as null.
    ZUN::GetAllocatorStats().failNext = 1;
    Widgets::DataView::IModel* model = Widgets::Descriptors::CreateDataViewObject<CountedModel>();
    // Cleared straight after the call and before the checks, so a refusal that was not used up
    // cannot hit a later allocation.
    ZUN::GetAllocatorStats().failNext = 0;
    EXPECT_EQ(model, nullptr);
    // The constructor must not run on a null block, so the count has to remain zero.
    EXPECT_EQ(g_constructed, 0);

    // The same rule for the widget creator, which also takes a name.
    ZUN::GetAllocatorStats().failNext = 1;
    Widget* w = Widgets::Descriptors::CreateWidgetObject<Widget>("W");
    ZUN::GetAllocatorStats().failNext = 0;
    EXPECT_EQ(w, nullptr);
}

TEST(PageCreators, AThrowingConstructorFreesItsBlock)
{
    // Sampled before the call, because the counter covers the whole process and does not start at
    // zero here.
    const uint64_t frees = ZUN::GetAllocatorStats().frees.load();
    EXPECT_THROW(Widgets::Descriptors::CreateWidgetObject<ThrowingWidget>("W"), std::runtime_error);
    // Only a rise is asked for, not exactly one, since unwinding the widget base may free memory
    // of its own besides the block.
    EXPECT_GT(ZUN::GetAllocatorStats().frees.load(), frees);
}

TEST(ToolkitClassDescriptors, TheClassTreeAnswersIsA)
{
    // One question per case: whether the type is, or descends from, the class of that name.
    struct Case {
        const ZUN::TypeDescriptor& type;
        const char* other;
        bool is;
    };
    // The true rows climb a chain, such as ClippedImage to Image to Widget. The false rows guard
    // against reading kinship from names: a dialog view does not answer to "View", and the nav
    // bar's data view answers neither to "View" nor to the dynamic menu bar's data view.
    const Case cases[] = {
        {Widgets::kClippedImageTypeDescriptor, "ClippedImage", true},
        {Widgets::kClippedImageTypeDescriptor, "Image", true},
        {Widgets::kClippedImageTypeDescriptor, "Widget", true},
        {Widgets::kClippedImageTypeDescriptor, "View", false},
        {Widgets::kClippedImageTypeDescriptor, "Button", false},
        {Widgets::kDynamicTableViewTypeDescriptor, "DynamicModelView", true},
        {Widgets::kDynamicTableViewTypeDescriptor, "View", true},
        {Widgets::kDynamicTableViewTypeDescriptor, "Widget", false},
        {Widgets::kNavBarDataViewTypeDescriptor, "NavBarDataView", true},
        {Widgets::kNavBarDataViewTypeDescriptor, "DynamicMenuBarDataView", false},
        {Widgets::kNavBarDataViewTypeDescriptor, "View", false},
        {Widgets::kNavBarDataViewTypeDescriptor, "Widget", false},
        {Widgets::kSliderTypeDescriptor, "Plugin", true},
        {Widgets::kDynamicMenuBarTypeDescriptor, "MenuBar", true},
        {Widgets::kQueuedGenericEventTypeDescriptor, "GenericEvent", true},
        {Widgets::kDialogViewTypeDescriptor, "View", false},
        {Widgets::kBalloonTypeDescriptor, "PTK_AbstractObjectSet", true},
        {Widgets::kBalloonTypeDescriptor, "Widget", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.type.IsA(Id(c.other)), c.is) << c.other;
    // Compares addresses, not ids: the toolkit's descriptor and the one the class exposes have to
    // be the same object.
    EXPECT_EQ(&Widgets::kWidgetTypeDescriptor, &Widget::kType);
    EXPECT_TRUE(Widgets::Ids::kViewKind.IsEqual(Id("View")));
}

TEST(PageCreatorRows, BasicWidgetsAreCreatedByNameAndTakeTheirDescriptorProperties)
{
    CPageFactory factory;
    Registration::RegisterPageCreators(factory);
    CPropertiesRegister& reg = factory.GetPropertiesRegister();
    // Eleven of the thirteen registered names. The plain widget has its own test, and the event
    // widget is covered only by the count there.
    for (const char* name : {"Label", "Button", "Bitmap", "Image", "ClippedImage", "ProgressBar", "Time", "Box",
                             "FillBar", "Balloon", "SlideShow"}) {
        Widgets::Descriptors::WidgetCreator create = factory.FindWidgetCreator(Id(name));
        ASSERT_NE(create, nullptr) << name;
        Widget* made = create("Made");
        ASSERT_NE(made, nullptr) << name;
        EXPECT_TRUE(made->GetTypeDescriptor()->GetId().IsEqual(Id(name))) << name;
        // The class id is taken from the object just made, so this also shows that the type it
        // reports is the key its properties are registered under.
        EXPECT_EQ(reg.SetProperty(made->GetTypeDescriptor()->GetId(), made, Id("Visible"), "false"),
                  PropertyOutcome::kApplied)
            << name << " answers to the widget's properties";
        EXPECT_FALSE(made->IsVisible()) << name;
        MemDeleteObject(made);
    }

    Widgets::Label label("TXT");
    const ZUN::CObjectId labelClass = Widgets::Label::kType.GetId();
    EXPECT_EQ(reg.SetProperty(labelClass, &label, Id("TextAlignment"), "center"), PropertyOutcome::kApplied);
    // Centre is 1 and, on the button further down, right is 2. The words are accepted as "center"
    // and as "RIGHT", in lower and in upper case.
    EXPECT_EQ(label.GetTextAlignment(), 1);
    reg.SetProperty(labelClass, &label, Id("TextAlignment"), "Middle");
    EXPECT_EQ(label.GetTextAlignment(), 1) << "another word changes nothing";
    // The key has to be spelled exactly like this, since properties are found by the id of their
    // name.
    reg.SetProperty(labelClass, &label, Id("VerticalScrool"), "true");
    EXPECT_EQ(reg.SetProperty(labelClass, &label, Id("ScrollingSpeed"), "-2"), PropertyOutcome::kApplied);
    // Read after both properties are set: vertical scrolling with a speed of -2 ends in mode 4.
    EXPECT_EQ(label.GetScrollMode(), 4);
    // The text before the comma is the entry's id and the number after it the row, so this gives
    // MENU_TITLE at row 3.
    EXPECT_EQ(reg.SetProperty(labelClass, &label, Id("Text"), "MENU_TITLE,3"), PropertyOutcome::kApplied);
    EXPECT_TRUE(label.GetText().HasId(Id("MENU_TITLE")));
    EXPECT_EQ(label.GetText().GetRow(), 3);

    Widgets::ProgressBar bar("Bar");
    const ZUN::CObjectId barClass = Widgets::ProgressBar::kType.GetId();
    EXPECT_EQ(reg.SetProperty(barClass, &bar, Id("Range"), "0,10.9"), PropertyOutcome::kApplied);
    EXPECT_EQ(bar.GetMaximum(), 10u) << "truncated";
    // No value was set, so the bar stands at its new maximum after a range is applied.
    EXPECT_EQ(bar.GetValue(), 10u);
    // Both ends lie outside what an unsigned 32-bit number can hold. The -5 is raised to 0, and
    // 1e20 comes down to 4294967040, which is 2^32 less 256 and the largest float below 2^32.
    reg.SetProperty(barClass, &bar, Id("Range"), "-5,1e20");
    EXPECT_EQ(bar.GetMinimum(), 0u);
    EXPECT_EQ(bar.GetMaximum(), 4294967040u) << "held at the end of the range";

    Widgets::SlideShow show("MOV_slides");
    // The label is kept as written, trailing underscore included.
    EXPECT_EQ(reg.SetProperty(Widgets::SlideShow::kType.GetId(), &show, Id("AnimationStopLabel"), "FRM_stop_"),
              PropertyOutcome::kApplied);
    EXPECT_EQ(show.GetAnimationStopLabel(), "FRM_stop_");

    Widgets::Button button("Btn");
    const ZUN::CObjectId buttonClass = Widgets::Button::kType.GetId();
    EXPECT_EQ(reg.SetProperty(buttonClass, &button, Id("CanHaveFocus"), "false"), PropertyOutcome::kApplied);
    // CanHaveFocus decides whether the button can be selected at all, not whether it has the focus
    // now.
    EXPECT_FALSE(button.IsSelectable());
    EXPECT_EQ(reg.SetProperty(buttonClass, &button, Id("Response"), "GO"), PropertyOutcome::kApplied);
    // Compared as C strings, because the getter hands out a character pointer and a plain equality
    // would compare addresses.
    EXPECT_STREQ(button.GetResponse(), "GO");
    EXPECT_EQ(reg.SetProperty(buttonClass, &button, Id("DescriptionAlignment"), "RIGHT"), PropertyOutcome::kApplied);
    EXPECT_EQ(button.GetDescriptionAlignment(), 2);

    Widgets::Time clock("Clock");
    reg.SetProperty(Widgets::Time::kType.GetId(), &clock, Id("TimeFormat"), "TIME_FORMAT_3");
    EXPECT_EQ(clock.GetTimeFormat(), "TIME_FORMAT_3");
}

TEST(PageCreatorRows, TheStaticMenuBarAndItsPageAreMadeByNameAndTakeTheirProperties)
{
    CPageFactory factory;
    Registration::RegisterPageCreators(factory);
    CPropertiesRegister& reg = factory.GetPropertiesRegister();
    Widgets::Descriptors::ViewCreator makePage = factory.FindViewCreator(Id("StaticMenuBarView"));
    ASSERT_NE(makePage, nullptr);
    // The first and last arguments may be null here; only the name is supplied.
    Widgets::View* page = makePage(nullptr, "Page", nullptr);
    ASSERT_NE(page, nullptr);
    // The creator returns the base type, so the cast proves which class was really built and gives
    // access to its getters.
    auto* view = dynamic_cast<Widgets::StaticMenuBarView*>(page);
    ASSERT_NE(view, nullptr);
    const ZUN::CObjectId viewClass = Id("StaticMenuBarView");
    EXPECT_EQ(reg.SetProperty(viewClass, page, Id("OnFocusChangedAction"), "UPDATE_SELECTED_BUTTON"),
              PropertyOutcome::kApplied);
    // Visible is set through the derived class's id, so the view's general properties have to be
    // registered for this class too.
    EXPECT_EQ(reg.SetProperty(viewClass, page, Id("Visible"), "false"), PropertyOutcome::kApplied) << "a view's";
    EXPECT_EQ(view->GetFocusChangedActions(), std::vector<std::string>{"UPDATE_SELECTED_BUTTON"});

    Widgets::Descriptors::PluginCreator makeBar = factory.FindPluginCreator(Id("StaticMenuBar"));
    ASSERT_NE(makeBar, nullptr);
    // The page is passed to the creator, but that alone does not attach the bar; AddPlugin does so
    // at the end.
    Widgets::Plugin* plugin = makeBar("MenuBar", page);
    auto* bar = dynamic_cast<Widgets::StaticMenuBar*>(plugin);
    ASSERT_NE(bar, nullptr);
    const ZUN::CObjectId barClass = Id("StaticMenuBar");
    // Keys and texts as a page description would give them: numbers and switches arrive as strings
    // and are parsed by the register.
    const struct {
        const char* key;
        const char* text;
    } applied[] = {{"FocusedButton", "3"},     {"AlignmentSpacing", "24"}, {"DynamicAlignment", "false"},
                   {"ManagePressInput", "true"}, {"CircularNavigation", "true"}, {"SaveData", "LastFocusedObj"}};
    for (const auto& c : applied)
        EXPECT_EQ(reg.SetProperty(barClass, plugin, Id(c.key), c.text), PropertyOutcome::kApplied) << c.key;
    EXPECT_EQ(bar->GetFocusedButton(), 3u);
    EXPECT_EQ(bar->GetAlignmentSpacing(), 24u);
    EXPECT_FALSE(bar->IsDynamicAlignment());
    EXPECT_TRUE(bar->GetManagePressInput());
    EXPECT_EQ(bar->GetSaveDataNames(), std::vector<std::string>{"LastFocusedObj"});
    // From here only the page is released, so the bar goes with it. A bar that is not added to a
    // page has to be deleted on its own, as in the pan bar's test.
    page->AddPlugin(plugin);
    MemDeleteObject(page);
}

TEST(PageCreatorRows, TheNavBarAndItsPageAreMadeByNameAndTheBarTakesItsRealignmentSwitch)
{
    CPageFactory factory;
    Registration::RegisterPageCreators(factory);
    CPropertiesRegister& reg = factory.GetPropertiesRegister();
    Widgets::Descriptors::ViewCreator makePage = factory.FindViewCreator(Id("NavBarView"));
    ASSERT_NE(makePage, nullptr);
    Widgets::View* page = makePage(nullptr, "NavBarView", nullptr);
    ASSERT_NE(dynamic_cast<Widgets::NavBarView*>(page), nullptr);
    EXPECT_EQ(reg.SetProperty(Id("NavBarView"), page, Id("Visible"), "false"), PropertyOutcome::kApplied)
        << "a view's";
    Widgets::Descriptors::PluginCreator makeBar = factory.FindPluginCreator(Id("NavBar"));
    ASSERT_NE(makeBar, nullptr);
    Widgets::Plugin* plugin = makeBar("NavBar", page);
    // Attached before the cast is checked, so the page already holds the bar if that check ends
    // the test.
    page->AddPlugin(plugin);
    auto* bar = dynamic_cast<Widgets::NavBar*>(plugin);
    ASSERT_NE(bar, nullptr);
    // The switch starts out on, so turning it off below is a real change and not the default read
    // back.
    EXPECT_TRUE(bar->IsDynamicRealignment());
    EXPECT_EQ(reg.SetProperty(Id("NavBar"), plugin, Id("DynamicRealignment"), "false"), PropertyOutcome::kApplied);
    EXPECT_FALSE(bar->IsDynamicRealignment());
    EXPECT_EQ(reg.SetProperty(Id("NavBar"), plugin, Id("SaveData"), "LastFocusedObj"), PropertyOutcome::kApplied)
        << "a plug-in's";
    MemDeleteObject(page);
}

TEST(PageCreatorRows, ThePanBarIsMadeByNameAndAppendsItsPanImages)
{
    CPageFactory factory;
    Registration::RegisterPageCreators(factory);
    CPropertiesRegister& reg = factory.GetPropertiesRegister();
    Widgets::Descriptors::PluginCreator makeBar = factory.FindPluginCreator(Id("PanBar"));
    ASSERT_NE(makeBar, nullptr);
    // Made without a page, which the creator has to accept.
    Widgets::Plugin* plugin = makeBar("PanBar", nullptr);
    auto* bar = dynamic_cast<Widgets::PanBar*>(plugin);
    ASSERT_NE(bar, nullptr);
    // A comma separates the names and the blank after it is dropped, so "pan_a, pan_b" gives two
    // clean names.
    EXPECT_EQ(reg.SetProperty(Id("PanBar"), plugin, Id("PanImages"), "pan_a, pan_b"), PropertyOutcome::kApplied);
    EXPECT_EQ(reg.SetProperty(Id("PanBar"), plugin, Id("PanImages"), "pan_c"), PropertyOutcome::kApplied);
    // The second call added pan_c to the first two names. Repeating this property appends, where a
    // switch or a number would be overwritten.
    EXPECT_EQ(bar->GetPanImages(), (std::vector<std::string>{"pan_a", "pan_b", "pan_c"}));
    EXPECT_EQ(reg.SetProperty(Id("PanBar"), plugin, Id("SaveData"), "LastFocusedObj"), PropertyOutcome::kApplied)
        << "a plug-in's";
    // No page took the bar over, so it is deleted directly.
    MemDeleteObject(plugin);
}

TEST(PageCreatorRows, TheDynamicMenuBarAndItsPageAreMadeByNameAndTakeTheirProperties)
{
    CPageFactory factory;
    Registration::RegisterPageCreators(factory);
    CPropertiesRegister& reg = factory.GetPropertiesRegister();
    Widgets::Descriptors::ViewCreator makePage = factory.FindViewCreator(Id("DynamicMenuBarView"));
    ASSERT_NE(makePage, nullptr);
    Widgets::View* page = makePage(nullptr, "Page", nullptr);
    auto* view = dynamic_cast<Widgets::DynamicMenuBarView*>(page);
    ASSERT_NE(view, nullptr);
    const ZUN::CObjectId viewClass = Id("DynamicMenuBarView");
    // Settings of the class itself, of its dynamic model view base and of the plain view are mixed
    // on purpose, and all go through the one class id.
    const struct {
        const char* key;
        const char* text;
    } viewApplied[] = {{"MenuBarName", "MenuBar"},          {"DescriptionQuery", "Description"},
                       {"OnFocusChangedAction", "UPDATE_SELECTED_BUTTON"}, {"ResetOnDataSizeChange", "true"},
                       {"RequestFocusOnInit", "true"},     {"TextQuery", "Name, 0"},
                       {"Visible", "false"}};
    for (const auto& c : viewApplied)
        EXPECT_EQ(reg.SetProperty(viewClass, page, Id(c.key), c.text), PropertyOutcome::kApplied) << c.key;
    // "Name, 0" was given once as the TextQuery and leaves exactly one text column.
    EXPECT_EQ(view->GetDescription().GetTextColumns().size(), 1u) << "a dynamic model view's column query";

    Widgets::Descriptors::PluginCreator makeBar = factory.FindPluginCreator(Id("DynamicMenuBar"));
    ASSERT_NE(makeBar, nullptr);
    Widgets::Plugin* plugin = makeBar("MenuBar", page);
    // The page releases the bar at the end, so there is no separate delete for it.
    page->AddPlugin(plugin);
    auto* bar = dynamic_cast<Widgets::DynamicMenuBar*>(plugin);
    ASSERT_NE(bar, nullptr);
    const ZUN::CObjectId barClass = Id("DynamicMenuBar");
    // Applied from first to last. The table counts come before the cell names, and TableImage
    // appears twice because each use names one cell, written as index and then name. Its two uses
    // are given in the order 1, 0.
    const struct {
        const char* key;
        const char* text;
    } applied[] = {{"Scrolling", "true"},       {"CircularNavigation", "true"}, {"NumTableWidgets", "1"},
                   {"NumTableImages", "2"},     {"NumTableTexts", "3"},          {"NumTableSubRenderer", "1"},
                   {"TableImage", "1, IMG_b"},  {"TableImage", "0, IMG_a"},      {"TableText", "0, TXT_name"},
                   {"TableWidget", "0, MOV_new"}, {"WindowedImageLoading", "true"}, {"WindowedImageLoadingSize", "5"},
                   {"AlignmentSpacing", "12"},  {"SaveData", "LastFocusedObj"}};
    for (const auto& c : applied)
        EXPECT_EQ(reg.SetProperty(barClass, plugin, Id(c.key), c.text), PropertyOutcome::kApplied) << c.key;
    EXPECT_TRUE(bar->IsScrolling());
    EXPECT_TRUE(bar->IsCircular());
    // Nothing in the list sets alignment; it is off as a result of Scrolling, even though an
    // alignment spacing is stored as well.
    EXPECT_FALSE(bar->IsDynamicAlignment()) << "a scrolled bar does not align";
    EXPECT_EQ(bar->GetNumTableWidgets(), 1u);
    EXPECT_EQ(bar->GetNumTableImages(), 2u);
    EXPECT_EQ(bar->GetNumTableTexts(), 3u);
    EXPECT_EQ(bar->GetSubRendererCount(), 1u);
    // The cells come back ordered by index, 0 before 1, although they were given the other way
    // round.
    EXPECT_EQ(bar->GetTableImages(),
              (std::vector<Widgets::DynamicMenuBar::CellName>{{0, "IMG_a"}, {1, "IMG_b"}}));
    // One name was given although three texts were announced, so the count and the list of names
    // are kept apart.
    EXPECT_EQ(bar->GetTableTexts().size(), 1u);
    EXPECT_EQ(bar->GetTableWidgets().size(), 1u);
    EXPECT_TRUE(bar->IsWindowedImageLoading());
    EXPECT_EQ(bar->GetWindowedImageLoadingSize(), 5u);
    EXPECT_EQ(bar->GetAlignmentSpacing(), 12u);
    // Releases the page together with the attached bar.
    MemDeleteObject(page);
}
