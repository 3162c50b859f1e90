// Makes the race graphics manager for each race. One builder is installed for the program;
// the vehicle managers reach it through the race construction's builder hook.
#pragma once
#include "libs/gamelib/RaceGraphicsBuilder.h"

class CXR_GraphicsManagerBuilder : public RaceConstruction::RaceGraphicsBuilder {
public:
    // A new manager given the parameter, made through the engine allocator; null when
    // memory runs out.
    RaceConstruction::RaceGraphics* Create(int parameter) override;

    // The program's builder, installed for the vehicle managers (idempotent).
    static void InstallDefault();
};
