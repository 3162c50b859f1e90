// Menu button models: their properties by name, null strings with nothing pending, and a
// button bound to a model taking its text, response and focus switch.
#include "libs/widget/Button.h"
#include "libs/widget/ButtonModel.h"
#include "libs/widget/DataRequester.h"
#include "libs/widget/TryGetValue.h"
#include "libs/widget/tests/BasicWidgetsTestSupport.h"

namespace {

// Counts notifications only; it never looks at the model it is given.
struct Counting : IDataRequester {
    int heard = 0;
    bool OnModelChanged(Widgets::DataView::IModel*) override
    {
        ++heard;
        return false;
    }
};

TEST(ButtonModel, AFreshModelAnswersNullStringsWithNoChangePending)
{
    Widgets::DataView::Button model;
    Counting observer;
    for (const char* name : {"Name", "Image", "Response"}) {
        Widgets::DataView::IModel* p = model.GetPropertyIndex(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_FALSE(p->IsChanged()) << name;
        // Starts as a pointer that is not null, so the null found afterwards must have been
        // written by TryGetValue. The value 1 is never dereferenced.
        const char* value = reinterpret_cast<const char*>(1);
        ASSERT_TRUE(Widgets::DataView::TryGetValue(p, &value)) << name;
        EXPECT_EQ(value, nullptr) << name;
        p->AddObserver(&observer);
    }
    // The observers are in place by now, so any change pending since construction would be heard
    // here.
    model.CommitChanges();
    EXPECT_EQ(observer.heard, 0) << "nothing pending";
    for (const char* name : {"Text", "Visible", "State", "Description", "LongDescription"})
        EXPECT_NE(model.GetPropertyIndex(name), nullptr) << name;
    // The three strings above and the five names just checked make up the 8, so a property added
    // to the model has to be counted here too.
    EXPECT_EQ(model.GetPropertyCount(), 8u);
    Widgets::DataView::ButtonNewObject marked;
    EXPECT_NE(marked.GetPropertyIndex("NewObjectVisible"), nullptr);
    Widgets::DataView::ButtonPlayerImageObject player;
    EXPECT_NE(player.GetPropertyIndex("PlayerImage"), nullptr);
    EXPECT_EQ(player.GetPropertyCount(), 10u) << "the colour is not published";
}

TEST(ButtonModel, AButtonBoundToTheModelTakesItsValuesWhenCommitted)
{
    Widgets::DataView::Button model;
    Widgets::Button button("Btn");
    button.RegisterDataProperties();
    for (const char* name : {"Text", "Response", "CanHaveFocus"}) {
        // The data property and the model property need not share a name: the button's
        // "CanHaveFocus" follows the model's "Visible", so a model that is not visible makes the
        // button unselectable.
        Widgets::DataView::IModel* p = model.GetPropertyIndex(std::string(name) == "CanHaveFocus" ? "Visible" : name);
        button.BindDataProperty(nullptr, ZUN::CObjectId(name), p);
    }
    TextLib::TextEntry text;
    text.SetText(u"Start");
    model.Text.Set(text);
    model.Response.Set("START_RACE");
    model.Visible.Set(false);
    // The values set above reach the button through this single commit on the model, not through
    // one for each property.
    model.CommitChanges();
    EXPECT_EQ(button.GetLabel().GetText().GetLiteralText(), u"Start");
    EXPECT_STREQ(button.GetResponse(), "START_RACE");
    EXPECT_FALSE(button.IsSelectable());
}

} // namespace
