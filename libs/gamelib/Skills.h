// A rider's four skills (strength, instinct, agility, endurance): the first three follow
// the rider's stamina, endurance sizes the stamina reserve.
#pragma once
#include "libs/gamelib/PlayElement.h"

class Stamina;

class Skills : public PlayElement {
public:
    enum Skill { kStrength = 0, kInstinct = 1, kAgility = 2, kEndurance = 3, kCount = 4 };
    struct Params : PlayElement::Params {
        Params();
        uint64_t GetClassId() const override;
        PlayElement* CreateElement() const override;
        // The skill values the scaling starts from, in skill order.
        int32_t TmpSkillStrenght = 100;
        int32_t TmpSkillInstinct = 100;
        int32_t TmpSkillAgility = 100;
        int32_t TmpSkillEndurance = 100;
        int32_t Further[kCount] = {100, 100, 100, 100};
        // The stamina reserve and conversion factor at endurance 100 and at 0.
        float MaxStamina = 100.0f;
        float MinStamina = 50.0f;
        float MaxStaminaConversionFactor = 0.65f;
        float MinStaminaConversionFactor = 0.5f;
        int32_t SkillValue(int index) const;
        ZUN_METADATA_DECLARE(Params);
    };
    // A rider's own skills, in skill order.
    struct SkillsSettings : PlayElement::Settings {
        SkillsSettings();
        uint64_t GetClassId() const override;
        int32_t Skills[kCount] = {100, 100, 100, 100};
        ZUN_METADATA_DECLARE(SkillsSettings);
    };

    uint64_t GetClassId() const override;
    void Init(CXR_PlayComponent* play, CXR_PhysicsComponent* physics, GameObjectComponent* ai, const Settings* settings,
              const PlayElement::Params* params) override;
    void Reset() override;
    void Update(float dt, CXR_BaseVehicle* const* vehicles, int count) override {}
    // Endurance also sizes the stamina reserve (when the stamina rule is known).
    void SetSkill(int index, int value);
    // The parameters' value of the skill times the factor, truncated.
    void ScaleSkill(int index, float factor);
    int GetSkill(int index) const { return index >= 0 && index < kCount ? m_aiCurrent[index] : 0; }
    int GetBaseSkill(int index) const { return index >= 0 && index < kCount ? m_aiBase[index] : 0; }

    ZUN_METADATA_DECLARE(Skills);

private:
    int32_t m_aiBase[kCount] = {100, 100, 100, 100};
    int32_t m_aiCurrent[kCount] = {100, 100, 100, 100};
    Stamina* m_poStamina = nullptr;
};
