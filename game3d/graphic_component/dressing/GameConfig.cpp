// Reading the game configuration sections and turning the damage values into game units.
#include "game3d/graphic_component/dressing/GameConfig.h"

#include <cmath>

#include "game3d/graphic_component/dressing/ConfigValueReaders.h"
#include "libs/xmllib/XmlElement.h"

namespace {

using Damage = CXR_GameConfig::SXR_Damage;
using Audio = CXR_GameConfig::SXR_RewindAudio;
using Rewind = CXR_GameConfig::SXR_Rewind;
using Threshold = CXR_GameConfig::SXR_Threshold;

constexpr float kKmhToMs = 0.27777779f;
// Slope of a damage speed multiplier: the file's factor reached at about 83 km/h over the base.
constexpr float kSpeedMultiplierSlope = 0.012f;
constexpr float kDegToRad = 0.017453292f;

template <typename R>
struct FloatKey {
    const char* name;
    float R::*member;
};

constexpr FloatKey<Threshold> kThresholdKeys[] = {
    {"WheelieThreshold", &Threshold::m_fWheelieThreshold},
    {"StoppieThreshold", &Threshold::m_fStoppieThreshold},
    {"PowerSlideThreshold", &Threshold::m_fPowerSlideThreshold},
    {"LeadingThreshold", &Threshold::m_fLeadingThreshold},
    {"DraftingThreshold", &Threshold::m_fDraftingThreshold},
    {"OvertakeValid", &Threshold::m_fOvertakeValid},
    {"HeadToHead_seconds", &Threshold::m_fHeadToHeadSeconds},
};

constexpr FloatKey<Damage> kDamageKeys[] = {
    {"HiAngleCollisionSpeed", &Damage::m_fHiAngleCollisionSpeed},
    {"BikeBikeCollisionDiffSpeed", &Damage::m_fBikeBikeCollisionDiffSpeed},
    {"BikeBikeCollisionSideSpeed", &Damage::m_fBikeBikeCollisionSideSpeed},
    {"BikeVsFallenBikeSpeedThreshold", &Damage::m_fBikeVsFallenBikeSpeedThreshold},
    {"SceneCollisionAngle", &Damage::m_fSceneCollisionAngle},
    {"BikeCollisionAngle", &Damage::m_fBikeCollisionAngle},
    {"BikeBikeCollisionImpulse", &Damage::m_fBikeBikeCollisionImpulse},
    {"HumanMaxDamage", &Damage::m_fHumanMaxDamage},
    {"LowSideBaseVehicleDamage", &Damage::m_fLowSideBaseVehicleDamage},
    {"HighSideBaseVehicleDamage", &Damage::m_fHighSideBaseVehicleDamage},
    {"VehicleDamageSpeedMultiplier", &Damage::m_fVehicleDamageSpeedMultiplier},
    {"LowSideBaseDriverDamage", &Damage::m_fLowSideBaseDriverDamage},
    {"HighSideBaseDriverDamage", &Damage::m_fHighSideBaseDriverDamage},
    {"DriverDamageSpeedMultiplier", &Damage::m_fDriverDamageSpeedMultiplier},
    {"EngineDamageMinFraction", &Damage::m_fEngineDamageMinFraction},
    {"BrakeDamageMinFraction", &Damage::m_fBrakeDamageMinFraction},
    {"DamperDamageMinFraction", &Damage::m_fDamperDamageMinFraction},
    {"VehicleMaxDamage", &Damage::m_fVehicleMaxDamage},
    {"OutOfTrackBaseDamage", &Damage::m_fOutOfTrackBaseDamage},
    {"OutOfTrackDamageMult", &Damage::m_fOutOfTrackDamageMult},
    {"TorqueMaxDamage", &Damage::m_fTorqueMaxDamage},
    {"BrakeMaxDamage", &Damage::m_fBrakeMaxDamage},
    {"DamperMaxDamage", &Damage::m_fDamperMaxDamage},
    {"VisualSpeedThreshold", &Damage::m_fVisualSpeedThreshold},
    {"FallDuration", &Damage::m_fFallDuration},
};

constexpr FloatKey<Audio> kAudioKeys[] = {
    {"EngineMaxPitch", &Audio::m_fEngineMaxPitch},
    {"EngineNormalPitch", &Audio::m_fEngineNormalPitch},
    {"EngineMinPitch", &Audio::m_fEngineMinPitch},
    {"MoveAttenuatorMinSpeed", &Audio::m_fMoveAttenuatorMinSpeed},
    {"MoveAttenuatorNormalSpeed", &Audio::m_fMoveAttenuatorNormalSpeed},
    {"MoveAttenuatorMaxSpeed", &Audio::m_fMoveAttenuatorMaxSpeed},
    {"MovePitchShift", &Audio::m_fMovePitchShift},
    {"LoopAttenutaorMaxSpeed", &Audio::m_fLoopAttenutaorMaxSpeed},
    {"LoopAttenutaorNormalSpeed", &Audio::m_fLoopAttenutaorNormalSpeed},
    {"LoopAttenuatorMinSpeed", &Audio::m_fLoopAttenuatorMinSpeed},
    {"DecreaseEngineSoundFactor", &Audio::m_fDecreaseEngineSoundFactor},
};

constexpr FloatKey<Rewind> kRewindKeys[] = {
    {"EnteringTimeout", &Rewind::m_fEnteringTimeout},
    {"OpeningSpeed", &Rewind::m_fOpeningSpeed},
    {"PlayForwardFadeSpeed", &Rewind::m_fPlayForwardFadeSpeed},
    {"PauseFadeSpeed", &Rewind::m_fPauseFadeSpeed},
    {"EnterFadeSpeed", &Rewind::m_fEnterFadeSpeed},
    {"ExitFadeSpeed", &Rewind::m_fExitFadeSpeed},
};

template <typename R, size_t N>
void ReadFloats(R& record, const FloatKey<R> (&keys)[N], CXR_XmlElement* element)
{
    for (const FloatKey<R>& k : keys) ConfigValues::ReadFloat(k.name, &(record.*k.member), element);
}

} // namespace

ZUN_METADATA_DEFINE(CXR_GameConfig::SXR_RewindAudio, "SXR_RewindAudio")
{
    for (const FloatKey<Audio>& k : kAudioKeys) c.Member(k.name, k.member);
}

ZUN_METADATA_DEFINE(CXR_GameConfig::SXR_Rewind, "SXR_Rewind")
{
    c.Member("RW_EnteringTimeout", &Rewind::m_fEnteringTimeout);
    c.Member("RW_OpeningSpeed", &Rewind::m_fOpeningSpeed);
    c.Member("RW_PlayForwardFadeSpeed", &Rewind::m_fPlayForwardFadeSpeed);
    c.Member("RW_PauseFadeSpeed", &Rewind::m_fPauseFadeSpeed);
    c.Member("RW_EnterFadeSpeed", &Rewind::m_fEnterFadeSpeed);
    c.Member("RW_ExitFadeSpeed", &Rewind::m_fExitFadeSpeed);
}

void CXR_GameConfig::SXR_Damage::Read(CXR_XmlElement* element)
{
    ReadFloats(*this, kDamageKeys, element);
    float arm[3] = {m_vBikeBikeCollisionArmMultiplier.x, m_vBikeBikeCollisionArmMultiplier.y,
                    m_vBikeBikeCollisionArmMultiplier.z};
    if (ConfigValues::ReadVector3("BikeBikeCollisionArmMultiplier", arm, element))
        m_vBikeBikeCollisionArmMultiplier.Set(arm[0], arm[1], arm[2]);

    m_fHiAngleCollisionSpeed *= kKmhToMs;
    m_fBikeBikeCollisionDiffSpeed *= kKmhToMs;
    m_fBikeBikeCollisionSideSpeed *= kKmhToMs;
    m_fBikeVsFallenBikeSpeedThreshold *= kKmhToMs;
    m_fVisualSpeedThreshold *= kKmhToMs;
    m_fSceneCollisionAngle = std::cos(m_fSceneCollisionAngle * kDegToRad);
    m_fBikeCollisionAngle = std::cos(m_fBikeCollisionAngle * kDegToRad);
    m_fVehicleDamageSpeedMultiplier = (m_fVehicleDamageSpeedMultiplier - 1.0f) * kSpeedMultiplierSlope;
    m_fDriverDamageSpeedMultiplier = (m_fDriverDamageSpeedMultiplier - 1.0f) * kSpeedMultiplierSlope;
    m_fOutOfTrackDamageMult *= kSpeedMultiplierSlope;

    const float sum = m_fEngineDamageMinFraction + m_fBrakeDamageMinFraction + m_fDamperDamageMinFraction;
    if (sum > 1.0f) {
        m_fEngineDamageMinFraction /= sum;
        m_fBrakeDamageMinFraction /= sum;
        m_fDamperDamageMinFraction /= sum;
    }
}

void CXR_GameConfig::Read(CXR_XmlElement* element)
{
    if (!element) return;
    for (CXR_XmlElement* section = element->GetFirstChild(); section; section = section->GetNextSibling()) {
        if (!section->IsElement()) continue;
        if (ConfigValues::IsNamed(section, "PaceNoteIconConfig")) {
            ReadPaceNotes(section);
        } else if (ConfigValues::IsNamed(section, "SplineConfig")) {
            ConfigValues::ReadFloat("SplineWidth", &m_fSplineWidth, section);
            ConfigValues::ReadFloat("SplineTrackOffset", &m_fSplineTrackOffset, section);
        } else if (ConfigValues::IsNamed(section, "Threshold")) {
            ReadFloats(m_Threshold, kThresholdKeys, section);
        } else if (ConfigValues::IsNamed(section, "DamageHard")) {
            m_Damage.Read(section);
        } else if (ConfigValues::IsNamed(section, "Replay")) {
            ConfigValues::ReadFloat("SkipBtnTimeout", &m_fSkipBtnTimeout, section);
        } else if (ConfigValues::IsNamed(section, "Rewind")) {
            ReadRewind(section);
        } else if (ConfigValues::IsNamed(section, "OffsetStartingGrid")) {
            m_bOffsetStartingGrid = ConfigValues::IsTrueText(section);
        }
        // "DamageEasy", "DamageNormal" and unknown sections are not read.
    }
}

void CXR_GameConfig::ReadPaceNotes(CXR_XmlElement* element)
{
    for (CXR_XmlElement* c = element->GetFirstChild(); c; c = c->GetNextSibling()) {
        if (!c->IsElement()) continue;
        if (ConfigValues::IsNamed(c, "PaceNote")) {
            int32_t type = 0;
            ConfigValues::AttributeInt(c, "type", &type);
            m_PaceNoteIcons.emplace(type, ConfigValues::AttributeText(c, "Bitmap", kBitmapMaxBytes));
        } else if (ConfigValues::IsNamed(c, "ToIndex")) {
            int32_t type = 0;
            ConfigValues::AttributeInt(c, "type", &type);
            m_PaceNoteKeyIndices.emplace(ZUN::CObjectId(ConfigValues::AttributeText(c, "key", ConfigValues::kKeyMaxBytes)), type);
        } else if (ConfigValues::IsNamed(c, "NoteDelay")) {
            int32_t key = 0, delay = 0;
            ConfigValues::AttributeInt(c, "key", &key);
            ConfigValues::AttributeInt(c, "delay", &delay);
            m_NoteDelays.emplace(key, delay);
        }
    }
    ConfigValues::ReadUInt("NotesSpecialDistance", &m_uiNotesSpecialDistance, element);
    ConfigValues::ReadFloat("HideDistanceFromEnd", &m_fHideDistanceFromEnd, element);
}

void CXR_GameConfig::ReadRewind(CXR_XmlElement* element)
{
    for (CXR_XmlElement* c = element->GetFirstChild(); c; c = c->GetNextSibling())
        if (c->IsElement() && ConfigValues::IsNamed(c, "Audio")) ReadFloats(m_Rewind.m_Audio, kAudioKeys, c);
    ReadFloats(m_Rewind, kRewindKeys, element);
}
