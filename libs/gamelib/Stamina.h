// A rider's energy: high speed, falls and flights drain it, slow riding and straights refill
// it. The rider's strength, instinct and agility follow the level (through the vehicle's
// `Skills` rule); listeners hear the level and its trend every step.
#pragma once
#include "libs/gamelib/PlayElement.h"
#include "libs/genericlib/Publisher.h"

class Skills;

class Stamina : public PlayElement {
public:
    struct Params : PlayElement::Params {
        Params();
        uint64_t GetClassId() const override;
        PlayElement* CreateElement() const override;
        float StartAmount = 100.0f;
        // Speeds (m/s): below the low one the full recovery applies, above the high one the
        // full drain; within the band either side of the medium reference nothing changes.
        float LowSpeed = 5.0f;
        float MediumSpeed = 15.0f;
        float HighSpeed = 25.0f;
        float SpeedBand = 3.0f;
        // Units a second.
        float MinConsume = 1.0f;
        float MaxConsume = 5.0f;
        float MaxUphillSpeedDelta = 5.0f;
        float MaxPendenceY = 0.9f;
        float ConsumeForFall = 0.5f;
        float ConsumeForFly = 0.5f;
        float ConsumeForScrubs = 1.0f;
        float ConsumeForStraight = 3.0f;
        float TmpBikeNervousness = 0.0f;
        float InvRadiusForStraightness = 0.001f;
        int32_t StartNOfEnergyDrinks = 5;
        float EnergyDrinkRecharge = 20.0f;
        float SkillConversionFactor = 0.5f;
        ZUN_METADATA_DECLARE(Params);
    };
    // A rider's own nervousness (added to the medium speed reference).
    struct StaminaSettings : PlayElement::Settings {
        StaminaSettings();
        uint64_t GetClassId() const override;
        float BikeNervousness = 0.0f;
        ZUN_METADATA_DECLARE(StaminaSettings);
    };
    // What listeners hear each step: the level (0 to 1) and the rate mapped to 0 (full
    // drain) to 1 (full recovery).
    struct StaminaParams {
        float m_fPerc = 0.0f;
        float m_fGain = 0.0f;
        ZUN_METADATA_DECLARE(StaminaParams);
    };
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnStamina(const StaminaParams& record) = 0;
    };

    uint64_t GetClassId() const override;
    void Init(CXR_PlayComponent* play, CXR_PhysicsComponent* physics, GameObjectComponent* ai, const Settings* settings,
              const PlayElement::Params* params) override;
    void Reset() override;
    void Update(float dt, CXR_BaseVehicle* const* vehicles, int count) override;
    Publisher<Listener>& GetListeners() { return m_listeners; }

    float StartAmount = 100.0f;
    float CurAmount = 0.0f;
    float TmpBikeNervousness = 0.0f;
    float InvRadiusForStraightness = 0.001f;
    int32_t StartNOfEnergyDrinks = 5;
    int32_t DrinksLeft = 5;
    float EnergyDrinkRecharge = 20.0f;
    float SkillConversionFactor = 0.5f;
    float LastRate = 0.0f;
    float CurrentSpeedConsume = 0.0f;
    float CurrentExtraConsume = 0.0f;
    float CurrentMediumSpeedRef = 0.0f;

    ZUN_METADATA_DECLARE(Stamina);

private:
    float SpeedRate(const Params& p, float speed) const;
    float MediumSpeedReference(const Params& p) const;

    Skills* m_pSkills = nullptr;
    PublisherHelper<Listener> m_listeners;
};
