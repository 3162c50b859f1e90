// A script of player inputs, as the menu test bench plays it and as `Qel2 --input-script=FILE`
// plays it in the game. One step a line:
//
//   # comment
//   12 confirm BTN_Go        a confirm on the named button of the open pages
//   20 event List:NEXT       a page event sent to the controller of the page with that widget
//   40 label BACK            a label fired at the flow
//   60 pad 2:start           pad 2 presses and lets go of a button ("ok", "back" or "start"),
//                            told to the topmost open page as the button's release; an ok
//                            the page lets through presses its focused button
//   80 choose track:KEY      a choice the selection pages would make for the next event,
//                            handed to the running mode's choices ("players:N",
//                            "driver:KEY", "category:KEY", "roster:KEY" or "track:KEY")
//   90 key UP:down           a key of the keyboard goes down (or "up") on the input device
//                            the game's actions read: the race's driving
//   wait Start               waits until the menu flow's state (or the flow) of that name runs
//                            with its pages shown and taking input
//   30 end                   ends the run (the program's main loop)
//
// The number is the frame the step runs at (from 0), counted from the start of the run or,
// after a wait, from the frame the wait was met. A wait is looked at once every step before
// it has run; the lines after it wait with it, however long the game takes to get there
// (loading on a slower machine takes more frames). Blank lines and lines starting with '#'
// are skipped; the words are separated by spaces or tabs; a line ends with "\n" or "\r\n".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace FrontEnd {

struct InputScriptStep {
    enum Kind { kConfirm, kPageEvent, kLabel, kPadButton, kChoice, kKey, kWait, kEnd };
    int32_t frame;
    Kind kind;
    std::string target; // the button, "widget:EVENT", the label, "PAD:button", "what:KEY", "KEY:down",
                        // the state waited for; "" to end
    int32_t line = 0;   // the script's line, from 1
};

class InputScript {
public:
    // Longest script read from a file, and the last frame a step may name.
    static constexpr size_t kMaxFileSize = 1u << 20;
    static constexpr int32_t kMaxFrame = 100000000;

    // The steps of the text, in its order; every bad line gives one reason in o_errors
    // ("line 3: unknown input 'press'") and then no step is kept.
    static bool Parse(std::string_view text, std::vector<InputScriptStep>& o_steps, std::vector<std::string>& o_errors);
    // The same, read from a file; a file that cannot be read gives one reason.
    static bool Load(const std::string& path, std::vector<InputScriptStep>& o_steps, std::vector<std::string>& o_errors);
    // The pad and the menu input code of a "PAD:button" target; false when it is not one.
    static bool ParsePadButton(std::string_view target, int32_t& o_pad, int32_t& o_code);
};

} // namespace FrontEnd
