// The keyboard and drop-down dialogs opened through the dialog manager: the keyboard's
// parameters, the confirm button following the text's length, the clear button, masking
// and the typed text reaching the asker; the drop-down's rows in button order and the row
// answer.
#include "game/dialogs/InputDialogKeyboard.h"
#include "game/dialogs/DialogHelper.h"
#include "game/dialogs/OlDropDownDialogView.h"
#include "game/dialogs/tests/ManagerFixture.h"
#include "libs/plixplayer/TransitionMng.h"

using namespace DialogTest;

namespace {

const char* const kInputDialogs = R"(<?xml version="1.0"?>
<Dialogs><DialogList>
  <Dialog id="VIRTUAL_KEYBOARD" family="keyboard"/>
  <Dialog id="PICK" family="dropdown">
    <ButtonList>
      <Button><Text id="TXT_Z"/><Response>ROW_Z</Response><Param>z</Param></Button>
      <Button><Text id="TXT_M"/><Response>ROW_M</Response><Param>m</Param></Button>
      <Button><Text id="TXT_A"/><Response>ROW_A</Response><Param>a</Param></Button>
    </ButtonList>
  </Dialog>
</DialogList></Dialogs>
)";

struct InputDialogs : Manager {
    void SetUp() override
    {
        Manager::SetUp();
        WriteBytes("Menu/keyboard.mwf",
                   DialogMovie(0, {"PCBTN_CONFIRM", "PCBTN_back", "PCBTN_EXTRA1"}, {}, {"TXT_text_input"}));
        std::vector<std::string> clips;
        for (int i = 0; i < 16; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "MOV_background_%02d", i);
            clips.push_back(name);
            std::snprintf(name, sizeof name, "MOV_check_%02d", i);
            clips.push_back(name);
        }
        WriteBytes("Menu/dropdown.mwf", DialogMovie(16, {}, clips));
        Write("Data/ZOptions.xml", R"(<PlixConfig><Dialog>
  <Family Name="keyboard"><Model Name="Menu\keyboard.mwf"/></Family>
  <Family Name="dropdown"><Model Name="Menu\dropdown.mwf"/></Family>
</Dialog></PlixConfig>)");
        Write("Data/InputDialogs.xml", kInputDialogs);
        ParseXmlText parse;
        std::string notes;
        ASSERT_TRUE(CXR_ZPlayerCfg::LoadOptions("Data\\ZOptions.xml", &notes)) << notes;
        ASSERT_TRUE(manager.LoadDialogDefinitions("Data\\InputDialogs.xml", &notes)) << notes;
        ui.make = [](CXR_ZFlashFile* movie, const char* name) -> CXR_ZView* {
            const std::string n = name ? name : "";
            if (n.find("keyboard") != std::string::npos) return new InputDialogKeyboard(movie);
            if (n.find("dropdown") != std::string::npos) return new Widgets::OlDropDownDialogView(movie);
            return new Widgets::DialogView(movie);
        };
    }
    // With `untilShown`, the frames run only up to the one whose end shows the keyboard.
    uint64_t AskText(AsyncMessageResponse& response, const std::u16string& text, int32_t maxLenText,
                     bool untilShown = false)
    {
        DialogManager::DialogParams params;
        params.Set("Title", ZUN::GVariant::FromWideText(u"YOUR NAME"));
        params.Set("Desc", ZUN::GVariant::FromWideText(u""));
        params.Set("Text", ZUN::GVariant::FromWideText(text));
        params.Set("MaxLenText", ZUN::GVariant::FromInt(maxLenText));
        const uint64_t id = manager.PostMessage(ZUN::CObjectId("VirtualKeyboard"), &response, nullptr, &params, 0);
        for (int frame = 0; frame < 5 && !(untilShown && ViewAs<InputDialogKeyboard>(id)); ++frame) Frame();
        return id;
    }
    template <typename View>
    View* ViewAs(uint64_t request)
    {
        const PlixMovieSlot* slot = manager.FindShownSlot(request);
        return slot ? dynamic_cast<View*>(DialogSlot::GetDialogView(*slot)) : nullptr;
    }
    bool Shows(uint64_t request, const char* name)
    {
        const PlixMovieSlot* slot = manager.FindShownSlot(request);
        CXR_ZPlacedObj* o = slot && slot->GetMovie() ? slot->GetMovie()->GetDisplayList()->FindPlacedByName(name) : nullptr;
        return o && o->IsVisible();
    }
};

TEST_F(InputDialogs, TheKeyboardTakesItsParametersAndCutsTheMaximumAt63)
{
    AsyncMessageResponse response;
    const uint64_t id = AskText(response, u"PILOT", 101);
    auto* keyboard = ViewAs<InputDialogKeyboard>(id);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->GetMaxLength(), 63) << "\"MaxLength\" 100";
    EXPECT_EQ(keyboard->GetText(), u"PILOT");
    EXPECT_TRUE(keyboard->IsCaseSensitive());
    EXPECT_EQ(keyboard->GetTitle().GetText().GetLiteralText(), u"YOUR NAME");
    EXPECT_TRUE(Shows(id, "PCBTN_CONFIRM")) << "no minimum: any text confirms";
    keyboard->SetText(std::u16string(80, u'Q'));
    EXPECT_LE(keyboard->GetText().size(), 63u) << "an over-long text is cut";
}

TEST_F(InputDialogs, ConfirmShowsFromTheMinimumLengthAndTheTypedTextReachesTheAsker)
{
    AsyncMessageResponse response;
    const uint64_t id = AskText(response, u"", 21);
    auto* keyboard = ViewAs<InputDialogKeyboard>(id);
    ASSERT_NE(keyboard, nullptr);
    // The page's own minimum, as an online page passes it.
    keyboard->Show(keyboard->GetInfo(), {{u"MinLength", u"3"}, {u"MaxLength", u"20"}, {u"CaseSensitive", u"1"}},
                   &response, 0);
    EXPECT_EQ(keyboard->GetMinLength(), 3);
    for (const char16_t* text : {u"", u"AB"}) {
        keyboard->SetText(text);
        Frame();
        EXPECT_FALSE(Shows(id, "PCBTN_CONFIRM")) << ZUN::Utf16ToUtf8(text);
        EXPECT_FALSE(keyboard->CanConfirm());
    }
    keyboard->SetText(u"ABc");
    Frame();
    EXPECT_TRUE(Shows(id, "PCBTN_CONFIRM")) << "from the third character";
    ui.PressNamed(); // no button has the focus: the pad's confirm presses "PCBTN_CONFIRM"
    Frame(8);
    EXPECT_TRUE(response.GetResponseId().IsEqual(InputDialogBase::kTextEntered));
    EXPECT_EQ(response.GetResponseValue().GetWString(), u"ABc");
}

// A page's keyboard question through the descriptor helper: an answer flagged to carry its
// text names the typed text after the event and holds it as the wide value; an answer
// without the flag is the bare event.
TEST_F(InputDialogs, AFlaggedAnswerCarriesTheTypedTextToThePageEvent)
{
    struct Case {
        bool flag;
        std::u16string typed;
        const char* event;
        bool carriesValue;
    } cases[] = {{true, u"Gravel \u00e9t\u00e9", "SAVE_CAR_SETTINGS,Gravel \xc3\xa9t\xc3\xa9", true},
                 {true, u"", "SAVE_CAR_SETTINGS,", true},
                 {false, u"Gravel", "SAVE_CAR_SETTINGS", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        DialogHelper helper;
        helper.SetDispatcher(&manager);
        helper.SetDialog("NAME_IT", "VirtualKeyboard");
        ASSERT_TRUE(helper.AddAnswer("NAME_IT.Text_Entered", DialogHelper::kSendEvent, "SAVE_CAR_SETTINGS", c.flag));
        ASSERT_TRUE(helper.OpenTrigger(ZUN::CObjectId("NAME_IT"), nullptr, nullptr, nullptr));
        Frame(5);
        auto* keyboard = ViewAs<InputDialogKeyboard>(helper.GetPendingRequest());
        ASSERT_NE(keyboard, nullptr);
        keyboard->SetText(c.typed);
        Frame();
        ui.PressNamed();
        Frame(8);
        DialogHelper::DialogOutcome outcome;
        ASSERT_TRUE(helper.Poll(&outcome));
        EXPECT_EQ(outcome.kind, DialogHelper::kSendEvent);
        EXPECT_EQ(outcome.outcome, c.event);
        if (c.carriesValue)
            EXPECT_EQ(outcome.value.GetWString(), c.typed);
        else
            EXPECT_NE(outcome.value.GetType(), ZUN::GVariant::kWString);
    }
}

TEST_F(InputDialogs, ExtraOneClearsTheTextAndBackAborts)
{
    AsyncMessageResponse response;
    const uint64_t id = AskText(response, u"NAME", 21);
    auto* keyboard = ViewAs<InputDialogKeyboard>(id);
    ASSERT_NE(keyboard, nullptr);
    keyboard->Show(keyboard->GetInfo(), {{u"MinLength", u"1"}, {u"InputText", u"NAME"}}, &response, 0);
    CXR_ZTransitionSlot clear;
    clear.Set("PCBTN_EXTRA1", 40, nullptr);
    EXPECT_EQ(keyboard->OnTransition(clear), 0);
    EXPECT_TRUE(keyboard->GetText().empty());
    Frame();
    EXPECT_FALSE(Shows(id, "PCBTN_CONFIRM")) << "the minimum is above 0";
    CXR_ZTransitionSlot back;
    back.Set("pcbtn_BACK", 40, nullptr);
    EXPECT_EQ(keyboard->OnTransition(back), 0);
    Frame(8);
    EXPECT_TRUE(response.GetResponseId().IsEqual(InputDialogBase::kAbort));
}

// The keyboard the player's (as a start page's Enter makes it), with the keys of the sample's
// menu map: letters and digits that are also menu buttons (X the first extra button, which
// empties the text, P start, 1 a button) type the name while the field takes the keys, the
// backspace takes a letter back without leaving, and Enter confirms the name typed.
TEST_F(InputDialogs, KeysThatAreMenuButtonsTypeTheNameAndPressNoButton)
{
    std::string error;
    ASSERT_TRUE(ui.engine.LoadActionMaps("map PLIX_MENU_SCRIPT keyboard\nXR_BUTTON_OK key RETURN\n"
                                         "XR_BUTTON_BACK key ESCAPE\nXR_BUTTON_CANCEL key BACKSPACE\n"
                                         "XR_BUTTON1 key X\nXR_BUTTON2 key C\nXR_BUTTON_START key P\n"
                                         "XR_BUTTON7 key 1\nXR_JOY1_RIGHT key L\n",
                                         &error))
        << error;
    ui.player.GetInputMng().BindAllPads();
    ui.player.GetInputMng().SetEnabledOnlyDefPad(4);
    AsyncMessageResponse response;
    const uint64_t id = AskText(response, u"", 21);
    auto* keyboard = ViewAs<InputDialogKeyboard>(id);
    ASSERT_NE(keyboard, nullptr);
    const auto tap = [this](const char* key) {
        // Held three frames, as a quick tap at the program's frame rate.
        ui.engine.SetKey(key, true);
        Frame(3);
        ui.engine.SetKey(key, false);
        Frame(2);
    };
    struct Step {
        const char* key;
        const char16_t* text; // the text after the key
    };
    for (const Step& step : {Step{"X", u"x"}, Step{"P", u"xp"}, Step{"C", u"xpc"}, Step{"1", u"xpc1"},
                             Step{"L", u"xpc1l"}, Step{"Q", u"xpc1lq"}, Step{"BACKSPACE", u"xpc1l"},
                             Step{"X", u"xpc1lx"}}) {
        tap(step.key);
        ASSERT_EQ(ViewAs<InputDialogKeyboard>(id), keyboard) << step.key << ": the dialog is still there";
        EXPECT_EQ(keyboard->GetText(), step.text) << step.key;
    }
    EXPECT_TRUE(response.GetResponseId().IsEqual(kWaitingResponseId)) << "no answer yet";
    ui.engine.SetKey("RETURN", true);
    Frame(2);
    ui.engine.SetKey("RETURN", false);
    Frame(8);
    EXPECT_TRUE(response.GetResponseId().IsEqual(InputDialogBase::kTextEntered));
    EXPECT_EQ(response.GetResponseValue().GetWString(), u"xpc1lx");
}

// The menus read a frame's inputs before the keyboard's field first polls the keys: a key
// pressed on the first frame the keyboard shows gives the menus (the dialog's and any page's
// beneath) no input, and types: X (the first extra button, which would empty the text) adds
// its letter to the name the keyboard opened with.
TEST_F(InputDialogs, AKeyPressedOnTheFrameTheKeyboardOpensTypesAndPressesNoButton)
{
    std::string error;
    ASSERT_TRUE(ui.engine.LoadActionMaps("map PLIX_MENU_SCRIPT keyboard\nXR_BUTTON_OK key RETURN\n"
                                         "XR_BUTTON_BACK key ESCAPE\nXR_BUTTON1 key X\n",
                                         &error))
        << error;
    ui.player.GetInputMng().BindAllPads();
    ui.player.GetInputMng().SetEnabledOnlyDefPad(4);
    AsyncMessageResponse response;
    const uint64_t id = AskText(response, u"NAME", 21, true);
    auto* keyboard = ViewAs<InputDialogKeyboard>(id);
    ASSERT_NE(keyboard, nullptr);
    ASSERT_EQ(keyboard->GetText(), u"NAME");
    ui.engine.SetKey("X", true);
    Frame();
    EXPECT_EQ(ui.player.GetInputMng().GetMessageCount(), 0u) << "X gave the menus an input";
    Frame(2);
    ui.engine.SetKey("X", false);
    Frame(2);
    EXPECT_EQ(keyboard->GetText(), u"NAMEx");
    EXPECT_TRUE(response.GetResponseId().IsEqual(kWaitingResponseId)) << "no answer";
}

TEST_F(InputDialogs, AMaskedTextShowsOneXACharacter)
{
    AsyncMessageResponse response;
    const uint64_t id = AskText(response, u"", 21);
    auto* keyboard = ViewAs<InputDialogKeyboard>(id);
    ASSERT_NE(keyboard, nullptr);
    keyboard->Show(keyboard->GetInfo(), {{u"IsTextMasked", u""}, {u"InputText", u"PASS"}}, &response, 0);
    EXPECT_TRUE(keyboard->IsMasked());
    EXPECT_EQ(keyboard->GetField().GetShownText(), u"XXXX");
    EXPECT_EQ(keyboard->GetText(), u"PASS");
}

TEST_F(InputDialogs, DropDownRowsFollowButtonOrderAndARowAnswers)
{
    AsyncMessageResponse response;
    DialogManager::DialogParams params;
    // The parameters come in name order (ROW_A, ROW_Z); the rows in button order.
    params.Set("ROW_A", ZUN::GVariant::FromInt(1));
    params.Set("ROW_Z", ZUN::GVariant::FromInt(1));
    params.Set("IS_UPPER_PLACED", ZUN::GVariant::FromInt(0));
    const uint64_t id = manager.PostMessage(ZUN::CObjectId("PICK"), &response, nullptr, &params, 0);
    Frame(5);
    auto* view = ViewAs<Widgets::OlDropDownDialogView>(id);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetListedCount(), 2);
    EXPECT_EQ(view->GetRowButton(0), 0) << "ROW_Z first";
    EXPECT_EQ(view->GetRowButton(1), 2) << "then ROW_A";
    EXPECT_EQ(view->GetRowButton(2), -1);
    EXPECT_TRUE(Shows(id, "BTN_CHOICE00"));
    EXPECT_TRUE(Shows(id, "BTN_CHOICE01"));
    EXPECT_FALSE(Shows(id, "BTN_CHOICE02"));
    EXPECT_TRUE(Shows(id, "MOV_background_01")) << "the last listed row's background";
    EXPECT_FALSE(Shows(id, "MOV_background_00"));
    EXPECT_TRUE(Shows(id, "MOV_check_01")) << "not upper placed: the last row's check";
    EXPECT_FALSE(Shows(id, "MOV_check_00"));
    view->SelectRow(5); // never listed: ignored
    EXPECT_FALSE(view->HasResponded());
    view->SelectRow(1);
    Frame(8);
    EXPECT_TRUE(response.GetResponseId().IsEqual(ZUN::CObjectId("ROW_A")));
    EXPECT_EQ(response.GetResponseValue().GetWString(), u"a");
}

} // namespace
