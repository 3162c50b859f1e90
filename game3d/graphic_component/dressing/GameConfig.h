// The game's gameplay and presentation tuning read from "Data\GameConfig.xml": pace-note
// icons, racing-line spline, skill thresholds, the damage model, replay and rewind timings
// and the starting-grid offset. The configuration manager owns the one record of the run.
#pragma once
#include <cstdint>
#include <map>

#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"

class CXR_XmlElement;

class CXR_GameConfig {
public:
    // Skill thresholds ("Threshold").
    struct SXR_Threshold {
        float m_fWheelieThreshold = 0.35f;
        float m_fStoppieThreshold = 0.35f;
        float m_fPowerSlideThreshold = 1.3f;
        float m_fLeadingThreshold = 1.0f;
        float m_fDraftingThreshold = 1.0f;
        float m_fOvertakeValid = 0.0f;
        float m_fHeadToHeadSeconds = 1.0f;
    };

    // The damage model ("DamageHard"). Speeds are km/h in the file and m/s here, angles
    // degrees in the file and their cosines here, the speed multipliers a slope per km/h.
    struct SXR_Damage {
        float m_fHiAngleCollisionSpeed = 30.0f;
        float m_fBikeBikeCollisionDiffSpeed = 27.0f;
        float m_fBikeBikeCollisionSideSpeed = 8.0f;
        float m_fBikeVsFallenBikeSpeedThreshold = 10.0f;
        float m_fSceneCollisionAngle = 35.0f;
        float m_fBikeCollisionAngle = 50.0f;
        float m_fBikeBikeCollisionImpulse = 1.7f;
        ZUN::GVector3 m_vBikeBikeCollisionArmMultiplier{1.0f, 1.0f, 1.0f};
        float m_fHumanMaxDamage = 100.0f;
        float m_fLowSideBaseVehicleDamage = 20.0f;
        float m_fHighSideBaseVehicleDamage = 40.0f;
        float m_fVehicleDamageSpeedMultiplier = 2.0f;
        float m_fLowSideBaseDriverDamage = 50.0f;
        float m_fHighSideBaseDriverDamage = 60.0f;
        float m_fDriverDamageSpeedMultiplier = 2.0f;
        // Shares of the damage that always reach the engine, brakes and dampers; together
        // never more than the whole.
        float m_fEngineDamageMinFraction = 0.1f;
        float m_fBrakeDamageMinFraction = 0.1f;
        float m_fDamperDamageMinFraction = 0.1f;
        float m_fVehicleMaxDamage = 100.0f;
        float m_fOutOfTrackBaseDamage = 5.0f;
        float m_fOutOfTrackDamageMult = 2.0f;
        float m_fTorqueMaxDamage = 0.15f;
        float m_fBrakeMaxDamage = 0.15f;
        float m_fDamperMaxDamage = 0.1f;
        float m_fVisualSpeedThreshold = 40.0f;
        float m_fFallDuration = 3.5f;

        // Reads the values the element names and converts every value to game units (the
        // ones absent from the file too).
        void Read(CXR_XmlElement* element);
    };

    // The sound of a rewind ("Audio" inside "Rewind").
    struct SXR_RewindAudio {
        float m_fEngineMaxPitch = 1.3f;
        float m_fEngineNormalPitch = 1.0f;
        float m_fEngineMinPitch = 0.01f;
        float m_fMoveAttenuatorMinSpeed = 0.5f;
        float m_fMoveAttenuatorNormalSpeed = 0.9f;
        float m_fMoveAttenuatorMaxSpeed = 1.0f;
        float m_fMovePitchShift = 0.3f;
        float m_fLoopAttenutaorMaxSpeed = 0.6f;
        float m_fLoopAttenutaorNormalSpeed = 0.4f;
        float m_fLoopAttenuatorMinSpeed = 0.3f;
        float m_fDecreaseEngineSoundFactor = 5.0f;
        ZUN_METADATA_DECLARE(SXR_RewindAudio);
    };

    // Rewind timings ("Rewind"), then its sound.
    struct SXR_Rewind {
        float m_fEnteringTimeout = 1.0f;
        float m_fOpeningSpeed = 0.5f;
        float m_fPlayForwardFadeSpeed = 0.05f;
        float m_fPauseFadeSpeed = 0.5f;
        float m_fEnterFadeSpeed = 0.1f;
        float m_fExitFadeSpeed = 0.1f;
        SXR_RewindAudio m_Audio;
        ZUN_METADATA_DECLARE(SXR_Rewind);
    };

    // Bitmaps are kept to 259 bytes, as the icon table's fixed buffers did.
    static constexpr size_t kBitmapMaxBytes = 259;

    // Reads the sections of a "GameConfig" element; what the element lacks keeps its value.
    void Read(CXR_XmlElement* element);

    uint32_t m_uiNotesSpecialDistance = 100;
    float m_fHideDistanceFromEnd = 50.0f;
    std::map<int32_t, ZUN::TString> m_PaceNoteIcons;
    std::map<ZUN::CObjectId, int32_t> m_PaceNoteKeyIndices;
    std::map<int32_t, int32_t> m_NoteDelays;
    SXR_Threshold m_Threshold;
    SXR_Damage m_Damage;
    float m_fSplineWidth = 0.5f;
    float m_fSplineTrackOffset = 0.1f;
    float m_fSkipBtnTimeout = 1.0f;
    SXR_Rewind m_Rewind;
    // The in-race camera the player chose last: its hash and a second word; the race
    // camera manager keeps it across races, the file never sets it.
    uint32_t m_uiRaceCameraHash = 0;
    uint32_t m_uiRaceCameraData = 0;
    bool m_bOffsetStartingGrid = false;

private:
    void ReadPaceNotes(CXR_XmlElement* element);
    void ReadRewind(CXR_XmlElement* element);
};
