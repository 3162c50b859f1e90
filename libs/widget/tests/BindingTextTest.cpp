/*
 * Checks the way a binding text becomes live data on a widget. ParseBinding splits the text into a
 * model path and an optional decorator; the decorator then stands between the observed property
 * and the requester it wraps, changing the value on its way. The later tests bind whole widgets,
 * where a committed change travels from the property through the decorator to the data property.
 * The last two destroy the widget or the model first and check that neither side keeps a pointer
 * to the other.
 */
#include "libs/widget/PageFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "libs/text/TextEntry.h"
#include "libs/widget/ConverterDataRequesterDecorator.h"
#include "libs/widget/DataRequesterFunctor.h"
#include "libs/widget/ModelPath.h"
#include "libs/widget/NegationDataRequesterDecorator.h"
#include "libs/widget/Widget.h"
#include "libs/widget/WrappedProperty.h"

using namespace Widgets::DataView;
using Widgets::Descriptors::CPageFactory;

namespace {

enum class Decorator { None, Negation, Converter };

// A type outside the two known ones fails the test instead of passing for "no decorator".
// ADD_FAILURE does not leave the function, so a return still has to follow it.
Decorator KindOf(const DataRequesterDecorator* d)
{
    if (!d) return Decorator::None;
    if (dynamic_cast<const NegationDataRequesterDecorator*>(d)) return Decorator::Negation;
    if (dynamic_cast<const ConverterDataRequesterDecorator<int32_t, TextLib::TextEntry>*>(d))
        return Decorator::Converter;
    ADD_FAILURE() << "unknown decorator " << typeid(*d).name();
    return Decorator::None;
}

// Keeps the last model it was told of and a copy of its value.
class Sink : public IDataRequester {
public:
    bool flag = false;
    // A copy, because the tests read it after OnModelChanged has returned, when the entry that was
    // handed in may be gone.
    std::u16string text;
    int calls = 0;
    // What OnModelChanged returns, set by a test to see whether a decorator passes on the wrapped
    // requester's result.
    bool answer = false;
    bool OnModelChanged(IModel* model) override
    {
        ++calls;
        TryGetValue(model, &flag);
        const TextLib::TextEntry* entry = nullptr;
        if (TryGetClassValue(model, &entry)) text = entry->GetLiteralText();
        return answer;
    }
};

} // namespace

TEST(BindingText, BracedPathsAndTheirMarkers)
{
    struct Case {
        const char* text;
        bool braced;
        const char* path;
        Decorator decorator;
    };
    // The path runs from the first opening brace to the last closing one, so "{a}{b}" gives
    // "a}{b". Only a marker in front of the brace counts: "{x}!" is plain, and in
    // "IntToTextEntry!{n}" the negation wins over the converter. "{x" still yields the path "x"
    // but is reported as not braced, so the flag has to be looked at and not the path alone.
    const Case cases[] = {
        {"{a/b}", true, "a/b", Decorator::None},
        {"{Controller/Standings}", true, "Controller/Standings", Decorator::None},
        {"{x}!", true, "x", Decorator::None},
        {"!{x}", true, "x", Decorator::Negation},
        {"IntToTextEntry{n}", true, "n", Decorator::Converter},
        {"{n}IntToTextEntry", true, "n", Decorator::None},
        {"IntToTextEntry!{n}", true, "n", Decorator::Negation},
        {"{a}{b}", true, "a}{b", Decorator::None},
        {"{}", true, "", Decorator::None},
        {"{x", false, "x", Decorator::None},
        {"no braces", false, "", Decorator::None},
        {"}{", false, "", Decorator::None},
        {"", false, "", Decorator::None},
    };
    for (const Case& c : cases) {
        // Both outputs start with values no case expects, so each parse has to write them, even
        // for an empty text.
        std::string path = "before";
        bool braced = !c.braced;
        auto d = CPageFactory::ParseBinding(c.text, &path, &braced);
        EXPECT_EQ(c.braced, braced) << c.text;
        EXPECT_EQ(c.path, path) << c.text;
        EXPECT_EQ(c.decorator, KindOf(d.get())) << c.text;
    }
}

TEST(BindingText, ANegationHandsTheFlagOnNegatedAndLeavesTheModelAlone)
{
    auto d = CPageFactory::ParseBinding("!{Locked}", nullptr, nullptr);
    ASSERT_NE(nullptr, d);
    // The decorator owns the sink after SetInner; the raw pointer is good only while d lives.
    auto* sink = new Sink;
    d->SetInner(std::unique_ptr<IDataRequester>(sink));
    WrappedProperty<bool> locked(true);
    IModel parent;
    parent.RegisterProperty("Locked", &locked);
    // The property holds true and the sink receives false, while the property itself keeps true.
    // The negated value travels in a separate property, which is why the parent does not turn
    // dirty.
    EXPECT_FALSE(d->OnModelChanged(&locked));
    EXPECT_EQ(1, sink->calls);
    EXPECT_FALSE(sink->flag);
    EXPECT_TRUE(locked.Get());
    EXPECT_FALSE(parent.IsDirty()) << "the stand-in has no parent";
    sink->answer = true;
    EXPECT_TRUE(d->OnModelChanged(&locked)) << "the wrapped requester's answer";
    // A null model is handed on; a property of another kind hands nothing on.
    EXPECT_TRUE(d->OnModelChanged(nullptr));
    WrappedProperty<int32_t> number(1);
    // The sink would still answer true here, so the false shows that it was not asked. Its count
    // stays at 3: two calls with the flag and one with null.
    EXPECT_FALSE(d->OnModelChanged(&number));
    EXPECT_EQ(3, sink->calls);
}

TEST(BindingText, AConverterHandsANumberOnAsItsDecimalText)
{
    auto d = CPageFactory::ParseBinding("IntToTextEntry{Laps}", nullptr, nullptr);
    ASSERT_NE(nullptr, d);
    auto* sink = new Sink;
    d->SetInner(std::unique_ptr<IDataRequester>(sink));
    WrappedProperty<int32_t> laps(-42);
    d->OnModelChanged(&laps);
    EXPECT_EQ(u"-42", sink->text);
    WrappedProperty<bool> flag(true);
    // A bool is not the int32_t this converter reads, so nothing reaches the sink and its count
    // stays at 1 from the number before.
    EXPECT_FALSE(d->OnModelChanged(&flag));
    EXPECT_EQ(1, sink->calls);
    DataRequesterDecorator bare;
    EXPECT_FALSE(bare.OnModelChanged(&laps)) << "nothing wrapped";
}

TEST(BindingText, WidgetDataPropertiesFollowTheirModelsThroughBindings)
{
    Widgets::Widget w("Box");
    w.RegisterDataProperties();
    WrappedProperty<bool> hidden(false), enabled(true);
    WrappedProperty<ZUN::GVector2> at;
    WrappedProperty<uint8_t> alpha;
    WrappedProperty<ZUN::GVector4> colour;
    IModel page;
    page.RegisterProperty("Hidden", &hidden);
    page.RegisterProperty("Enabled", &enabled);
    page.RegisterProperty("At", &at);
    page.RegisterProperty("Alpha", &alpha);
    page.RegisterProperty("Colour", &colour);
    struct Binding {
        const char* text;
        const char* property;
    };
    // "Hidden" appears twice on purpose: once for "Visible", and once for a property the widget
    // does not have. Its observer count of 1 below shows that only the first was bound.
    const Binding bindings[] = {{"!{Hidden}", "Visible"},  {"{Enabled}", "Enabled"}, {"{At}", "Position"},
                                {"{Alpha}", "Alpha"},      {"{Colour}", "Color"},    {"{Hidden}", "Unknown"}};
    for (const Binding& b : bindings) {
        std::string path;
        bool braced = false;
        auto decorator = CPageFactory::ParseBinding(b.text, &path, &braced);
        ASSERT_TRUE(braced);
        w.BindDataProperty(std::move(decorator), ZUN::CObjectId(b.property), FindModelByPath(&page, path));
    }
    EXPECT_NE(nullptr, dynamic_cast<NegationDataRequesterDecorator*>(w.FindDataRequester(ZUN::CObjectId("Visible"))));
    EXPECT_EQ(1u, hidden.GetObserverCount()) << "an unknown property binds nothing";

    hidden.Set(true);
    enabled.Set(false);
    at.Set(ZUN::GVector2{30, 40});
    alpha.Set(77);
    colour.Set(ZUN::GVector4{0, 1, 0, 1});
    // One commit on the page delivers all five changes. The colour's fourth component of 1 becomes
    // a multiplier of 256 and replaces the 77 that alpha had put there; its second component of 1
    // becomes 255 in add[1].
    page.CommitChanges();
    EXPECT_FALSE(w.IsVisible());
    EXPECT_FALSE(w.IsEnabled());
    EXPECT_EQ(30.0f, w.GetTransform()(3, 0));
    EXPECT_EQ(40.0f, w.GetTransform()(3, 1));
    EXPECT_EQ(256, w.GetColorTransform().mul[3]) << "the colour came after the alpha";
    EXPECT_EQ(255, w.GetColorTransform().add[1]);
    // Setting the same 77 again still counts as a change. The commit therefore brings the alpha
    // back over the multiplier the colour left.
    alpha.Set(77);
    page.CommitChanges();
    EXPECT_EQ(77, w.GetColorTransform().mul[3]);
    // The same data property registered again keeps its first requester.
    IDataRequester* visible = w.FindDataRequester(ZUN::CObjectId("Visible"));
    w.RegisterDataProperties();
    EXPECT_EQ(visible, w.FindDataRequester(ZUN::CObjectId("Visible")));
}

TEST(BindingText, AWidgetThatGoesLeavesTheModelsItsPropertiesObserved)
{
    WrappedProperty<bool> visible(true);
    {
        Widgets::Widget w("Box");
        w.RegisterDataProperties();
        w.BindDataProperty(nullptr, ZUN::CObjectId("Visible"), &visible);
        // A second binding to the same data property adds an observer and does not replace the
        // first, hence the count of 2.
        w.BindDataProperty(CPageFactory::ParseBinding("!{x}", nullptr, nullptr), ZUN::CObjectId("Visible"), &visible);
        EXPECT_EQ(2u, visible.GetObserverCount());
    }
    EXPECT_EQ(0u, visible.GetObserverCount());
    // With an observer left behind, this commit would call into the destroyed widget's requesters.
    visible.Set(false);
    visible.CommitChanges();
}

TEST(BindingText, AModelThatGoesFirstLeavesTheWidgetsRequestersClean)
{
    Widgets::Widget w("Box");
    w.RegisterDataProperties();
    {
        WrappedProperty<bool> visible(true);
        w.BindDataProperty(nullptr, ZUN::CObjectId("Visible"), &visible);
        EXPECT_EQ(1u, w.FindDataRequester(ZUN::CObjectId("Visible"))->GetObservedModels().size());
    }
    // The dying property has to take itself out of the requester's list, or the widget, which is
    // destroyed later, would be left with a dangling pointer.
    EXPECT_TRUE(w.FindDataRequester(ZUN::CObjectId("Visible"))->GetObservedModels().empty());
}
