// Registration of the audio settings records and the names of the mixer categories.
#include "game/audio/AudioConfig.h"

#include "libs/genericlib/MetadataRegistration.h"

namespace soundLib {

// Binds the audio settings records to their text keys and turns a mixer category name into a
// number. The records are registered from the small ones up to AudioConfig, whose members are
// those same records, so a read that starts at the root reaches the rest through the nested
// registrations. The strings are the keys and the member pointers say where a value lands. A field
// added to a record in the header therefore also needs its own line here.
ZUN_METADATA_DEFINE(MasterVolume, "soundLib::MasterVolume")
{
    c.Member("szName", &MasterVolume::szName);
    c.Member("fValueLock", &MasterVolume::fValueLock);
    c.Member("fValueDefault", &MasterVolume::fValueDefault);
    c.Member("fAttenuator", &MasterVolume::fAttenuator);
}

ZUN_METADATA_DEFINE(fTunnelEnvAttenuation, "soundLib::fTunnelEnvAttenuation")
{
    c.Member("value", &fTunnelEnvAttenuation::value);
}

ZUN_METADATA_DEFINE(Point, "soundLib::Point")
{
    c.Member("fX", &Point::fX);
    c.Member("fY", &Point::fY);
}

ZUN_METADATA_DEFINE(DecayCurve, "soundLib::DecayCurve")
{
    c.Member("Preset", &DecayCurve::Preset);
    // The key and the array share the name of the element type; the pointer here is to the array
    // member, and its elements use the registration of Point above.
    c.Member("Point", &DecayCurve::Point);
}

ZUN_METADATA_DEFINE(CrowdProperties, "soundLib::CrowdProperties")
{
    c.Member("iOffTreshold", &CrowdProperties::iOffTreshold);
    c.Member("iLowTreshold", &CrowdProperties::iLowTreshold);
    c.Member("iDefaultLevel", &CrowdProperties::iDefaultLevel);
}

ZUN_METADATA_DEFINE(AudioCompressorProperties, "soundLib::AudioCompressorProperties")
{
    c.Member("m_bEnabled", &AudioCompressorProperties::m_bEnabled);
    c.Member("m_fLimiterTreshold", &AudioCompressorProperties::m_fLimiterTreshold);
    c.Member("m_fMinCompression", &AudioCompressorProperties::m_fMinCompression);
    c.Member("m_fMaxCompression", &AudioCompressorProperties::m_fMaxCompression);
    c.Member("m_fLimitDistSlope", &AudioCompressorProperties::m_fLimitDistSlope);
    c.Member("m_fSlopeBoost", &AudioCompressorProperties::m_fSlopeBoost);
    c.Member("m_fMinDistSlope", &AudioCompressorProperties::m_fMinDistSlope);
}

ZUN_METADATA_DEFINE(PauseStreamProperties, "soundLib::PauseStreamProperties")
{
    c.Member("fPauseMusicAttenuator", &PauseStreamProperties::fPauseMusicAttenuator);
}

ZUN_METADATA_DEFINE(WindEffectPreset, "soundLib::WindEffectPreset")
{
    c.Member("m_windMinTolerance", &WindEffectPreset::m_windMinTolerance);
    c.Member("m_windMaxTolerance", &WindEffectPreset::m_windMaxTolerance);
    c.Member("m_minVolWindEffectAmount", &WindEffectPreset::m_minVolWindEffectAmount);
    c.Member("m_maxVolWindEffectAmount", &WindEffectPreset::m_maxVolWindEffectAmount);
    c.Member("m_minFreqWindEffectAmount", &WindEffectPreset::m_minFreqWindEffectAmount);
    c.Member("m_maxFreqWindEffectAmount", &WindEffectPreset::m_maxFreqWindEffectAmount);
}

ZUN_METADATA_DEFINE(CodriverVoiceConfig, "soundLib::CodriverVoiceConfig")
{
    c.Member("CodriverVoiceScripts", &CodriverVoiceConfig::CodriverVoiceScripts);
    c.Member("CodriverVoiceActive", &CodriverVoiceConfig::CodriverVoiceActive);
}

ZUN_METADATA_DEFINE(InputLoadEnginePreset, "soundLib::InputLoadEnginePreset")
{
    c.Member("m_inputFactor", &InputLoadEnginePreset::m_inputFactor);
    c.Member("m_useLoadEngine", &InputLoadEnginePreset::m_useLoadEngine);
}

ZUN_METADATA_DEFINE(AudioConfig, "soundLib::AudioConfig")
{
    // The only list among the root's members: it holds one MasterVolume record per category, while
    // the other keys stand for single records. As each member is named like its type, the
    // qualified pointer picks the member.
    c.Member("MasterVolume", &AudioConfig::MasterVolume);
    c.Member("fTunnelEnvAttenuation", &AudioConfig::fTunnelEnvAttenuation);
    c.Member("DecayCurve", &AudioConfig::DecayCurve);
    c.Member("CrowdProperties", &AudioConfig::CrowdProperties);
    c.Member("AudioCompressorProperties", &AudioConfig::AudioCompressorProperties);
    c.Member("PauseStreamProperties", &AudioConfig::PauseStreamProperties);
    c.Member("WindEffectPreset", &AudioConfig::WindEffectPreset);
    c.Member("CodriverVoiceConfig", &AudioConfig::CodriverVoiceConfig);
    c.Member("InputLoadEnginePreset", &AudioConfig::InputLoadEnginePreset);
}

// The result is the position of the name in kNames, so "sfx" gives 1 and "Music_Menu" gives 6. An
// empty or unknown name gives -1, which a caller must test before using it as an index.
int MasterVolumeCategory(const ZUN::TString& name)
{
    // The order is the numbering: inserting or moving a name changes the category of those after
    // it.
    static const char* const kNames[] = {"MUSIC", "SFX", "MENU", "ENVIRONMENT", "ENGINE", "VOICE", "MUSIC_MENU", "EFFECTS"};
    // The bound is written out and must grow with kNames, or an added name is never compared.
    for (int i = 0; i < 8; ++i)
        if (ZUN::EqualsNoCaseAscii(name, kNames[i])) return i;
    return -1;
}

} // namespace soundLib
