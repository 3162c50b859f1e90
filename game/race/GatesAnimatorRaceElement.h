// The start gates of tracks that have them: closed when the element is built and each time
// its state is entered (the count-down), opened when the state is left (the race starts).
// The gates are the "CloseGates" and "OpenGates" sequences of the race's 3D world; a world
// without them is unaffected.
#pragma once
#include <cstdint>

#include "game/race/RaceElement.h"

class GatesAnimatorRaceElement : public RaceElement {
public:
    struct Config : RaceElement::Config {
        uint64_t GetClassId() const override;
        RaceElement* CreateElement() const override;

        // Read from the configuration; nothing uses it.
        float DummyProperty = 1.0f;
        ZUN_METADATA_DECLARE(Config);
    };

    void Init(const RaceElement::Config* config, CAbsRace* race) override;
    void Enter(const RaceTransitionContext& context) override;
    void Exit(const RaceTransitionContext& context) override;

    static uint64_t CloseGatesId();
    static uint64_t OpenGatesId();
};
