// The script of player inputs: the steps a good text gives, one reason for each bad line,
// and the file's bounds.
#include "game/menu/testing/InputScript.h"

#include <gtest/gtest.h>

#include "platform/engine/ClockAdvance.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/menu/testing/InputScriptPlayer.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/plixplayer/InputMng.h"

using FrontEnd::InputScript;
using FrontEnd::InputScriptStep;

namespace {

// Parses the text into throwaway vectors and hands back just the reasons, for tests that care
// about what is refused and not about the steps. A taken text gives an empty list.
std::vector<std::string> Errors(const std::string& text)
{
    std::vector<InputScriptStep> steps;
    std::vector<std::string> errors;
    const bool taken = InputScript::Parse(text, steps, errors);
    // Parse tells its outcome twice, by its return value and by the list. Checking here that they
    // agree covers each text that goes through this helper: true goes with no errors, false with
    // at least one.
    EXPECT_EQ(taken, errors.empty());
    return errors;
}

// Puts the bytes in a file for the tests of Load and returns its path. The name goes straight
// behind TempFolder(), with no separator added. If the file can't be opened the path is returned
// all the same, and the failure then shows in the Load that follows.
std::string WriteScript(const std::string& name, const std::string& bytes)
{
    const std::string path = QelTest::TempFolder() + name;
    // Binary mode keeps the bytes as given, with no line-end translation, so the file's size is
    // exactly bytes.size(). The test of the size bound counts on that to the byte.
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

} // namespace

// One text mixes the layouts a hand-written script may have: a comment line, an empty line, a CRLF
// line end, a tab between words, spaces before and after, an indented comment and a last line
// without a line end. Three lines carry an input, so three steps come out.
TEST(InputScript, EachLineGivesOneStepInTheTextsOrder)
{
    std::vector<InputScriptStep> steps;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse("# start\n\n12 confirm BTN_Go\r\n  20\tevent List:NEXT  \n   # later\n3 label BACK",
                                   steps, errors));
    // An ASSERT and not an EXPECT, because the lines below index the vector: with fewer steps they
    // would read past its end. The other tests guard their indexing the same way.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].frame, 12);
    EXPECT_EQ(steps[0].kind, InputScriptStep::kConfirm);
    // This line ended in \r\n; the exact comparison shows that the carriage return is no part of
    // the target.
    EXPECT_EQ(steps[0].target, "BTN_Go");
    EXPECT_EQ(steps[1].frame, 20);
    EXPECT_EQ(steps[1].kind, InputScriptStep::kPageEvent);
    EXPECT_EQ(steps[1].target, "List:NEXT");
    EXPECT_EQ(steps[2].frame, 3) << "kept in the text's order, not sorted";
    EXPECT_EQ(steps[2].kind, InputScriptStep::kLabel);
    EXPECT_EQ(steps[2].target, "BACK");
    // For a page event `down` does not mean a pressed key: it says whether the event carries a
    // value. `count` alone could not tell, as zero is a value too.
    EXPECT_FALSE(steps[1].down) << "an event without a value carries none";
}

// An event such as "MOV_set:SETAFX_Contrast=24" keeps its whole text, the "=24" included, in
// `target`; the number is also read into `count`, and `down` is set to say that there is one.
TEST(InputScript, APageEventMayCarryAWholeNumber)
{
    std::vector<InputScriptStep> steps;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse("4 event MOV_set:SETAFX_Contrast=24\n5 event MOV_set:SETAFX_Clut=0\n", steps, errors));
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].kind, InputScriptStep::kPageEvent);
    EXPECT_EQ(steps[0].target, "MOV_set:SETAFX_Contrast=24");
    EXPECT_TRUE(steps[0].down);
    EXPECT_EQ(steps[0].count, 24);
    EXPECT_TRUE(steps[1].down) << "zero is a value";
    EXPECT_EQ(steps[1].count, 0);
}

// A pad step keeps its words in `target` ("2:start") and also has them resolved into `device` and
// `code`, so 2 and kButtonStart here. A hold has no device: its number of frames goes into
// `count`.
TEST(InputScript, APadInputNamesItsDeviceAndButtonAndAHoldItsFrames)
{
    std::vector<InputScriptStep> steps;
    std::vector<std::string> errors;
    // Two steps may share a frame, as the keyboard's back and the hold do on frame 9. The refusal
    // of doubles, tested further down, concerns the same button or key given twice, and a hold is
    // neither.
    ASSERT_TRUE(InputScript::Parse("7 pad 2:start\n8 pad 0:ok\n9 pad 4:back\n9 hold 12\n10 pad 1:down\n", steps, errors));
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].kind, InputScriptStep::kPadButton);
    EXPECT_EQ(steps[0].target, "2:start");
    EXPECT_EQ(steps[3].kind, InputScriptStep::kHold);
    EXPECT_EQ(steps[3].count, 12);
    // Ties a step's index to the device and code expected of it. Index 3 is left out because that
    // step is the hold, checked above. Device 4 in the text must come out as
    // InputScript::kKeyboardDevice.
    const struct {
        size_t step;
        int32_t device;
        int32_t code;
    } cases[] = {{0, 2, CXR_ZInputMng::kButtonStart}, {1, 0, CXR_ZInputMng::kButtonOk},
                 {2, InputScript::kKeyboardDevice, CXR_ZInputMng::kButtonBack}, {4, 1, CXR_ZInputMng::kPovDown}};
    for (const auto& c : cases) {
        SCOPED_TRACE(steps[c.step].target);
        EXPECT_EQ(steps[c.step].device, c.device);
        EXPECT_EQ(steps[c.step].code, c.code);
    }
    // Every button word names the menu input code of its action.
    const struct {
        const char* word;
        int32_t code;
    } words[] = {{"up", CXR_ZInputMng::kPovUp},         {"right", CXR_ZInputMng::kPovRight},
                 {"cancel", CXR_ZInputMng::kButtonCancel}, {"select", CXR_ZInputMng::kButtonSelect},
                 {"l2", CXR_ZInputMng::kL2Trigger},      {"stick2", CXR_ZInputMng::kJoy2Press},
                 {"button1", CXR_ZInputMng::kButton1},   {"button9", CXR_ZInputMng::kButton9},
                 {"Start", -1},                          {"button10", -1}};
    for (const auto& w : words) EXPECT_EQ(InputScript::ButtonCode(w.word), w.code) << w.word;
}

// Keys and axes put the control's name into `name`. A key's direction goes into `down`, an axis's
// position into `value`, and an axis also fills `device` with its pad. The value may be a fraction
// with a sign (-0.25) or a whole number (1).
TEST(InputScript, AKeyAndAnAxisNameTheirControlAndValue)
{
    std::vector<InputScriptStep> steps;
    std::vector<std::string> errors;
    // The message after the assertion is evaluated only when the assertion fails. That matters for
    // errors.front(), which may not be called on an empty vector, and the vector is empty when the
    // parse succeeds.
    ASSERT_TRUE(InputScript::Parse("1 key RETURN:down\n2 key q:up\n3 axis 3:LX=-0.25\n4 axis 0:RT=1\n", steps, errors))
        << errors.front();
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].name, "RETURN");
    EXPECT_TRUE(steps[0].down);
    EXPECT_EQ(steps[2].kind, InputScriptStep::kAxis);
    EXPECT_EQ(steps[2].device, 3);
    EXPECT_EQ(steps[2].name, "LX");
    EXPECT_FLOAT_EQ(steps[2].value, -0.25f);
    EXPECT_FLOAT_EQ(steps[3].value, 1.0f);
    EXPECT_EQ(steps[1].name, "Q") << "a letter key is named by its capital, as the action maps bind it";
    EXPECT_FALSE(steps[1].down);
}

// The text is cut at the colon: "2:Racing_Wheel-2.1" gives pad slot 2 and the name
// "Racing_Wheel-2.1". The name holds an underscore, a dash, a dot and digits, so the marks allowed
// besides letters are all covered.
TEST(InputScript, AWheelNamesItsPadSlotAndItsDeviceName)
{
    std::vector<InputScriptStep> steps;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse("0 wheel 2:Racing_Wheel-2.1\n", steps, errors)) << errors.front();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, InputScriptStep::kWheel);
    EXPECT_EQ(steps[0].device, 2);
    EXPECT_EQ(steps[0].name, "Racing_Wheel-2.1");
}

// An invitation has no device in front: its whole target is the sender's name and lands in `name`.
// The wait on the first line is a step of its own, which is why the invitation is steps[1].
TEST(InputScript, AnInvitationNamesItsSender)
{
    std::vector<InputScriptStep> steps;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse("0 wait Main\n10 invite Anna_R-2.1\n", steps, errors)) << errors.front();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].kind, InputScriptStep::kInvite);
    EXPECT_EQ(steps[1].frame, 10);
    EXPECT_EQ(steps[1].name, "Anna_R-2.1");
}

// The player's number of a sign-in change is carried in `device`, the field that holds the pad in
// other steps, so a change of that field's meaning or range touches this kind of step as well.
TEST(InputScript, ASignInChangeNamesItsPlayer)
{
    std::vector<InputScriptStep> steps;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse("0 wait Game\n50 signin 2\n", steps, errors)) << errors.front();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].kind, InputScriptStep::kSignIn);
    EXPECT_EQ(steps[1].frame, 50);
    EXPECT_EQ(steps[1].device, 2);
}

TEST(InputScript, AnEmptyScriptIsTaken)
{
    // The vector starts with an old step to show that a script which is taken replaces what was
    // there, even when it has no steps of its own. A refused script does the opposite and leaves
    // the vector alone, as a later test checks.
    std::vector<InputScriptStep> steps{{1, InputScriptStep::kLabel, "OLD"}};
    std::vector<std::string> errors;
    EXPECT_TRUE(InputScript::Parse("", steps, errors));
    EXPECT_TRUE(steps.empty());
    // Lines with just a comment, blanks and a tab, or a lone carriage return count as empty and
    // are not refused for lacking a frame.
    EXPECT_TRUE(Errors("#only\n \t\n\r\n").empty());
}

// The reasons shared by several rows are macros and not constants because the table joins them to
// the quoted input by placing string literals side by side, which works for literals alone. Each
// of these reasons ends in "not " so that the quoted input completes the sentence.
#define kPadReason                                                                                                 \
    "a pad input is 'DEVICE:BUTTON' with a device from 0 to 4 (4 the keyboard) and a button of up, down, left, "   \
    "right, ok, cancel, back, start, select, l1, l2, r1, r2, stick1, stick2, button1 to button9, not "
#define kAxisReason                                                                                                \
    "an axis input is 'PAD:AXIS=VALUE' with a pad from 0 to 3, an axis of LX, LY, RX, RY, LT, RT and a value "     \
    "from -1 to 1, not "
#define kWheelReason                                                                                               \
    "a wheel is 'PAD:NAME' with a pad from 0 to 3 and a device name of 1 to 63 letters, digits, '_', '-' or '.', " \
    "not "
#define kInviteReason "an invitation names its sender with 1 to 63 letters, digits, '_', '-' or '.', not "
#define kSignInReason "a sign-in change names a player from 0 to 3, not "
#define kOnlineReason "an online wait is 'online:idle', 'online:players:N' or 'online:ready:N' with N from 1 to 16, not "
// Unlike the reasons above, this one is a tail: it follows the quoted key, hence the leading
// space. It must list the same keys, in the same order, as the parser's own message, since the
// texts are compared whole.
#define kKeys " (A to Z, 0 to 9, SPACE, RETURN, ESCAPE, BACKSPACE, TAB, SHIFT, CONTROL, LEFT, RIGHT, UP, DOWN)"

#define kAirborneReason \
    "a wait on the car in the air is 'car:airborne' or 'car:airborne:SECONDS' with seconds from 0 to 60 (at most " \
    "three decimals), not "

// Runs one line at a time through the parser and compares the full reason. Rows come in pairs
// around a limit where there is one: 100000 metres is taken and 100001 refused, 600 seconds taken
// and 601 refused, a name of 63 characters taken and one of 64 refused.
TEST(InputScript, EachBadLineGivesItsReasonWithoutItsRawBytes)
{
    struct Case {
        // Some lines are written as two literals, such as "A\x01" "B". A hex escape runs on for as
        // long as hex digits follow, so in one literal the B would become part of the escape.
        // Joining the two pieces would change the bytes under test.
        const char* line;
        const char* reason;
    } cases[] = {
        {"x confirm A", "frame 'x' is not a number (nor 'wait STATE')"},
        {"-1 confirm A", "frame '-1' is not a number (nor 'wait STATE')"},
        {"Start pad 0:start", "frame 'Start' is not a number (nor 'wait STATE')"},
        {"Wait Start", "frame 'Wait' is not a number (nor 'wait STATE')"},
        {"wait", "no state after 'wait'"},
        {"wait \t ", "no state after 'wait'"},
        {"wait Start now", "unexpected 'now' after the state waited for"},
        {"wait Sta\x7f" "rt", "a control character in the state"},
        {"wait 12", ""},
        {"wait maybe:FirstBootInit", ""},
        {"wait maybe:", "no state after 'wait maybe:'"},
        {"wait car:45", ""},
        {"wait online:idle", ""},
        {"wait online:busy", kOnlineReason "'online:busy'"},
        {"wait online:", kOnlineReason "'online:'"},
        {"wait online:players:2", ""},
        {"wait online:ready:16", ""},
        {"wait online:players:0", kOnlineReason "'online:players:0'"},
        {"wait online:ready:17", kOnlineReason "'online:ready:17'"},
        {"wait online:players:", kOnlineReason "'online:players:'"},
        {"wait online:ready:-1", kOnlineReason "'online:ready:-1'"},
        {"wait online:players:2x", kOnlineReason "'online:players:2x'"},
        {"wait online:players2", kOnlineReason "'online:players2'"},
        {"wait car:100000", ""},
        {"wait car:100001", "a car's wait is 'car:METRES' with whole metres from 0 to 100000, not 'car:100001'"},
        {"wait car:", "a car's wait is 'car:METRES' with whole metres from 0 to 100000, not 'car:'"},
        {"wait car:4.5", "a car's wait is 'car:METRES' with whole metres from 0 to 100000, not 'car:4.5'"},
        {"wait car:-3", "a car's wait is 'car:METRES' with whole metres from 0 to 100000, not 'car:-3'"},
        {"wait car:99999999999999999999", "a car's wait is 'car:METRES' with whole metres from 0 to 100000, not 'car:99999999999999999999'"},
        {"wait car:airborne", ""},
        {"wait car:airborne:0.1", ""},
        {"wait car:airborne:0", ""},
        {"wait car:airborne:.25", ""},
        {"wait car:airborne:60", ""},
        {"wait car:airborne:60.000", ""},
        {"12 wait car:airborne:1.125", ""},
        {"wait car:airborne:60.001", kAirborneReason "'car:airborne:60.001'"},
        {"wait car:airborne:0.1234", kAirborneReason "'car:airborne:0.1234'"},
        {"wait car:airborne:", kAirborneReason "'car:airborne:'"},
        {"wait car:airborne:.", kAirborneReason "'car:airborne:.'"},
        {"wait car:airborne:-0.1", kAirborneReason "'car:airborne:-0.1'"},
        {"wait car:airborne:0.1.2", kAirborneReason "'car:airborne:0.1.2'"},
        {"wait car:airborne:1e3", kAirborneReason "'car:airborne:1e3'"},
        {"wait car:airborne:99999999999999999999", kAirborneReason "'car:airborne:99999999999999999999'"},
        {"wait car:airborne0.1", "a car's wait is 'car:METRES' with whole metres from 0 to 100000, not 'car:airborne0.1'"},
        {"40 wait PhotoMode", ""},
        {"0 wait maybe:FirstBootInit", ""},
        {"5 wait car:45", ""},
        {"100000000 wait Start", ""},
        {"100000001 wait Start", "frame 100000001 is past 100000000"},
        {"x wait Start", "frame 'x' is not a number (nor 'wait STATE')"},
        {"-5 wait Start", "frame '-5' is not a number (nor 'wait STATE')"},
        {"5 wait", "no state after 'wait'"},
        {"5 wait \t ", "no state after 'wait'"},
        {"5 wait maybe:", "no state after 'wait maybe:'"},
        {"5 wait Start now", "unexpected 'now' after the state waited for"},
        {"5 wait Sta\x7f" "rt", "a control character in the state"},
        {"5 wait car:4.5", "a car's wait is 'car:METRES' with whole metres from 0 to 100000, not 'car:4.5'"},
        {"wait saves:idle", ""},
        {"wait seconds:8", ""},
        {"12 wait seconds:600", ""},
        {"wait seconds:601", "a wait of wall time is 'seconds:N' with whole seconds from 1 to 600, not 'seconds:601'"},
        {"wait seconds:0", "a wait of wall time is 'seconds:N' with whole seconds from 1 to 600, not 'seconds:0'"},
        {"wait seconds:", "a wait of wall time is 'seconds:N' with whole seconds from 1 to 600, not 'seconds:'"},
        {"wait seconds:1.5", "a wait of wall time is 'seconds:N' with whole seconds from 1 to 600, not 'seconds:1.5'"},
        {"wait seconds:99999999999", "a wait of wall time is 'seconds:N' with whole seconds from 1 to 600, not 'seconds:99999999999'"},
        {"30 wait saves:idle", ""},
        {"wait saves:busy", "the save system's wait is 'saves:idle', not 'saves:busy'"},
        {"wait saves:", "the save system's wait is 'saves:idle', not 'saves:'"},
        {"wait saves:Idle", "the save system's wait is 'saves:idle', not 'saves:Idle'"},
        {"5 Wait Start", "unknown input 'Wait' (confirm, event, label, pad, hold, key, axis, wheel, invite, signin, choose, wait or end)"},
        {"5 end", ""},
        {"5 end now", "unexpected 'now' after 'end'"},
        {"end", "frame 'end' is not a number (nor 'wait STATE')"},
        {"100000000 label A", ""},
        {"100000001 label A", "frame 100000001 is past 100000000"},
        {"99999999999999999999999 label A", "frame 99999999999999999999999 is past 100000000"},
        {"5", "no input after the frame"},
        {"5 press A", "unknown input 'press' (confirm, event, label, pad, hold, key, axis, wheel, invite, signin, choose, wait or end)"},
        {"5 Confirm A", "unknown input 'Confirm' (confirm, event, label, pad, hold, key, axis, wheel, invite, signin, choose, wait or end)"},
        {"5 pr\xc3\xa9ss A", "unknown input 'pr\\xc3\\xa9ss' (confirm, event, label, pad, hold, key, axis, wheel, invite, signin, choose, wait or end)"},
        {"5 label A \x1b[2J", "unexpected '\\x1b[2J' after the target"},
        {"x\x7f confirm A", "frame 'x\\x7f' is not a number (nor 'wait STATE')"},
        {"5 label A 0123456789012345678901234567890123456789XYZ",
         "unexpected '0123456789012345678901234567890123456789...' after the target"},
        {"5 label", "no target after 'label'"},
        {"5 label A B", "unexpected 'B' after the target"},
        {"5 event List", "an event is 'widget:EVENT', not 'List'"},
        {"5 event :NEXT", "an event is 'widget:EVENT', not ':NEXT'"},
        {"5 event List:", "an event is 'widget:EVENT', not 'List:'"},
        {"5 event List:PICK=1000000", ""},
        {"5 event List:PICK=1000001", "an event's value is 'widget:EVENT=N' with N from 0 to 1000000, not 'List:PICK=1000001'"},
        {"5 event List:PICK=-1", "an event's value is 'widget:EVENT=N' with N from 0 to 1000000, not 'List:PICK=-1'"},
        {"5 event List:PICK=", "an event's value is 'widget:EVENT=N' with N from 0 to 1000000, not 'List:PICK='"},
        {"5 event List:=4", "an event's value is 'widget:EVENT=N' with N from 0 to 1000000, not 'List:=4'"},
        {"5 confirm A\x01" "B", "a control character in the target"},
        {"5 pad 4:back", ""},
        {"5 pad 0:up", ""},
        {"5 pad 5:start", kPadReason "'5:start'"},
        {"5 pad 2:Start", kPadReason "'2:Start'"},
        {"5 pad 12:ok", kPadReason "'12:ok'"},
        {"5 pad start", kPadReason "'start'"},
        {"5 pad 1:jump", kPadReason "'1:jump'"},
        {"5 hold 1", ""},
        {"5 hold 10000", ""},
        {"5 hold 0", "a hold is a number of frames from 1 to 10000, not '0'"},
        {"5 hold 10001", "a hold is a number of frames from 1 to 10000, not '10001'"},
        {"5 hold -3", "a hold is a number of frames from 1 to 10000, not '-3'"},
        {"5 hold", "no target after 'hold'"},
        {"5 axis 0:LX=0.5", ""},
        {"5 axis 3:LY=-1", ""},
        {"5 axis 0:LX=+.5", ""},
        {"5 axis 4:LX=0.5", kAxisReason "'4:LX=0.5'"},
        {"5 axis 0:ZZ=0.5", kAxisReason "'0:ZZ=0.5'"},
        {"5 axis 0:LX=1.5", kAxisReason "'0:LX=1.5'"},
        {"5 axis 0:LX=", kAxisReason "'0:LX='"},
        {"5 axis 0:LX=-", kAxisReason "'0:LX=-'"},
        {"5 axis 0:LX=0.5.5", kAxisReason "'0:LX=0.5.5'"},
        {"5 axis 0=LX:1", kAxisReason "'0=LX:1'"},
        {"5 axis LX=1", kAxisReason "'LX=1'"},
        {"5 wheel 0:Wheel", ""},
        {"5 wheel 3:W", ""},
        {"5 wheel 0:" "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJK", ""},
        {"5 wheel 0:" "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKL",
         kWheelReason "'0:ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKL...'"},
        {"5 wheel 4:Wheel", kWheelReason "'4:Wheel'"},
        {"5 wheel 0:", kWheelReason "'0:'"},
        {"5 wheel Wheel", kWheelReason "'Wheel'"},
        {"5 wheel :Wheel", kWheelReason "':Wheel'"},
        {"5 wheel -1:Wheel", kWheelReason "'-1:Wheel'"},
        {"5 wheel 0:Wh/eel", kWheelReason "'0:Wh/eel'"},
        {"5 wheel 0:Wh\xc3\xa9" "el", kWheelReason "'0:Wh\\xc3\\xa9el'"},
        {"5 wheel", "no target after 'wheel'"},
        {"5 wheel 0:Wheel extra", "unexpected 'extra' after the target"},
        {"5 invite Anna", ""},
        {"5 invite " "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJK", ""},
        {"5 invite " "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKL",
         kInviteReason "'ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN...'"},
        {"5 invite An/na", kInviteReason "'An/na'"},
        {"5 invite 0:Anna", kInviteReason "'0:Anna'"},
        {"5 invite Ann\xc3\xa9", kInviteReason "'Ann\\xc3\\xa9'"},
        {"5 invite", "no target after 'invite'"},
        {"5 signin 0", ""},
        {"5 signin 3", ""},
        {"5 signin 4", kSignInReason "'4'"},
        {"5 signin -1", kSignInReason "'-1'"},
        {"5 signin one", kSignInReason "'one'"},
        {"5 signin 0:1", kSignInReason "'0:1'"},
        {"5 signin", "no target after 'signin'"},
        {"5 signin 0 1", "unexpected '1' after the target"},
        {"5 invite Anna Bert", "unexpected 'Bert' after the target"},
        {"5 choose track:TRACK_TEST_UP", ""},
        {"5 choose players:2", ""},
        {"5 choose track", "a choice is 'players:N', 'driver:KEY', 'category:KEY', 'roster:KEY' or 'track:KEY', not 'track'"},
        {"5 choose track:", "a choice is 'players:N', 'driver:KEY', 'category:KEY', 'roster:KEY' or 'track:KEY', not 'track:'"},
        {"5 choose car:X", "a choice is 'players:N', 'driver:KEY', 'category:KEY', 'roster:KEY' or 'track:KEY', not 'car:X'"},
        {"5 choose :X", "a choice is 'players:N', 'driver:KEY', 'category:KEY', 'roster:KEY' or 'track:KEY', not ':X'"},
        {"5 key UP:down", ""},
        {"5 key SPACE:up", ""},
        {"5 key UP", "a key input is 'KEY:down' or 'KEY:up', not 'UP'"},
        {"5 key :down", "a key input is 'KEY:down' or 'KEY:up', not ':down'"},
        {"5 key UP:pressed", "a key input is 'KEY:down' or 'KEY:up', not 'UP:pressed'"},
        {"5 key ENTER:down", "unknown key 'ENTER'" kKeys},
        {"5 key F1:down", "unknown key 'F1'" kKeys},
        {"5 key \xff:down", "unknown key '\\xff'" kKeys},
        {"5 key BACKSPACE:up", ""},
        {"5 key 7:down", ""},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> errors = Errors(std::string("0 label OK\n") + c.line + "\n");
        // An empty reason marks a row whose line must be taken. The loop goes on to the next row,
        // since there is no message to compare.
        if (*c.reason == 0) {
            EXPECT_TRUE(errors.empty()) << c.line;
            continue;
        }
        EXPECT_EQ(errors, std::vector<std::string>{std::string("line 2: ") + c.reason}) << c.line;
    }
}

TEST(InputScript, EveryBadLineIsToldAndNoStepIsKept)
{
    std::vector<InputScriptStep> steps{{1, InputScriptStep::kLabel, "OLD"}};
    std::vector<std::string> errors;
    EXPECT_FALSE(InputScript::Parse("1 press A\n2 label GOOD\n\n3 label\n", steps, errors));
    EXPECT_EQ(errors, (std::vector<std::string>{"line 1: unknown input 'press' (confirm, event, label, pad, hold, key, axis, wheel, invite, signin, choose, wait or end)",
                                                "line 4: no target after 'label'"}));
    // The one step left is the one put in before the call, not "GOOD" from the text. A caller can
    // thus go on using its previous steps after a refusal.
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].target, "OLD") << "a refused script leaves the steps given";
}

// The end of the reason a second input of a button or key on a frame is refused with.
#define kOneInput "), where the two are one input of that button or key; give each its own frame"

// The rule behind the rows: a button or key, together with its device, may come once on a frame,
// and frames are counted from the start or from the last wait. Any wait opens a new count, also
// one with a frame of its own or a "maybe:" one, so the same frame number behind it is another
// moment.
TEST(InputScript, TheSameButtonOrKeyTwiceOnAFrameIsRefusedNamingBothLines)
{
    struct Case {
        const char* script;
        std::vector<std::string> errors; // none: taken
    } cases[] = {
        // The same button on the same frame, however far apart the lines are.
        {"12 pad 0:back\n12 pad 0:back\n",
         {"line 2: 'pad 0:back' falls on the same frame as line 1's 'pad 0:back' (frame 12 from the start" kOneInput}},
        {"wait Start\n12 pad 0:back\n# again\n3 pad 0:back\n12 label X\n12 pad 0:back\n",
         {"line 6: 'pad 0:back' falls on the same frame as line 2's 'pad 0:back' (frame 12 after the same wait" kOneInput}},
        {"wait Start\n5 pad 4:ok\n5 hold 10\n5 pad 4:ok\n",
         {"line 4: 'pad 4:ok' falls on the same frame as line 2's 'pad 4:ok' (frame 5 after the same wait" kOneInput}},
        {"1 pad 2:ok\n1 pad 2:ok\n1 pad 2:ok\n",
         {"line 2: 'pad 2:ok' falls on the same frame as line 1's 'pad 2:ok' (frame 1 from the start" kOneInput,
          "line 3: 'pad 2:ok' falls on the same frame as line 1's 'pad 2:ok' (frame 1 from the start" kOneInput}},
        // A key pressed twice, or pressed and let go, on one frame; a letter is its capital.
        {"wait Main\n3 key UP:down\n3 key UP:up\n",
         {"line 3: 'key UP:up' falls on the same frame as line 2's 'key UP:down' (frame 3 after the same wait" kOneInput}},
        {"0 key a:down\n0 key A:down\n",
         {"line 2: 'key A:down' falls on the same frame as line 1's 'key a:down' (frame 0 from the start" kOneInput}},
        // Another button, pad or key on the frame, or the same one on another frame or after a wait.
        {"12 pad 0:back\n12 pad 0:ok\n12 pad 1:back\n", {}},
        {"3 key UP:down\n3 key DOWN:down\n3 pad 0:up\n", {}},
        {"12 pad 0:back\n13 pad 0:back\n", {}},
        {"3 key UP:down\n4 key UP:up\n", {}},
        {"12 pad 0:back\nwait Start\n12 pad 0:back\n40 wait PhotoMode\n12 pad 0:back\nwait maybe:Gallery\n12 pad 0:back\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<InputScriptStep> steps;
        std::vector<std::string> errors;
        EXPECT_EQ(InputScript::Parse(c.script, steps, errors), c.errors.empty());
        EXPECT_EQ(errors, c.errors);
        // The vector is new for each script, so a refusal must leave it empty, while each script
        // here that is taken has at least one step. The two sides are therefore equal in both
        // cases.
        EXPECT_EQ(steps.empty(), !c.errors.empty()) << "a refused script keeps no step";
    }
}

// Load reads a file and parses it like any text. Three outcomes are tried: a good file, a path
// where no file was written, and the size limit from both sides.
TEST(InputScript, AFileIsReadWithinItsBound)
{
    std::vector<InputScriptStep> steps;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Load(WriteScript("script_ok.txt", "4 label GO\n"), steps, errors));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].target, "GO");

    // The list is emptied between loads so that each comparison sees only the reasons of the load
    // just made.
    errors.clear();
    EXPECT_FALSE(InputScript::Load(QelTest::TempFolder() + "script_none.txt", steps, errors));
    EXPECT_EQ(errors, std::vector<std::string>{"cannot open the input script '" + QelTest::TempFolder() +
                                               "script_none.txt'"});

    // A file of nothing but '#' is one long comment without a line end, so at exactly kMaxFileSize
    // bytes it is taken and gives no steps; the "GO" of the first load is gone. With one '#' more
    // the file is refused for its length.
    std::string atBound(InputScript::kMaxFileSize, '#');
    errors.clear();
    EXPECT_TRUE(InputScript::Load(WriteScript("script_bound.txt", atBound), steps, errors));
    EXPECT_TRUE(steps.empty());
    errors.clear();
    const std::string path = WriteScript("script_long.txt", atBound + "#");
    EXPECT_FALSE(InputScript::Load(path, steps, errors));
    // The message spells the limit out as 1048576, while the file is sized from kMaxFileSize.
    // Changing the constant means changing this text as well.
    EXPECT_EQ(errors, std::vector<std::string>{"the input script '" + path + "' is longer than 1048576 bytes"});
}

TEST(InputScript, AWaitNamesItsStateAndAnEndItsFrameEachWithItsLine)
{
    std::vector<InputScriptStep> steps;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse("# to the main menu\n100 label EARLY\nwait Start\r\n0 pad 0:start\n  wait\tMainMenu  \n"
                                   "\n30 end\n",
                                   steps, errors));
    ASSERT_EQ(steps.size(), 5u);
    const struct {
        int32_t frame;
        InputScriptStep::Kind kind;
        const char* target;
        int32_t line;
    } expected[] = {{100, InputScriptStep::kLabel, "EARLY", 2},
                    {0, InputScriptStep::kWait, "Start", 3},
                    {0, InputScriptStep::kPadButton, "0:start", 4},
                    {0, InputScriptStep::kWait, "MainMenu", 5},
                    {30, InputScriptStep::kEnd, "", 7}};
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].frame, expected[i].frame);
        EXPECT_EQ(steps[i].kind, expected[i].kind);
        EXPECT_EQ(steps[i].target, expected[i].target);
        EXPECT_EQ(steps[i].line, expected[i].line);
    }
}

// "wait X" and "0 wait X" give the same step; another number in front goes into `frame`. For a
// wait on the car's distance the metres are read into `count`, 30 for "car:30", while `target`
// keeps the full text.
TEST(InputScript, AWaitWithAFrameIsTheSameWaitLookedAtFromThatFrame)
{
    std::vector<InputScriptStep> steps;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse("wait PhotoMode\n40 wait PhotoMode\n 7\twait  car:30 \n0 wait maybe:Gallery\n", steps,
                                   errors))
        << errors.front();
    ASSERT_EQ(steps.size(), 4u);
    const struct {
        int32_t frame;
        const char* target;
        int32_t count;
    } expected[] = {{0, "PhotoMode", 0}, {40, "PhotoMode", 0}, {7, "car:30", 30}, {0, "maybe:Gallery", 0}};
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].kind, InputScriptStep::kWait);
        EXPECT_EQ(steps[i].frame, expected[i].frame);
        EXPECT_EQ(steps[i].target, expected[i].target);
        // `count` stays 0 for a wait that names a state, with or without "maybe:", so it has a
        // meaning only together with a target that carries a number.
        EXPECT_EQ(steps[i].count, expected[i].count);
        EXPECT_EQ(steps[i].line, int32_t(i + 1));
    }
}

// Follows choices from the text into the player. Without a handler a choice is logged as having no
// taker and the script goes on; with one, the handler gets the two parts of the choice and the
// text it returns becomes the log line.
TEST(InputScript, AChoiceGoesToWhoeverTakesChoicesAndIsLogged)
{
    std::vector<InputScriptStep> steps;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse("0 choose track:TRACK_TEST_UP\n0 choose driver:D:1\n1 choose players:1\n", steps, errors));
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].kind, InputScriptStep::kChoice);
    EXPECT_EQ(steps[1].target, "driver:D:1");

    FrontEnd::InputScriptPlayer player;
    player.SetSteps(steps);
    // The step on frame 1 is not due yet, so the log holds just the two choices of frame 0.
    player.RunFrame(0, nullptr);
    EXPECT_EQ(player.GetLog(), (std::vector<std::string>{"no choices for track:TRACK_TEST_UP", "no choices for driver:D:1"}));

    std::vector<std::string> taken;
    // The choice arrives already split: "driver:D:1" comes as "driver" and "D:1". The handler
    // joins the parts with '=' so that the comparison shows where the cut was made.
    player.SetChoiceHandler([&](const std::string& what, const std::string& key) {
        taken.push_back(what + "=" + key);
        return "took " + what;
    });
    // Frame 0 is run again now that there is a handler, and its two choices are given out anew.
    // That is why three choices are taken in the end although two of them had already been logged
    // without a taker.
    player.RunFrame(0, nullptr);
    player.RunFrame(1, nullptr);
    // The key is everything after the first colon.
    EXPECT_EQ(taken, (std::vector<std::string>{"track=TRACK_TEST_UP", "driver=D:1", "players=1"}));
    EXPECT_EQ(player.GetLog().back(), "took players");
}

namespace {
float g_testCarMetres = -1.0f;
float TestCarMetres() { return g_testCarMetres; }
} // namespace

namespace {
bool g_testOnlineBusy = false;
bool TestOnlineBusy() { return g_testOnlineBusy; }
// The hand-moved clock, in milliseconds. It starts well above zero, so a test can tell a second
// counted from the first look from one counted from zero.
uint32_t g_testTicks = 5000;
uint32_t TestTicks() { return g_testTicks; }
} // namespace

// The online wait is met once the service has had nothing to answer for a second of the
// game's clock: a request in between starts the second again.
TEST(InputScript, TheOnlineWaitIsMetAfterASecondWithNoRequestWaiting)
{
    using FrontEnd::InputScriptPlayer;
    // The clock and the busy state are both replaced before the first look, as the wait remembers
    // between calls when the quiet time began. IsReached is called without a player object, so
    // that memory is shared and each look below depends on the ones before it.
    ZUN::SetTickCountSource(&TestTicks);
    InputScriptPlayer::SetOnlineBusySource(&TestOnlineBusy);
    g_testOnlineBusy = false;
    g_testTicks = 5000;
    EXPECT_FALSE(InputScriptPlayer::IsReached("online:idle", nullptr)) << "the first look starts the second";
    // 999 ms after the first look at 5000, one short of the second.
    g_testTicks = 5999;
    EXPECT_FALSE(InputScriptPlayer::IsReached("online:idle", nullptr));
    g_testOnlineBusy = true;
    g_testTicks = 6100;
    EXPECT_FALSE(InputScriptPlayer::IsReached("online:idle", nullptr)) << "a request waits";
    g_testOnlineBusy = false;
    // This look, the first after the request is gone, starts the count again at 6200. At 7100 just
    // 900 ms have passed, although the first look is 2100 ms back; at 7200 the full 1000 are
    // reached and the wait is met.
    g_testTicks = 6200;
    EXPECT_FALSE(InputScriptPlayer::IsReached("online:idle", nullptr));
    g_testTicks = 7100;
    EXPECT_FALSE(InputScriptPlayer::IsReached("online:idle", nullptr)) << "counted again from the answer";
    g_testTicks = 7200;
    EXPECT_TRUE(InputScriptPlayer::IsReached("online:idle", nullptr));
    // Met once: the next wait counts its own second.
    EXPECT_FALSE(InputScriptPlayer::IsReached("online:idle", nullptr));
    // The sources are shared by the whole program and not tied to a player, so they are taken off
    // again; tests that run later would otherwise read this test's flag and its standing clock.
    InputScriptPlayer::SetOnlineBusySource(nullptr);
    ZUN::SetTickCountSource(nullptr);
}

namespace {
int32_t g_testListed = 0;
int32_t g_testReady = 0;
bool g_testInMatch = false;
// Fills in both counts even when it reports no match. The rows with two players listed and ready
// but no match thus prove that the returned flag decides, not the numbers.
bool TestOnlinePlayers(int32_t& o_listed, int32_t& o_ready)
{
    o_listed = g_testListed;
    o_ready = g_testReady;
    return g_testInMatch;
}
} // namespace

// The online player waits look at the match the player is in: the players it lists, and of
// them the ready ones; in no match (or with no online layer) neither is met.
TEST(InputScript, TheOnlinePlayerWaitsCountTheMatchsPlayersAndTheReadyOnes)
{
    using FrontEnd::InputScriptPlayer;
    // The counts must match exactly: "online:players:2" is not met by three players, nor
    // "online:ready:2" by three ready ones. The rows with 12 make sure that a number of two digits
    // is read whole.
    struct Case {
        bool inMatch;
        int32_t listed, ready;
        const char* wait;
        bool met;
    } cases[] = {
        {true, 2, 0, "online:players:2", true},
        {true, 1, 1, "online:players:2", false},
        {true, 3, 0, "online:players:2", false},
        {true, 1, 0, "online:players:1", true},
        {false, 1, 0, "online:players:1", false},
        {true, 2, 2, "online:ready:2", true},
        {true, 2, 1, "online:ready:2", false},
        {true, 3, 3, "online:ready:2", false},
        {true, 12, 12, "online:ready:12", true},
        {true, 12, 12, "online:players:12", true},
        {false, 2, 2, "online:ready:2", false},
    };
    InputScriptPlayer::SetOnlinePlayersSource(&TestOnlinePlayers);
    for (const Case& c : cases) {
        g_testInMatch = c.inMatch;
        g_testListed = c.listed;
        g_testReady = c.ready;
        EXPECT_EQ(InputScriptPlayer::IsReached(c.wait, nullptr), c.met)
            << c.wait << " with " << c.listed << " listed, " << c.ready << " ready, in a match " << c.inMatch;
    }
    // Taken off before the last check on purpose: the globals still hold the last row's values, so
    // the answer below must come from there being no source.
    InputScriptPlayer::SetOnlinePlayersSource(nullptr);
    EXPECT_FALSE(InputScriptPlayer::IsReached("online:players:1", nullptr)) << "no online layer, nothing known";
}

// "file:PATH" is met once something stands at the path: a file or a folder; a path where
// nothing is, or none at all, is not met.
TEST(InputScript, TheFileWaitIsMetOnceThePathIsThere)
{
    using FrontEnd::InputScriptPlayer;
    const std::string folder = QelTest::TempFolder();
    const std::string file = folder + "file_wait_done";
    // A file left by an earlier run that broke off would meet the wait at once, so it is removed
    // before the first look.
    std::remove(file.c_str());
    EXPECT_FALSE(InputScriptPlayer::IsReached("file:" + file, nullptr)) << "nothing there yet";
    if (std::FILE* f = std::fopen(file.c_str(), "w")) {
        std::fputs("0\n", f);
        std::fclose(f);
    }
    // The ".part" row has the existing file's path as its beginning, so it shows that the whole
    // path is looked up and not just a part of it. The folder row shows that what stands there
    // need not be a file.
    const struct {
        std::string wait;
        bool met;
    } cases[] = {
        {"file:" + file, true},
        {"file:" + folder, true},
        {"file:" + file + ".part", false},
        {"file:", false},
    };
    for (const auto& c : cases) EXPECT_EQ(InputScriptPlayer::IsReached(c.wait, nullptr), c.met) << c.wait;
    // After the removal the same wait is unmet again: each look asks the disk anew and keeps no
    // earlier answer.
    std::remove(file.c_str());
    EXPECT_FALSE(InputScriptPlayer::IsReached("file:" + file, nullptr)) << "gone again";
}

namespace {
bool g_testSavesBusy = true;
bool TestSavesBusy() { return g_testSavesBusy; }
} // namespace

// Checks the wait by itself and then inside a running script. The player gets nullptr in place of
// a flow, so a label shows in the log as "no flow for NAME", which is enough to see on which frame
// it came.
TEST(InputScript, ASavesWaitIsMetOnceTheSaveSystemRunsNoOperation)
{
    // With no source the wait is not met, so a script holds there instead of running on as if the
    // saving were done.
    FrontEnd::InputScriptPlayer::SetSavesBusySource(nullptr);
    EXPECT_FALSE(FrontEnd::InputScriptPlayer::IsReached("saves:idle", nullptr)) << "no save system, nothing known";
    FrontEnd::InputScriptPlayer::SetSavesBusySource(&TestSavesBusy);
    std::vector<InputScriptStep> steps;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse("0 label SAVE\nwait saves:idle\n2 label AFTER\n", steps, errors));
    FrontEnd::InputScriptPlayer player;
    player.SetSteps(steps);
    g_testSavesBusy = true;
    // The label of frame 0 comes through, then the wait holds for all twenty frames. The label
    // behind it has frame 2, but those frames were never counted for it, as its count starts when
    // the wait is met.
    for (int32_t frame = 0; frame < 20; ++frame) player.RunFrame(frame, nullptr);
    EXPECT_EQ(player.GetLog(), std::vector<std::string>{"no flow for SAVE"}) << "an operation runs: the wait holds";
    ASSERT_NE(player.GetUnmetWait(), nullptr);
    g_testSavesBusy = false;
    // The wait is met on frame 20 and logs "at saves:idle". The label's frame 2 is counted from
    // there, so nothing comes on frame 21 and the label comes on frame 22.
    player.RunFrame(20, nullptr);
    EXPECT_EQ(player.GetLog(), (std::vector<std::string>{"no flow for SAVE", "at saves:idle"}));
    player.RunFrame(21, nullptr);
    EXPECT_EQ(player.GetLog().size(), 2u) << "the steps after it count from the frame it was met";
    player.RunFrame(22, nullptr);
    EXPECT_EQ(player.GetLog(), (std::vector<std::string>{"no flow for SAVE", "at saves:idle", "no flow for AFTER"}));
    EXPECT_EQ(player.GetUnmetWait(), nullptr);
    // The source is still in place and reports no operation, so it is the spelling with a capital
    // that keeps this from being met.
    EXPECT_FALSE(FrontEnd::InputScriptPlayer::IsReached("saves:Idle", nullptr)) << "only the save system's own wait";
    FrontEnd::InputScriptPlayer::SetSavesBusySource(nullptr);
}

// However many frames pass, the wait holds until its seconds of wall time have gone since
// it was first looked at; the steps after it count from the frame it was met.
TEST(InputScript, AWaitOfSecondsIsMetOnceThatMuchWallTimeHasPassed)
{
    std::vector<InputScriptStep> steps;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse("2 label BEFORE\nwait seconds:3\n1 label AFTER\n", steps, errors));
    // From here the wall clock moves only through AdvanceMilliseconds. It must be taken over
    // before the player's first frame, as the wait notes its starting time when it is first looked
    // at.
    PerformanceClock::DriveByHand();
    FrontEnd::InputScriptPlayer player;
    player.SetSteps(steps);
    // The label comes on frame 2, and the wait behind it is first looked at while the clock still
    // stands. Its three seconds are therefore counted from before the advance below.
    for (int32_t frame = 0; frame < 3; ++frame) player.RunFrame(frame, nullptr);
    PerformanceClock::AdvanceMilliseconds(2999);
    // Nearly five hundred frames go by at 2999 ms and the wait still holds. One more millisecond
    // makes 3000: it is met on frame 500, and the label with frame 1 follows on frame 501.
    for (int32_t frame = 3; frame < 500; ++frame) player.RunFrame(frame, nullptr);
    EXPECT_EQ(player.GetLog(), std::vector<std::string>{"no flow for BEFORE"}) << "frames are not seconds";
    PerformanceClock::AdvanceMilliseconds(1);
    player.RunFrame(500, nullptr);
    player.RunFrame(501, nullptr);
    // Gives the clock back its own time, which later tests in the same program would otherwise
    // find standing still.
    PerformanceClock::StopDrivingByHand();
    EXPECT_EQ(player.GetLog(), (std::vector<std::string>{"no flow for BEFORE", "at seconds:3", "no flow for AFTER"}));
}

TEST(InputScript, ACarsWaitIsMetOnceThePlayersCarHasRunThatFar)
{
    // The wait for 0 metres is used here and just below because any running race would meet it.
    // What keeps it unmet is first the lack of a source and then the negative distance.
    FrontEnd::InputScriptPlayer::SetCarDistanceSource(nullptr);
    EXPECT_FALSE(FrontEnd::InputScriptPlayer::IsReached("car:0", nullptr)) << "no race, no car";
    FrontEnd::InputScriptPlayer::SetCarDistanceSource(&TestCarMetres);
    g_testCarMetres = -1.0f;
    EXPECT_FALSE(FrontEnd::InputScriptPlayer::IsReached("car:0", nullptr)) << "no race runs";
    // The distance is not rounded up: 31.9 m meets "car:31" but not "car:32". Exactly 32.0 m does,
    // so the wait means "at least this far".
    g_testCarMetres = 31.9f;
    EXPECT_FALSE(FrontEnd::InputScriptPlayer::IsReached("car:32", nullptr));
    EXPECT_TRUE(FrontEnd::InputScriptPlayer::IsReached("car:31", nullptr));
    g_testCarMetres = 32.0f;
    EXPECT_TRUE(FrontEnd::InputScriptPlayer::IsReached("car:32", nullptr));
    EXPECT_FALSE(FrontEnd::InputScriptPlayer::IsReached("car:120", nullptr));
    FrontEnd::InputScriptPlayer::SetCarDistanceSource(nullptr);
}

namespace {
// Seconds the player's car has been in the air. Zero already counts as airborne, the moment of
// leaving the ground; below zero means that the car is on the ground or no race runs.
float g_testCarAirborneSeconds = -1.0f;
float TestCarAirborneSeconds() { return g_testCarAirborneSeconds; }
} // namespace

// The seconds a wait on the car in the air names are read once, into the step's value.
TEST(InputScript, AWaitOnTheCarInTheAirKeepsItsSeconds)
{
    // The seconds go into `value`, the field that holds an axis's position in other steps. Without
    // seconds in the text it is 0, so "car:airborne" and "car:airborne:0" ask for the same thing.
    std::vector<InputScriptStep> steps;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse("wait car:airborne\n3 wait car:airborne:0.45\nwait car:airborne:2\n", steps, errors))
        << errors.front();
    ASSERT_EQ(steps.size(), 3u);
    const struct {
        int32_t frame;
        const char* target;
        float seconds;
    } expected[] = {{0, "car:airborne", 0.0f}, {3, "car:airborne:0.45", 0.45f}, {0, "car:airborne:2", 2.0f}};
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].kind, InputScriptStep::kWait);
        EXPECT_EQ(steps[i].frame, expected[i].frame);
        EXPECT_EQ(steps[i].target, expected[i].target);
        // Compared with the tolerance of a float comparison, as 0.45 has no exact binary form and
        // may be put together from its digits in more than one way.
        EXPECT_FLOAT_EQ(steps[i].value, expected[i].seconds);
    }
}

// A wait on the car in the air holds however many frames pass while the car is on the ground
// (or no race runs), and until it has been in the air as long as the wait names; the steps
// after it count from the frame it was met.
TEST(InputScript, AWaitOnTheCarInTheAirIsMetOnceItHasFlownThatLong)
{
    FrontEnd::InputScriptPlayer::SetCarAirborneSource(nullptr);
    EXPECT_FALSE(FrontEnd::InputScriptPlayer::IsReached("car:airborne", nullptr)) << "no race, no car";
    FrontEnd::InputScriptPlayer::SetCarAirborneSource(&TestCarAirborneSeconds);
    // Summed frame times may end up a hair under the named length, so a little is forgiven:
    // 0.09995 s meets a wait for 0.1 s and 0.0998 s does not. On the ground (-1) even a wait for 0
    // s is unmet, so being in the air is asked apart from the length.
    const struct {
        const char* wait;
        float inAir;
        bool met;
    } cases[] = {
        {"car:airborne", -1.0f, false},     {"car:airborne", 0.0f, true},      {"car:airborne:0", -1.0f, false},
        {"car:airborne:0", 0.0f, true},     {"car:airborne:0.1", 0.05f, false}, {"car:airborne:0.1", 0.1f, true},
        {"car:airborne:0.1", 0.09995f, true}, // the clock's float steps
        {"car:airborne:0.1", 0.0998f, false}, {"car:airborne:0.5", 0.7f, true},  {"car:airborne:0.5", -1.0f, false},
    };
    for (const auto& c : cases) {
        g_testCarAirborneSeconds = c.inAir;
        EXPECT_EQ(FrontEnd::InputScriptPlayer::IsReached(c.wait, nullptr), c.met) << c.wait << " at " << c.inAir;
    }

    std::vector<InputScriptStep> steps;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse("wait car:airborne:0.1\n0 label Q\n1 label S\n", steps, errors)) << errors.front();
    FrontEnd::InputScriptPlayer player;
    player.SetSteps(steps);
    g_testCarAirborneSeconds = -1.0f;
    int32_t frame = 0;
    // Two hundred frames on the ground, during which neither the wait nor the labels behind it may
    // show in the log. `frame` lives outside the loops because the frame numbers must run on
    // without a gap through the flight below.
    for (; frame < 200; ++frame) player.RunFrame(frame, nullptr);
    // In the air, a frame of 1/60 s at a time: not yet at 0.1 s.
    for (int32_t inAir = 0; inAir < 6; ++inAir, ++frame) {
        // Gives 0 to 5 sixtieths of a second. The last of them is about 0.083 s and still under
        // 0.1 s; the sixth, set after the loop, reaches it.
        g_testCarAirborneSeconds = float(inAir) / 60.0f;
        player.RunFrame(frame, nullptr);
    }
    EXPECT_TRUE(player.GetLog().empty()) << "on the ground and early in the air the wait holds";
    ASSERT_NE(player.GetUnmetWait(), nullptr);
    g_testCarAirborneSeconds = 6.0f / 60.0f;
    // The wait is met on frame 206. The label with frame 0 counts from that frame, so it comes
    // within the same call, right after the wait's own log line.
    player.RunFrame(frame++, nullptr);
    EXPECT_EQ(player.GetLog(), (std::vector<std::string>{"at car:airborne:0.1", "no flow for Q"}));
    // The car is back on the ground for frame 207, where the label with frame 1 is due. A wait
    // once met is not looked at again, so the landing does not hold up the rest of the script.
    g_testCarAirborneSeconds = -1.0f;
    player.RunFrame(frame++, nullptr);
    EXPECT_EQ(player.GetLog(), (std::vector<std::string>{"at car:airborne:0.1", "no flow for Q", "no flow for S"}))
        << "the steps after it count from the frame it was met, landed or not";
    FrontEnd::InputScriptPlayer::SetCarAirborneSource(nullptr);
}
