/*
 * Keeps one process-wide builder pointer; installing another replaces it without deleting the old,
 * and null clears it.
 */
#include "libs/gamelib/RaceGraphicsBuilder.h"

namespace RaceConstruction {

namespace {
RaceGraphicsBuilder* g_pInstalled = nullptr;
}

void RaceGraphicsBuilder::Install(RaceGraphicsBuilder* builder) { g_pInstalled = builder; }

RaceGraphicsBuilder* RaceGraphicsBuilder::GetInstalled() { return g_pInstalled; }

} // namespace RaceConstruction
