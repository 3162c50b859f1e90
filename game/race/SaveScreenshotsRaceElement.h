// A hook a race configuration may list for the screenshots of the race: it takes part in
// the element protocol and does nothing but keep its enabled mark.
#pragma once
#include <cstdint>

#include "game/race/RaceElement.h"

class SaveScreenshotsRaceElement : public RaceElement {
public:
    struct Config : RaceElement::Config {
        uint64_t GetClassId() const override;
        RaceElement* CreateElement() const override;

        // Read from the configuration; nothing uses it.
        float Dummy = 1.0f;
        ZUN_METADATA_DECLARE(Config);
    };

    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }

private:
    bool m_bEnabled = true;
};
