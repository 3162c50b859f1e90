// A script of player inputs, as the menu test bench plays it and as `Qel2 --input-script=FILE`
// plays it in the game. One step a line:
//
//   # comment
//   60 pad 2:start           device 2 presses the control its menu action map binds to the
//                            menu's start button, holds it (three frames, as a quick press,
//                            unless a hold step said otherwise) and lets it go: the input reaches the menus
//                            through the engine's input, the menu pads and the movies'
//                            navigation, as a person's press does. Devices 0 to 3 are the
//                            pads (plugged in when a step first uses them), 4 the keyboard.
//                            Buttons: up, down, left, right, ok, cancel, back, start,
//                            select, l1, l2, r1, r2, stick1, stick2, button1 ... button9
//   61 hold 10               the pad presses after it are held 10 frames (1 to 10000)
//   90 key RETURN:down       a key of the keyboard goes down (or "up") on the engine's
//                            input: letters, digits, SPACE, RETURN, ESCAPE, BACKSPACE, TAB,
//                            SHIFT, CONTROL, LEFT, RIGHT, UP, DOWN
//   95 axis 0:LX=-0.5        pad 0's axis goes to that value (-1 to 1; LX, LY, RX, RY, LT, RT)
//    0 wheel 1:Wheel         a steering wheel of that device name (1 to 63 letters, digits,
//                            '_', '-', '.') is plugged into pad slot 1 (0 to 3): the game sees
//                            a pad device that is a wheel, named so, its steering (LX) centred
//                            and its pedals (RT, LT) up
//   70 invite Anna_R         an invitation from the friend Anna_R (1 to 63 letters, digits,
//                            '_', '-', '.') to join her match arrives for player 0, as the
//                            platform's overlay hands over one the player accepted there
//   70 signin 0              player 0 (0 to 3) signs out and in again, as the platform's
//                            account layer reports a switch of accounts: the game hears on
//                            its next frame that the profile of the player who plays changed
//                            (another player's: that another profile signed in)
//   12 confirm BTN_Go        the named button of the shown dialogs or the open pages (the
//                            dialogs first, then the pages from the top), when it is shown and can
//                            take the focus, takes it and is pressed and let go, as the
//                            navigation does with ok; "BTN_Go not shown" or "... not
//                            focusable" in the log otherwise
//   20 event List:NEXT       a page event sent to the controller of the page with that widget
//   21 event List:PICK=3     the same carrying a whole number (0 to 1000000)
//   40 label BACK            a label fired at the flow
//   80 choose track:KEY      a choice the selection pages would make for the next event,
//                            handed to the running mode's choices ("players:N",
//                            "driver:KEY", "category:KEY", "roster:KEY" or "track:KEY")
//   wait Start               waits until the menu flow's state (or the flow) of that name runs
//                            with its pages shown and taking input
//   wait dialog:QuitDialog   waits until that dialog is on screen, taking input
//   wait car:45              waits until the player's car has run 45 m of the race's stage
//                            (whole metres), so a driver's steps keep to the road, however
//                            late the race was shown
//   wait car:airborne:0.1    waits until the player's car (or bike) has been in the air, no
//                            wheel on the ground, for 0.1 s of the race's clock (0 to 60 s,
//                            at most three decimals; "car:airborne" alone: once it is in the
//                            air), so a step falls at a time into a jump, however fast the
//                            vehicle came to it
//   wait seconds:8           waits 8 seconds of wall time from when the wait is looked at
//                            (whole seconds, 1 to 600): what a program outside the game
//                            (a key held on a real window) needs, however slow the frames
//   wait online:idle         waits until the online service has had no request waiting for
//                            its answer over a second of the game's clock (a page's reads
//                            answered, longer than a page's pause before it reads)
//   wait saves:idle          waits until the game's save system runs no operation (a save, a
//                            load or a count on its own thread): what a save started asks
//                            for once it is done, such as the count after a photo's save
//   wait maybe:FirstBootInit waits for that state unless the next wait is met first, which
//                            passes it over with the lines up to that wait (pages that only
//                            some runs show, as a first start's)
//   40 wait PhotoMode        any of these waits, looked at from frame 40 on (counted as the
//                            steps' frames) and from the frame after the steps before it
//                            ran: a press of frame 10 has changed the game by then (the page
//                            it locks is locked), so the state as it was before the press
//                            does not meet the wait
//   30 end                   ends the run (the program's main loop)
//
// The number is the frame the step runs at (from 0), counted from the start of the run or,
// after a wait, from the frame the wait was met. A wait is looked at once every step before
// it has run; the lines after it wait with it, however long the game takes to get there
// (loading on a slower machine takes more frames). Two steps that press or let go the same
// pad button (of the same device) or the same key on one frame (the same number between the
// same two waits) are refused, the later one naming the earlier one's line: the device would
// take them as one input and lose the second (two presses of one frame are one press).
// Blank lines and lines starting with '#'
// are skipped; the words are separated by spaces or tabs; a line ends with "\n" or "\r\n".
// A refused line is told with its number; what it held is quoted with its bytes outside
// printable ASCII written as \xNN, and cut after 40 characters.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace FrontEnd {

struct InputScriptStep {
    enum Kind { kConfirm, kPageEvent, kLabel, kPadButton, kChoice, kKey, kWait, kEnd, kHold, kAxis, kWheel, kInvite, kSignIn };
    int32_t frame; // the step's (a wait's: the first it is looked at, 0 for "wait STATE")
    Kind kind;
    std::string target; // the button, "widget:EVENT", the label, "PAD:button", "what:KEY", "KEY:down",
                        // "PAD:AXIS=V", "PAD:NAME", the inviter, the state waited for ("car:METRES"), the frames held; "" to end
    int32_t line = 0;   // the script's line, from 1
    // What the target names, read once: the device of a pad, key or axis input (0-3 pads,
    // 4 the keyboard; the player of a sign-in change), the menu input code of a pad button, the frames of a hold, whether a
    // key goes down (for a page event: whether it carries `count` as its value), the axis's
    // value and the key's or axis's name (a wheel's device name, an invitation's sender); a car's wait's metres in
    // `count`, the seconds in the air of a wait on the car in the air in `value`.
    int32_t device = -1;
    int32_t code = -1;
    int32_t count = 0;
    bool down = false;
    float value = 0.0f;
    std::string name;
};

class InputScript {
public:
    // Longest script read from a file, and the last frame a step may name.
    static constexpr size_t kMaxFileSize = 1u << 20;
    static constexpr int32_t kMaxFrame = 100000000;
    // Longest hold of a pad press, in frames.
    static constexpr int32_t kMaxHold = 10000;
    // Farthest a car's wait may name, in metres.
    static constexpr int32_t kMaxCarDistance = 100000;
    // Longest time in the air a car's wait may name, in seconds.
    static constexpr int32_t kMaxAirborneSeconds = 60;
    // Longest wait of wall time, in seconds.
    static constexpr int32_t kMaxWaitSeconds = 600;
    // Most players an online wait may count in a match.
    static constexpr int32_t kMaxOnlinePlayers = 16;
    // Longest device name of a plugged wheel.
    static constexpr size_t kMaxDeviceName = 63;
    // The devices a pad input names: the engine's pads 0 to 3, then the keyboard.
    static constexpr int32_t kKeyboardDevice = 4;

    // The steps of the text, in its order; every bad line gives one reason in o_errors
    // ("line 3: unknown input 'press'") and then no step is kept.
    static bool Parse(std::string_view text, std::vector<InputScriptStep>& o_steps, std::vector<std::string>& o_errors);
    // The same, read from a file; a file that cannot be read gives one reason.
    static bool Load(const std::string& path, std::vector<InputScriptStep>& o_steps, std::vector<std::string>& o_errors);
    // The seconds in the air of a "car:airborne" (0) or "car:airborne:SECONDS" wait (0 to
    // kMaxAirborneSeconds, at most three decimals: "0.25"); false when it is not one.
    static bool ParseAirborneSeconds(std::string_view state, float& o_seconds);
    // The device and the menu input code of a "PAD:button" target; false when it is not one.
    static bool ParsePadButton(std::string_view target, int32_t& o_pad, int32_t& o_code);
    // The menu input code of a button word ("start"), or -1.
    static int32_t ButtonCode(std::string_view word);
    // Text from outside as a message shows it: printable ASCII as it is, other bytes as
    // \xNN, cut after 40 characters with "...".
    static std::string Shown(std::string_view text);
};

} // namespace FrontEnd
