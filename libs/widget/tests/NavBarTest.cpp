// The nav bar under a page: its six PC buttons out of the navigation, and the realignment
// that moves a button whose label outgrows its field, and every button after it, left by
// the overflow.
#include "libs/widget/NavBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/EditText.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/plixplayer/tests/TextTestSupport.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/View.h"

namespace NavBarTesting {

using Widgets::Button;
using Widgets::NavBar;
using Widgets::View;

// Character ids of the movie. They nest: the button's face is the sprite, and the sprite places
// the field, so each is defined before the one that uses it.
constexpr uint16_t kField = 1, kFace = 2, kButtonChar = 3;
constexpr float kFieldWidth = 100.0f;

// The buttons named, 200 apart from x 100, each showing a "TXT_menu" field of that width.
std::vector<uint8_t> NavMovie(const std::vector<std::string>& buttons, float fieldWidth)
{
    MovieWriter w(1280, 720, 30.0f);
    // Height 10: the 10 x 10 font at its own size.
    w.DefineEditText(kField, 0, 0, int32_t(fieldWidth), 20, "NoSuchFont", 10, 0xFFFFFFFFu, "");
    w.BeginSprite(kFace);
    MovieWriter::Place label;
    label.character = kField;
    label.name = "TXT_menu";
    w.PlaceObject2(label);
    w.ShowFrame();
    w.EndSprite();
    MovieWriter::ButtonRecord record;
    record.character = kFace;
    w.DefineButton(kButtonChar, {record}, MovieActions());
    for (size_t i = 0; i < buttons.size(); ++i) {
        MovieWriter::Place place;
        place.character = kButtonChar;
        // Each button gets a depth of its own, starting at 1. Button 0 stands at x 100 and depth
        // 1, button 5 at x 1100 and depth 6, still inside the 1280 wide stage.
        place.depth = uint16_t(1 + i);
        place.name = buttons[i].c_str();
        place.hasMatrix = true;
        place.matrix.tx = float(100 + 200 * i);
        place.matrix.ty = 600;
        w.PlaceObject2(place);
    }
    w.ShowFrame();
    // The action belongs to the second frame, where the stop holds the playhead so that the movie
    // does not loop while a test steps it.
    w.DoAction(MovieActions().Stop());
    w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    // An EXPECT, since an ASSERT returns without a value and cannot stand in a function that
    // returns the bytes.
    EXPECT_FALSE(w.Failed()) << w.GetError();
    return bytes;
}

std::vector<std::string> AllSix()
{
    return std::vector<std::string>(std::begin(NavBar::kButtonNames), std::end(NavBar::kButtonNames));
}

class NavBarTest : public ::testing::Test {
protected:
    // The nav bar page with the buttons named, in the movie and declared on the bar.
    void Open(const std::vector<std::string>& buttons, float fieldWidth = kFieldWidth)
    {
        // Held in the fixture, because the player is given a pointer to the image and not the
        // vector itself.
        m_bytes = NavMovie(buttons, fieldWidth);
        const int32_t key = player.OpenMovieImage("Menu\\NavBar.mwf", m_bytes.data(), m_bytes.size(), true);
        CXR_ZFlashFile* movie = player.FindMovie(key);
        ASSERT_NE(movie, nullptr) << player.GetLastError();
        movie->GetParser()->Parse(nullptr);
        auto* field = dynamic_cast<CXR_ZEditText*>(movie->GetCharacterMng()->GetCharacter(kField));
        ASSERT_NE(field, nullptr);
        // The movie names a font that does not exist, so the field gets one here: a space and the
        // capitals A to Z, 10 units each. Test texts must keep to these letters. All the buttons
        // share this one field character, so setting it once serves every label.
        field->SetFont(TextTest::MemoryFont(u" ABCDEFGHIJKLMNOPQRSTUVWXYZ", 10, 10));
        page = Widgets::Descriptors::CreateViewObject<View>(movie, "NavBarView", nullptr);
        page->SetPlayer(&player);
        movie->SetView(page, 0);
        bar = static_cast<NavBar*>(Widgets::Descriptors::CreatePluginObject<NavBar>("NavBar", page));
        for (const std::string& name : buttons)
            bar->AddWidget(Widgets::Descriptors::CreateWidgetObject<Button>(name.c_str()));
        // Both frames of the movie are played before the plug-in is added and the page shown, so
        // that the buttons are placed when the bar looks for them.
        Step(2);
        page->AddPlugin(bar);
        page->OnShow();
    }
    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i) player.Update(1.0f / 30.0f);
    }
    // The cast is unchecked and callers use the result at once, so the name must be that of a
    // button given to Open.
    Button* Btn(const char* name) const { return static_cast<Button*>(bar->FindChildByName(name)); }
    void SetText(const char* button, const char16_t* text)
    {
        TextLib::TextEntry entry;
        entry.SetText(text);
        Btn(button)->GetLabel().SetText(entry);
    }
    // How far the laid-out text of that button passes its field's right edge.
    float Overflow(const char* button) const
    {
        CXR_ZPlacedObj* text = Btn(button)->GetLabel().GetObject();
        auto* field = dynamic_cast<CXR_ZEditText*>(text->GetCharacter());
        // The field character is shared by all the buttons, so it is prepared for this placed
        // object before its bounds are asked for. The result is positive when the text sticks out
        // and negative when it fits: a right edge at 140 in a field of 128 gives 12.
        field->PrepareDraw(text);
        CXR_ZRect laidOut;
        field->GetTextBounds(&laidOut, text);
        return laidOut.right - field->m_oBounds.right;
    }
    std::vector<float> Shifts() const
    {
        std::vector<float> x;
        // Element [3][0] is the x translation, so a move to the left reads as a negative number.
        for (size_t i = 0; i < NavBar::kButtonCount; ++i) x.push_back(bar->GetButtonTransform(i).m[3][0]);
        return x;
    }
    void TearDown() override { MemDeleteObject(page); }

    CXR_ZPlayer player;
    std::vector<uint8_t> m_bytes;
    View* page = nullptr;
    NavBar* bar = nullptr;
};

// Letters of 10 units: the width of the laid-out text of n letters.
std::u16string Letters(size_t n)
{
    return std::u16string(n, u'A');
}

} // namespace NavBarTesting

using NavBarTesting::NavBarTest;
using Widgets::NavBar;

TEST_F(NavBarTest, AtShowTheSixButtonsAreFoundAndNoneCanTakeTheFocus)
{
    Open(NavBarTesting::AllSix());
    for (size_t i = 0; i < NavBar::kButtonCount; ++i) {
        ASSERT_NE(bar->GetButton(i), nullptr) << i;
        EXPECT_EQ(bar->GetButton(i), Btn(NavBar::kButtonNames[i])) << "in bar order";
        EXPECT_FALSE(bar->GetButton(i)->IsSelectable()) << i;
    }
    // An index one past the last button gives null instead of reading beyond the array.
    EXPECT_EQ(bar->GetButton(NavBar::kButtonCount), nullptr);
}

TEST_F(NavBarTest, ALabelOverflowingItsFieldMovesItsButtonAndTheLaterOnesLeftByTheOverflow)
{
    // First the width the text lays out at, then a field 12 units narrower than that.
    Open(NavBarTesting::AllSix(), 400.0f);
    SetText("PCBTN_extra1", NavBarTesting::Letters(14).c_str());
    // The overflow is negative in this wide field, so the sum is the text's right edge: were that
    // at 140, the overflow would be -260, natural 140 and the second field 128 wide. The movie
    // takes the width as a whole number, so natural must be whole for the 12 to come out exactly.
    const float natural = 400.0f + Overflow("PCBTN_extra1");
    ASSERT_GT(natural, 20.0f) << "the text is laid out";
    // The first page is deleted by hand. The Open that follows stores a new one, which the
    // framework's own TearDown call deletes.
    TearDown();
    Open(NavBarTesting::AllSix(), natural - 12.0f);
    SetText("PCBTN_extra1", NavBarTesting::Letters(14).c_str());
    ASSERT_FLOAT_EQ(Overflow("PCBTN_extra1"), 12.0f);
    bar->Update(1.0f / 30.0f);
    // PCBTN_extra1 is at index 2: the two buttons before it stay, while it and the three after it
    // move.
    EXPECT_EQ(Shifts(), (std::vector<float>{0, 0, -12, -12, -12, -12}));
    // The placed objects point at the bar's own matrices, so a shift written there moves the
    // button without being copied to it.
    for (size_t i = 0; i < NavBar::kButtonCount; ++i)
        EXPECT_EQ(bar->GetButton(i)->GetObject()->GetTransformOverride(), &bar->GetButtonTransform(i)) << i;
    EXPECT_FALSE(bar->IsTextChanged());
}

TEST_F(NavBarTest, ShortTextsMoveNothingAndTwoOverflowsAddUp)
{
    Open(NavBarTesting::AllSix());
    SetText("PCBTN_back", u"AB");
    SetText("PCBTN_confirm", u"ABC");
    bar->Update(1.0f / 30.0f);
    EXPECT_EQ(Shifts(), std::vector<float>(NavBar::kButtonCount, 0.0f)) << "texts inside their fields";

    // At 10 units a letter these are about 200 and 250 wide in fields of 100. With overflows of
    // 100 and 150 the shifts would be 0, -100, -100, -100, -250, -250.
    SetText("PCBTN_confirm", NavBarTesting::Letters(20).c_str());
    SetText("PCBTN_extra3", NavBarTesting::Letters(25).c_str());
    const float first = Overflow("PCBTN_confirm"), second = Overflow("PCBTN_extra3");
    ASSERT_GT(first, 0.0f);
    ASSERT_GT(second, first);
    ASSERT_TRUE(bar->IsTextChanged()) << "a text change marks the bar";
    bar->Update(1.0f / 30.0f);
    EXPECT_EQ(Shifts(), (std::vector<float>{0, -first, -first, -first, -first - second, -first - second}));

    // Only the later overflow is left. Were the shifts added to the earlier ones, the last two
    // buttons would keep the 100 of the first overflow as well.
    SetText("PCBTN_confirm", u"A");
    bar->Update(1.0f / 30.0f);
    EXPECT_EQ(Shifts(), (std::vector<float>{0, 0, 0, 0, -second, -second})) << "each realignment starts again";
}

TEST_F(NavBarTest, WithRealignmentOffTheButtonsStayWhereTheyAre)
{
    Open(NavBarTesting::AllSix());
    bar->SetDynamicRealignment(false);
    SetText("PCBTN_back", NavBarTesting::Letters(20).c_str());
    // Makes sure the text really is too long, or the zero shifts below would prove nothing.
    ASSERT_GT(Overflow("PCBTN_back"), 0.0f);
    bar->Update(1.0f / 30.0f);
    EXPECT_EQ(Shifts(), std::vector<float>(NavBar::kButtonCount, 0.0f));
    EXPECT_TRUE(bar->IsTextChanged()) << "kept for when it is on again";
}

TEST_F(NavBarTest, MissingButtonsAreSkippedAndHideButtonsHidesTheOnesFound)
{
    // These two are at index 0 and 3 of the bar, so the slots between them are empty and the
    // realignment has to step over null buttons.
    Open({"PCBTN_back", "PCBTN_extra2"});
    EXPECT_EQ(bar->GetButton(1), nullptr) << "a page without that button";
    ASSERT_NE(bar->GetButton(0), nullptr);
    ASSERT_NE(bar->GetButton(3), nullptr);
    SetText("PCBTN_back", NavBarTesting::Letters(20).c_str());
    const float overflow = Overflow("PCBTN_back");
    bar->Update(1.0f / 30.0f);
    EXPECT_EQ(bar->GetButtonTransform(3).m[3][0], -overflow) << "later buttons move past the missing one";
    // The update above has already taken the text change, so the mark checked below can only come
    // from the hiding.
    bar->HideButtons();
    EXPECT_FALSE(bar->GetButton(0)->GetObject()->IsVisible());
    EXPECT_FALSE(bar->GetButton(3)->GetObject()->IsVisible());
    EXPECT_TRUE(bar->IsTextChanged()) << "hiding a button marks the bar";
}

TEST_F(NavBarTest, ShiftingFromPastTheLastButtonDoesNothing)
{
    Open(NavBarTesting::AllSix());
    bar->ShiftButtons(NavBar::kButtonCount, 12.0f);
    // Index 5 is the last button, the only one left to move. A positive amount goes to the left,
    // so 12 is stored as -12.
    bar->ShiftButtons(5, 12.0f);
    EXPECT_EQ(Shifts(), (std::vector<float>{0, 0, 0, 0, 0, -12}));
}
