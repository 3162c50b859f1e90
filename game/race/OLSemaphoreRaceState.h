// The online start count-down: the offline one's steps and displays, but the race starts
// when the online race reports the common start moment.
#pragma once
#include "game/race/SemaphoreRaceState.h"

class OLSemaphoreRaceState : public SemaphoreRaceState {
public:
    struct Config : SemaphoreRaceState::Config {
        uint64_t GetClassId() const override;
        RaceElement* CreateElement() const override;
        uint8_t OLNeededForMetaData = 0;
        ZUN_METADATA_DECLARE(Config);
    };

    OLSemaphoreRaceState() { m_bOnline = true; }
    bool IsStartReached() const override;
};
