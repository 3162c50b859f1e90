// The basic widgets' bound names, start values and data properties: a button's text and
// icon inside its object, a bar's step objects in chain order and its slider, its range and
// value, a button a model takes out of navigation, a clipped image without axes, a picture
// bound to a plain colour shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/Shape.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Button.h"
#include "libs/widget/ClippedImage.h"
#include "libs/widget/FillBar.h"
#include "libs/widget/ProgressBar.h"
#include "libs/widget/View.h"
#include "libs/widget/WrappedProperty.h"
#include "libs/widget/tests/BasicWidgetsTestSupport.h"
#include "libs/widget/tests/WidgetTestSupport.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureFormat.h"
#include "platform/render/TextureSaver.h"
#include "ui/render/TextureManager.h"

namespace {

using Widgets::Button;
using Widgets::ProgressBar;

// Frame 1 places two button sprites "BTN_A" and "BTN_B", each holding "TXT_menu" and
// "IMG_icon".
std::vector<uint8_t> ButtonsMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    // Character 1 is the one shape behind every text and icon here. Sprite 2 places it twice under
    // two names, and the main timeline places sprite 2 twice, so both buttons have children of the
    // same names.
    w.DefineShape(1, 0, 0, 10, 10, 0xFF0000FFu);
    w.BeginSprite(2);
    MovieWriter::Place text;
    text.character = 1;
    text.name = "TXT_menu";
    w.PlaceObject2(text);
    MovieWriter::Place icon;
    icon.character = 1;
    // A depth holds one object at a time, so the icon needs another depth than the text, which
    // keeps the writer's default.
    icon.depth = 2;
    icon.name = "IMG_icon";
    w.PlaceObject2(icon);
    w.ShowFrame();
    w.EndSprite();
    for (const char* name : {"BTN_A", "BTN_B"}) {
        MovieWriter::Place button;
        button.character = 2;
        // The fifth character is the one that differs between the two names: "BTN_A" goes to depth
        // 1 and "BTN_B" to depth 2.
        button.depth = name[4] == 'A' ? 1 : 2;
        button.name = name;
        w.PlaceObject2(button);
    }
    // Placed objects stay on the display list from frame to frame, so the buttons remain in place
    // over all ten frames.
    for (int i = 0; i < 10; ++i) w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    // An EXPECT, since the fatal ASSERT macros work only in functions that return void.
    EXPECT_FALSE(w.Failed()) << w.GetError();
    return bytes;
}

} // namespace

TEST(BasicWidgets, AFactoryButtonBindsItsTextAndIconAButtonWithTextsNeverItsIcon)
{
    // On a page's view, as the page factory builds it.
    CXR_ZPlayer player;
    Widgets::View* view = nullptr;
    const std::vector<uint8_t> bytes = ButtonsMovie();
    const int32_t key =
        player.OpenMovieImage("Menu\\Buttons.mwf", bytes.data(), bytes.size(), true, [&](CXR_ZFlashFile* movie, const char*) {
            // The view needs the movie, so it is made inside the callback. It goes to the player
            // as the return value and to the test through the captured pointer.
            view = MemNew<Widgets::View>(movie, "Buttons", nullptr);
            return view;
        });
    ASSERT_NE(key, 0) << player.GetLastError();
    ASSERT_NE(view, nullptr);
    view->SetPlayer(&player);
    auto* made = MemNew<Button>("BTN_A");
    // Both sprites hold an "IMG_icon", so the icon that stays unbound below is down to the
    // constructor: the one with texts binds the label only, the one with just a name binds label
    // and icon.
    auto* withTexts = MemNew<Button>("BTN_B", "TXT_menu", "MENU_TEXT", 2);
    view->AddWidget(made);
    view->AddWidget(withTexts);
    EXPECT_FALSE(made->GetIcon().IsVisible()) << "the icon is hidden until it has a picture";
    EXPECT_TRUE(withTexts->GetLabel().GetText().HasId(ZUN::CObjectId("MENU_TEXT")));
    // The widgets were added before any frame ran, so their objects are placed, and bound, during
    // these frames.
    for (int i = 0; i < 3; ++i) {
        player.Update(1.0f / 30.0f);
        player.Draw(1.0f / 30.0f);
    }
    ASSERT_TRUE(made->IsBound());
    ASSERT_TRUE(made->GetLabel().IsBound());
    ASSERT_TRUE(made->GetIcon().IsBound());
    EXPECT_STREQ(made->GetLabel().GetObject()->GetInstanceName(), "TXT_menu");
    // Both sprites use the same child names, so the parent is compared: each label must come from
    // its own button and not from the first match on the page.
    EXPECT_EQ(made->GetLabel().GetObject()->GetParent(), made->GetObject());
    EXPECT_EQ(made->GetIcon().GetObject()->GetParent(), made->GetObject());
    ASSERT_TRUE(withTexts->IsBound());
    EXPECT_TRUE(withTexts->GetLabel().IsBound());
    EXPECT_EQ(withTexts->GetLabel().GetObject()->GetParent(), withTexts->GetObject());
    EXPECT_FALSE(withTexts->GetIcon().IsBound());
    // Deleting the view also takes its movie out of the player, as the count shows. It is done
    // here, while the player, a local of this test, still exists.
    MemDeleteObject(view);
    EXPECT_EQ(player.GetMovieCount(), 0u);
}

TEST(BasicWidgets, TheBarChainsFrameThenMarkAndOffersItsSlider)
{
    ProgressBar bar("Bar");
    std::vector<std::string> chain;
    // The walk starts at the bar's successor, so the bar itself is not in the list.
    for (CXR_ZCallbackInterface* b = bar.GetNext(); b; b = b->GetNext()) chain.emplace_back(b->GetName());
    std::vector<std::string> expected;
    for (int i = 1; i <= 10; ++i) {
        // Frame and mark of one step follow each other: "MOV_barra_01", "MOV_bar_1", and so on up
        // to "MOV_barra_10", "MOV_bar_10". Comparing whole vectors checks the order and that
        // nothing else is in the chain.
        expected.push_back((i < 10 ? "MOV_barra_0" : "MOV_barra_") + std::to_string(i));
        expected.push_back("MOV_bar_" + std::to_string(i));
    }
    EXPECT_EQ(chain, expected);
    // The slider is offered by the bar itself, which redraws the value when it binds.
    EXPECT_STREQ(bar.GetSlider().GetName(), "IMG_slider");
    EXPECT_FALSE(bar.GetSlider().IsDirectionY());
    EXPECT_EQ(bar.GetSlider().GetStretchDirections(), Widgets::ClippedImage::kHorizontal);
    EXPECT_TRUE(bar.GetSlider().IsKeepingTextureCoordinates());

    Widgets::FillBar fill("Fill");
    std::vector<std::string> parts;
    for (size_t i = 0; i < Widgets::FillBar::kPartCount; ++i) parts.emplace_back(fill.GetPart(i).GetName());
    EXPECT_EQ(parts, (std::vector<std::string>{"IMG_bar_stamina", "MOV_fluid", "IMG_size_stamina"}));
}

TEST(BasicWidgets, ABarsRangeClampsItsValueAndAnUnchangedValueDrawsNothing)
{
    ProgressBar bar("Bar");
    EXPECT_EQ(bar.GetMinimum(), 0u);
    EXPECT_EQ(bar.GetMaximum(), 1u);
    EXPECT_EQ(bar.GetValue(), ProgressBar::kNoValue);
    EXPECT_EQ(bar.GetSlider().GetFractionX(), 1.0f) << "no value: the slider is whole";
    bar.SetRange(0, 5);
    EXPECT_EQ(bar.GetValue(), 5u);
    // The value 5 left by the range before is below the new minimum: the maximum 9 leaves it at 5,
    // then the minimum 7 lifts it to 7.
    bar.SetRange(7, 9);
    EXPECT_EQ(bar.GetValue(), 7u) << "clamped to the maximum, then to the minimum";

    bar.SetMode(ProgressBar::kModeSteps);
    // The range is still 7 to 9, yet mark 3 has to show: SetValue takes the value as given, and
    // only a new range moves it.
    bar.SetValue(3);
    for (int i = 1; i <= ProgressBar::kSteps; ++i) EXPECT_EQ(bar.GetStepMark(i).IsVisible(), i == 3) << i;
    // The mark is hidden by hand; if the equal value below redrew the bar, the mark would be
    // visible again.
    bar.GetStepMark(3).SetVisible(false);
    bar.SetValue(3);
    EXPECT_FALSE(bar.GetStepMark(3).IsVisible()) << "the same value again redraws nothing";
    // The maximum picks the range frame: 4 shows frame 4 and hides the other nine.
    bar.SetRange(0, 4);
    for (int i = 1; i <= ProgressBar::kSteps; ++i) EXPECT_EQ(bar.GetRangeFrame(i).IsVisible(), i == 4) << i;
}

TEST(BasicWidgets, AModelsCanHaveFocusFalseTakesTheButtonOutOfNavigation)
{
    Button button("Btn");
    button.RegisterDataProperties();
    // The property starts as true and is bound before the page opens, so the navigable flag read
    // first is the state before the change and the false below comes from the commit alone.
    Widgets::DataView::WrappedProperty<bool> focusable(true);
    button.BindDataProperty(nullptr, ZUN::CObjectId("CanHaveFocus"), &focusable);
    WidgetTest::Page page;
    page.Open({&button});
    // Binding is a precondition for all that follows: without it GetObject has no placed object to
    // give.
    ASSERT_TRUE(page.StepUntil([&] { return button.IsBound(); }, 5));
    auto* object = static_cast<CXR_ZNavigationObj*>(button.GetObject());
    // The cast above is unchecked, so this has to hold before a member of the navigation object is
    // used.
    ASSERT_TRUE(object->IsNavigationObject());
    EXPECT_TRUE(object->GetNavigableFlag());
    focusable.Set(false);
    // No page step lies between the commit and the checks: the button and its placed object have
    // to follow at once.
    focusable.CommitChanges();
    EXPECT_FALSE(button.IsSelectable());
    EXPECT_FALSE(object->GetNavigableFlag());
}

TEST(BasicWidgets, AClippedImageWithoutAxesShowsTheWholePicture)
{
    struct Case {
        uint8_t flags;
        float horizontal, vertical;
    };
    // Flag 1 lets the vertical part be cut and flag 2 the horizontal one; an axis without its flag
    // ignores the percentage and shows 1. The image is never bound, so the shown parts must be
    // right without a movie. 0.5, 0.25 and 1 are exact in a float, which allows EXPECT_EQ.
    for (const Case& c : {Case{0, 1.0f, 1.0f}, Case{1, 1.0f, 0.25f}, Case{2, 0.5f, 1.0f}, Case{3, 0.5f, 0.25f}}) {
        Widgets::ClippedImage image("I", 1, c.flags);
        image.SetPercentage(0.5f, 0.25f);
        EXPECT_EQ(image.GetShownHorizontal(), c.horizontal) << int(c.flags);
        EXPECT_EQ(image.GetShownVertical(), c.vertical) << int(c.flags);
    }
}

TEST(BasicWidgets, AWidgetAddedAfterItsObjectWasPlacedBindsItWithTheObjectsInside)
{
    CXR_ZPlayer player;
    Widgets::View* view = nullptr;
    const std::vector<uint8_t> bytes = WidgetTest::PageMovie();
    const int32_t key =
        player.OpenMovieImage("Menu\\Late.mwf", bytes.data(), bytes.size(), true, [&](CXR_ZFlashFile* movie, const char*) {
            view = MemNew<Widgets::View>(movie, "Late", nullptr);
            return view;
        });
    ASSERT_NE(key, 0) << player.GetLastError();
    view->SetPlayer(&player);
    // These frames run before any widget exists, so that "Clip" is already on the display list
    // when its widget arrives.
    for (int i = 0; i < 2; ++i) {
        player.Update(1.0f / 30.0f);
        player.Draw(1.0f / 30.0f);
    }
    // Guards the setup: were the object not placed yet, the widget would bind in the ordinary way
    // later and the test would show nothing about a late one.
    ASSERT_NE(player.FindMovie(key)->GetDisplayList()->FindPlacedByName("Clip"), nullptr);
    auto* clip = MemNew<Widgets::Widget>("Clip");
    auto* inner = MemNew<Widgets::Widget>("Inner");
    // The child is attached first, so the one AddWidget call has to bind both. No frame runs
    // between that call and the checks.
    clip->AddChild(inner);
    view->AddWidget(clip);
    EXPECT_TRUE(clip->IsBound());
    ASSERT_TRUE(inner->IsBound());
    EXPECT_EQ(inner->GetObject()->GetParent(), clip->GetObject());
    MemDeleteObject(view);
    EXPECT_EQ(player.GetMovieCount(), 0u);
}

TEST(BasicWidgets, ASpriteButtonPassesItsSelectableFlagToTheButtonsDirectlyInsideIt)
{
    // "BTN_S": a sprite holding the button character "Hit" and a shape.
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFF0000FFu);
    MovieWriter::ButtonRecord record;
    record.character = 1;
    // The button gets an empty action list; it is there to become a navigation object inside the
    // sprite, not to do anything when pressed.
    w.DefineButton(2, {record}, MovieActions());
    w.BeginSprite(3);
    MovieWriter::Place hit;
    hit.character = 2;
    hit.name = "Hit";
    w.PlaceObject2(hit);
    MovieWriter::Place shape;
    shape.character = 1;
    shape.depth = 2;
    w.PlaceObject2(shape);
    w.ShowFrame();
    w.EndSprite();
    MovieWriter::Place sprite;
    sprite.character = 3;
    sprite.name = "BTN_S";
    w.PlaceObject2(sprite);
    for (int i = 0; i < 5; ++i) w.ShowFrame();
    const std::vector<uint8_t> bytes = w.Finish(false);
    ASSERT_FALSE(w.Failed()) << w.GetError();

    CXR_ZPlayer player;
    Widgets::View* view = nullptr;
    const int32_t key =
        player.OpenMovieImage("Menu\\Sprite.mwf", bytes.data(), bytes.size(), true, [&](CXR_ZFlashFile* movie, const char*) {
            view = MemNew<Widgets::View>(movie, "Sprite", nullptr);
            return view;
        });
    ASSERT_NE(key, 0) << player.GetLastError();
    view->SetPlayer(&player);
    auto* button = MemNew<Button>("BTN_S");
    view->AddWidget(button);
    // Stops at the first frame after which the button is bound, and after three frames at the
    // latest.
    for (int i = 0; i < 3 && !button->IsBound(); ++i) {
        player.Update(1.0f / 30.0f);
        player.Draw(1.0f / 30.0f);
    }
    ASSERT_TRUE(button->IsBound());
    // The outer object is a plain sprite and has no navigable flag of its own, so the flag can
    // only show on the button inside.
    ASSERT_FALSE(button->GetObject()->IsNavigationObject());
    CXR_ZNavigationObj* inner = nullptr;
    // Visits the direct children only. The shape beside the button is not a navigation object,
    // which leaves "Hit" as the match.
    for (CXR_ZPlacedObj* child = button->GetObject()->GetFirstChild(); child; child = child->GetNext())
        if (child->IsNavigationObject()) inner = static_cast<CXR_ZNavigationObj*>(child);
    ASSERT_NE(inner, nullptr);
    // Both directions are tried, since a flag that ignored the button could match one of them by
    // its start value but not both.
    button->SetSelectable(false);
    EXPECT_FALSE(inner->GetNavigableFlag());
    button->SetSelectable(true);
    EXPECT_TRUE(inner->GetNavigableFlag());
    MemDeleteObject(view);
    EXPECT_EQ(player.GetMovieCount(), 0u);
}

// A picture bound at run time to a bitmap whose shape is a plain colour (the widget page's
// "Pic", 200 x 200) covers the shape corner to corner: the texel the draw samples at each
// corner of the shape is the picture's texel of that corner, not its first texel stretched
// over the whole shape; a sprite of a sheet shows its own rectangle of the sheet the same way.
TEST(BasicWidgets, APictureBoundToAPlainColourShapeCoversItCornerToCorner)
{
    // A sheet of 4 x 2 texels, each of its own colour.
    constexpr uint32_t kW = 4, kH = 2;
    auto* sheet = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, sheet->Create(kW, kH, 1, ZUN::kFormatColor, 0, 0, 0, 0, 0));
    auto* texels = static_cast<uint8_t*>(sheet->LockLevel(0));
    ASSERT_NE(texels, nullptr);
    for (uint32_t i = 0; i < kW * kH; ++i) {
        // The bytes are in the order blue, green, red, alpha. Over i = 0 to 7 blue runs from 10 to
        // 220 and green from 200 down to 60, so no byte wraps and no two texels are alike.
        const uint8_t bgra[4] = {uint8_t(10 + 30 * i), uint8_t(200 - 20 * i), uint8_t(i * 7), 255};
        std::copy(bgra, bgra + 4, texels + 4 * i);
    }
    sheet->UnlockLevel(0);
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(ZUN::ReadTexturePixels(sheet, rgba));
    // Packs red and green into one number. Green alone differs in all eight texels, so equal
    // numbers mean the same texel: column 1 of row 0 has red 7 and green 180, which gives 7 + 180
    // * 256 = 46087.
    const auto texel = [&](uint32_t x, uint32_t y) { return rgba[(y * kW + x) * 4] | rgba[(y * kW + x) * 4 + 1] << 8; };
    const struct {
        const char* what;
        // The right half starts at 0.5, and 0.5 * 4 columns = 2, hence column 2 at the shape's
        // left edge. Its end at 1 is the sheet's far edge, so column 3 is the last one shown.
        ZUN::GVector2 uv0, uv1;
        uint32_t left, right; // the sheet's columns at the shape's left and right edges
    } cases[] = {{"the whole picture", {0, 0}, {1, 1}, 0, 3}, {"the sheet's right half", {0.5f, 0}, {1, 1}, 2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Widgets::Bitmap picture("Pic");
        WidgetTest::WidgetPage page;
        page.Open({&picture});
        ASSERT_TRUE(picture.IsBound());
        // The sprite has to be known to the page's texture manager before the picture asks for it
        // by name.
        page.movie->GetTextureManager()->AddSprite(sheet, ZUN::CObjectId("PICTURE"), c.uv0, c.uv1, false, false);
        picture.SetTextureByName("PICTURE");
        page.Step(1);
        const auto* shape = dynamic_cast<const CXR_ZShape*>(picture.GetObject()->GetCharacter());
        ASSERT_NE(shape, nullptr);
        ASSERT_EQ(shape->GetFillMeshes().size(), 1u);
        const CXR_ZMesh& mesh = shape->GetFillMeshes()[0];
        ASSERT_EQ(mesh.GetTexture(), sheet);
        ASSERT_GE(mesh.GetVertexCount(), 3u);
        const std::vector<ZUN::GVector2>& uvs = mesh.GetShownUvs();
        for (uint32_t i = 0; i < mesh.GetVertexCount(); ++i) {
            const ZUN::GVector2& p = mesh.GetPositions()[i];
            // The shape is 200 wide and high, so 100 splits its corners into left and right, top
            // and bottom.
            const bool right = p.x > 100, bottom = p.y > 100;
            // The texel under the coordinate, a hair inside the sheet at its far edges.
            const auto at = [](float t, uint32_t n) { return std::min(n - 1, uint32_t(std::max(0.0f, t * n + 1e-3f))); };
            // In the right half's case a left corner has u = 0.5, which gives 2.001 and so column
            // 2; a right corner has u = 1, which gives 4.001 and is held at column 3. With the
            // first texel stretched over the shape, every corner would read the same texel and the
            // right ones would fail.
            EXPECT_EQ(texel(at(uvs[i].x, kW), at(uvs[i].y, kH)), texel(right ? c.right : c.left, bottom ? 1 : 0))
                << "the corner at (" << p.x << ", " << p.y << ")";
        }
        // The mesh reference still points at the shape's own fill, so the same mesh is read again
        // once the step has taken the picture off.
        picture.ClearTexture();
        page.Step(1);
        EXPECT_EQ(mesh.GetTexture(), nullptr) << "the shape's own fill once the picture goes";
    }
    // Both cases draw from the one sheet, so it is released after the loop, when the last page and
    // picture are already gone.
    ZUN::ObjectRef::Release(sheet);
}
