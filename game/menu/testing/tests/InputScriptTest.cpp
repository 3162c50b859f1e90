// The script of player inputs: the steps a good text gives, one reason for each bad line,
// and the file's bounds.
#include "game/menu/testing/InputScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/menu/testing/InputScriptPlayer.h"
#include "libs/plixplayer/InputMng.h"

using FrontEnd::InputScript;
using FrontEnd::InputScriptStep;

namespace {

std::vector<std::string> Errors(const std::string& text)
{
    std::vector<InputScriptStep> steps;
    std::vector<std::string> errors;
    const bool taken = InputScript::Parse(text, steps, errors);
    EXPECT_EQ(taken, errors.empty());
    return errors;
}

std::string WriteScript(const std::string& name, const std::string& bytes)
{
    const std::string path = QelTest::TempFolder() + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

} // namespace

TEST(InputScript, EachLineGivesOneStepInTheTextsOrder)
{
    std::vector<InputScriptStep> steps;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse("# start\n\n12 confirm BTN_Go\r\n  20\tevent List:NEXT  \n   # later\n3 label BACK",
                                   steps, errors));
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].frame, 12);
    EXPECT_EQ(steps[0].kind, InputScriptStep::kConfirm);
    EXPECT_EQ(steps[0].target, "BTN_Go");
    EXPECT_EQ(steps[1].frame, 20);
    EXPECT_EQ(steps[1].kind, InputScriptStep::kPageEvent);
    EXPECT_EQ(steps[1].target, "List:NEXT");
    EXPECT_EQ(steps[2].frame, 3) << "kept in the text's order, not sorted";
    EXPECT_EQ(steps[2].kind, InputScriptStep::kLabel);
    EXPECT_EQ(steps[2].target, "BACK");
}

TEST(InputScript, APadInputNamesItsPadAndButton)
{
    std::vector<InputScriptStep> steps;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse("7 pad 2:start\n8 pad 0:ok\n9 pad 6:back\n", steps, errors));
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].kind, InputScriptStep::kPadButton);
    EXPECT_EQ(steps[0].target, "2:start");
    const struct {
        const char* target;
        int32_t pad;
        int32_t code;
    } cases[] = {{"2:start", 2, CXR_ZInputMng::kButtonStart}, {"0:ok", 0, CXR_ZInputMng::kButtonOk},
                 {"6:back", 6, CXR_ZInputMng::kButtonBack}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        int32_t pad = -1, code = -1;
        ASSERT_TRUE(InputScript::ParsePadButton(c.target, pad, code));
        EXPECT_EQ(pad, c.pad);
        EXPECT_EQ(code, c.code);
    }
}

TEST(InputScript, AnEmptyScriptIsTaken)
{
    std::vector<InputScriptStep> steps{{1, InputScriptStep::kLabel, "OLD"}};
    std::vector<std::string> errors;
    EXPECT_TRUE(InputScript::Parse("", steps, errors));
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(Errors("#only\n \t\n\r\n").empty());
}

TEST(InputScript, EachBadLineGivesItsReason)
{
    struct Case {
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
        {"5 end", ""},
        {"5 end now", "unexpected 'now' after 'end'"},
        {"end", "frame 'end' is not a number (nor 'wait STATE')"},
        {"100000000 label A", ""},
        {"100000001 label A", "frame 100000001 is past 100000000"},
        {"99999999999999999999999 label A", "frame 99999999999999999999999 is past 100000000"},
        {"5", "no input after the frame"},
        {"5 press A", "unknown input 'press' (confirm, event, label, pad, choose, key or end)"},
        {"5 Confirm A", "unknown input 'Confirm' (confirm, event, label, pad, choose, key or end)"},
        {"5 label", "no target after 'label'"},
        {"5 label A B", "unexpected 'B' after the target"},
        {"5 event List", "an event is 'widget:EVENT', not 'List'"},
        {"5 event :NEXT", "an event is 'widget:EVENT', not ':NEXT'"},
        {"5 event List:", "an event is 'widget:EVENT', not 'List:'"},
        {"5 confirm A\x01" "B", "a control character in the target"},
        {"5 pad 6:back", ""},
        {"5 pad 7:start", "a pad input is 'PAD:ok', 'PAD:back' or 'PAD:start' with a pad from 0 to 6, not '7:start'"},
        {"5 pad 2:Start", "a pad input is 'PAD:ok', 'PAD:back' or 'PAD:start' with a pad from 0 to 6, not '2:Start'"},
        {"5 pad 12:ok", "a pad input is 'PAD:ok', 'PAD:back' or 'PAD:start' with a pad from 0 to 6, not '12:ok'"},
        {"5 pad start", "a pad input is 'PAD:ok', 'PAD:back' or 'PAD:start' with a pad from 0 to 6, not 'start'"},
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
    };
    for (const Case& c : cases) {
        const std::vector<std::string> errors = Errors(std::string("0 label OK\n") + c.line + "\n");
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
    EXPECT_EQ(errors, (std::vector<std::string>{"line 1: unknown input 'press' (confirm, event, label, pad, choose, key or end)",
                                                "line 4: no target after 'label'"}));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].target, "OLD") << "a refused script leaves the steps given";
}

TEST(InputScript, AFileIsReadWithinItsBound)
{
    std::vector<InputScriptStep> steps;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Load(WriteScript("script_ok.txt", "4 label GO\n"), steps, errors));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].target, "GO");

    errors.clear();
    EXPECT_FALSE(InputScript::Load(QelTest::TempFolder() + "script_none.txt", steps, errors));
    EXPECT_EQ(errors, std::vector<std::string>{"cannot open the input script '" + QelTest::TempFolder() +
                                               "script_none.txt'"});

    std::string atBound(InputScript::kMaxFileSize, '#');
    errors.clear();
    EXPECT_TRUE(InputScript::Load(WriteScript("script_bound.txt", atBound), steps, errors));
    EXPECT_TRUE(steps.empty());
    errors.clear();
    const std::string path = WriteScript("script_long.txt", atBound + "#");
    EXPECT_FALSE(InputScript::Load(path, steps, errors));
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
    player.RunFrame(0, nullptr);
    EXPECT_EQ(player.GetLog(), (std::vector<std::string>{"no choices for track:TRACK_TEST_UP", "no choices for driver:D:1"}));

    std::vector<std::string> taken;
    player.SetChoiceHandler([&](const std::string& what, const std::string& key) {
        taken.push_back(what + "=" + key);
        return "took " + what;
    });
    player.RunFrame(0, nullptr);
    player.RunFrame(1, nullptr);
    // The key is everything after the first colon.
    EXPECT_EQ(taken, (std::vector<std::string>{"track=TRACK_TEST_UP", "driver=D:1", "players=1"}));
    EXPECT_EQ(player.GetLog().back(), "took players");
}
