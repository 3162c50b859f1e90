// Fuzz entry: any bytes as a script of player inputs. A script taken holds only steps of a
// known kind, at a frame in range, on a line of the text, with a target (none for an end)
// and, for an event, both halves of it, for a device input a device, button, hold or value
// in range and for a wait on the car in the air its seconds in range, and no pad button or
// key twice on one frame of the same wait's count; one refused gives at least one reason and
// keeps no step.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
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
    // The buttons and keys pressed or let go since the last wait: frame, device, code, key.
    std::set<std::tuple<int32_t, int32_t, int32_t, std::string>> inputs;
    for (const FrontEnd::InputScriptStep& step : steps) {
        if (step.kind == FrontEnd::InputScriptStep::kWait) inputs.clear();
        if (step.kind == FrontEnd::InputScriptStep::kPadButton &&
            !inputs.emplace(step.frame, step.device, step.code, std::string()).second)
            __builtin_trap();
        if (step.kind == FrontEnd::InputScriptStep::kKey && !inputs.emplace(step.frame, -1, -1, step.name).second)
            __builtin_trap();
        if (step.frame < 0 || step.frame > FrontEnd::InputScript::kMaxFrame) __builtin_trap();
        // Only an end names nothing; a wait names the state it waits for.
        if (step.target.empty() != (step.kind == FrontEnd::InputScriptStep::kEnd)) __builtin_trap();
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
        // A wait on the car in the air keeps its seconds, in range and as its name gives them.
        if (step.kind == FrontEnd::InputScriptStep::kWait && std::string_view(step.target).starts_with("car:airborne")) {
            float seconds = -1.0f;
            if (!FrontEnd::InputScript::ParseAirborneSeconds(step.target, seconds) || !(step.value >= 0.0f) ||
                !(step.value <= float(FrontEnd::InputScript::kMaxAirborneSeconds)) || step.value != seconds)
                __builtin_trap();
        }
        if (step.kind == FrontEnd::InputScriptStep::kPageEvent) {
            const size_t colon = step.target.find(':');
            if (colon == std::string::npos || colon == 0 || colon + 1 == step.target.size()) __builtin_trap();
        }
    }
    return 0;
}
