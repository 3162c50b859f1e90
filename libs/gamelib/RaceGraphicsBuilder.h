// Who makes a race's graphics: the vehicle manager asks the installed builder for them when
// it takes its participants and keeps what it is given for the race. The graphics library
// installs its builder; a program without one builds races without graphics.
#pragma once

namespace RaceConstruction {

class RaceGraphics;

class RaceGraphicsBuilder {
public:
    virtual ~RaceGraphicsBuilder() = default;
    // New graphics for one race (deleted by the caller), null when none can be made.
    virtual RaceGraphics* Create(int parameter) = 0;

    // The builder the vehicle managers use (not owned; null: races get no graphics).
    static void Install(RaceGraphicsBuilder* builder);
    static RaceGraphicsBuilder* GetInstalled();
};

} // namespace RaceConstruction
