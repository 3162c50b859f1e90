// Pages built from descriptor files: names with repetition and their indexes, the page keys
// (layer, position, background), views counted and told to their subscribers, property
// texts and bindings to the page's data view, refused classes and damaged files.
#include "libs/widget/PageFactory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/DataRequesterFunctor.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/PageDescriptors.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/TryGetValue.h"
#include "libs/widget/View.h"
#include "libs/widget/WrappedProperty.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/widget/tests/WidgetTestSupport.h"

namespace {

using Widgets::Plugin;
using Widgets::View;
using Widgets::Widget;
using Widgets::DataView::IModel;
using Widgets::DataView::WrappedProperty;
using Widgets::Descriptors::CPageFactory;

// Pages, classes, data views and bound properties are found here by an id made from a name, so a
// name passed to Id has to be spelled as in the descriptor text, for example "PageData" in both
// places.
ZUN::CObjectId Id(const char* name) { return ZUN::CObjectId(name); }

// A widget that keeps the text its descriptor gives and the text entry a model gives.
class Probe : public Widget {
public:
    // The id of this type is the class that Type='Probe' in a descriptor resolves to. The fixture
    // registers the creator and the inherited properties under the same id, so the three have to
    // stay together.
    static constexpr ZUN::TypeDescriptor kType{"Probe", &Widget::kType};
    explicit Probe(const char* name) : Widget(name) {}
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // Called for a "Text" property whose value is taken as plain text. A value that became a
    // binding arrives through OnTextData instead, so m_text and m_entry tell a test which of the
    // two ways was taken.
    void SetText(const ZUN::TString& text) { m_text = text; }
    void RegisterDataProperties() override
    {
        // The base registers first, which keeps Widget's own data properties, such as the
        // "Visible" that several tests bind on Probe widgets, beside the "Text" added here.
        Widget::RegisterDataProperties();
        // The requester has the same name as the text property "Text", so one descriptor property
        // can either be bound or be set from its text.
        AddDataRequester(Id("Text"), std::make_unique<Widgets::DataView::DataRequesterFunctor<Probe>>(
                                         this, &Probe::OnTextData));
    }
    bool OnTextData(IModel* model)
    {
        const TextLib::TextEntry* entry = nullptr;
        // The entry is copied, so a test can compare it after the model has moved on. When the
        // model gives no text entry, m_entry keeps its former value.
        if (Widgets::DataView::TryGetClassValue(model, &entry)) m_entry = *entry;
        // Counted whether or not a text entry was found, so the number tells how often the binding
        // was notified, not how often m_entry changed.
        ++m_textNotices;
        return false;
    }
    std::string m_text;
    TextLib::TextEntry m_entry;
    int m_textNotices = 0;
};

// Shared data views by class, as the layer manager would keep them.
class DataViewTable : public Widgets::Descriptors::IDataViewSource {
public:
    // An unknown class gives null instead of an entry made on the way; operator[] would add a null
    // model to the table for each lookup.
    IModel* GetDataView(const ZUN::CObjectId& classId) override
    {
        auto it = models.find(classId.Get64());
        return it == models.end() ? nullptr : it->second;
    }
    // Holds plain pointers to models that live in the test bodies. A test enters its model before
    // it creates the page, because the lookup is made while the page is built.
    std::map<uint64_t, IModel*> models;
};

// Hears the views' life: which view it was attached to goes when.
struct LifeTime : View::LifeTimeObserver {
    // Several observers may share one list, so the order of its entries is the order in which
    // different views went. It has to be set before a view goes, since it is used without a check.
    std::vector<const View*>* destroyed = nullptr;
    // The pointer is kept for comparison by address. The view is on its way out, so a test must
    // not reach through the stored pointer.
    void OnViewDestroyed(View* view) override { destroyed->push_back(view); }
};

// A file of the same name is replaced, which the reload test depends on. The path is returned even
// when the file could not be opened, so such a failure shows up where the path is loaded.
std::string WriteFile(const std::string& name, const void* data, size_t size)
{
    const std::string path = QelTest::TempFolder() + name;
    // Binary mode writes the bytes unchanged. In text mode Windows would turn each 0x0A byte of
    // the movie into two bytes and shift what follows.
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

std::string WriteText(const std::string& name, const std::string& text)
{
    return WriteFile(name, text.data(), text.size());
}

class PageFactoryTest : public ::testing::Test {
protected:
    // The options belong to the manager that GetXmlManager returns, not to the factory under test.
    // They are read here before the body changes them, and the destructor puts them back for the
    // tests that follow.
    PageFactoryTest() : m_saved(GetXmlManager()->GetOptions())
    {
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        const std::vector<uint8_t> movie = WidgetTest::PageMovie();
        // The pages name their movie by path in the "FlashFile" property, so the generated movie
        // has to be a real file before a page is created.
        m_movie = WriteFile("Page.mwf", movie.data(), movie.size());
        factory.SetPlayer(&player);
        factory.SetDataViewSource(&dataViews);
        using namespace Widgets::Descriptors;
        // A descriptor's Type is resolved through these registrations. A class left out here, such
        // as 'Nothing' in a later test, cannot be created, which is how the refusals are provoked.
        factory.RegisterViewFactory(&CreateViewObject<View>, View::kType.GetId());
        factory.RegisterPluginCreator(&CreatePluginObject<Plugin>, Plugin::kType.GetId());
        factory.RegisterWidgetCreator(&CreateWidgetObject<Widget>, Widget::kType.GetId());
        factory.RegisterWidgetCreator(&CreateWidgetObject<Probe>, Probe::kType.GetId());
        CPropertiesRegister& reg = factory.GetPropertiesRegister();
        // These setters serve values that stay text; "Visible" and "Text" can also be bound to a
        // model. "SaveData" and "NavigationEnabled" are added by the tests that need them.
        reg.RegisterProperty("DataView", &View::SetDataView, CPropertiesRegister::kNullValue);
        reg.RegisterProperty("Visible", &Widget::SetVisible, CPropertiesRegister::kNullValue);
        reg.RegisterProperty("Text", &Probe::SetText, CPropertiesRegister::kNullValue);
        // "Visible" is registered through a setter of Widget, so Probe takes it over from Widget's
        // id. Without this step a plain "Visible" text would have no setter under the Probe class.
        reg.InheritProperties(Widget::kType.GetId(), Probe::kType.GetId());
    }
    ~PageFactoryTest() override { GetXmlManager()->SetOptions(m_saved); }

    // Reads one descriptor file of that text, templates linked.
    bool Read(const std::string& xml, const char* name = "Pages.xml")
    {
        // With the default name a second Read overwrites the file of the first, but not what the
        // factory has already loaded from it; a test that wants an empty factory calls Clear.
        const bool read = factory.LoadDescriptorFile(WriteText(name, xml).c_str());
        // Linking comes after the load, because a widget can refer to a template only once the
        // descriptor of that name has been read. It runs after a failed load too, and the result
        // returned is that of the load alone.
        factory.LinkTemplates();
        return read;
    }
    // A page element on the test movie.
    std::string Page(const std::string& name, const std::string& inner, const std::string& type = "View")
    {
        // The inner text follows the "FlashFile" property inside the same element, so it may hold
        // properties, widgets, plug-ins or another Page. Page("A", Page("A1", "")) gives a view A
        // with a nested view A1, both on the same movie file.
        return "<View Type=\"" + type + "\" Name=\"" + name + "\"><Property Name=\"FlashFile\" Value=\"" + m_movie +
               "\"/>" + inner + "</View>";
    }
    // Keeps the order of the children, so a comparison checks the order in which repeated names
    // were unfolded as well as the names.
    static std::vector<std::string> ChildNames(const Descriptor& d)
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < d.GetChildCount(); ++i) names.push_back(d.GetChild(i)->GetName());
        return names;
    }

    // Declared before the factory that is given its address: members are destroyed in reverse
    // order, so the player outlives the factory.
    CXR_ZPlayer player;
    CPageFactory factory;
    DataViewTable dataViews;
    std::string m_movie;

private:
    uint32_t m_saved;
};

// "B:(10)" gives copies numbered 1 to 10 and "C:10" copies numbered 0 to 9, both padded to two
// digits. In "A:1,D:0,,,E,,F" a count of 1 leaves the plain name A, a count of 0 gives no D, and
// the empty entries between the commas give nothing.
TEST_F(PageFactoryTest, NamesWithRepetitionGiveTheirCopiesAndIndexes)
{
    ASSERT_TRUE(Read("<Pages>" +
                     Page("P",
                          "<Widget Type='Widget' Name='B:(10)'><Property Name='I' Value='{Index}'/>"
                          "<Widget Type='Widget' Name='Inner'><Property Name='I' Value='x{Index}y{Index}'/></Widget>"
                          "</Widget>"
                          "<Widget Type='Widget' Name='C:10'><Property Name='I' Value='{Index}'/></Widget>"
                          "<Widget Type='Widget' Name='A:1,D:0,,,E,,F'><Property Name='I' Value='{Index}'/></Widget>"
                          "<Property Name='Kept' Value='{Index}'/>") +
                     "</Pages>"));
    const Descriptor* page = factory.FindPage(Id("P"));
    ASSERT_NE(page, nullptr);
    std::vector<std::string> expected;
    // The tenth copy already has two digits, so "B10" is written without the padding zero that B01
    // to B09 need.
    for (int i = 1; i <= 10; ++i) expected.push_back(i < 10 ? "B0" + std::to_string(i) : "B10");
    for (int i = 0; i < 10; ++i) expected.push_back("C0" + std::to_string(i));
    for (const char* n : {"A", "E", "F"}) expected.push_back(n);
    EXPECT_EQ(ChildNames(*page), expected);
    // The first ten children are the B copies and the next ten the C copies. The index starts at 0
    // in both, whatever number the name shows: child 3 is B04 with I = 3, and child 13 is C03 with
    // I = 3.
    for (size_t i = 0; i < 20; ++i) {
        const Descriptor* copy = page->GetChild(i);
        ASSERT_NE(copy->FindValue("I"), nullptr);
        EXPECT_EQ(*copy->FindValue("I"), std::to_string(i % 10)) << copy->GetName();
    }
    // The widget inside a repeated widget takes the outer copy's index, every "{Index}".
    EXPECT_EQ(*page->GetChild(3)->GetChild(0)->FindValue("I"), "x3y3");
    // A widget directly in a view substitutes 0; a view's own property keeps the text.
    EXPECT_EQ(*page->GetChild(20)->FindValue("I"), "0");
    // The substitution belongs to widgets. If it also ran on the properties of a view, this value
    // would read "0".
    EXPECT_EQ(*page->FindValue("Kept"), "{Index}");
}

// W is written as a 'Widget' but names a template of class 'Probe', and the class of the template
// wins. Its "Text" comes along, although W has no properties of its own.
TEST_F(PageFactoryTest, TheTemplateGivesTheClassAndALaterPageReplacesAnEarlierOne)
{
    ASSERT_TRUE(Read("<Pages><Widget Type='Probe' Name='T'><Property Name='Text' Value='from template'/></Widget>" +
                     Page("P", "<Widget Type='Widget' Template='T' Name='W'/>") +
                     Page("Q", "<Widget Type='Widget' Name='First'/>") + Page("Q", "<Widget Type='Widget' Name='Second'/>") +
                     "</Pages>"));
    const Descriptor* page = factory.FindPage(Id("P"));
    ASSERT_NE(page, nullptr);
    // The class is already replaced in the descriptor, before a page is created, because Read
    // links the templates.
    EXPECT_TRUE(page->GetChild(0)->GetClassId().IsEqual(Probe::kType.GetId()));
    EXPECT_EQ(ChildNames(*factory.FindPage(Id("Q"))), std::vector<std::string>{"Second"});
    View* view = factory.CreatePage("P", true);
    ASSERT_NE(view, nullptr);
    // The cast is the real check on the created object: it gives null if the factory had built a
    // plain Widget from the class written at W.
    auto* probe = dynamic_cast<Probe*>(view->FindWidget("W"));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->m_text, "from template");
    // CreatePage hands the view to its caller. It is deleted inside the test, while the player
    // that runs its movie still exists.
    MemDeleteObject(view);
}

// The values are compared with their case: 'top' gives position 9 but 'Top' falls back to 1, and
// 'dialog' gives layer 3 but 'Dialog' falls back to 1. 'USE_DEFAULT' and no key at all give 1 for
// both.
TEST_F(PageFactoryTest, PageKeysPlaceTheMovieAndOnlyTheRootShowsItsBackground)
{
    struct Case {
        const char* keys;
        int32_t layer;
        int32_t position;
        bool background;
    };
    const Case cases[] = {
        {"", 1, 1, true},
        {"<Property Name='LayerType' Value='USE_DEFAULT'/><Property Name='LayerPosition' Value='top'/>", 1, 9, true},
        {"<Property Name='LayerType' Value='dialog'/><Property Name='LayerPosition' Value='Top'/>", 3, 1, true},
        {"<Property Name='LayerType' Value='always_on_top'/><Property Name='LayerType' Value='system'/>"
         "<Property Name='LayerPosition' Value='bottom'/><Property Name='BackgroundVisible' Value='false'/>",
         2, 0, false},
        {"<Property Name='LayerType' Value='Dialog'/><Property Name='LayerPosition' Value='USE_DEFAULT'/>", 1, 1,
         true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Drops the pages of the case before, so each page is built from the descriptors of its
        // own case.
        factory.Clear();
        const std::string name = "K" + std::to_string(n++);
        // The nested view gets no keys of its own, so what it shows comes from being nested and
        // not from its descriptor.
        ASSERT_TRUE(Read("<Pages>" + Page(name, std::string(c.keys) + Page("Inner", "")) + "</Pages>"));
        View* view = factory.CreatePage(name.c_str(), true);
        ASSERT_NE(view, nullptr) << c.keys;
        ASSERT_NE(view->GetMovie(), nullptr);
        EXPECT_EQ(view->GetMovie()->GetLayer(), c.layer) << c.keys;
        EXPECT_EQ(view->GetMovie()->GetPosition(), c.position) << c.keys;
        EXPECT_EQ(view->GetMovie()->IsBackgroundVisible(), c.background) << c.keys;
        // The link has to exist in both directions: the movie reports to its view, and the view
        // drives its movie.
        EXPECT_EQ(view->GetMovie()->GetView(), view);
        ASSERT_EQ(view->GetChildViewCount(), 1u);
        // Holds in the cases with a visible root background as well, so a nested movie does not
        // paint over the page that contains it.
        EXPECT_FALSE(view->GetChildView(0)->GetMovie()->IsBackgroundVisible());
        EXPECT_TRUE(view->IsShown());
        MemDeleteObject(view);
        // Covers the root's and the nested view's movie. It also means that the next case starts
        // with an empty player.
        EXPECT_EQ(player.GetMovieCount(), 0u) << "a page's movies close with its views";
    }
}

// P, A, A1 and B make four views; the widget W lies between them and must not be counted.
TEST_F(PageFactoryTest, TheCounterCountsTheViewsAndEachSubscriberHearsItsView)
{
    ASSERT_TRUE(Read("<Pages>" + Page("P", Page("A", Page("A1", "")) + "<Widget Type='Widget' Name='W'/>" + Page("B", "")) +
                     "</Pages>"));
    // Starts at a value the page cannot give, so a counter that was left untouched is noticed.
    uint32_t count = 99;
    View* view = factory.CreatePage("P", true, {}, &count);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(count, 4u);
    MemDeleteObject(view);

    std::vector<const View*> destroyed;
    LifeTime observers[4];
    for (LifeTime& o : observers) o.destroyed = &destroyed;
    using Widgets::Descriptors::LifeTimeSubscriber;
    // The factory hands these out by position, one to each view as it is built. Their order
    // therefore has to match the building order listed in built.
    LifeTimeSubscriber subscribers[4] = {LifeTimeSubscriber(&observers[0]), LifeTimeSubscriber(&observers[1]),
                                         LifeTimeSubscriber(&observers[2]), LifeTimeSubscriber(&observers[3])};
    view = factory.CreatePage("P", true, subscribers, &count);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(count, 4u);
    // Building order: the root, its first nested view, that one's nested view, the last.
    const View* built[4] = {view, view->GetChildView(0), view->GetChildView(0)->GetChildView(0),
                            view->GetChildView(1)};
    EXPECT_EQ(built[1]->GetName(), "A");
    EXPECT_EQ(built[2]->GetName(), "A1");
    EXPECT_EQ(built[3]->GetName(), "B");
    // Each subscriber is attached to the view of its place in building order.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(subscribers[i].GetPublisher(), &const_cast<View*>(built[i])->GetLifeTimePublisher()) << i;
    MemDeleteObject(view);
    // The list holds one entry for each of the four views, so no observer was told twice and none
    // was left out. Beyond the root, the order is left open.
    ASSERT_EQ(destroyed.size(), 4u);
    EXPECT_EQ(destroyed.front(), built[0]) << "the root goes first";
    // The subscribers outlive the views they were attached to, so they must have let go of the
    // publishers that went with those views.
    for (const auto& s : subscribers) EXPECT_EQ(s.GetPublisher(), nullptr);

    // Fewer subscribers than views: the first views take them, the others none.
    LifeTime few[2];
    for (LifeTime& o : few) o.destroyed = &destroyed;
    LifeTimeSubscriber two[2] = {LifeTimeSubscriber(&few[0]), LifeTimeSubscriber(&few[1])};
    view = factory.CreatePage("P", true, two, &count);
    ASSERT_NE(view, nullptr);
    // The count is that of the views, not of the subscribers served, so a caller can learn from it
    // how many subscribers would have been needed.
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(two[0].GetPublisher(), &view->GetLifeTimePublisher());
    EXPECT_EQ(two[1].GetPublisher(), &view->GetChildView(0)->GetLifeTimePublisher());
    // Removes the four entries of the first page, so the size checked below comes from P and A of
    // this page alone.
    destroyed.clear();
    MemDeleteObject(view);
    EXPECT_EQ(destroyed.size(), 2u);
}

// Braces make a binding and what stands before them chooses how it is read: "!" negates,
// "IntToTextEntry" converts, and the unknown "x" changes nothing. "Sub/Laps" without braces stays
// text, and so does "{Sub/Laps}" on a page without a data view.
TEST_F(PageFactoryTest, PropertiesAreTextOrBindingsToThePagesDataView)
{
    // The values are declared before the models that register them by address, so the models are
    // destroyed first and do not outlast what they point to.
    WrappedProperty<bool> shown(true);
    WrappedProperty<int32_t> laps(7);
    WrappedProperty<bool> visible(false);
    IModel sub;
    sub.RegisterProperty("Laps", &laps);
    IModel page;
    page.RegisterProperty("Shown", &shown);
    page.RegisterProperty("Visible", &visible);
    page.RegisterProperty("Sub", &sub);
    // The id is the same one that the page's "DataView" property names. Page "NoData" has no such
    // property, so nothing is looked up for it.
    dataViews.models[Id("PageData").Get64()] = &page;

    ASSERT_TRUE(Read("<Pages>" +
                     Page("P",
                          "<Property Name='DataView' Value='PageData'/>"
                          "<Widget Type='Probe' Name='Negated'><Property Name='Visible' Value='!{Shown}'/></Widget>"
                          "<Widget Type='Probe' Name='Converted'><Property Name='Text' Value='IntToTextEntry{Sub/Laps}'/></Widget>"
                          "<Widget Type='Probe' Name='Plain'><Property Name='Visible' Value='x{Visible}'/></Widget>"
                          "<Widget Type='Probe' Name='Text'><Property Name='Text' Value='Sub/Laps'/></Widget>"
                          "<Widget Type='Probe' Name='Missing'><Property Name='Visible' Value='{Nothing/Here}'/></Widget>") +
                     Page("NoData", "<Widget Type='Probe' Name='Braces'><Property Name='Text' Value='{Sub/Laps}'/></Widget>") +
                     "</Pages>"));
    View* view = factory.CreatePage("P", true);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(factory.GetCurrentDataView(), nullptr) << "the data view is set only during a build";
    // No value was Set since the widgets were bound, so the tree is marked as changed by hand. The
    // commit then delivers the starting values, as if they had just been set.
    page.SetChangedTree(true);
    page.CommitChanges();
    EXPECT_FALSE(view->FindWidget("Negated")->IsVisible());
    auto* converted = dynamic_cast<Probe*>(view->FindWidget("Converted"));
    // Exactly one notice for one commit: the binding did not also call the requester while the
    // page was built.
    EXPECT_EQ(converted->m_textNotices, 1);
    TextLib::TextEntry seven;
    seven.SetNumber(7);
    EXPECT_EQ(converted->m_entry, seven);
    // "Visible" starts as false and the prefix "x" neither negates nor blocks the binding, so the
    // widget hides.
    EXPECT_FALSE(view->FindWidget("Plain")->IsVisible());
    EXPECT_EQ(dynamic_cast<Probe*>(view->FindWidget("Text"))->m_text, "Sub/Laps");
    EXPECT_TRUE(view->FindWidget("Missing")->IsVisible()) << "a path selecting nothing binds nothing";
    // Bound, not set from their texts: the models move them.
    shown.Set(false);
    visible.Set(true);
    laps.Set(8);
    page.CommitChanges();
    EXPECT_TRUE(view->FindWidget("Negated")->IsVisible());
    EXPECT_TRUE(view->FindWidget("Plain")->IsVisible());
    TextLib::TextEntry eight;
    eight.SetNumber(8);
    EXPECT_EQ(converted->m_entry, eight);
    MemDeleteObject(view);
    // The page is deleted while the models still exist, and its widgets have to take themselves
    // out of the observer lists. An entry left behind would be notified at the next commit.
    EXPECT_EQ(shown.GetObserverCount(), 0u) << "the page's widgets leave the models they observed";

    view = factory.CreatePage("NoData", true);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(dynamic_cast<Probe*>(view->FindWidget("Braces"))->m_text, "{Sub/Laps}");
    MemDeleteObject(view);
}

// Here the bindings stand on the view itself. "DataView" comes first in the same descriptor and
// supplies the model that "Visible" and "Position" are looked up in.
TEST_F(PageFactoryTest, AViewsOwnDataPropertiesMoveItsMovie)
{
    WrappedProperty<bool> shown(true);
    WrappedProperty<ZUN::GVector2> where(ZUN::GVector2{12.0f, -4.0f});
    IModel page;
    page.RegisterProperty("Shown", &shown);
    page.RegisterProperty("Where", &where);
    dataViews.models[Id("PageData").Get64()] = &page;
    ASSERT_TRUE(Read("<Pages>" +
                     Page("P", "<Property Name='DataView' Value='PageData'/><Property Name='Visible' Value='!{Shown}'/>"
                               "<Property Name='Position' Value='{Where}'/>") +
                     "</Pages>"));
    View* view = factory.CreatePage("P", true);
    ASSERT_NE(view, nullptr);
    page.SetChangedTree(true);
    page.CommitChanges();
    EXPECT_FALSE(view->GetMovie()->IsVisible());
    // The position moves the stage origin of the movie's display list: the vector (12, -4) arrives
    // unchanged as x = 12 and y = -4.
    EXPECT_EQ(view->GetMovie()->GetDisplayList()->GetStageOriginX(), 12.0f);
    EXPECT_EQ(view->GetMovie()->GetDisplayList()->GetStageOriginY(), -4.0f);
    shown.Set(false);
    page.CommitChanges();
    EXPECT_TRUE(view->GetMovie()->IsVisible());
    MemDeleteObject(view);
}

// Both models have a property "Flag", so the name alone does not tell which one a widget was bound
// to. If the data view of Nested stayed current after it was built, After would bind to the inner
// flag and the counts would be 0 and 2 instead of 1 and 1.
TEST_F(PageFactoryTest, ChildrenAfterANestedViewSeeTheirParentsDataViewAgain)
{
    WrappedProperty<bool> outerFlag(true);
    WrappedProperty<bool> innerFlag(true);
    IModel outer, inner;
    outer.RegisterProperty("Flag", &outerFlag);
    inner.RegisterProperty("Flag", &innerFlag);
    dataViews.models[Id("Outer").Get64()] = &outer;
    dataViews.models[Id("Inner").Get64()] = &inner;
    ASSERT_TRUE(Read("<Pages>" +
                     Page("P",
                          "<Property Name='DataView' Value='Outer'/>" +
                              Page("Nested",
                                   "<Property Name='DataView' Value='Inner'/>"
                                   "<Widget Type='Probe' Name='In'><Property Name='Visible' Value='{Flag}'/></Widget>") +
                              "<Widget Type='Probe' Name='After'><Property Name='Visible' Value='{Flag}'/></Widget>") +
                     "</Pages>"));
    View* view = factory.CreatePage("P", true);
    ASSERT_NE(view, nullptr);
    // Bound, not set from the text "{Flag}": each flag has its one observer.
    EXPECT_EQ(outerFlag.GetObserverCount(), 1u);
    EXPECT_EQ(innerFlag.GetObserverCount(), 1u);
    EXPECT_TRUE(view->FindWidget("After")->IsVisible());
    // Changing one model at a time shows which widget follows which flag: the outer change hides
    // After and leaves In visible, and the inner change then hides In.
    outerFlag.Set(false);
    outer.CommitChanges();
    EXPECT_FALSE(view->FindWidget("After")->IsVisible());
    EXPECT_TRUE(view->GetChildView(0)->FindWidget("In")->IsVisible());
    innerFlag.Set(false);
    inner.CommitChanges();
    EXPECT_FALSE(view->GetChildView(0)->FindWidget("In")->IsVisible());
    MemDeleteObject(view);
}

// The widget names have to be those of objects in the movie from WidgetTest::PageMovie, since a
// widget finds its object by name. Btn belongs to the plug-in, so it is fetched from there and not
// from the view.
TEST_F(PageFactoryTest, WidgetsAndPluginWidgetsBindTheirMovieObjectsByName)
{
    ASSERT_TRUE(Read("<Pages>" +
                     Page("P", "<Widget Type='Widget' Name='Clip'/><Plugin Type='Plugin' Name='Bar'>"
                               "<Widget Type='Widget' Name='Btn'/><Property Name='SaveData' Value='a,b'/></Plugin>") +
                     "</Pages>"));
    factory.GetPropertiesRegister().RegisterProperty("SaveData", &Plugin::SetSaveData, CPropertiesRegister::kNullValue);
    View* view = factory.CreatePage("P", true);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetPluginCount(), 1u);
    Widget* clip = view->FindWidget("Clip");
    Widget* button = view->GetPlugin(0)->GetWidget(0);
    // A widget binds while the movie runs, not when the page is created. Up to three frames at 30
    // per second are played, and the loop ends as soon as both widgets are bound.
    for (int i = 0; i < 3 && !(clip->IsBound() && button->IsBound()); ++i) {
        player.Update(1.0f / 30.0f);
        player.Draw(1.0f / 30.0f);
    }
    EXPECT_TRUE(clip->IsBound());
    EXPECT_TRUE(button->IsBound());
    MemDeleteObject(view);
}

// An unknown class costs a page the one widget or plug-in that names it, with a report. An unknown
// class or an unopened movie at the root costs the whole page.
TEST_F(PageFactoryTest, UnknownClassesAreSkippedAndAPageWithoutRootIsNullWithNothingOpen)
{
    ASSERT_TRUE(Read("<Pages>" +
                     Page("P", "<Widget Type='Nothing' Name='Lost'/><Widget Type='Widget' Name='Kept'/>"
                               "<Plugin Type='Nothing' Name='LostPlugin'/>") +
                     Page("NoClass", "", "Nothing") +
                     "<View Type='View' Name='NoMovie'><Property Name='FlashFile' Value='Menu\\Missing.mwf'/></View>"
                     "</Pages>"));
    // Whatever the loading reported is dropped, so the two reports counted below are those of the
    // refused widget and the refused plug-in.
    factory.ClearReports();
    View* view = factory.CreatePage("P", true);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetWidgetCount(), 1u);
    EXPECT_EQ(view->GetPluginCount(), 0u);
    ASSERT_EQ(factory.GetReports().size(), 2u);
    EXPECT_NE(factory.GetReports()[0].find("Lost"), std::string::npos);
    MemDeleteObject(view);

    // Four ways to get no page: a class that is not registered, a movie file that does not exist,
    // a name without a descriptor and an empty name. Each gives null, one report and no movie left
    // in the player.
    for (const char* name : {"NoClass", "NoMovie", "Unknown", ""}) {
        factory.ClearReports();
        EXPECT_EQ(factory.CreatePage(name, true), nullptr) << name;
        EXPECT_EQ(player.GetMovieCount(), 0u) << name;
        EXPECT_EQ(factory.GetReportCount(), 1u) << name;
    }
    EXPECT_EQ(factory.CreatePage(nullptr, true), nullptr);
}

TEST_F(PageFactoryTest, ADamagedFileAddsNothingAndSaysWhyTheOthersLoad)
{
    const std::string good = WriteText("Good.xml", "<Pages>" + Page("Good", "") + "</Pages>");
    // The page Bad is complete and the text breaks off only in the element after it. That page
    // must still not be found, so a file is taken over as a whole or not at all.
    const std::string bad = WriteText("Bad.xml", "<Pages>" + Page("Bad", "") + "<View Name='Broken'");
    // The damaged file stands before the good one, so Good is found only if loading goes on after
    // a failure. The comment, the loose text and the 'Other' element are passed over, and
    // 'descriptor' counts like 'Descriptor'.
    const std::string list = WriteText("List.xml", "<List><!-- pages --><Descriptor file='" + bad +
                                                       "'/>text<Other file='x'/><descriptor file='" + good +
                                                       "'/></List>");
    // The result speaks for the list itself; a damaged file named in it shows up in the reports.
    EXPECT_TRUE(factory.LoadDescriptorList(list.c_str()));
    EXPECT_EQ(factory.GetDescriptorFileName(), list);
    EXPECT_NE(factory.FindPage(Id("Good")), nullptr);
    EXPECT_EQ(factory.FindPage(Id("Bad")), nullptr);
    EXPECT_EQ(factory.GetPageCount(), 1u);
    ASSERT_EQ(factory.GetReports().size(), 1u);
    EXPECT_NE(factory.GetReports()[0].find("Bad.xml"), std::string::npos) << factory.GetReports()[0];

    factory.ClearReports();
    // The closing tag of the list is left out. One complete entry before the break is not enough
    // for the load to succeed.
    const std::string damagedList = WriteText("BadList.xml", "<List><Descriptor file='" + good + "'/>");
    EXPECT_FALSE(factory.LoadDescriptorList(damagedList.c_str()));
    EXPECT_EQ(factory.GetPageCount(), 1u);
    ASSERT_EQ(factory.GetReports().size(), 1u);
    EXPECT_NE(factory.GetReports()[0].find("BadList.xml"), std::string::npos);
}

// The limits met here are 127 characters for values and widget names and 63 for page names. The 80
// characters of longName therefore fit a widget but not a page.
TEST_F(PageFactoryTest, OverLongTextsAreCutAndReported)
{
    const std::string longName(80, 'n');
    const std::string longValue(140, 'v');
    ASSERT_TRUE(Read("<Pages>" +
                     Page("P", "<Widget Type='Widget' Name='" + longName + "'><Property Name='V' Value='" +
                                   std::string(120, 'x') + "{Index}{Index}{Index}{Index}'/></Widget>"
                                   "<Property Name='V' Value='" + longValue + "'/>") +
                     "</Pages>"));
    const Descriptor* page = factory.FindPage(Id("P"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetChild(0)->GetName(), longName) << "widget names keep 127 characters";
    // The value is cut as read (120 characters and one "{Index}"), then substituted.
    EXPECT_EQ(*page->GetChild(0)->FindValue("V"), std::string(120, 'x') + "0");
    EXPECT_EQ(page->FindValue("V")->size(), 127u);
    // One report for each of the two values that were cut; the widget name of 80 characters adds
    // none.
    EXPECT_EQ(factory.GetReportCount(), 2u);
    factory.ClearReports();
    ASSERT_TRUE(Read("<Pages><View Type='View' Name='" + longName + "'/><Widget Name='W:99999999'/></Pages>"));
    // The page is entered under the shortened name, so the id to look for is made from the first
    // 63 characters.
    EXPECT_NE(factory.FindPage(ZUN::CObjectId(std::string_view(longName).substr(0, 63))), nullptr);
    EXPECT_EQ(factory.GetReportCount(), 2u) << "the name cut, the copies bounded";
}

// The factory is found in the global registry by name, and the action is run through its reflected
// class, so the names used here are ones that callers without the type depend on.
TEST_F(PageFactoryTest, TheFactoryIsPublishedAndReloadsItsList)
{
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    ASSERT_NE(registry, nullptr);
    const ZUN::RegistryBinding* binding = registry->Find(CPageFactory::kRegistryName);
    ASSERT_NE(binding, nullptr);
    const std::string file = WriteText("Reload.xml", "<Pages>" + Page("One", "") + "</Pages>");
    const std::string list = WriteText("ReloadList.xml", "<List><Descriptor file='" + file + "'/></List>");
    ASSERT_TRUE(factory.LoadDescriptorList(list.c_str()));
    EXPECT_NE(factory.FindPage(Id("One")), nullptr);
    // The list and the path stay the same and only the content changes, so finding page Two proves
    // that the file was read again.
    WriteText("Reload.xml", "<Pages>" + Page("Two", "") + "</Pages>");
    // The reflected class's action, as the debugging tools run it.
    const auto* cls = CPageFactory::GetMetaClass();
    ASSERT_NE(cls, nullptr);
    EXPECT_NE(cls->FindProperty("m_Descriptors"), nullptr);
    EXPECT_NE(cls->FindProperty("m_szDescriptorFileName"), nullptr);
    EXPECT_TRUE(cls->InvokeAction(&factory, "ReloadXml"));
    // Reloading replaces the loaded pages instead of adding to them; otherwise One would still be
    // found beside Two.
    EXPECT_EQ(factory.FindPage(Id("One")), nullptr);
    EXPECT_NE(factory.FindPage(Id("Two")), nullptr);
}

} // namespace

namespace {

// A view that notes, when the factory shows it, whether its navigation was on.
class NavigationProbe : public View {
public:
    using View::View;
    void OnShow() override
    {
        // The base runs first, so the state noted is the one that the view has after its own
        // handling of being shown.
        View::OnShow();
        s_enabledAtShow.push_back(IsNavigationEnabled());
    }
    // Static, because the factory creates the views and shows them before CreatePage returns, when
    // a test has no pointer to them yet. It keeps its entries between pages, so a test clears it
    // first.
    static inline std::vector<bool> s_enabledAtShow;
};

} // namespace

TEST_F(PageFactoryTest, APageKeepsItsNavigationOffUntilItIsBuiltThenGetsItsSetting)
{
    using namespace Widgets::Descriptors;
    factory.RegisterViewFactory(&CreateViewObject<NavigationProbe>, Id("NavigationProbe"));
    factory.GetPropertiesRegister().RegisterProperty("NavigationEnabled", &View::SetNavigationEnabled,
                                                     CPropertiesRegister::kNullValue);
    // The probe class is registered under an id of its own, so the properties of View, among them
    // "NavigationEnabled", have to be passed on to that id.
    factory.GetPropertiesRegister().InheritProperties(View::kType.GetId(), Id("NavigationProbe"));
    ASSERT_TRUE(Read("<Pages>" +
                     Page("On", "<Property Name='NavigationEnabled' Value='true'/>" +
                                    Page("Inner", "<Property Name='NavigationEnabled' Value='true'/>",
                                         "NavigationProbe"),
                          "NavigationProbe") +
                     Page("Off", "<Property Name='NavigationEnabled' Value='false'/>", "NavigationProbe") + "</Pages>"));
    NavigationProbe::s_enabledAtShow.clear();
    View* on = factory.CreatePage("On", true);
    ASSERT_NE(on, nullptr);
    // Two entries, one for the page and one for Inner, and both false although their descriptors
    // ask for true. The wish takes effect once the whole page is built.
    EXPECT_EQ(NavigationProbe::s_enabledAtShow, (std::vector<bool>{false, false})) << "off while being built";
    EXPECT_TRUE(on->IsNavigationEnabled());
    ASSERT_EQ(on->GetChildViewCount(), 1u);
    EXPECT_TRUE(on->GetChildView(0)->IsNavigationEnabled());
    // The suspension made for the build has ended, so later calls to SetNavigationEnabled act at
    // once.
    EXPECT_FALSE(on->IsNavigationSuspended());
    View* off = factory.CreatePage("Off", true);
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->IsNavigationEnabled());
    MemDeleteObject(off);
    MemDeleteObject(on);
}

// The plug-in descriptor names Probe, a class that can be created as a widget, so it is the kind
// of the descriptor that keeps it out. It is dropped for the view as well, not moved up to it.
TEST_F(PageFactoryTest, OnlyWidgetDescriptorsUnderAWidgetBecomeItsChildren)
{
    ASSERT_TRUE(Read("<Pages>" +
                     Page("P", "<Widget Type='Probe' Name='Parent'>"
                               "<Widget Type='Probe' Name='Kid'/>"
                               "<Plugin Type='Probe' Name='NotAWidget'/>"
                               "</Widget>") +
                     "</Pages>"));
    View* view = factory.CreatePage("P", true);
    ASSERT_NE(view, nullptr);
    Widget* parent = view->FindWidget("Parent");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->GetChildCount(), 1u);
    EXPECT_NE(parent->FindChild("Kid"), nullptr);
    EXPECT_EQ(parent->FindChild("NotAWidget"), nullptr);
    EXPECT_EQ(view->FindPlugin("NotAWidget"), nullptr) << "nor a plug-in of the view";
    MemDeleteObject(view);
}

TEST_F(PageFactoryTest, APluginDescriptorUnderAWidgetIsNotMadeAWidgetEvenOfAWidgetClass)
{
    using namespace Widgets::Descriptors;
    // The descriptors are put together by hand here, so the rule is checked in CreateWidget
    // itself, whatever the reading of a file lets through.
    WidgetDescriptor* parent = MemNew<WidgetDescriptor>(Probe::kType.GetId(), "Parent", "");
    parent->AddChild(MemNew<WidgetDescriptor>(Probe::kType.GetId(), "Kid", ""));
    parent->AddChild(MemNew<PluginDescriptor>(Probe::kType.GetId(), "NotAWidget", ""));
    parent->AddChild(MemNew<ViewDescriptor>(Probe::kType.GetId(), "NorThis", ""));
    Widget* made = factory.CreateWidget(*parent);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetChildCount(), 1u);
    EXPECT_NE(made->FindChild("Kid"), nullptr);
    MemDeleteObject(made);
    // Only the parent descriptor is deleted: the three passed to AddChild belong to it.
    MemDeleteObject(parent);
}
