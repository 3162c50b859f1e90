// The registered options output.
#include "game/gamedata/config/OptionsOutput.h"

namespace GameData {

namespace {
OptionsOutput* s_output = nullptr;
} // namespace

void OptionsOutput::Set(OptionsOutput* output) { s_output = output; }
OptionsOutput* OptionsOutput::Get() { return s_output; }

} // namespace GameData
