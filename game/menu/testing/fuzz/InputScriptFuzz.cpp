// Fuzz entry: any bytes as a script of player inputs. A script taken holds only steps of a
// known kind, at a frame in range, on a line of the text, with a target (none for an end)
// and, for an event, both halves of it, and for a device input a device, button, hold or
// value in range; one refused gives at least one reason and keeps no step.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/menu/testing/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<FrontEnd::InputScriptStep> steps;
    std::vector<std::string> errors;
    const bool taken = FrontEnd::InputScript::Parse(text, steps, errors);
    if (taken != errors.empty()) __builtin_trap();
    if (!taken && !steps.empty()) __builtin_trap();
    for (const FrontEnd::InputScriptStep& step : steps) {
        if (step.frame < 0 || step.frame > FrontEnd::InputScript::kMaxFrame) __builtin_trap();
        // Only an end names nothing; a wait names the state it waits for.
        if (step.target.empty() != (step.kind == FrontEnd::InputScriptStep::kEnd)) __builtin_trap();
        if (step.kind == FrontEnd::InputScriptStep::kWait && step.frame != 0) __builtin_trap();
        if (step.line < 1) __builtin_trap();
        // What a device input names is read once and in range.
        if (step.kind == FrontEnd::InputScriptStep::kPadButton &&
            (step.device < 0 || step.device > FrontEnd::InputScript::kKeyboardDevice || step.code < 0))
            __builtin_trap();
        if (step.kind == FrontEnd::InputScriptStep::kHold && (step.count < 1 || step.count > FrontEnd::InputScript::kMaxHold))
            __builtin_trap();
        if (step.kind == FrontEnd::InputScriptStep::kAxis &&
            (step.device < 0 || step.device >= FrontEnd::InputScript::kKeyboardDevice || !(step.value >= -1.0f) ||
             !(step.value <= 1.0f) || step.name.empty()))
            __builtin_trap();
        if (step.kind == FrontEnd::InputScriptStep::kKey && step.name.empty()) __builtin_trap();
        if (step.kind == FrontEnd::InputScriptStep::kWheel &&
            (step.device < 0 || step.device >= FrontEnd::InputScript::kKeyboardDevice || step.name.empty() ||
             step.name.size() > FrontEnd::InputScript::kMaxDeviceName))
            __builtin_trap();
        if (step.kind == FrontEnd::InputScriptStep::kPageEvent) {
            const size_t colon = step.target.find(':');
            if (colon == std::string::npos || colon == 0 || colon + 1 == step.target.size()) __builtin_trap();
        }
    }
    return 0;
}
