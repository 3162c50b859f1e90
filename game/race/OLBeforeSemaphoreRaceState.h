// The online waiting state: switches to the count-down ("SemaphoreCounting") at its first
// simulation step, once in the object's life.
#pragma once
#include "game/race/RaceState.h"

class OLBeforeSemaphoreRaceState : public RaceState {
public:
    struct Config : RaceState::Config {
        uint64_t GetClassId() const override;
        RaceElement* CreateElement() const override;
        uint8_t NeddedForMetadata = 0;
        ZUN_METADATA_DECLARE(Config);
    };

    void PrePhysicsUpdate(const RaceStepContext& context) override;

private:
    bool m_bSwitchRequested = false;
};
