#include "libs/gamelib/SoundInputBuilder.h"

namespace RaceConstruction {

namespace {
SoundInputBuilder* g_pInstalled = nullptr;
}

void SoundInputBuilder::Install(SoundInputBuilder* builder) { g_pInstalled = builder; }

SoundInputBuilder* SoundInputBuilder::GetInstalled() { return g_pInstalled; }

} // namespace RaceConstruction
