// Switches step a value through a list model with their arrow buttons and the left and
// right inputs: on a page whose root, arrows and bar are real movie objects.
#include "libs/widget/Switch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/View.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/ClippedImage.h"
#include "libs/widget/DUN_ZOLabelSwitch.h"
#include "libs/widget/IModelFactory.h"
#include "libs/widget/LabelImageSwitch.h"
#include "libs/widget/LabelSwitch.h"
#include "libs/widget/PTK_DefaultListModel.h"
#include "libs/widget/PTK_TextfieldMapListModel.h"
#include "libs/widget/Slider.h"
#include "libs/widget/WrappedProperty.h"

namespace {

// The buttons "SWITCH", "BTN_prev" and "BTN_next" and the sprite "IMG_barra", top level.
std::vector<uint8_t> SwitchMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFF0000FFu);
    MovieWriter::ButtonRecord record;
    record.character = 1;
    // Character 1 is the shape, 2 a button made of it and 3 a sprite holding it. The root and both
    // arrows share button 2, which gives them the navigation states that the tests read and set;
    // the bar needs none.
    w.DefineButton(2, {record}, MovieActions());
    w.BeginSprite(3);
    MovieWriter::Place inner;
    inner.character = 1;
    w.PlaceObject2(inner);
    w.ShowFrame();
    w.EndSprite();
    const std::pair<const char*, uint16_t> objects[] = {
        {"SWITCH", 2}, {"BTN_prev", 2}, {"BTN_next", 2}, {"IMG_barra", 3}};
    uint16_t depth = 1;
    for (const auto& [name, character] : objects) {
        MovieWriter::Place place;
        place.character = character;
        place.depth = depth++;
        place.name = name;
        w.PlaceObject2(place);
    }
    w.ShowFrame();
    w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    EXPECT_FALSE(w.Failed()) << w.GetError();
    return bytes;
}

class EmptyView : public CXR_ZView {
public:
    void Release() override { delete this; }
};

// Counts the value notices a switch sends.
class Listener : public IObject {
public:
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override
    {
        // Other events are left out, so the size of the vector counts value notices alone. Going
        // through intptr_t keeps the sign of a negative value.
        if (event == Widgets::Switch::kValueChangedEvent) heard.push_back(int32_t(intptr_t(argument)));
    }
    std::vector<int32_t> heard;
};

// A factory that makes numeric lists of items 0 to 4 and counts what it made.
class FiveItems : public IModelFactory {
public:
    // The name is ignored: whatever model type a switch asks for, it gets a new list of 0 to 4,
    // and `made` tells whether it asked once.
    PTK_ListModel* CreateModel(const char* name) override
    {
        ++made;
        return MemNew<PTK_DefaultListModel>(0, 4, 1);
    }
    int made = 0;
};

SInputMessage Input(int8_t code)
{
    SInputMessage message;
    message.code = code;
    return message;
}

// A switch's page: the movie open, the root and its arrows as widgets of the switch.
class SwitchPage : public ::testing::Test {
protected:
    // `withNext` false: the root holds no "BTN_next" widget.
    void Open(Widgets::Switch& s, bool withNext = true)
    {
        const std::vector<uint8_t> bytes = SwitchMovie();
        key = player.OpenMovieImage("Menu\\Switch.mwf", bytes.data(), bytes.size(), true,
                                    [](CXR_ZFlashFile*, const char*) { return new EmptyView; });
        ASSERT_NE(key, 0) << player.GetLastError();
        movie = player.FindMovie(key);
        player.Update(1.0f / 30.0f);
        auto* root = MemNew<Widgets::Widget>("SWITCH");
        root->AddChild(MemNew<Widgets::Widget>("BTN_prev"));
        if (withNext) root->AddChild(MemNew<Widgets::Widget>("BTN_next"));
        root->AddChild(MemNew<Widgets::ClippedImage>("IMG_barra", false, uint8_t(3)));
        s.AddWidget(root);
        s.SetRootWidgetName("SWITCH");
        for (const char* name : {"SWITCH", "BTN_prev", "BTN_next", "IMG_barra"}) {
            // The movie still places "BTN_next"; what is absent is the switch's widget for it.
            if (!withNext && std::string(name) == "BTN_next") continue;
            CXR_ZPlacedObj* object = Find(name);
            ASSERT_NE(object, nullptr) << name;
            Widgets::Widget* widget = std::string(name) == "SWITCH" ? root : root->FindChild(name);
            ASSERT_TRUE(widget->Attach(object)) << name;
        }
    }
    CXR_ZPlacedObj* Find(const char* name) const { return movie->GetDisplayList()->FindPlacedByName(name); }
    // Gives null for an object that has no navigation state, so it is asked only for the buttons.
    CXR_ZNavigationObj* Nav(const char* name) const { return dynamic_cast<CXR_ZNavigationObj*>(Find(name)); }
    // Sets the state directly, without moving any focus through the player, since the switch takes
    // left and right only while its root is focused.
    void Focus() { Nav("SWITCH")->SetState(CXR_ZNavigationObj::kFocused); }

    CXR_ZPlayer player;
    int32_t key = 0;
    CXR_ZFlashFile* movie = nullptr;
};

} // namespace

TEST_F(SwitchPage, AtTheLastItemTheNextArrowHidesAndARightPressIsPassedOn)
{
    FiveItems factory;
    IModelFactory* before = GetModelFactory();
    // The factory is global and this one lives on the test's stack. It stays in place just for
    // OnShow, where the switch makes its model, and the old one returns before the first ASSERT,
    // so a failing test cannot leave a pointer to a factory that is gone.
    SetModelFactory(&factory);
    Widgets::LabelSwitch s("Switch", nullptr);
    s.SetModelType("Options_Traction");
    Open(s);
    s.OnShow();
    SetModelFactory(before);
    ASSERT_EQ(factory.made, 1);
    ASSERT_NE(s.GetModel(), nullptr);
    EXPECT_EQ(s.GetValue(), 0) << "a new model starts at its first index";
    // Added after the model was bound, so the listener hears only the values set from here on.
    Listener listener;
    s.AddObserver(&listener);
    s.SetValue(4);
    EXPECT_EQ(listener.heard, std::vector<int32_t>{4});
    EXPECT_FALSE(s.GetNextButton()->IsVisible());
    EXPECT_TRUE(s.GetPrevButton()->IsVisible());

    Focus();
    // OnInputPress returns true to pass the input on and false when the switch took it.
    EXPECT_TRUE(s.OnInputPress(Input(CXR_ZInputMng::kPovRight))) << "the hidden arrow takes no press";
    EXPECT_EQ(s.GetValue(), 4);
    EXPECT_EQ(listener.heard.size(), 1u) << "nothing notified";

    // The press steps at once, from 4 to 3, and shows the arrow as pressed; the release only puts
    // the arrow back to focused. With 3 below the last item the next arrow returns.
    EXPECT_FALSE(s.OnInputPress(Input(CXR_ZInputMng::kJoy1Left)));
    EXPECT_EQ(s.GetValue(), 3);
    EXPECT_EQ(Nav("BTN_prev")->GetState(), CXR_ZNavigationObj::kPressed);
    EXPECT_FALSE(s.OnInputRelease(Input(CXR_ZInputMng::kJoy1Left)));
    EXPECT_EQ(Nav("BTN_prev")->GetState(), CXR_ZNavigationObj::kFocused);
    EXPECT_TRUE(s.GetNextButton()->IsVisible());
    EXPECT_EQ(listener.heard.back(), 3);

    s.SetAlwaysVisibleButtons(true);
    s.SetValue(4);
    EXPECT_TRUE(s.GetNextButton()->IsVisible()) << "\"AlwaysVisibleButtons\"";
    // The listener is declared after the switch and is destroyed first, so it must not stay
    // registered.
    s.RemoveObserver(&listener);
}

TEST_F(SwitchPage, AMissingArrowIsSkippedAndTheOtherStillSteps)
{
    FiveItems factory;
    IModelFactory* before = GetModelFactory();
    SetModelFactory(&factory);
    Widgets::LabelSwitch s("Switch", nullptr);
    s.SetModelType("Options_Traction");
    Open(s, false);
    s.OnShow();
    SetModelFactory(before);
    ASSERT_NE(s.GetModel(), nullptr);
    EXPECT_EQ(s.GetNextButton(), nullptr);
    // The value 2 leaves room both ways, so a right press that steps nothing is due to the absent
    // arrow and not to the end of the list.
    s.SetValue(2);
    EXPECT_TRUE(s.GetPrevButton()->IsVisible());
    Focus();
    EXPECT_TRUE(s.OnInputPress(Input(CXR_ZInputMng::kPovRight))) << "no arrow to press: passed on";
    // Press and release differ here: the press found no arrow and went on, but a focused switch
    // still consumes the release.
    EXPECT_FALSE(s.OnInputRelease(Input(CXR_ZInputMng::kPovRight)));
    EXPECT_EQ(s.GetValue(), 2);
    EXPECT_FALSE(s.OnInputPress(Input(CXR_ZInputMng::kPovLeft)));
    EXPECT_EQ(s.GetValue(), 1);
    // Going into read-only and out again walks over both arrows, so it has to cope with the null
    // one.
    s.SetReadOnly(true);
    s.SetReadOnly(false);
    EXPECT_TRUE(s.GetPrevButton()->IsVisible());
}

// Without focus the release is passed on too, unlike on a focused switch. The value starts at 0,
// the first index, so a right press wrongly taken would show as 1.
TEST_F(SwitchPage, WithoutFocusLeftAndRightAreNotItsOwn)
{
    Widgets::Switch s("Switch", nullptr);
    Open(s);
    s.OnShow();
    s.SetModel(MemNew<PTK_DefaultListModel>(0, 4, 1));
    Nav("SWITCH")->SetState(CXR_ZNavigationObj::kNormal);
    EXPECT_TRUE(s.OnInputPress(Input(CXR_ZInputMng::kPovRight)));
    EXPECT_EQ(s.GetValue(), 0);
    EXPECT_TRUE(s.OnInputRelease(Input(CXR_ZInputMng::kPovRight)));
}

TEST_F(SwitchPage, AReadOnlySwitchPassesPressesConsumesReleasesAndFades)
{
    Widgets::Switch s("Switch", nullptr);
    Open(s);
    s.OnShow();
    s.SetModel(MemNew<PTK_DefaultListModel>(0, 4, 1));
    // In the middle of 0 to 4 both arrows would be visible and either press could step, so what
    // follows comes from the read-only state alone.
    s.SetValue(2);
    s.SetReadOnly(true);
    Focus();
    EXPECT_TRUE(s.OnInputPress(Input(CXR_ZInputMng::kPovLeft)));
    EXPECT_TRUE(s.OnInputPress(Input(CXR_ZInputMng::kPovRight)));
    EXPECT_EQ(s.GetValue(), 2);
    EXPECT_FALSE(s.OnInputRelease(Input(CXR_ZInputMng::kPovLeft)));
    EXPECT_FALSE(s.OnInputRelease(Input(CXR_ZInputMng::kPovRight)));
    EXPECT_FALSE(s.GetPrevButton()->IsVisible());
    EXPECT_FALSE(s.GetNextButton()->IsVisible());
    // Index 3 of the multipliers is alpha, so the switch fades without a change of color.
    EXPECT_EQ(s.GetRootWidget()->GetColorTransform().mul[3], Widgets::Switch::kReadOnlyAlpha);
    s.SetReadOnly(false);
    EXPECT_EQ(s.GetRootWidget()->GetColorTransform().mul[3], Widgets::Switch::kEditableAlpha);
}

TEST_F(SwitchPage, ModelsAreBoundSilentlyAndTheDataValueIsNotAnnounced)
{
    Widgets::Switch s("Switch", nullptr);
    Open(s);
    s.OnShow();
    EXPECT_FALSE(s.GetNextButton()->IsVisible()) << "no model: both arrows hidden";
    Listener listener;
    s.AddObserver(&listener);
    // The first index is 3 and not 0, which shows that the starting value comes from the model.
    auto* first = MemNew<PTK_DefaultListModel>(3, 9, 1);
    s.SetModel(first);
    EXPECT_EQ(s.GetValue(), 3);
    // With true the change is announced. Binding the same model again must neither go back to 3
    // nor drop the model, which is still in use; the single 5 heard also shows that the first
    // binding told nothing.
    s.ChangeValue(5, true);
    s.SetModel(first);
    EXPECT_EQ(s.GetValue(), 5) << "the same model changes nothing";
    ASSERT_EQ(listener.heard, std::vector<int32_t>{5});

    // Registering comes first, since FindDataRequester finds "Value" only among the registered
    // properties.
    s.RegisterDataProperties();
    Widgets::DataView::WrappedProperty<int32_t> value;
    value.Set(7);
    IDataRequester* requester = s.FindDataRequester(ZUN::CObjectId("Value"));
    ASSERT_NE(requester, nullptr);
    EXPECT_FALSE(requester->OnModelChanged(&value));
    EXPECT_EQ(s.GetValue(), 7);
    EXPECT_EQ(listener.heard.size(), 1u) << "the data property does not notify";

    // The switch's own model goes with it when dropped.
    s.SetModel(nullptr);
    EXPECT_EQ(s.GetModel(), nullptr);

    // A model that stays someone else's survives being replaced.
    PTK_TextfieldMapListModel kept;
    // The flag must be set before this model is dropped: `kept` lives on the stack, and a switch
    // that owned it would delete it. The observer count shows the switch joining when the model is
    // bound and leaving when it is replaced.
    s.SetSaveModel(true);
    s.SetModel(&kept);
    EXPECT_EQ(kept.GetObserverCount(), 1u);
    s.SetModel(MemNew<PTK_DefaultListModel>(0, 1, 1));
    EXPECT_EQ(kept.GetObserverCount(), 0u);
    // The list bound now came from MemNew, so the flag goes back to let the switch own its model
    // again.
    s.SetSaveModel(false);
    s.RemoveObserver(&listener);
}

TEST_F(SwitchPage, AListChangeRefreshesTheShownTextWithoutChangingTheValue)
{
    Widgets::LabelSwitch s("Switch", nullptr);
    Open(s);
    s.OnShow();
    auto* model = MemNew<PTK_TextfieldMapListModel>();
    const PTK_TextfieldMapListModel::Entry entries[] = {{0, TextLib::TextEntry("ON", 0)}, {1, TextLib::TextEntry("OFF", 0)}};
    model->SetTexts(entries, 2);
    s.SetModel(model);
    // No notice is sent, but the label still follows the new value.
    s.ChangeValue(1, false);
    Widgets::Label* label = s.GetValueSet().GetLabel(0);
    EXPECT_TRUE(label->GetText().HasId(ZUN::CObjectId("OFF")));
    const PTK_TextfieldMapListModel::Entry renamed[] = {{0, TextLib::TextEntry("YES", 0)}, {1, TextLib::TextEntry("NO", 0)}};
    // SetTexts by itself tells nobody; the label changes when NotifyListChanged runs. The value is
    // a key, so 1 stays and picks the new text of key 1.
    model->SetTexts(renamed, 2);
    EXPECT_TRUE(label->GetText().HasId(ZUN::CObjectId("OFF"))) << "not told yet";
    model->NotifyListChanged();
    EXPECT_TRUE(label->GetText().HasId(ZUN::CObjectId("NO")));
    EXPECT_EQ(s.GetValue(), 1);
    EXPECT_TRUE(label->GetId().EqualsName("TXT_value"));
}

TEST(Switch, AModelThatGoesFirstIsLetGoOf)
{
    // A page's own model, saved by its switches, goes before the page's plug-ins do.
    Widgets::LabelSwitch s("Switch", nullptr);
    // The model is a local of the inner block, so the switch must not delete it. When the block
    // ends, the model's end has to reach the switch, or GetModel would give a dangling pointer.
    s.SetSaveModel(true);
    {
        PTK_TextfieldMapListModel model;
        const PTK_TextfieldMapListModel::Entry entries[] = {{4, TextLib::TextEntry("FOUR", 0)}};
        model.SetTexts(entries, 1);
        s.SetModel(&model);
        EXPECT_EQ(s.GetModel(), &model);
    }
    EXPECT_EQ(s.GetModel(), nullptr);
    // The value outlives the model and stays at 4, the first key it was given.
    s.Next();
    EXPECT_EQ(s.GetValue(), 4) << "no model: nothing to step";
}

TEST_F(SwitchPage, ASliderFillsItsBarInProportion)
{
    Widgets::Slider s("Slider", nullptr);
    Open(s);
    s.OnShow();
    s.SetModel(MemNew<PTK_DefaultListModel>(0, 10, 1));
    // Value 5 in a range from 0 to 10 fills 5 / 10 = 0.5 of the width.
    s.SetValue(5);
    Widgets::ClippedImage* bar = s.GetBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->GetFractionX(), 0.5f);
    EXPECT_FLOAT_EQ(bar->GetShownVertical(), 1.0f) << "horizontal only";
    s.SetShowSlider(false);
    EXPECT_FALSE(bar->IsVisible());

    // First and last are both 0, so a plain division would be 0 / 0, which is NaN for floats; the
    // slider has to give 0 instead.
    s.SetModel(MemNew<PTK_DefaultListModel>(0, 0, 1));
    EXPECT_EQ(s.GetValue(), 0);
    EXPECT_FALSE(std::isnan(bar->GetFractionX()));
    EXPECT_FLOAT_EQ(bar->GetFractionX(), 0.0f) << "a list of one item fills nothing";
}

TEST(Switch, PictureSwitchesNameTheirCells)
{
    Widgets::LabelImageSwitch s("Switch", nullptr);
    EXPECT_TRUE(s.GetValueSet().GetLabel(0)->GetId().EqualsName("TXT_value"));
    s.SetValueImageName("IMG_flag");
    EXPECT_TRUE(s.GetValueSet().GetBitmap(0)->GetId().EqualsName("IMG_flag"));
    // A null name is ignored and leaves the cell with the name it had.
    s.SetValueImageName(nullptr);
    EXPECT_TRUE(s.GetValueSet().GetBitmap(0)->GetId().EqualsName("IMG_flag"));
    EXPECT_EQ(s.GetValueWidget(), &s.GetValueSet());
    EXPECT_TRUE(s.GetValueSet().GetId().EqualsName(PTK_AbstractObjectSet::kUnusedName));
}

// The arguments of SetItems used here are the texts, their count, the current index and whether
// the ends wrap. No movie is open, so IsVisible reads what the switch has set on its arrows.
TEST(LabelSwitchOfOptions, StaysAtTheEndOrWrapsToTheStart)
{
    CDUN_ZOLabelSwitch s;
    s.SetNames("BTN_next", "BTN_prev", "TXT_value");
    TextLib::TextEntry items[5];
    for (int i = 0; i < 5; ++i) items[i].SetFromName("ITEM", uint16_t(i));
    s.SetItems(items, 5, 4, false);
    EXPECT_EQ(s.GetLabel().GetText().GetRow(), 4);
    EXPECT_FALSE(s.GetNextArrow().IsVisible());
    EXPECT_TRUE(s.GetPrevArrow().IsVisible());
    // The marker replaces the shown text behind the switch's back. A refresh would overwrite it,
    // so finding it again shows that a step that cannot move does not touch the label; the
    // Decrease that follows does.
    s.GetLabel().GetText().SetFromName("MARK", 0);
    s.Increase();
    EXPECT_EQ(s.GetCurrent(), 4);
    EXPECT_TRUE(s.GetLabel().GetText().HasId(ZUN::CObjectId("MARK"))) << "nothing refreshed";
    s.Decrease();
    EXPECT_EQ(s.GetCurrent(), 3);
    EXPECT_EQ(s.GetLabel().GetText().GetRow(), 3);

    s.SetItems(items, 5, 4, true);
    EXPECT_TRUE(s.GetNextArrow().IsVisible());
    // With wrap, one on from 4 of 5 items is 0, and one back from 0 is 4 again, so both arrows
    // stay useful at the ends.
    s.Increase();
    EXPECT_EQ(s.GetCurrent(), 0);
    s.Decrease();
    EXPECT_EQ(s.GetCurrent(), 4);

    s.SetItems(nullptr, 3, 2, false);
    EXPECT_EQ(s.GetLabel().GetText().GetLiteralText(), u"2") << "without texts the number shows";
    // Wrapping makes no difference with a single item, since a step would lead back to the same
    // one.
    s.SetItems(items, 1, 0, true);
    EXPECT_FALSE(s.GetNextArrow().IsVisible()) << "one item: no choice";
    EXPECT_FALSE(s.GetPrevArrow().IsVisible()) << "one item: no choice either way";
}

// The switch's own state: a step that changes the value sets the changed flag (one that
// cannot move leaves it clear), a text name shows that dictionary text by the value, the
// elapsed time grows with the updates; left and right are passed on while the switch is
// disabled or, inactive, while no focused object of its page is in the focused state.
TEST(LabelSwitchOfOptions, ChangedFlagTextNameElapsedTimeAndWhenInputIsTaken)
{
    CDUN_ZOLabelSwitch s;
    s.SetNames("BTN_next", "BTN_prev", "TXT_value");
    TextLib::TextEntry items[3];
    for (int i = 0; i < 3; ++i) items[i].SetFromName("ITEM", uint16_t(i));
    s.SetItems(items, 3, 2, false);
    EXPECT_FALSE(s.IsChanged());
    s.Increase();
    EXPECT_FALSE(s.IsChanged()) << "at the end nothing changed";
    EXPECT_FALSE(s.GetNextArrow().IsVisible());
    s.Decrease();
    EXPECT_TRUE(s.IsChanged());
    // The flag stays set until it is cleared, so it is cleared before the wrapping step; the
    // change seen afterwards then comes from that Decrease.
    s.ClearChanged();
    s.SetItems(items, 3, 0, true);
    s.Decrease();
    EXPECT_EQ(s.GetCurrent(), 2) << "with wrap the previous of the first is the last";
    EXPECT_TRUE(s.IsChanged());

    s.SetTextIdName("SWITCH_VALUE");
    // The new name shows after RefreshText. The row is the current value, 2, so one text name
    // covers all the values; a null name goes back to the item's own text.
    s.RefreshText();
    EXPECT_TRUE(s.GetLabel().GetText().HasId(ZUN::CObjectId("SWITCH_VALUE")));
    EXPECT_EQ(s.GetLabel().GetText().GetRow(), 2);
    s.SetTextIdName(nullptr);
    s.RefreshText();
    EXPECT_TRUE(s.GetLabel().GetText().HasId(ZUN::CObjectId("ITEM")));

    // Both steps are exact binary fractions, so their sum 0.75 carries no rounding.
    s.Update(0.25f);
    s.Update(0.5f);
    EXPECT_FLOAT_EQ(s.GetElapsedTime(), 0.75f);

    SInputMessage left;
    left.code = CXR_ZInputMng::kPovLeft;
    // Clearing the flag lets the check at the end show that neither press changed the value. A
    // left press that was taken would have stepped from 2 to 1.
    s.ClearChanged();
    EXPECT_TRUE(s.OnInputPress(left)) << "inactive and on no page: passed on";
    // Active alone would be enough to take the input, so the second press is turned down because
    // the switch is disabled and for no other reason.
    s.SetActive(true);
    s.SetEnabled(false);
    EXPECT_TRUE(s.OnInputPress(left)) << "disabled: passed on";
    EXPECT_EQ(s.GetCurrent(), 2);
    EXPECT_FALSE(s.IsChanged());
    EXPECT_FLOAT_EQ(s.GetElapsedTime(), 0.75f) << "input not taken leaves the time running";
}
