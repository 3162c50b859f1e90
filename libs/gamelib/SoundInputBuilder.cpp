/*
 * Holds the one program-wide builder pointer; Install replaces it without deleting the previous
 * builder, and null clears it.
 */
#include "libs/gamelib/SoundInputBuilder.h"

namespace RaceConstruction {

namespace {
SoundInputBuilder* g_pInstalledSoundInputs = nullptr;
}

void SoundInputBuilder::Install(SoundInputBuilder* builder) { g_pInstalledSoundInputs = builder; }

SoundInputBuilder* SoundInputBuilder::GetInstalled() { return g_pInstalledSoundInputs; }

} // namespace RaceConstruction
