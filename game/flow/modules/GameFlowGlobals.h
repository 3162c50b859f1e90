// The values the game-flow files make before the program's entry runs: the name ids the
// flow compares events and resources against, the program-wide race settings record and
// the loading text of a race.
#pragma once
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"

class CAbsRaceSettings;

namespace GameFlowIds {
inline const ZUN::CObjectId kProfileChange{"ProfileChange"};
inline const ZUN::CObjectId kToRace{"ToRace"};
inline const ZUN::CObjectId kFromRace{"FromRace"};
inline const ZUN::CObjectId kTrack{"Track"};
inline const ZUN::CObjectId kVehicle{"Vehicle"};
inline const ZUN::CObjectId kDriver{"Driver"};
inline const ZUN::CObjectId kMenu2d{"Menu2d"};
inline const ZUN::CObjectId kGame2d{"Game2d"};
inline const ZUN::CObjectId kQuickLoading{"QuickLoading"};
inline const ZUN::CObjectId kLoadingTutorial{"LoadingTutorial"};
inline const ZUN::CObjectId kLoadingDefault{"LoadingDefault"};
inline const ZUN::CObjectId kLoadingRandom{"LoadingRandom"};
} // namespace GameFlowIds

// The one race settings record of the program, made before the entry runs and kept until
// the process ends.
CAbsRaceSettings& GetProgramRaceSettings();
// "RaceLoading", the text the race's loading page is known by.
const ZUN::TString& GetRaceLoadingText();
