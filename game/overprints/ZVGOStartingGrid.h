// The start lights over the race ("Menu\semaphore_lights"): the lights clip "MOV_semaphore"
// steps with the race's count-down (the semaphore controller hears the race itself). The
// player's and the mode's "Semaphore" switches can hide them.
#pragma once
#include "game/overprints/GaugeControllers.h"
#include "game/overprints/OverprintView.h"
#include "libs/widget/racing/Semaphore.h"

class CXR_ZVGOStartingGrid : public OverprintView {
public:
    static constexpr const char* kLightsClip = "MOV_semaphore";

    explicit CXR_ZVGOStartingGrid(CXR_ZFlashFile* movie);

    // Never while a configuration is set and either switch is off; otherwise as every
    // overprint (the show count).
    bool OnBeforeFrame(float dt) override;
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;

    Widgets::Racing::Semaphore& GetLights() { return m_oLights; }
    SemaphoreController& GetController() { return m_oController; }

private:
    Widgets::Racing::Semaphore m_oLights;
    SemaphoreController m_oController;
};
