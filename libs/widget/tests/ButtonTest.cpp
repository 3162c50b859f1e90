// Buttons and bitmaps: switches kept while unbound and applied at attach, focus requests,
// checked presses, responses and descriptions; bitmaps not drawn until their texture is there.
#include <string_view>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/QaMode.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/tests/BasicWidgetsTestSupport.h"
#include "ui/render/TextureEntry.h"
#include "ui/render/TextureManager.h"

using namespace WidgetTest;

namespace {

// Null both for a missing object and for one that is not a navigation object, so a single null
// check on the result covers both.
CXR_ZNavigationObj* Nav(CXR_ZPlacedObj* o) { return dynamic_cast<CXR_ZNavigationObj*>(o); }

// The deactivation happens while there is no placed object to switch, so the button has to
// remember it and apply it when the movie binds it. All three switches are checked on the placed
// object itself, not on the widget's own flags.
TEST(Button, DeactivatedBeforeItsMovieLoadsItComesUpHiddenDisabledAndOutOfNavigation)
{
    Widgets::Button button("Btn");
    button.DeactivateButton();
    EXPECT_TRUE(button.IsDeactivated());
    WidgetPage page;
    page.Open({&button});
    ASSERT_TRUE(button.IsBound());
    CXR_ZPlacedObj* object = page.Find("Btn");
    ASSERT_NE(Nav(object), nullptr);
    EXPECT_FALSE(object->IsVisible());
    EXPECT_FALSE(object->IsEnabled());
    EXPECT_FALSE(Nav(object)->IsNavigable());
    EXPECT_TRUE(button.IsDeactivated());
    EXPECT_TRUE(button.Activate());
    EXPECT_FALSE(button.Activate()) << "only a deactivated button activates";
    EXPECT_TRUE(object->IsVisible());
    EXPECT_TRUE(object->IsEnabled());
    // Visible and enabled are read straight after Activate; navigation is given a frame before it
    // is asked.
    page.Step(1);
    EXPECT_TRUE(Nav(object)->IsNavigable());
}

TEST(Button, AFocusRequestWhileUnboundIsCarriedOutAtAttach)
{
    Widgets::Button button("Btn");
    // False means that the focus was not set now, not that the request was dropped: it stays
    // pending until the button is bound.
    EXPECT_FALSE(button.RequestFocus()) << "not bound yet";
    EXPECT_TRUE(button.IsFocusRequested());
    WidgetPage page;
    page.Open({&button});
    ASSERT_TRUE(button.IsBound());
    EXPECT_EQ(page.movie->GetNavigationMng()->GetFocusObject(), page.Find("Btn"));
    EXPECT_FALSE(button.IsFocusRequested()) << "done once";
}

// The argument of Press asks for the check. Without a bound object a press fails either way, so
// the unbound button is tried with false, where no check could be the reason.
TEST(Button, PressWithTheCheckRefusesAHiddenOrDisabledButton)
{
    Widgets::Button unbound("Btn");
    EXPECT_FALSE(unbound.Press(false));
    Widgets::Button button("Btn");
    WidgetPage page;
    page.Open({&button});
    ASSERT_TRUE(button.IsBound());
    CXR_ZNavigationObj* nav = Nav(page.Find("Btn"));
    ASSERT_NE(nav, nullptr);
    button.SetVisible(false);
    EXPECT_FALSE(button.Press(true));
    EXPECT_NE(nav->GetState(), Widgets::Button::kPressedState) << "a refused press leaves the state alone";
    // Visible again before disabling, so that the second refusal can only come from the disabled
    // switch.
    button.SetVisible(true);
    button.SetEnabled(false);
    EXPECT_FALSE(button.Press(true));
    // The button is still disabled here; leaving out the check is the only difference from the
    // refused press above.
    EXPECT_TRUE(button.Press(false)) << "without the check any bound button presses";
    EXPECT_EQ(nav->GetState(), Widgets::Button::kPressedState);
}

TEST(Button, LabelAndIconBindInsideTheObjectAndSelectableReachesNavigation)
{
    Widgets::Button button("Btn");
    // Set before the button is bound, so it has to be kept and applied to the navigation object at
    // attach.
    button.SetSelectable(false);
    WidgetPage page;
    page.Open({&button});
    ASSERT_TRUE(button.IsBound());
    EXPECT_TRUE(button.GetLabel().IsBound());
    EXPECT_TRUE(button.GetIcon().IsBound());
    EXPECT_FALSE(button.GetIcon().IsVisible()) << "the icon is hidden until it has a picture";
    EXPECT_FALSE(Nav(page.Find("Btn"))->IsNavigable());
    // The return value is the placed object the switch was applied to, and navigation sees the
    // change without a frame in between.
    EXPECT_EQ(button.SetSelectable(true), page.Find("Btn"));
    EXPECT_TRUE(Nav(page.Find("Btn"))->IsNavigable());
    button.SetImageByName("Icon.dds");
    EXPECT_TRUE(button.GetIcon().IsVisible());

    // This button is never opened in a page: label name, text id and row come from the constructor
    // alone.
    Widgets::Button texts("Btn", "TXT_menu", "MENU_TEXT", 2);
    EXPECT_TRUE(texts.GetLabel().GetText().HasId(ZUN::CObjectId("MENU_TEXT")));
    EXPECT_EQ(texts.GetLabel().GetText().GetRow(), 2);
    EXPECT_STREQ(texts.GetIcon().GetName(), "") << "an unnamed icon never binds";
}

TEST(Button, ResponsesAndDescriptionAlignmentWords)
{
    Widgets::Button button("Btn");
    EXPECT_EQ(button.GetResponse(), nullptr);
    button.SetResponse("START");
    EXPECT_STREQ(button.GetResponse(), "START");
    // An empty response is stored as none, so readers get null and never an empty string.
    button.SetResponse("");
    EXPECT_EQ(button.GetResponse(), nullptr);
    EXPECT_EQ(button.GetDescriptionAlignment(), 1);
    EXPECT_TRUE(button.SetDescriptionAlignmentByName("left"));
    EXPECT_EQ(button.GetDescriptionAlignment(), 0);
    // An unknown word is refused and the alignment stays at the 0 that "left" gave it; it does not
    // fall back to the initial 1.
    EXPECT_FALSE(button.SetDescriptionAlignmentByName("Middle"));
    EXPECT_EQ(button.GetDescriptionAlignment(), 0);
    button.SetDescriptionById("DESC", 3);
    EXPECT_TRUE(button.GetDescription().HasId(ZUN::CObjectId("DESC")));
}

// A menu form as the pages lay it out: the clip "Form" holding the buttons "BtnA" and "BtnB",
// each button's records showing a clip with the text field "TXT_name" (the same name in every
// button), the focused look a record of its own.
std::vector<uint8_t> FormMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 300, 48, 0x204060E0u);
    w.DefineShape(2, 0, 0, 300, 48, 0x4080C0F0u);
    w.DefineEditText(3, 0, 0, 280, 40, "NoSuchFont", 200, 0xFFFFFFFFu, "");
    w.BeginSprite(4);
    MovieWriter::Place text;
    text.character = 3;
    text.name = "TXT_name";
    w.PlaceObject2(text);
    w.ShowFrame();
    w.EndSprite();
    // The state masks 0x09 and 0x06 share no bit and together make 0x0F, so exactly one of the two
    // shapes belongs to each state. The face has all four bits, which keeps the text field present
    // whichever shape is showing.
    MovieWriter::ButtonRecord idle, focused, face;
    idle.character = 1;
    idle.states = 0x09;
    focused.character = 2;
    focused.states = 0x06;
    face.character = 4;
    face.depth = 2;
    face.states = 0x0F;
    w.DefineButton(5, {idle, focused, face}, MovieActions());
    w.BeginSprite(6);
    // Both buttons are placed from the same character 5, so "TXT_name" exists twice and only the
    // enclosing button tells the two apart. With shapes 48 high, the offset of 52 puts "BtnB"
    // below "BtnA" with a gap of 4.
    for (uint16_t i = 0; i < 2; ++i) {
        MovieWriter::Place button;
        button.depth = uint16_t(i + 1);
        button.character = 5;
        button.name = i == 0 ? "BtnA" : "BtnB";
        button.hasMatrix = true;
        button.matrix.ty = 52 * i;
        w.PlaceObject2(button);
    }
    w.ShowFrame();
    w.EndSprite();
    MovieWriter::Place form;
    form.character = 6;
    form.name = "Form";
    w.PlaceObject2(form);
    for (int i = 0; i < 10; ++i) w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    EXPECT_FALSE(w.Failed()) << w.GetError();
    return bytes;
}

// The placed object of that name inside another, at any depth.
CXR_ZPlacedObj* Inside(CXR_ZPlacedObj* object, const char* name)
{
    // Depth first: a child's own descendants are searched before its next sibling, and the first
    // match wins. A null object has no children to visit and gives null, so the result of another
    // lookup can be passed in directly.
    for (CXR_ZPlacedObj* child = object ? object->GetFirstChild() : nullptr; child; child = child->GetNext()) {
        if (std::string_view(child->GetInstanceName()) == name) return child;
        if (CXR_ZPlacedObj* found = Inside(child, name)) return found;
    }
    return nullptr;
}

// The form built as the page factory builds a page's widgets (each widget's children first,
// then the widget into the one the page describes it inside): the first button declares no label, the second its label
// "TXT_name" with a text. The second button's text field shows it, whichever button has the
// focus, and the first button's field shows nothing of it.
TEST(Button, ALabelDeclaredInsideTheSecondButtonShowsThereWhenTheFirstDeclaresNone)
{
    auto* form = MemNew<Widgets::Widget>("Form");
    auto* first = MemNew<Widgets::Button>("BtnA");
    auto* second = MemNew<Widgets::Button>("BtnB");
    auto* label = MemNew<Widgets::Label>("TXT_name");
    TextLib::TextEntry confirm;
    confirm.SetText(u"CONFIRM");
    label->SetText(confirm);
    // The label goes into the second button only. A search for "TXT_name" that started at the form
    // would meet the first button's field before this one.
    second->AddEnclosedChild(label);
    form->AddEnclosedChild(first);
    form->AddEnclosedChild(second);
    CXR_ZPlayer player;
    auto* view = new PageView;
    view->roots = {form};
    const std::vector<uint8_t> bytes = FormMovie();
    const int32_t key = player.OpenMovieImage("Menu\\Form.mwf", bytes.data(), bytes.size(), true,
                                              [view](CXR_ZFlashFile*, const char*) { return view; });
    ASSERT_NE(0, key) << player.GetLastError();
    const auto step = [&player](int frames) {
        for (int i = 0; i < frames; ++i) {
            player.Update(1.0f / 30.0f);
            player.Draw(1.0f / 30.0f);
        }
    };
    step(2);
    // The focus goes to each button and then back to the first, so each of them is seen gaining
    // and losing it.
    for (const char* focused : {"BtnA", "BtnB", "BtnA"}) {
        SCOPED_TRACE(testing::Message() << "the focus on " << focused);
        ASSERT_TRUE((std::string_view(focused) == "BtnA" ? first : second)->RequestFocus());
        step(3);
        ASSERT_TRUE(first->IsBound());
        ASSERT_TRUE(second->IsBound());
        // Looked up anew in each round, after the change of focus, so no pointer from an earlier
        // look of the button is relied on.
        CXR_ZPlacedObj* firstText = Inside(first->GetObject(), "TXT_name");
        CXR_ZPlacedObj* secondText = Inside(second->GetObject(), "TXT_name");
        ASSERT_NE(firstText, nullptr);
        ASSERT_NE(secondText, nullptr);
        EXPECT_EQ(label->GetObject(), secondText) << "the label binds inside its own button";
        // Addresses are compared, not strings: the field must be bound to this very label's text,
        // and an equal text from elsewhere would not do.
        EXPECT_EQ(secondText->GetBoundText(), &label->GetText()) << "the second button shows its text";
        EXPECT_NE(firstText->GetBoundText(), &label->GetText()) << "the first button shows none of it";
    }
    // The movie is closed while the widgets its view refers to still exist. Only the form is
    // deleted afterwards, since the buttons and the label were enclosed in it.
    player.CloseMovie(key);
    MemDeleteObject(form);
}

// Whether the shape "Pic" (character 3, the only one placed right of x 0) was drawn in the
// last frame.
bool PicDrawn(WidgetPage& page)
{
    // Character 3 is also used inside the button and the bar, where it stays at x 0. "Pic" is
    // placed at 400, so a positive matrix[4] picks out its record.
    for (const UI::MT_Renderer::Record& r : page.player.GetRenderer().GetRecords())
        if (r.call == UI::MT_Renderer::kCharacter && r.id == 3 && r.matrix[4] > 0.0f) return true;
    return false;
}

TEST(Bitmap, AnUnloadedTextureSkipsTheObjectUnlessQaModeShowsIt)
{
    Widgets::Bitmap picture("Pic");
    picture.SetTextureByName("Sample.dds");
    WidgetPage page;
    page.Open({&picture});
    ASSERT_TRUE(picture.IsBound());
    UI::TextureManager* textures = page.movie->GetTextureManager();
    ASSERT_EQ(picture.GetTextureRef().GetManager(), textures);
    page.Step(1);
    EXPECT_FALSE(PicDrawn(page)) << "no texture of that name yet";
    SetQaModeEnabled(true);
    page.Step(1);
    EXPECT_TRUE(PicDrawn(page)) << "testers see it as made";
    // The mode is global. Left on, it would draw the picture even without a texture, so the check
    // after the texture is added would prove nothing, and later tests would run with it too.
    SetQaModeEnabled(false);

    // A texture added to the manager is taken at the next draw and held once.
    auto* texture = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    texture->Create(16, 16, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0);
    UI::TextureEntry* added =
        textures->AddSprite(texture, ZUN::CObjectId("Sample.dds"), {0, 0}, {1, 1}, false, false);
    // The test gives up its own reference once the sprite has been added; from here on it follows
    // the entry's count only.
    ZUN::ObjectRef::Release(texture);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetReferenceCount(), 1);
    page.Step(1);
    EXPECT_TRUE(PicDrawn(page));
    EXPECT_EQ(picture.GetTextureRef().GetEntry(), added);
    // One reference from being added and one held by the bitmap since the draw. Clearing the
    // bitmap brings the count back to 1.
    EXPECT_EQ(added->GetReferenceCount(), 2);
    picture.ClearTexture();
    EXPECT_EQ(added->GetReferenceCount(), 1) << "a cleared bitmap lets its texture go";
    picture.SetTextureByName("Sample.dds");
    // No frame is needed this time: the manager is known and the entry exists, so naming the
    // texture takes it at once.
    EXPECT_EQ(added->GetReferenceCount(), 2);
    picture.Deactivate();
    EXPECT_EQ(added->GetReferenceCount(), 1) << "deactivation releases the texture";
    EXPECT_EQ(picture.GetTextureRef().GetManager(), nullptr);
}

// With two entries the indexes 0 and 1 are valid. Both 2, one past the end, and -1 leave an empty
// id, not the picture shown before.
TEST(Bitmap, ListIndexesOutsideTheListShowNothing)
{
    const ZUN::CObjectId list[2] = {ZUN::CObjectId("A.dds"), ZUN::CObjectId("B.dds")};
    Widgets::Bitmap picture("Pic");
    picture.SetTextureList(list, 2, 1);
    EXPECT_TRUE(picture.GetTextureRef().GetId() == list[1]);
    picture.SetTextureIndex(0);
    EXPECT_TRUE(picture.GetTextureRef().GetId() == list[0]);
    picture.SetTextureIndex(2);
    EXPECT_TRUE(picture.GetTextureRef().GetId().IsEmpty());
    picture.SetTextureIndex(-1);
    EXPECT_TRUE(picture.GetTextureRef().GetId().IsEmpty());
}

} // namespace

TEST(Bitmap, APicturePatternTakesItsOneNumberFieldAndNothingElse)
{
    // Exactly one whole-number field (d, i or u) is accepted, with flags and a short width; "%%"
    // is a literal percent sign and does not count as a field. A pattern with no field, two
    // fields, another conversion, a length modifier as in "%ld" or a three-digit width is refused.
    // For example "bg_%02d" with 3 gives "bg_03", and "[%-3d]" with 5 pads on the right to "[5
    // ]".
    const struct {
        const char* pattern;
        int32_t number;
        const char* name; // null: refused
    } cases[] = {
        {"Menu\\Loading\\bg_%02d", 3, "Menu\\Loading\\bg_03"},
        {"bg%d.dds", 12, "bg12.dds"},
        {"bg%i", 7, "bg7"},
        {"bg%u", 7, "bg7"},
        {"100%%_%d", 1, "100%_1"},
        {"[%-3d]", 5, "[5  ]"},
        {"[%3d]", 5, "[  5]"},
        {"[%+d]", 5, "[+5]"},
        {"plain", 1, nullptr},
        {"%s", 1, nullptr},
        {"%n%d", 1, nullptr},
        {"%d%d", 1, nullptr},
        {"%123d", 1, nullptr},
        {"bg_%", 1, nullptr},
        {"%ld", 1, nullptr},
    };
    for (const auto& c : cases) {
        // Old content must be replaced, not added to. After a refusal the string is not checked,
        // so callers have to go by the return value.
        std::string name = "stale";
        const bool made = Widgets::Bitmap::FormatPictureName(c.pattern, c.number, name);
        EXPECT_EQ(made, c.name != nullptr) << c.pattern;
        if (c.name) EXPECT_EQ(name, c.name) << c.pattern;
    }
    Widgets::Bitmap picture("Pic");
    const ZUN::CObjectId before = picture.GetTextureId();
    EXPECT_FALSE(picture.ShowRandomTexture("%s%s%s", 4, false, nullptr));
    EXPECT_EQ(picture.GetTextureId(), before) << "a refused pattern shows nothing new";
    // With a count of 1 the random choice has one outcome, the number 1, which makes the name
    // predictable and shows that numbering does not start at 0.
    ASSERT_TRUE(picture.ShowRandomTexture("bg_%d", 1, false, nullptr));
    EXPECT_EQ(picture.GetTextureId(), ZUN::CObjectId("bg_1"));
}
