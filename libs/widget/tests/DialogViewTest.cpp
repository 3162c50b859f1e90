// Dialog views on their movies: the buttons and texts shown from the description, the
// placement from the layout parameters, the minimum display time before the exit, the
// first answer kept and the listeners told once the movie is gone.
#include "libs/widget/tests/DialogTestSupport.h"

using namespace DialogTest;

namespace {

// Each test starts with a fresh player and slot. It describes a dialog with Question, shows it
// through Open, then moves the movie and the stepped clock together with ui.Step. Answers come
// back through asker, which Open passes as the listener, so what it has heard shows whether a
// dialog is finished.
struct DialogViews : testing::Test {
    // The asker outlives the player: the dialogs still shown are closed when it goes, and
    // they tell their asker.
    Heard asker;
    DialogPlayer ui;
    // Declared after ui and so destroyed before it: the slot goes while the player that runs its
    // movie still exists.
    PlixMovieSlot slot;

    // Runs after the members are built, when ui has already pointed the installation at the dialog
    // folder. It rewrites the movies and options for each test, so a movie that one test overwrote
    // is not seen by the next.
    void SetUp() override { InstallGenericFamily(); }
    void TearDown() override { CXR_ZPlayerCfg::ResetOptions(); }

    // Takes up to four choices, the length of the answers array. A choice's id is its answer text
    // and its value is the index plus 10, so "NO", index 1, answers 11. No subtitle is set, which
    // the first test relies on.
    static DialogInfo Question(int choices)
    {
        DialogInfo info;
        info.SetFamily("generic");
        TextLib::TextEntry main;
        main.SetText(u"SAVE %%SLOT%%?");
        info.SetMainText(main);
        TextLib::TextEntry title;
        title.SetText(u"TITLE");
        info.SetTitle(title);
        const char* answers[] = {"YES", "NO", "CANCEL", "LATER"};
        for (int i = 0; i < choices; ++i) {
            TextLib::TextEntry label;
            label.SetText(ZUN::Utf8ToUtf16(answers[i]));
            info.AddChoice(label, ZUN::CObjectId(answers[i]), ZUN::GVariant::FromInt(i + 10));
        }
        return info;
    }
    // A refused dialog is recorded as a failure with its reason, but the helper still returns.
    // Callers therefore assert that the view is not null before they use it.
    Widgets::DialogView* Open(const DialogInfo& info, const Widgets::DialogTextParams& params = {})
    {
        std::string why;
        EXPECT_TRUE(DialogSlot::OpenDialog(slot, info, &asker, params, 0, &why)) << why;
        return dynamic_cast<Widgets::DialogView*>(DialogSlot::GetDialogView(slot));
    }
    std::u16string Shown(const char* name)
    {
        CXR_ZPlacedObj* o = slot.GetMovie() ? slot.GetMovie()->GetDisplayList()->FindPlacedByName(name) : nullptr;
        TextLib::TextEntry* text = o ? o->GetBoundText() : nullptr;
        if (!text) return u"<none>";
        text->Resolve(&ui.player.GetTextDictionarySet());
        const char16_t* raw = text->GetRawText(&ui.player.GetTextDictionarySet());
        return raw ? raw : u"";
    }
    // False for a name the movie lacks as well as for a hidden object, so a check for hiding needs
    // an object that the movie really places.
    bool Visible(const char* name)
    {
        CXR_ZPlacedObj* o = slot.GetMovie() ? slot.GetMovie()->GetDisplayList()->FindPlacedByName(name) : nullptr;
        return o && o->IsVisible();
    }
};

TEST_F(DialogViews, ThreeChoicesShowTheFirstThreeButtonsInTheThreeButtonMovieWithTheTexts)
{
    Widgets::DialogView* view = Open(Question(3), {{u"SLOT", u"SLOT 2"}});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(slot.GetName(), "Menu\\dialog_3.mwf") << "three buttons need the three-button model";
    // Four frames: the three of the entrance and the one that stops at "FRM_NAV_EN".
    ui.Step(4);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Visible(Widgets::DialogView::ChoiceButtonName(i).c_str())) << i;
    EXPECT_EQ(Shown("TXT_MAIN"), u"SAVE SLOT 2?") << "the parameter fills its placeholder";
    EXPECT_EQ(Shown("TXT_TITLE"), u"TITLE");
    EXPECT_FALSE(Visible("TXT_SUBTITLE")) << "no subtitle: hidden";
    EXPECT_TRUE(view->GetButton(2).GetLabel().GetText().GetLiteralText() == u"CANCEL");
    EXPECT_FALSE(view->GetButton(3).IsBound()) << "the movie has no fourth button";
}

TEST_F(DialogViews, TwoChoicesPickTheTwoButtonMovieAndHideTheThird)
{
    InstallGenericFamily();
    // The two-button movie has no third button: the three-button one shows two and hides one.
    WriteBytes("Menu/dialog_2.mwf", DialogMovie(3));
    // The model is picked by the NButtons value in the options, not by what the movie holds: two
    // choices still open dialog_2, although its file now has three buttons.
    Widgets::DialogView* view = Open(Question(2));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(slot.GetName(), "Menu\\dialog_2.mwf");
    ui.Step(4);
    EXPECT_TRUE(Visible("BTN_CHOICE00"));
    EXPECT_TRUE(Visible("BTN_CHOICE01"));
    // This movie does place a third button, so false here means hidden and not missing.
    EXPECT_FALSE(Visible("BTN_CHOICE02"));
}

TEST_F(DialogViews, TheLayoutParametersPlaceTheDialogAndAMissingOneKeepsItsPlace)
{
    struct Case {
        // The X range is 100 to 300: alignment 2 gives the middle, 200, 1 gives the end, 300, and
        // 0 the start, 100. The value 7 matches none of them and leaves x at 0, while y is still
        // placed at its start, 50.5, read past a leading space.
        const char16_t* h;
        float x;
    } cases[] = {{u"2", 200.0f}, {u"1", 300.0f}, {u"0", 100.0f}, {u" 7", 0.0f}};
    for (const Case& c : cases) {
        Widgets::DialogView* view = Open(Question(1), {{u"ALIGNMENT_H", c.h},
                                                       {u"ALIGNMENT_V", u"0"},
                                                       {u"ABS_POS_X_START", u"100"},
                                                       {u"ABS_POS_X_END", u"300"},
                                                       {u"ABS_POS_Y_START", u" 50.5"},
                                                       {u"ABS_POS_Y_END", u"80"}});
        ASSERT_NE(view, nullptr);
        // Read without a single step, so the placement has to be done by the opening itself.
        EXPECT_FLOAT_EQ(slot.GetMovie()->GetDisplayList()->GetStageOriginX(), c.x) << ZUN::Utf16ToUtf8(c.h);
        EXPECT_FLOAT_EQ(slot.GetMovie()->GetDisplayList()->GetStageOriginY(), 50.5f);
    }
    // Only ABS_POS_Y_END is left out, yet x is not placed either: with the full set this alignment
    // would give 200.
    Widgets::DialogView* view = Open(Question(1), {{u"ALIGNMENT_H", u"2"},
                                                   {u"ALIGNMENT_V", u"0"},
                                                   {u"ABS_POS_X_START", u"100"},
                                                   {u"ABS_POS_X_END", u"300"},
                                                   {u"ABS_POS_Y_START", u"50"}});
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(slot.GetMovie()->GetDisplayList()->GetStageOriginX(), 0.0f) << "one parameter missing";
}

TEST_F(DialogViews, AChoiceBeforeTheMinimumTimeWaitsThenTheExitPlaysAndTheAskerHearsOnce)
{
    DialogInfo info = Question(2);
    info.AddTimingPoint({100000, 1000}); // shown for less than 100 s: at least 1 s
    EXPECT_FALSE(info.AddTimingPoint({100000, 5})) << "one point a delta time";
    info.SetDefaultChoice(1);
    Widgets::DialogView* view = Open(info);
    ASSERT_NE(view, nullptr);
    ui.Step(5);
    ui.Press(); // the default choice, "NO", has the focus
    EXPECT_TRUE(view->HasResponded());
    EXPECT_EQ(view->GetSelectedChoice(), 1);
    EXPECT_EQ(view->GetMinimumDisplayTime(), 1000u);
    // By now 5 + 3 + 5 frames of 33 ms have passed, 429 ms, which is short of the 1000 ms minimum.
    ui.Step(5);
    EXPECT_TRUE(view->IsExitRequested()) << "the minimum time has not passed";
    EXPECT_TRUE(asker.ids.empty());
    // Moves the clock alone, with no frame played, so the elapsed time is what releases the exit.
    // The eight frames after it let the exit play out.
    AdvanceMilliseconds(1000);
    ui.Step(8);
    EXPECT_EQ(slot.GetMovie(), nullptr) << "the exit played to the end and the movie closed";
    ASSERT_EQ(asker.ids.size(), 1u);
    EXPECT_TRUE(asker.ids[0].IsEqual(ZUN::CObjectId("NO")));
    EXPECT_EQ(asker.values[0].GetInt(), 11);
}

TEST_F(DialogViews, ASecondPressKeepsTheFirstAnswerAndFinishTellsTheCloseListener)
{
    Widgets::DialogView* view = Open(Question(3));
    ASSERT_NE(view, nullptr);
    ui.Step(5);
    view->OnChoice(2);
    view->OnChoice(0);
    // Finish is given this listener's address and tells it after the movie has gone, so it has to
    // live through the steps below.
    Heard closer;
    view->Finish(&closer);
    ui.Step(8);
    EXPECT_EQ(slot.GetMovie(), nullptr);
    ASSERT_EQ(asker.ids.size(), 1u);
    // The two listeners hear different things: the asker gets the first choice's id, the close
    // listener the closed response.
    EXPECT_TRUE(asker.ids[0].IsEqual(ZUN::CObjectId("CANCEL")));
    ASSERT_EQ(closer.ids.size(), 1u);
    EXPECT_TRUE(closer.ids[0].IsEqual(Widgets::kClosedResponse));
}

TEST_F(DialogViews, ClosedWithoutAChoiceTheAskerHearsClosed)
{
    Widgets::DialogView* view = Open(Question(1));
    ASSERT_NE(view, nullptr);
    ui.Step(5);
    // No choice was made and no listener is passed here, so the response can only reach the asker
    // given when the dialog was opened.
    view->Close(nullptr, nullptr);
    ui.Step(8);
    ASSERT_EQ(asker.ids.size(), 1u);
    EXPECT_TRUE(asker.ids[0].IsEqual(Widgets::kClosedResponse));
    EXPECT_TRUE(DialogSlot::IsDialogClosed(slot)) << "no view left";
}

TEST_F(DialogViews, AFamilyWithoutModelsOpensNothingAndSaysWhy)
{
    DialogInfo info = Question(1);
    info.SetFamily("nobody");
    std::string why;
    // Calls the slot directly because Open would record the expected refusal as a failure.
    EXPECT_FALSE(DialogSlot::OpenDialog(slot, info, &asker, {}, 0, &why));
    EXPECT_NE(why.find("nobody"), std::string::npos) << why;
    EXPECT_TRUE(DialogSlot::IsDialogClosed(slot));
}

} // namespace
