// The general audio settings of the game, read once from "sfx\AudioConfig.xml" when the game
// sound manager is made: master volumes, the distance compressor, the pause attenuation of
// the music, the wind effect and engine-load input of the engine sound, the crowd
// thresholds and the co-driver voice. Member names are the keys of the file; a key the file
// leaves out keeps the default written here.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/String.h"

namespace soundLib {

// The volume a mixer category gets at load, by category name ("MUSIC", "SFX" ...).
struct MasterVolume {
    ZUN::TString szName;
    float fValueLock = 1.0f;
    float fValueDefault = 0.5f;
    float fAttenuator = 1.0f;
    ZUN_METADATA_DECLARE(MasterVolume);
};

struct fTunnelEnvAttenuation {
    float value = 1.0f; // expected in (0, 1]; kept, not used by the manager
    ZUN_METADATA_DECLARE(fTunnelEnvAttenuation);
};

struct Point {
    float fX = 0.0f;
    float fY = 0.0f;
    ZUN_METADATA_DECLARE(Point);
};

// Loaded and kept with the settings; nothing in the game reads it yet.
struct DecayCurve {
    ZUN::TString Preset = "Custom";
    ZUN::CGrowableArray<soundLib::Point> Point;
    ZUN_METADATA_DECLARE(DecayCurve);
};

// Thresholds of the crowd's levels against the race's counter.
struct CrowdProperties {
    int32_t iOffTreshold = 100;
    int32_t iLowTreshold = 2;
    int32_t iDefaultLevel = 1;
    ZUN_METADATA_DECLARE(CrowdProperties);
};

// The distance compressor of the vehicle sounds.
struct AudioCompressorProperties {
    bool m_bEnabled = true;
    float m_fLimiterTreshold = 0.2f;
    float m_fMinCompression = 0.4f;
    float m_fMaxCompression = 0.25f;
    float m_fLimitDistSlope = 12.0f;
    float m_fSlopeBoost = 0.5f;
    float m_fMinDistSlope = 4.0f;
    ZUN_METADATA_DECLARE(AudioCompressorProperties);
};

struct PauseStreamProperties {
    float fPauseMusicAttenuator = 0.3f; // the music's attenuator is multiplied by it while paused
    ZUN_METADATA_DECLARE(PauseStreamProperties);
};

struct WindEffectPreset {
    float m_windMinTolerance = 1.0f;
    float m_windMaxTolerance = 0.2f;
    float m_minVolWindEffectAmount = 0.3f;
    float m_maxVolWindEffectAmount = 1.0f;
    float m_minFreqWindEffectAmount = 0.5f;
    float m_maxFreqWindEffectAmount = 1.5f;
    ZUN_METADATA_DECLARE(WindEffectPreset);
};

struct CodriverVoiceConfig {
    ZUN::TString CodriverVoiceScripts; // the voice script list of the focused car
    bool CodriverVoiceActive = false;
    ZUN_METADATA_DECLARE(CodriverVoiceConfig);
};

struct InputLoadEnginePreset {
    float m_inputFactor = 1.0f;
    bool m_useLoadEngine = true;
    ZUN_METADATA_DECLARE(InputLoadEnginePreset);
};

// The root of "sfx\AudioConfig.xml".
struct AudioConfig {
    ZUN::CGrowableArray<soundLib::MasterVolume> MasterVolume;
    soundLib::fTunnelEnvAttenuation fTunnelEnvAttenuation;
    soundLib::DecayCurve DecayCurve;
    soundLib::CrowdProperties CrowdProperties;
    soundLib::AudioCompressorProperties AudioCompressorProperties;
    soundLib::PauseStreamProperties PauseStreamProperties;
    soundLib::WindEffectPreset WindEffectPreset;
    soundLib::CodriverVoiceConfig CodriverVoiceConfig;
    soundLib::InputLoadEnginePreset InputLoadEnginePreset;
    ZUN_METADATA_DECLARE(AudioConfig);
};

// The mixer category of a master-volume name (ASCII case ignored), -1 for any other name.
int MasterVolumeCategory(const ZUN::TString& name);

} // namespace soundLib
