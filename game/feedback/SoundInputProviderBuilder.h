// Makes each race car's sounds: its vehicle sound from the game sound manager and its sound
// input provider (a two-wheeled vehicle gets the bike's, any other the car's). One builder is installed for the program; the vehicle managers reach it
// through the race construction's sound-input hook.
#pragma once
#include "libs/gamelib/SoundInputBuilder.h"

class SoundInputProviderBuilder : public RaceConstruction::SoundInputBuilder {
public:
    ISoundInputProvider* Create(CXR_BaseVehicle* vehicle) override;
    // The game sound manager's race sounds: started, a vehicle sound for each car without
    // one (its physics' wheel count; 4 without physics), the first local player's car
    // focused, then every car's scripts from the vehicle binding by the car's vehicle id
    // (a car the binding does not name keeps a silent sound), the ambience off.
    void SetupRaceSounds(CXR_BaseVehicle* const* vehicles, size_t count, const char* environmentScript,
                         const CXR_SampledSpline* trackSpline, bool wet) override;
    // The game sound manager ends the race's sounds (every vehicle sound is freed).
    void ReleaseRaceSounds() override;
    // A RaceSoundListenerProvider reading the race's camera manager.
    ISoundInputProvider* CreateListener(CAbsRace* race) override;
    // The game sound manager's environment: its mobile sounds by their object names, bound
    // (so that they play while the environment does) and placed at their objects.
    int ClaimObjectSound(uint64_t objectId) override;
    void PlaceObjectSound(int sound, const ZUN::GVector3& position) override;
    void FreeObjectSound(int sound) override;

    // The program's builder, installed for the vehicle managers (idempotent).
    static void InstallDefault();
};
