// A script of player inputs, one step a line.
#include "game/menu/testing/InputScript.h"

#include <cstdio>
#include <map>
#include <tuple>

#include "libs/plixplayer/InputMng.h"

namespace FrontEnd {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The next word of the line from `at`, moving `at` past it; empty at the line's end.
std::string_view NextWord(std::string_view line, size_t& at)
{
    while (at < line.size() && IsBlank(line[at])) ++at;
    const size_t start = at;
    while (at < line.size() && !IsBlank(line[at])) ++at;
    return line.substr(start, at - start);
}

struct ButtonWord {
    const char* word;
    int32_t code;
};
constexpr ButtonWord kButtonWords[] = {
    {"up", CXR_ZInputMng::kPovUp},          {"down", CXR_ZInputMng::kPovDown},
    {"left", CXR_ZInputMng::kPovLeft},      {"right", CXR_ZInputMng::kPovRight},
    {"ok", CXR_ZInputMng::kButtonOk},       {"cancel", CXR_ZInputMng::kButtonCancel},
    {"back", CXR_ZInputMng::kButtonBack},   {"start", CXR_ZInputMng::kButtonStart},
    {"select", CXR_ZInputMng::kButtonSelect}, {"l1", CXR_ZInputMng::kL1Trigger},
    {"l2", CXR_ZInputMng::kL2Trigger},      {"r1", CXR_ZInputMng::kR1Trigger},
    {"r2", CXR_ZInputMng::kR2Trigger},      {"stick1", CXR_ZInputMng::kJoy1Press},
    {"stick2", CXR_ZInputMng::kJoy2Press},  {"button1", CXR_ZInputMng::kButton1},
    {"button2", CXR_ZInputMng::kButton2},   {"button3", CXR_ZInputMng::kButton3},
    {"button4", CXR_ZInputMng::kButton4},   {"button5", CXR_ZInputMng::kButton5},
    {"button6", CXR_ZInputMng::kButton6},   {"button7", CXR_ZInputMng::kButton7},
    {"button8", CXR_ZInputMng::kButton8},   {"button9", CXR_ZInputMng::kButton9},
};

// The keys a script may press, by the names the action maps bind (besides single letters
// and digits).
constexpr const char* kKeyNames[] = {"SPACE", "RETURN", "ESCAPE", "BACKSPACE", "TAB", "SHIFT",
                                     "CONTROL", "LEFT", "RIGHT", "UP", "DOWN"};
constexpr const char* kAxisNames[] = {"LX", "LY", "RX", "RY", "LT", "RT"};

bool IsKeyName(std::string_view name)
{
    if (name.size() == 1) return (name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9');
    for (const char* key : kKeyNames)
        if (name == key) return true;
    return false;
}

bool IsAxisName(std::string_view name)
{
    for (const char* axis : kAxisNames)
        if (name == axis) return true;
    return false;
}

// A character of a wheel's device name.
bool IsDeviceNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

// The largest value a page event of a script may carry.
constexpr int64_t kMaxEventValue = 1000000;

// A whole non-negative decimal number up to `bound`; false for anything else.
bool ReadCount(std::string_view text, int64_t bound, int64_t& o_value)
{
    if (text.empty()) return false;
    o_value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        o_value = o_value * 10 + (c - '0');
        if (o_value > bound) return false;
    }
    return true;
}

// A decimal value from -1 to 1 ("-0.5", "1", ".25"); false for anything else.
bool ReadUnitValue(std::string_view text, float& o_value)
{
    size_t at = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        at = 1;
    }
    double whole = 0.0, scale = 1.0;
    bool digits = false, point = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9' || (!point && whole > 10.0)) return false;
        digits = true;
        if (point) {
            scale /= 10.0;
            whole += (c - '0') * scale;
        } else {
            whole = whole * 10.0 + (c - '0');
        }
    }
    if (!digits || whole > 1.0) return false;
    o_value = float(negative ? -whole : whole);
    return true;
}

std::string PadReason(std::string_view target)
{
    return "a pad input is 'DEVICE:BUTTON' with a device from 0 to 4 (4 the keyboard) and a button of up, down, "
           "left, right, ok, cancel, back, start, select, l1, l2, r1, r2, stick1, stick2, button1 to button9, not '" +
           InputScript::Shown(target) + "'";
}

// A whole number of digits alone from `least` to `most` (at most 9 digits), into `o_value`.
bool ParseWhole(std::string_view text, int32_t least, int32_t most, int32_t& o_value)
{
    if (text.empty() || text.size() > 9) return false;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < least || value > most) return false;
    o_value = value;
    return true;
}

// The reason a wait's line is refused, or "" when it gave the wait; `at` is past its
// "wait", `frame` the frame it is looked at from.
std::string ParseWait(std::string_view line, size_t at, int32_t frame, InputScriptStep& o_step)
{
    const std::string_view state = NextWord(line, at);
    const std::string_view extra = NextWord(line, at);
    if (state.empty()) return "no state after 'wait'";
    if (state == "maybe:") return "no state after 'wait maybe:'";
    if (!extra.empty()) return "unexpected '" + InputScript::Shown(extra) + "' after the state waited for";
    for (char c : state)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "a control character in the state";
    int32_t whole = 0;
    if (state == "car:airborne" || state.starts_with("car:airborne:")) {
        // The player's vehicle in the air, that long (seconds of the race's clock) at least.
        float seconds = 0.0f;
        if (!InputScript::ParseAirborneSeconds(state, seconds))
            return "a wait on the car in the air is 'car:airborne' or 'car:airborne:SECONDS' with seconds from 0 to " +
                   std::to_string(InputScript::kMaxAirborneSeconds) + " (at most three decimals), not '" +
                   InputScript::Shown(state) + "'";
        o_step.value = seconds;
    } else if (state.starts_with("car:")) {
        // The player's car's distance along the stage, in whole metres.
        if (!ParseWhole(state.substr(4), 0, InputScript::kMaxCarDistance, whole))
            return "a car's wait is 'car:METRES' with whole metres from 0 to " +
                   std::to_string(InputScript::kMaxCarDistance) + ", not '" + InputScript::Shown(state) + "'";
        o_step.count = whole;
    }
    if (state.starts_with("seconds:")) {
        if (!ParseWhole(state.substr(8), 1, InputScript::kMaxWaitSeconds, whole))
            return "a wait of wall time is 'seconds:N' with whole seconds from 1 to " +
                   std::to_string(InputScript::kMaxWaitSeconds) + ", not '" + InputScript::Shown(state) + "'";
        o_step.count = whole;
    }
    if (state.starts_with("saves:") && state != "saves:idle")
        return "the save system's wait is 'saves:idle', not '" + InputScript::Shown(state) + "'";
    if (state.starts_with("online:") && state != "online:idle") {
        // The players the match lists ("online:players:N"), or lists all ready ("online:ready:N").
        const std::string_view players = "online:players:", ready = "online:ready:";
        const std::string_view count = state.starts_with(players) ? state.substr(players.size())
                                       : state.starts_with(ready) ? state.substr(ready.size())
                                                                  : std::string_view();
        if (!ParseWhole(count, 1, InputScript::kMaxOnlinePlayers, whole))
            return "an online wait is 'online:idle', 'online:players:N' or 'online:ready:N' with N from 1 to " +
                   std::to_string(InputScript::kMaxOnlinePlayers) + ", not '" + InputScript::Shown(state) + "'";
        o_step.count = whole;
    }
    o_step.frame = frame;
    o_step.kind = InputScriptStep::kWait;
    o_step.target.assign(state);
    return "";
}

// The reason a line is refused, or "" when it gave a step.
std::string ParseLine(std::string_view line, InputScriptStep& o_step)
{
    size_t at = 0;
    const std::string_view first = NextWord(line, at);
    if (first == "wait") return ParseWait(line, at, 0, o_step);
    const std::string_view frame = first;
    const std::string_view kind = NextWord(line, at);
    const size_t afterKind = at;
    const std::string_view target = NextWord(line, at);
    const std::string_view extra = NextWord(line, at);

    int64_t value = 0;
    for (char c : frame) {
        if (c < '0' || c > '9')
            return "frame '" + InputScript::Shown(frame) + "' is not a number (nor 'wait STATE')";
        value = value * 10 + (c - '0');
        if (value > InputScript::kMaxFrame)
            return "frame " + InputScript::Shown(frame) + " is past " + std::to_string(InputScript::kMaxFrame);
    }
    if (kind.empty()) return "no input after the frame";
    // A wait looked at from that frame on.
    if (kind == "wait") return ParseWait(line, afterKind, static_cast<int32_t>(value), o_step);
    if (kind == "confirm")
        o_step.kind = InputScriptStep::kConfirm;
    else if (kind == "event")
        o_step.kind = InputScriptStep::kPageEvent;
    else if (kind == "label")
        o_step.kind = InputScriptStep::kLabel;
    else if (kind == "pad")
        o_step.kind = InputScriptStep::kPadButton;
    else if (kind == "choose")
        o_step.kind = InputScriptStep::kChoice;
    else if (kind == "key")
        o_step.kind = InputScriptStep::kKey;
    else if (kind == "hold")
        o_step.kind = InputScriptStep::kHold;
    else if (kind == "axis")
        o_step.kind = InputScriptStep::kAxis;
    else if (kind == "wheel")
        o_step.kind = InputScriptStep::kWheel;
    else if (kind == "invite")
        o_step.kind = InputScriptStep::kInvite;
    else if (kind == "signin")
        o_step.kind = InputScriptStep::kSignIn;
    else if (kind == "end")
        o_step.kind = InputScriptStep::kEnd;
    else
        return "unknown input '" + InputScript::Shown(kind) +
               "' (confirm, event, label, pad, hold, key, axis, wheel, invite, signin, choose, wait or end)";
    if (o_step.kind == InputScriptStep::kEnd) {
        if (!target.empty()) return "unexpected '" + InputScript::Shown(target) + "' after 'end'";
        o_step.frame = static_cast<int32_t>(value);
        return "";
    }
    if (target.empty()) return "no target after '" + std::string(kind) + "'";
    if (!extra.empty()) return "unexpected '" + InputScript::Shown(extra) + "' after the target";
    for (char c : target)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "a control character in the target";
    if (o_step.kind == InputScriptStep::kPageEvent) {
        const size_t colon = target.find(':');
        if (colon == std::string_view::npos || colon == 0 || colon + 1 == target.size())
            return "an event is 'widget:EVENT', not '" + InputScript::Shown(target) + "'";
        // An event may carry a whole number from 0 to 1000000: 'widget:EVENT=N'.
        const size_t equals = target.find('=', colon);
        if (equals != std::string_view::npos) {
            int64_t number = 0;
            if (equals == colon + 1 || !ReadCount(target.substr(equals + 1), kMaxEventValue, number))
                return "an event's value is 'widget:EVENT=N' with N from 0 to 1000000, not '" +
                       InputScript::Shown(target) + "'";
            o_step.count = static_cast<int32_t>(number);
            o_step.down = true;
        }
    }
    if (o_step.kind == InputScriptStep::kChoice) {
        const size_t colon = target.find(':');
        const std::string_view what = target.substr(0, colon);
        if (colon == std::string_view::npos || colon + 1 == target.size() ||
            (what != "players" && what != "driver" && what != "category" && what != "roster" && what != "track"))
            return "a choice is 'players:N', 'driver:KEY', 'category:KEY', 'roster:KEY' or 'track:KEY', not '" +
                   InputScript::Shown(target) + "'";
    }
    if (o_step.kind == InputScriptStep::kKey) {
        const size_t colon = target.rfind(':');
        const std::string_view state = colon == std::string_view::npos ? std::string_view() : target.substr(colon + 1);
        if (colon == std::string_view::npos || colon == 0 || (state != "down" && state != "up"))
            return "a key input is 'KEY:down' or 'KEY:up', not '" + InputScript::Shown(target) + "'";
        std::string key(target.substr(0, colon));
        // A letter is the key of its capital, as the action maps name it.
        if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') key[0] = char(key[0] - 'a' + 'A');
        if (!IsKeyName(key))
            return "unknown key '" + InputScript::Shown(key) +
                   "' (A to Z, 0 to 9, SPACE, RETURN, ESCAPE, BACKSPACE, TAB, SHIFT, CONTROL, LEFT, RIGHT, UP, DOWN)";
        o_step.device = InputScript::kKeyboardDevice;
        o_step.name = key;
        o_step.down = state == "down";
    }
    if (o_step.kind == InputScriptStep::kPadButton &&
        !InputScript::ParsePadButton(target, o_step.device, o_step.code))
        return PadReason(target);
    if (o_step.kind == InputScriptStep::kHold) {
        int64_t frames = 0;
        if (!ReadCount(target, InputScript::kMaxHold, frames) || frames < 1)
            return "a hold is a number of frames from 1 to " + std::to_string(InputScript::kMaxHold) + ", not '" +
                   InputScript::Shown(target) + "'";
        o_step.count = static_cast<int32_t>(frames);
    }
    if (o_step.kind == InputScriptStep::kAxis) {
        const size_t colon = target.find(':');
        const size_t equals = target.find('=');
        const std::string reason = "an axis input is 'PAD:AXIS=VALUE' with a pad from 0 to 3, an axis of LX, LY, "
                                   "RX, RY, LT, RT and a value from -1 to 1, not '" +
                                   InputScript::Shown(target) + "'";
        int64_t pad = 0;
        if (colon == std::string_view::npos || equals == std::string_view::npos || equals < colon ||
            !ReadCount(target.substr(0, colon), InputScript::kKeyboardDevice - 1, pad) ||
            !IsAxisName(target.substr(colon + 1, equals - colon - 1)) ||
            !ReadUnitValue(target.substr(equals + 1), o_step.value))
            return reason;
        o_step.device = static_cast<int32_t>(pad);
        o_step.name.assign(target.substr(colon + 1, equals - colon - 1));
    }
    if (o_step.kind == InputScriptStep::kWheel) {
        const size_t colon = target.find(':');
        int64_t pad = 0;
        bool named = colon != std::string_view::npos && colon + 1 < target.size() &&
                     target.size() - colon - 1 <= InputScript::kMaxDeviceName &&
                     ReadCount(target.substr(0, colon), InputScript::kKeyboardDevice - 1, pad);
        for (size_t i = colon + 1; named && i < target.size(); ++i) named = IsDeviceNameChar(target[i]);
        if (!named)
            return "a wheel is 'PAD:NAME' with a pad from 0 to 3 and a device name of 1 to " +
                   std::to_string(InputScript::kMaxDeviceName) + " letters, digits, '_', '-' or '.', not '" +
                   InputScript::Shown(target) + "'";
        o_step.device = static_cast<int32_t>(pad);
        o_step.name.assign(target.substr(colon + 1));
    }
    if (o_step.kind == InputScriptStep::kInvite) {
        bool named = target.size() <= InputScript::kMaxDeviceName;
        for (size_t i = 0; named && i < target.size(); ++i) named = IsDeviceNameChar(target[i]);
        if (!named)
            return "an invitation names its sender with 1 to " + std::to_string(InputScript::kMaxDeviceName) +
                   " letters, digits, '_', '-' or '.', not '" + InputScript::Shown(target) + "'";
        o_step.name.assign(target);
    }
    if (o_step.kind == InputScriptStep::kSignIn) {
        int64_t player = 0;
        if (!ReadCount(target, InputScript::kKeyboardDevice - 1, player))
            return "a sign-in change names a player from 0 to 3, not '" + InputScript::Shown(target) + "'";
        o_step.device = static_cast<int32_t>(player);
    }
    o_step.frame = static_cast<int32_t>(value);
    o_step.target.assign(target);
    return "";
}

// The pad buttons and keys the steps since the last wait press (a key: or let go), by frame:
// two inputs of the same button or key on one frame are one input to the device, the later
// one lost, which no script means.
class SameFrameInputs {
public:
    // A wait: the steps after it count their frames from it.
    void Clear()
    {
        m_first.clear();
        m_afterWait = true;
    }
    // The reason the step is refused, or "" when no earlier step since the last wait gives its
    // button or key on its frame.
    std::string Add(const InputScriptStep& step)
    {
        if (step.kind != InputScriptStep::kPadButton && step.kind != InputScriptStep::kKey) return "";
        const Key key{step.frame, step.kind, step.device, step.kind == InputScriptStep::kKey ? -1 : step.code,
                      step.kind == InputScriptStep::kKey ? step.name : std::string()};
        const auto [first, added] = m_first.try_emplace(key, First{step.line, step.target});
        if (added) return "";
        const char* input = step.kind == InputScriptStep::kKey ? "key " : "pad ";
        return "'" + std::string(input) + InputScript::Shown(step.target) + "' falls on the same frame as line " +
               std::to_string(first->second.line) + "'s '" + input + InputScript::Shown(first->second.target) +
               "' (frame " + std::to_string(step.frame) + (m_afterWait ? " after the same wait" : " from the start") +
               "), where the two are one input of that button or key; give each its own frame";
    }

private:
    using Key = std::tuple<int32_t, int32_t, int32_t, int32_t, std::string>; // frame, kind, device, code, key
    struct First {
        int32_t line;
        std::string target;
    };
    std::map<Key, First> m_first;
    bool m_afterWait = false;
};

} // namespace

bool InputScript::Parse(std::string_view text, std::vector<InputScriptStep>& o_steps, std::vector<std::string>& o_errors)
{
    std::vector<InputScriptStep> steps;
    const size_t errorsBefore = o_errors.size();
    size_t lineNumber = 0;
    SameFrameInputs sameFrame;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t at = 0;
        while (at < line.size() && IsBlank(line[at])) ++at;
        if (at == line.size() || line[at] == '#') continue;
        InputScriptStep step{};
        step.line = static_cast<int32_t>(lineNumber);
        std::string reason = ParseLine(line, step);
        // A step's frame counts from the last wait: the steps after a wait start a new count.
        if (reason.empty() && step.kind == InputScriptStep::kWait) sameFrame.Clear();
        if (reason.empty()) reason = sameFrame.Add(step);
        if (!reason.empty())
            o_errors.push_back("line " + std::to_string(lineNumber) + ": " + reason);
        else
            steps.push_back(std::move(step));
    }
    if (o_errors.size() != errorsBefore) return false;
    o_steps = std::move(steps);
    return true;
}

int32_t InputScript::ButtonCode(std::string_view word)
{
    for (const ButtonWord& button : kButtonWords)
        if (word == button.word) return button.code;
    return -1;
}

bool InputScript::ParseAirborneSeconds(std::string_view state, float& o_seconds)
{
    const std::string_view plain = "car:airborne";
    if (!state.starts_with(plain)) return false;
    if (state.size() == plain.size()) {
        o_seconds = 0.0f;
        return true;
    }
    if (state[plain.size()] != ':') return false;
    const std::string_view number = state.substr(plain.size() + 1);
    // Whole seconds, then at most three decimals: thousandths counted as a whole number.
    int64_t thousandths = 0;
    size_t at = 0, decimals = 0;
    bool point = false, digits = false;
    for (; at < number.size(); ++at) {
        const char c = number[at];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        if (point && ++decimals > 3) return false;
        digits = true;
        thousandths = thousandths * 10 + (c - '0');
        if (thousandths > int64_t(kMaxAirborneSeconds) * 1000 * 1000) return false;
    }
    if (!digits) return false;
    for (; decimals < 3; ++decimals) thousandths *= 10;
    if (thousandths > int64_t(kMaxAirborneSeconds) * 1000) return false;
    o_seconds = float(thousandths) / 1000.0f;
    return true;
}

bool InputScript::ParsePadButton(std::string_view target, int32_t& o_pad, int32_t& o_code)
{
    const size_t colon = target.find(':');
    if (colon != 1 || target[0] < '0' || target[0] > '0' + kKeyboardDevice) return false;
    const int32_t code = ButtonCode(target.substr(colon + 1));
    if (code < 0) return false;
    o_code = code;
    o_pad = target[0] - '0';
    return true;
}

std::string InputScript::Shown(std::string_view text)
{
    constexpr size_t kShownLength = 40;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    for (size_t i = 0; i < text.size() && i < kShownLength; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            shown += char(c);
        } else {
            shown += "\\x";
            shown += kHex[c >> 4];
            shown += kHex[c & 15];
        }
    }
    if (text.size() > kShownLength) shown += "...";
    return shown;
}

bool InputScript::Load(const std::string& path, std::vector<InputScriptStep>& o_steps, std::vector<std::string>& o_errors)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        o_errors.push_back("cannot open the input script '" + path + "'");
        return false;
    }
    std::string text;
    char block[4096];
    size_t read = 0;
    while ((read = std::fread(block, 1, sizeof(block), f)) > 0) {
        text.append(block, read);
        if (text.size() > kMaxFileSize) break;
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        o_errors.push_back("cannot read the input script '" + path + "'");
        return false;
    }
    if (text.size() > kMaxFileSize) {
        o_errors.push_back("the input script '" + path + "' is longer than " + std::to_string(kMaxFileSize) + " bytes");
        return false;
    }
    return Parse(text, o_steps, o_errors);
}

} // namespace FrontEnd
