// Makes each race car's sound input provider: a two-wheeled vehicle gets the bike's, any
// other the car's. One builder is installed for the program; the vehicle managers reach it
// through the race construction's sound-input hook.
#pragma once
#include "libs/gamelib/SoundInputBuilder.h"

class SoundInputProviderBuilder : public RaceConstruction::SoundInputBuilder {
public:
    ISoundInputProvider* Create(CXR_BaseVehicle* vehicle) override;

    // The program's builder, installed for the vehicle managers (idempotent).
    static void InstallDefault();
};
