/*
 * Stores a rider's four skill values and links them to the Stamina rule in both directions. Init
 * takes the base values from the rider's settings, and SetSkill is the one path that writes the
 * current values. Setting endurance resizes and refills the stamina reserve, while Stamina::Update
 * calls ScaleSkill to lower or restore the other three as the level changes. Reset puts the base
 * values back and looks up the Stamina rule.
 */
#include "libs/gamelib/Skills.h"

#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/Stamina.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(Skills::Params, "SkillsParams")
{
    c.Parent<PlayElement::Params>().StructId(ZUN::Hash64("SkillsParams"));
    c.Member("TmpSkillStrenght", &Skills::Params::TmpSkillStrenght);
    c.Member("TmpSkillInstinct", &Skills::Params::TmpSkillInstinct);
    c.Member("TmpSkillAgility", &Skills::Params::TmpSkillAgility);
    c.Member("TmpSkillEndurance", &Skills::Params::TmpSkillEndurance);
    c.Member("MaxStamina", &Skills::Params::MaxStamina);
    c.Member("MinStamina", &Skills::Params::MinStamina);
    c.Member("MaxStaminaConversionFactor", &Skills::Params::MaxStaminaConversionFactor);
    c.Member("MinStaminaConversionFactor", &Skills::Params::MinStaminaConversionFactor);
}

ZUN_METADATA_DEFINE(Skills::SkillsSettings, "SkillsSettings")
{
    c.Parent<PlayElement::Settings>().StructId(ZUN::Hash64("SkillsSettings"));
    c.Member("Skills", &Skills::SkillsSettings::Skills);
}

ZUN_METADATA_DEFINE(Skills, "Skills")
{
    c.NoInstancer();
    c.Parent<PlayElement>().StructId(ZUN::Hash64("Skills"));
}

Skills::Params::Params() { Id = ZUN::CObjectId("Skills"); }

uint64_t Skills::Params::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("SkillsParams");
    return s_id;
}

PlayElement* Skills::Params::CreateElement() const { return MemNew<Skills>(); }

int32_t Skills::Params::SkillValue(int index) const
{
    switch (index) {
    case kStrength: return TmpSkillStrenght;
    case kInstinct: return TmpSkillInstinct;
    case kAgility: return TmpSkillAgility;
    case kEndurance: return TmpSkillEndurance;
    // An unknown index gives 0, which does no harm in ScaleSkill because SetSkill ignores the same
    // indices.
    default: return 0;
    }
}

Skills::SkillsSettings::SkillsSettings() { Id = ZUN::CObjectId("Skills"); }

uint64_t Skills::SkillsSettings::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("SkillsSettings");
    return s_id;
}

uint64_t Skills::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("Skills");
    return s_id;
}

void Skills::Init(CXR_PlayComponent* play, CXR_PhysicsComponent* physics, GameObjectComponent* ai,
                  const Settings* settings, const PlayElement::Params* params)
{
    PlayElement::Init(play, physics, ai, settings, params);
    // Settings of another type, or null, leave the base and current values as they were, 100 each
    // in a new object.
    if (const auto* s = dynamic_cast<const SkillsSettings*>(settings)) {
        for (int i = 0; i < kCount; ++i) m_aiBase[i] = s->Skills[i];
        for (int i = 0; i < kCount; ++i) SetSkill(i, m_aiBase[i]);
    }
}

void Skills::SetSkill(int index, int value)
{
    if (index < 0 || index >= kCount) return;
    m_aiCurrent[index] = value;
    // The other skills are plain stored values; endurance goes on to rewrite the stamina rule's
    // fields.
    if (index != kEndurance || !m_poStamina) return;
    static const Params s_defaults;
    const Params& p = m_pParams ? *static_cast<const Params*>(m_pParams) : s_defaults;
    // The share is not clamped. With the default parameters, endurance 80 gives a reserve of 50 +
    // 50 * 0.8 = 90 and a conversion factor of 0.5 + 0.15 * 0.8 = 0.62; endurance 120 extrapolates
    // to a reserve of 110.
    const float c = float(value) / 100.0f;
    m_poStamina->StartAmount = p.MinStamina + (p.MaxStamina - p.MinStamina) * c;
    // Every endurance change also refills the level, so it must not be made each step or the drain
    // would be undone.
    m_poStamina->CurAmount = m_poStamina->StartAmount;
    m_poStamina->SkillConversionFactor =
        p.MinStaminaConversionFactor + (p.MaxStaminaConversionFactor - p.MinStaminaConversionFactor) * c;
}

void Skills::ScaleSkill(int index, float factor)
{
    static const Params s_defaults;
    const Params& p = m_pParams ? *static_cast<const Params*>(m_pParams) : s_defaults;
    // Scaling starts from the parameters' value and not from the current one, so repeated calls do
    // not compound: 100 at factor 0.756 is 75 however often it is applied.
    SetSkill(index, int(float(p.SkillValue(index)) * factor));
}

void Skills::Reset()
{
    // The endurance reaches the stamina only once the stamina rule is known from an earlier
    // reset: a first reset sets the skills alone.
    for (int i = 0; i < kCount; ++i) SetSkill(i, m_aiBase[i]);
    m_poStamina = m_pPlay ? dynamic_cast<Stamina*>(m_pPlay->FindPlayElement(ZUN::CObjectId("Stamina"))) : nullptr;
}
