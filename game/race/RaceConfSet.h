// The race configuration set: per game mode, the race state machine and the mode's play
// rules, plus the play rules of every race. Read once at start-up and kept for the run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "libs/gamelib/PlayElement.h"
#include "game/race/RaceFsm.h"

struct RaceConfig {
    ZUN::CObjectId Mode;
    RaceFsm::Config FSM;
    ZUN::CGrowableArray<PlayElement::Params*> m_aPlayElements;
    ZUN_METADATA_DECLARE(RaceConfig);
};

struct RaceConfSet {
    ZUN::CGrowableArray<RaceConfig> m_aConfigs;
    ZUN::CGrowableArray<PlayElement::Params*> m_aGlobalPlayElements;
    ZUN_METADATA_DECLARE(RaceConfSet);

    // The first configuration for the mode, or null.
    const RaceConfig* Find(const ZUN::CObjectId& mode) const;
    // Leaves out records the loader could not make (their class is not known) and
    // count-downs whose steps cannot run; returns one line per record left out.
    std::vector<std::string> DropUnusable();
    // Frees every record the set points to, leaving it empty. Races keep pointers into the
    // records: only for a set no race uses any more (a set is otherwise kept for the run).
    void DeleteRecords();
};
