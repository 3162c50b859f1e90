// The rev counter's needle in the race overprint: its widget turns with the target car's
// engine speed, -1 at standstill and one more turn back for every 4000 rpm.
#pragma once
#include <cstdint>

#include "game/race/RaceOverprintWidgetBehaviour.h"
#include "platform/engine/Math.h"

class GaugeNeedleWidgetBehaviour : public RaceOverprintWidgetBehaviour {
public:
    static uint64_t ClassId();
    uint64_t GetClassId() const override { return ClassId(); }
    void Update(float elapsed) override;

    // The needle's angle for an engine speed in radians a second.
    static float NeedleAngle(float engineAngularSpeed);

    ZUN::GVector3 Offset{0.0f, -1.0f, -0.2f};
    ZUN_METADATA_DECLARE(GaugeNeedleWidgetBehaviour);
};
