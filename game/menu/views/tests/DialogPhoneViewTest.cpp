// The co-driver's phone: the page data shows the title, the message and the co-driver's
// picture; the phone takes input only while open; a message taller than the scroll track
// scrolls while an arrow is held, speeding up gradually and stopping at either end, with
// the arrows shown only where there is more to read; a short one hides both; confirm plays
// the phone's clip on to its closing. Played on a movie shaped as the shipped one.
#include "game/menu/views/DialogPhoneView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dataviews/OptionRecords.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/EditText.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/plixplayer/tests/TextTestSupport.h"
#include "libs/widget/Label.h"
#include "libs/widget/PageCreators.h"

namespace phone_view_test {

// Matches the 30 frames a second given to the movie writer, so one step is worth one movie frame.
constexpr float kFrame = 1.0f / 30.0f;
// These ids serve twice: the movie defines its fields under them, and the page later finds the
// same fields by them to give them a font.
constexpr uint16_t kMessageField = 2;
constexpr uint16_t kTitleField = 1;

// "MOV_phone" holding the two pictures, "TXT_title", "TXT_msg" and "MOV_scroll" (the two
// arrows and the track's ends `trackHeight` apart). The phone's timeline reaches "FRM_open"
// on its second frame and stops; played on, it reaches "FRM_closed".
std::vector<uint8_t> PhoneMovie(int32_t trackHeight)
{
    MovieWriter w(1280, 720, 30.0f);
    // Height 10: the fields draw the 10 x 10 font at its own size.
    w.DefineEditText(kTitleField, 0, 0, 200, 20, "NoSuchFont", 10, 0xFFFFFFFFu, "");
    // The longest message used here has sixteen characters, 160 units at 10 each, so it fits on
    // one line in a field 2000 wide. The text therefore stays one line high and the track height
    // alone decides whether it scrolls.
    w.DefineEditText(kMessageField, 0, 0, 2000, 20, "NoSuchFont", 10, 0xFFFFFFFFu, "");
    w.DefineShape(3, 0, 0, 10, 10, 0xFF00FF00u);
    // Places a named instance with a plain offset. The names matter because the page's widgets
    // carry the same ones.
    auto place = [&w](uint16_t depth, uint16_t character, const char* name, int32_t x, int32_t y) {
        MovieWriter::Place p;
        p.depth = depth;
        p.character = character;
        p.name = name;
        p.hasMatrix = true;
        p.matrix.tx = float(x);
        p.matrix.ty = float(y);
        w.PlaceObject2(p);
    };
    // The track is the distance between the two markers: they share x = 20, and their y runs from
    // 0 to trackHeight.
    w.BeginSprite(4);
    place(1, 3, "BTN_up", 0, 0);
    place(2, 3, "BTN_down", 0, 100);
    place(3, 3, "MOV_scroll_start", 20, 0);
    place(4, 3, "MOV_scroll_end", 20, trackHeight);
    w.ShowFrame();
    w.EndSprite();
    // The phone's own timeline opens and closes it.
    w.BeginSprite(5);
    place(1, 3, "MOV_codriver_male", 0, 0);
    place(2, 3, "MOV_codriver_female", 0, 0);
    place(3, kTitleField, "TXT_title", 10, 10);
    place(4, kMessageField, "TXT_msg", 10, 40);
    place(5, 4, "MOV_scroll", 300, 40);
    w.ShowFrame();
    w.FrameLabel("FRM_open");
    // Without this stop the phone would run on from open to closed by itself, and there would be
    // no resting state in which to test the input.
    w.DoAction(MovieActions().Stop());
    w.ShowFrame();
    w.ShowFrame();
    w.FrameLabel("FRM_closed");
    w.DoAction(MovieActions().Stop());
    w.ShowFrame();
    w.EndSprite();
    place(1, 5, "MOV_phone", 100, 100);
    for (int i = 0; i < 6; ++i) w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    EXPECT_FALSE(w.Failed()) << w.GetError();
    return bytes;
}

// Keeps the event codes in order of arrival, so comparing the whole vector also catches a repeated
// or extra event.
class Heard : public IObject {
public:
    std::vector<int32_t> events;
    void OnNotify(IObject*, int32_t event, uintptr_t) override { events.push_back(event); }
};

// The phone page open on the player, its widgets as the page descriptor gives them.
struct PhonePage {
    // An EXPECT cannot abandon the test from a constructor. If the movie does not open, the body
    // returns with movie and view still null, which is why each test asserts movie first and the
    // destructor checks view.
    explicit PhonePage(int32_t trackHeight) : bytes(PhoneMovie(trackHeight))
    {
        const int32_t key = player.OpenMovieImage("Menu\\dialog_phone.mwf", bytes.data(), bytes.size(), true);
        movie = player.FindMovie(key);
        EXPECT_NE(movie, nullptr) << player.GetLastError();
        if (!movie) return;
        // The definitions must be parsed before the fields can be looked up by id below.
        movie->GetParser()->Parse(nullptr);
        for (uint16_t id : {kTitleField, kMessageField}) {
            auto* field = dynamic_cast<CXR_ZEditText*>(movie->GetCharacterMng()->GetCharacter(id));
            EXPECT_NE(field, nullptr);
            // The movie names a font that does not exist, so the fields get one made in memory. It
            // holds the space, the capitals and the full stop, which is why the messages are
            // written in capitals.
            if (field) field->SetFont(TextTest::MemoryFont(u" ABCDEFGHIJKLMNOPQRSTUVWXYZ.", 10, 10));
        }
        view = static_cast<DialogPhoneView*>(
            Widgets::Descriptors::CreateViewObject<DialogPhoneView>(movie, "Phone", nullptr));
        // Observing starts before any frame is played, so the opening event cannot be missed.
        view->AddObserver(&heard);
        auto* phone = MemNew<Widgets::Widget>("MOV_phone");
        phone->AddChild(MemNew<Widgets::Widget>("MOV_codriver_male"));
        phone->AddChild(MemNew<Widgets::Widget>("MOV_codriver_female"));
        phone->AddChild(MemNew<Widgets::Label>("TXT_title"));
        phone->AddChild(MemNew<Widgets::Label>("TXT_msg"));
        auto* scroll = MemNew<Widgets::Widget>("MOV_scroll");
        for (const char* name : {"BTN_down", "BTN_up", "MOV_scroll_start", "MOV_scroll_end"})
            scroll->AddChild(MemNew<Widgets::Widget>(name));
        phone->AddChild(scroll);
        view->AddWidget(phone);
        view->SetPlayer(&player);
        view->OnShow();
        // The view joins the movie once its tree is complete, so the frame labels reached from
        // here on find a finished page.
        movie->SetView(view, 0);
    }
    // The observer is taken off before the view goes. Both happen in the body, while the player
    // and the movie still exist, since members are destroyed after it.
    ~PhonePage()
    {
        if (!view) return;
        view->RemoveObserver(&heard);
        MemDeleteObject(view);
    }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            player.Update(kFrame);
            player.Draw(kFrame);
        }
    }
    // Hands the message straight to the view, without the registry context that the page data test
    // goes through.
    void Show(const char16_t* text, bool male = true)
    {
        DataView::CoDriverMessage message;
        message.Title.SetText(std::u16string_view(u"SS2"));
        message.Text.SetText(std::u16string_view(text));
        message.IsMale = male;
        view->ShowMessage(message);
    }
    // Returns the view's own answer: false when the phone took the button, true when it was left
    // to the base.
    bool Press(int code)
    {
        SInputMessage m;
        m.code = int8_t(code);
        m.state = CXR_ZInputMng::kPress;
        return view->OnInputPress(m);
    }
    bool Release(int code)
    {
        SInputMessage m;
        m.code = int8_t(code);
        m.state = CXR_ZInputMng::kRelease;
        return view->OnInputRelease(m);
    }
    bool Shown(const char* path) const { return view->FindWidgetByPath(path)->IsVisible(); }
    float MessageY() const
    {
        float y = 0.0f;
        view->FindWidgetByPath("MOV_phone/TXT_msg")->GetPosition(nullptr, &y);
        return y;
    }

    // Declared before the player, so it is filled first and destroyed last: the image passed to
    // OpenMovieImage stays in memory for the player's whole life.
    std::vector<uint8_t> bytes;
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = nullptr;
    DialogPhoneView* view = nullptr;
    Heard heard;
};

// A missing widget, one that is not a label and a null text all give an empty string, so the test
// reports a mismatch instead of crashing.
std::u16string Literal(const Widgets::Widget* widget)
{
    const auto* label = dynamic_cast<const Widgets::Label*>(widget);
    const char16_t* text = label ? label->GetText().GetRawText(nullptr) : nullptr;
    return text ? std::u16string(text) : std::u16string();
}

} // namespace phone_view_test

using phone_view_test::PhonePage;

TEST(DialogPhoneView, ThePageDataShowsTheTitleTheMessageAndTheCoDriversPicture)
{
    PhonePage page(100);
    ASSERT_NE(page.movie, nullptr);
    ZUN::CXR_MetadataRegistryContext context;
    DataView::CoDriverMessage message;
    message.Title.SetText(std::u16string_view(u"SS4"));
    message.Text.SetText(std::u16string_view(u"TURN LEFT"));
    message.IsMale = false;
    context.InsertObject("Controller.CoDriverMessage", &message);
    page.view->ReceiveData(&context);
    EXPECT_EQ(phone_view_test::Literal(page.view->FindWidgetByPath("MOV_phone/TXT_title")), u"SS4");
    EXPECT_EQ(phone_view_test::Literal(page.view->FindWidgetByPath("MOV_phone/TXT_msg")), u"TURN LEFT");
    EXPECT_FALSE(page.Shown("MOV_phone/MOV_codriver_male"));
    EXPECT_TRUE(page.Shown("MOV_phone/MOV_codriver_female"));
    // The context was given the address of this message, so changing it in place and receiving
    // again is enough; no second insert is needed.
    message.IsMale = true;
    page.view->ReceiveData(&context);
    EXPECT_TRUE(page.Shown("MOV_phone/MOV_codriver_male"));
    EXPECT_FALSE(page.Shown("MOV_phone/MOV_codriver_female"));
}

TEST(DialogPhoneView, ItOpensAndClosesWithItsMovieAndTakesInputOnlyWhileOpen)
{
    // With a track of five the message would scroll, so the zero target speed below comes from the
    // phone being closed and not from a short text.
    PhonePage page(5);
    ASSERT_NE(page.movie, nullptr);
    page.Show(u"A LONG MESSAGE");
    EXPECT_FALSE(page.view->IsOpen());
    EXPECT_TRUE(page.Press(1)) << "closed: down goes to the base";
    EXPECT_EQ(page.view->GetTargetSpeed(), 0.0f);
    // The label is on the second frame, so three steps reach it, and the stop there holds the
    // phone open.
    page.Step(3);
    ASSERT_TRUE(page.view->IsOpen()) << "the movie reached FRM_open";
    EXPECT_EQ(page.heard.events, (std::vector<int32_t>{DialogPhoneView::kEventOpened}));
    EXPECT_TRUE(page.Press(5)) << "not an arrow: the base's";
    // Confirm plays the phone's clip on to its closing.
    EXPECT_FALSE(page.Release(DialogPhoneView::kConfirmButton));
    // Two more frames lead from "FRM_open" to "FRM_closed"; four steps leave room to spare.
    page.Step(4);
    EXPECT_FALSE(page.view->IsOpen());
    EXPECT_EQ(page.heard.events,
              (std::vector<int32_t>{DialogPhoneView::kEventOpened, DialogPhoneView::kEventClosed}));
    EXPECT_TRUE(page.Release(DialogPhoneView::kConfirmButton)) << "closed: the base's";
}

TEST(DialogPhoneView, AShortMessageHidesBothArrowsAndDoesNotScroll)
{
    // One line of 10 against a track of 100 leaves nothing to scroll.
    PhonePage page(100);
    ASSERT_NE(page.movie, nullptr);
    page.Show(u"OK");
    page.Step(3);
    ASSERT_TRUE(page.view->IsOpen());
    ASSERT_TRUE(page.view->IsTrackMeasured());
    EXPECT_FLOAT_EQ(page.view->GetTrackHeight(), 100.0f);
    EXPECT_FALSE(page.view->IsScrollingNeeded());
    EXPECT_FALSE(page.Shown("MOV_phone/MOV_scroll/BTN_up"));
    EXPECT_FALSE(page.Shown("MOV_phone/MOV_scroll/BTN_down"));
    const float rest = page.MessageY();
    EXPECT_FALSE(page.Press(DialogPhoneView::kDownButtons[0])) << "an arrow is the phone's while open";
    // A full second with the arrow still held, long enough for any movement to show.
    page.Step(30);
    EXPECT_FLOAT_EQ(page.MessageY(), rest);
    EXPECT_EQ(page.view->GetSpeed(), 0.0f);
}

TEST(DialogPhoneView, ALongMessageScrollsDownToItsEndAndBackUpWithTheArrowsShowingWhatIsLeft)
{
    PhonePage page(5);
    ASSERT_NE(page.movie, nullptr);
    page.Show(u"A LONG MESSAGE");
    page.Step(3);
    ASSERT_TRUE(page.view->IsOpen());
    ASSERT_TRUE(page.view->IsScrollingNeeded()) << "ten high over a track of five";
    // The limit is read from the view, and the later checks compare the scrolled distance and the
    // message's position with it.
    const float most = page.view->GetMaxScroll();
    EXPECT_GT(most, 0.0f);
    EXPECT_FALSE(page.Shown("MOV_phone/MOV_scroll/BTN_up")) << "at the top";
    EXPECT_TRUE(page.Shown("MOV_phone/MOV_scroll/BTN_down"));
    const float rest = page.MessageY();
    // Up at the top stops at once.
    EXPECT_FALSE(page.Press(DialogPhoneView::kUpButtons[1]));
    EXPECT_EQ(page.view->GetTargetSpeed(), 0.0f);
    EXPECT_EQ(page.view->GetSpeed(), 0.0f);
    // Down: the speed grows by at most 6 a second towards 3.
    EXPECT_FALSE(page.Press(DialogPhoneView::kDownButtons[1]));
    // A press sets the target at once, while the actual speed follows step by step.
    EXPECT_EQ(page.view->GetTargetSpeed(), DialogPhoneView::kScrollSpeed);
    page.Step(1);
    // One frame adds 6 / 30 = 0.2, so the full speed of 3 would take fifteen frames.
    EXPECT_NEAR(page.view->GetSpeed(), DialogPhoneView::kSpeedChange * phone_view_test::kFrame, 1e-5f);
    // No release is sent, so it is the end of the text that stops the scroll within these two
    // seconds.
    page.Step(60);
    EXPECT_FLOAT_EQ(page.view->GetScrolled(), most) << "it stops at the end";
    // Scrolling down lowers y, because the text moves up past the track.
    EXPECT_FLOAT_EQ(page.MessageY(), rest - most) << "the message moved up, no further";
    EXPECT_EQ(page.view->GetSpeed(), 0.0f);
    EXPECT_TRUE(page.Shown("MOV_phone/MOV_scroll/BTN_up"));
    EXPECT_FALSE(page.Shown("MOV_phone/MOV_scroll/BTN_down"));
    // Back up to the top.
    EXPECT_FALSE(page.Press(DialogPhoneView::kUpButtons[0]));
    page.Step(60);
    EXPECT_FLOAT_EQ(page.view->GetScrolled(), 0.0f);
    EXPECT_FLOAT_EQ(page.MessageY(), rest);
    EXPECT_FALSE(page.Shown("MOV_phone/MOV_scroll/BTN_up"));
    EXPECT_TRUE(page.Shown("MOV_phone/MOV_scroll/BTN_down"));
    // A new message starts at the top again.
    page.Show(u"ANOTHER LONG ONE");
    page.Step(1);
    EXPECT_FLOAT_EQ(page.MessageY(), rest);
}
