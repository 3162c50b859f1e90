#include "game/flow/modules/GameFlowGlobals.h"

#include "libs/gamelib/AbsRaceSettings.h"

namespace {

// Made with the other start-up values, before the program's entry runs.
CAbsRaceSettings g_programRaceSettings;
const ZUN::TString g_raceLoadingText("RaceLoading");

} // namespace

CAbsRaceSettings& GetProgramRaceSettings() { return g_programRaceSettings; }

const ZUN::TString& GetRaceLoadingText() { return g_raceLoadingText; }
