// Which backend the program's sound device plays through: OpenAL for the window mode, the
// recording device for headless runs, as "--sound" overrides; a capture mixes on OpenAL's
// loopback device, with no output needed.
#pragma once
#include <memory>
#include <string>

#include "game/flow/program/ProgramOptions.h"

namespace ZUN {
class ISoundBackend;
}

// Whether the device plays through OpenAL: "--sound=openal", a capture or a trace;
// "--sound=record" never; otherwise the mode's own choice (`windowMode`).
bool WantsOpenAlSound(const ProgramOptions& options, bool windowMode);

// Gives the engine's sound devices the factory of the backend the options and the mode ask
// for (none: they record only). Paths are taken from the current folder now, before the
// program moves to its installation.
void ChooseSoundBackend(const ProgramOptions& options, bool windowMode);
