// Text fields and the PC keyboard: key repeat timing, case, backspace, masks, the length
// limits, mouse buttons that are not keys, the label's text and the cursor.
#include "libs/widget/TextEdit.h"
#include "libs/widget/tests/BasicWidgetsTestSupport.h"
#include "platform/engine/Keyboard.h"

using namespace WidgetTest;

namespace {

// Keys pressed by a test are released when it ends, whatever it asserted.
struct Keys {
    Keys() { ZUN::Keyboard::ReleaseAllKeys(); }
    ~Keys() { ZUN::Keyboard::ReleaseAllKeys(); }
    void Down(int32_t vk) { ZUN::Keyboard::SetKeyDown(vk, true); }
    void Up(int32_t vk) { ZUN::Keyboard::SetKeyDown(vk, false); }
};

// A frame step whose sums are exact: 1/32 s.
constexpr float kStep = 1.0f / 32.0f;

TEST(PCKeyboard, AHeldKeyRepeatsFirstAfterThreeTenthsThenEveryTwentieth)
{
    Keys keys;
    NotifyRecorder heard;
    CXR_PCKeyboard keyboard;
    keyboard.AddObserver(&heard);
    keys.Down('A');
    std::vector<int> frames;
    for (int frame = 0; frame < 32; ++frame) {
        heard.heard.clear();
        keyboard.Poll(kStep);
        for (const NotifyRecorder::Heard& h : heard.heard)
            if (h.event == CXR_PCKeyboard::kEventKey) frames.push_back(frame);
    }
    // At once, at the first frame from 0.3 s on (10/32), then at the first frame 0.05 s or
    // more after each (every second frame).
    std::vector<int> expected{0};
    for (int f = 10; f < 32; f += 2) expected.push_back(f);
    EXPECT_EQ(frames, expected);
    bool valid = false;
    EXPECT_EQ(keyboard.GetCharacter(&valid), u'a');
    EXPECT_TRUE(valid);
    keys.Up('A');
    heard.heard.clear();
    keyboard.Poll(kStep);
    ASSERT_EQ(heard.heard.size(), 1u) << "one release, no key event";
    EXPECT_EQ(heard.heard[0].event, CXR_PCKeyboard::kEventReleased);
    heard.heard.clear();
    keyboard.Poll(kStep);
    EXPECT_TRUE(heard.heard.empty());
    keyboard.RemoveObserver(&heard);
}

TEST(PCKeyboard, MouseButtonsMakeNoKeyEventsAndShiftGivesTheSecondCharacter)
{
    Keys keys;
    NotifyRecorder heard;
    CXR_PCKeyboard keyboard;
    keyboard.AddObserver(&heard);
    for (int32_t vk : {ZUN::kVkLeftButton, ZUN::kVkRightButton, ZUN::kVkMiddleButton}) keys.Down(vk);
    keyboard.Poll(kStep);
    EXPECT_TRUE(heard.heard.empty());
    keys.Down(ZUN::kVkShift);
    keys.Down('2');
    keyboard.Poll(kStep);
    EXPECT_EQ(keyboard.GetCharacter(nullptr), u'@');
    keyboard.RemoveObserver(&heard);
}

// A text field's keyboard read is told to the menus once per poll, and the keys that type in
// it are those with a character of their own or the backspace.
TEST(PCKeyboard, EachPollTellsThatTextIsTakenAndTheKeysThatTypeAreKnown)
{
    CXR_PCKeyboard keyboard;
    const uint32_t before = ZUN::Keyboard::GetTextInputCount();
    keyboard.Poll(kStep);
    keyboard.Poll(kStep);
    EXPECT_EQ(ZUN::Keyboard::GetTextInputCount(), before + 2);
    struct Case {
        int32_t vk;
        bool types;
    };
    for (const Case& c : {Case{'X', true}, Case{'3', true}, Case{ZUN::kVkSpace, true}, Case{0xBD, true},
                          Case{ZUN::kVkBack, true}, Case{ZUN::kVkReturn, false}, Case{ZUN::kVkEscape, false},
                          Case{ZUN::kVkTab, false}, Case{ZUN::kVkUp, false}, Case{ZUN::kVkShift, false},
                          Case{ZUN::kVkF1, false}, Case{-1, false}, Case{256, false}})
        EXPECT_EQ(ZUN::Keyboard::TypesText(c.vk), c.types) << c.vk;
}

struct Typing {
    Keys keys;
    Widgets::Utils::TextEdit edit{"Edit", nullptr, "TXT"};
    // Presses and releases a key over two updates.
    void Type(int32_t vk)
    {
        keys.Down(vk);
        edit.Update(kStep);
        keys.Up(vk);
        edit.Update(kStep);
    }
};

TEST(TextEdit, AHeldKeyFillsTheFieldUpToItsMaximum)
{
    Typing t;
    t.keys.Down('A');
    t.edit.Update(kStep);
    EXPECT_EQ(t.edit.GetText(), u"A") << "one at once";
    for (int frame = 1; frame < 10; ++frame) t.edit.Update(kStep);
    EXPECT_EQ(t.edit.GetText().size(), 1u) << "nothing more before 0.3 s";
    t.edit.Update(kStep);
    EXPECT_EQ(t.edit.GetText().size(), 2u);
    for (int frame = 0; frame < 200; ++frame) t.edit.Update(kStep);
    EXPECT_EQ(t.edit.GetText(), std::u16string(32, u'A')) << "stops at the maximum of 32";
}

// The field's movie polls the keyboard at its own frames, fewer than the game's: a key let go
// before the next poll still types once, and one tapped before the field's first poll (before
// it opened) types nothing.
TEST(TextEdit, AKeyTappedBetweenTwoPollsTypesOnceAndOneTappedBeforeTheFirstPollNothing)
{
    Typing t;
    t.keys.Down('Q');
    t.keys.Up('Q');
    t.edit.Update(kStep);
    EXPECT_EQ(t.edit.GetText(), u"") << "tapped before the field looked";
    const struct {
        int32_t vk;
        const char16_t* text;
    } taps[] = {{'F', u"F"}, {'O', u"FO"}, {'O', u"FOO"}};
    for (const auto& tap : taps) {
        t.keys.Down(tap.vk);
        t.keys.Up(tap.vk);
        t.edit.Update(kStep);
        EXPECT_EQ(t.edit.GetText(), tap.text) << "at the poll after the tap";
        t.edit.Update(kStep);
        EXPECT_EQ(t.edit.GetText(), tap.text) << "released at the next poll, no repeat";
    }
}

TEST(TextEdit, LettersAreStoredUpperCaseUnlessCaseIsKept)
{
    Typing t;
    t.Type('Q');
    EXPECT_EQ(t.edit.GetText(), u"Q");
    t.edit.SetKeepCase(true);
    t.Type('Q');
    EXPECT_EQ(t.edit.GetText(), u"Qq");
}

TEST(TextEdit, BackspaceOnEmptyChangesNothingAndWorksWithADigitsOnlySet)
{
    Typing t;
    t.edit.SetCharacterSet(Widgets::Utils::TextEdit::kDigits);
    t.Type(ZUN::kVkBack);
    EXPECT_EQ(t.edit.GetText(), u"");
    t.Type('1');
    t.Type('X');
    t.Type('2');
    EXPECT_EQ(t.edit.GetText(), u"12") << "a letter is not among the digits";
    t.Type(ZUN::kVkBack);
    EXPECT_EQ(t.edit.GetText(), u"1");
}

TEST(TextEdit, AMaskedFieldShowsOneMaskPerCharacter)
{
    Widgets::Utils::TextEdit edit("Edit", nullptr, "TXT");
    edit.SetMasked(true);
    edit.SetKeepCase(true);
    for (char16_t c : std::u16string(u"abc")) edit.AppendCharacter(c);
    EXPECT_EQ(edit.GetText(), u"abc");
    EXPECT_EQ(edit.GetShownText(), u"***");
    EXPECT_EQ(edit.GetLabel().GetText().GetLiteralText(), u"***");
}

TEST(TextEdit, TheSixtyThirdCharacterIsRefusedWithoutAMaximum)
{
    Widgets::Utils::TextEdit edit("Edit", u"X", "TXT");
    edit.SetMaxLength(0);
    for (int i = 0; i < 62; ++i) ASSERT_TRUE(edit.AppendCharacter(u'X')) << i;
    EXPECT_FALSE(edit.AppendCharacter(u'X'));
    EXPECT_EQ(edit.GetText().size(), 62u);
}

TEST(TextEdit, AnEmptyFieldShowsTheEmptyTextAndTheCursorFollowsTwoUpdatesLater)
{
    Keys keys;
    Widgets::Utils::TextEdit edit("TXT", nullptr, "TXT");
    EXPECT_TRUE(edit.GetLabel().GetText().HasId(ZUN::CObjectId("EMPTY_STRING")));
    EXPECT_EQ(Widgets::Utils::TextEdit::CharacterSet(Widgets::Utils::TextEdit::kPunctuation).size(), 35u);
    EXPECT_EQ(edit.GetAllowedCharacters(), Widgets::Utils::TextEdit::CharacterSet(Widgets::Utils::TextEdit::kAll));
    edit.AppendCharacter(u'A');
    EXPECT_FALSE(edit.GetCursor().IsVisible()) << "hidden from each change";
    edit.Update(kStep);
    edit.Update(kStep);
    EXPECT_FALSE(edit.GetCursor().IsVisible());
    edit.Update(kStep);
    EXPECT_FALSE(edit.GetCursor().IsVisible()) << "unbound: shown only for an empty text";
    edit.Clear();
    for (int i = 0; i < 3; ++i) edit.Update(kStep);
    EXPECT_TRUE(edit.GetCursor().IsVisible());
}

} // namespace
