// A hook a race configuration may list for saving feedback: it takes part in the element
// protocol and does nothing.
#pragma once
#include <cstdint>

#include "game/race/RaceElement.h"

class SaveFeedbackRaceElement : public RaceElement {
public:
    struct Config : RaceElement::Config {
        uint64_t GetClassId() const override;
        RaceElement* CreateElement() const override;

        // Read from the configuration; nothing uses it.
        float DummyProperty = 1.0f;
        ZUN_METADATA_DECLARE(Config);
    };
};
