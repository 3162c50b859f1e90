// Turns broken glass and lights of a car's damage model into the damage-sound entries of
// the car's sound input, while the sound has taken the previous one.
#pragma once
#include "game/components/DamageDataManagement.h"

class IVehicleSoundInput;

class SoundInputCollisionObserver : public DamageObserver {
public:
    explicit SoundInputCollisionObserver(IVehicleSoundInput* input) : m_pInput(input) {}

    // The sound's code of a glass (entry 0) and of a light (entry 1), by the damage
    // model's index.
    static int GlassCode(int glass);
    static int LightCode(int light);

    void OnGlassChanged(const int& glass) override;
    void OnLightChanged(const int& light) override;
    void OnCollisionDamage() override {}
    void OnScratch() override {}
    void OnDamagesReset() override {}
    void OnWrecked() override {}

private:
    IVehicleSoundInput* m_pInput;
};
