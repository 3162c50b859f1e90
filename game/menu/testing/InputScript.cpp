// A script of player inputs, one step a line.
#include "game/menu/testing/InputScript.h"

#include <cstdio>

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

// The reason a line is refused, or "" when it gave a step.
std::string ParseLine(std::string_view line, InputScriptStep& o_step)
{
    size_t at = 0;
    const std::string_view first = NextWord(line, at);
    if (first == "wait") {
        const std::string_view state = NextWord(line, at);
        const std::string_view extra = NextWord(line, at);
        if (state.empty()) return "no state after 'wait'";
        if (!extra.empty()) return "unexpected '" + std::string(extra) + "' after the state waited for";
        for (char c : state)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "a control character in the state";
        o_step.frame = 0;
        o_step.kind = InputScriptStep::kWait;
        o_step.target.assign(state);
        return "";
    }
    const std::string_view frame = first;
    const std::string_view kind = NextWord(line, at);
    const std::string_view target = NextWord(line, at);
    const std::string_view extra = NextWord(line, at);

    int64_t value = 0;
    for (char c : frame) {
        if (c < '0' || c > '9')
            return "frame '" + std::string(frame) + "' is not a number (nor 'wait STATE')";
        value = value * 10 + (c - '0');
        if (value > InputScript::kMaxFrame)
            return "frame " + std::string(frame) + " is past " + std::to_string(InputScript::kMaxFrame);
    }
    if (kind.empty()) return "no input after the frame";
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
    else if (kind == "end")
        o_step.kind = InputScriptStep::kEnd;
    else
        return "unknown input '" + std::string(kind) + "' (confirm, event, label, pad, choose, key or end)";
    if (o_step.kind == InputScriptStep::kEnd) {
        if (!target.empty()) return "unexpected '" + std::string(target) + "' after 'end'";
        o_step.frame = static_cast<int32_t>(value);
        return "";
    }
    if (target.empty()) return "no target after '" + std::string(kind) + "'";
    if (!extra.empty()) return "unexpected '" + std::string(extra) + "' after the target";
    for (char c : target)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "a control character in the target";
    if (o_step.kind == InputScriptStep::kPageEvent) {
        const size_t colon = target.find(':');
        if (colon == std::string_view::npos || colon == 0 || colon + 1 == target.size())
            return "an event is 'widget:EVENT', not '" + std::string(target) + "'";
    }
    if (o_step.kind == InputScriptStep::kChoice) {
        const size_t colon = target.find(':');
        const std::string_view what = target.substr(0, colon);
        if (colon == std::string_view::npos || colon + 1 == target.size() ||
            (what != "players" && what != "driver" && what != "category" && what != "roster" && what != "track"))
            return "a choice is 'players:N', 'driver:KEY', 'category:KEY', 'roster:KEY' or 'track:KEY', not '" +
                   std::string(target) + "'";
    }
    if (o_step.kind == InputScriptStep::kKey) {
        const size_t colon = target.rfind(':');
        const std::string_view state = colon == std::string_view::npos ? std::string_view() : target.substr(colon + 1);
        if (colon == std::string_view::npos || colon == 0 || (state != "down" && state != "up"))
            return "a key input is 'KEY:down' or 'KEY:up', not '" + std::string(target) + "'";
    }
    int32_t pad = 0, code = 0;
    if (o_step.kind == InputScriptStep::kPadButton && !InputScript::ParsePadButton(target, pad, code))
        return "a pad input is 'PAD:ok', 'PAD:back' or 'PAD:start' with a pad from 0 to " +
               std::to_string(CXR_ZInputMng::kPadCount - 1) + ", not '" + std::string(target) + "'";
    o_step.frame = static_cast<int32_t>(value);
    o_step.target.assign(target);
    return "";
}

} // namespace

bool InputScript::Parse(std::string_view text, std::vector<InputScriptStep>& o_steps, std::vector<std::string>& o_errors)
{
    std::vector<InputScriptStep> steps;
    const size_t errorsBefore = o_errors.size();
    size_t lineNumber = 0;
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
        const std::string reason = ParseLine(line, step);
        if (!reason.empty())
            o_errors.push_back("line " + std::to_string(lineNumber) + ": " + reason);
        else
            steps.push_back(std::move(step));
    }
    if (o_errors.size() != errorsBefore) return false;
    o_steps = std::move(steps);
    return true;
}

bool InputScript::ParsePadButton(std::string_view target, int32_t& o_pad, int32_t& o_code)
{
    const size_t colon = target.find(':');
    if (colon != 1 || target[0] < '0' || target[0] >= '0' + CXR_ZInputMng::kPadCount) return false;
    const std::string_view button = target.substr(colon + 1);
    if (button == "ok")
        o_code = CXR_ZInputMng::kButtonOk;
    else if (button == "back")
        o_code = CXR_ZInputMng::kButtonBack;
    else if (button == "start")
        o_code = CXR_ZInputMng::kButtonStart;
    else
        return false;
    o_pad = target[0] - '0';
    return true;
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
