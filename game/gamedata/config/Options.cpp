// The player's options: defaults from the database, and applying them to the wheel, the
// sound and the picture.
#include "game/gamedata/config/Options.h"

#include "game/gamedata/config/OptionsOutput.h"
#include "libs/db/OptionDefaults.h"

namespace GameData {

namespace {

// 50 gives 0.5. The unsigned conversion turns -1 into 4294967295, about 42.9 million after the
// division, so the clamp takes it to 1 and not to 0.
float AxisValue(int32_t percent) { return float(uint32_t(percent)) / 100.0f; }

} // namespace

ZUN_METADATA_DEFINE(Options, "GameData::Options")
{
    c.Member("VideoOptions", &Options::m_VideoOptions);
    c.Member("AudioOptions", &Options::m_AudioOptions);
    c.Member("WheelOptions", &Options::m_WheelOptions);
    c.Member("SelectedCameras", &Options::m_aiSelectedCameras);
    c.Member("m_poControllerConfig", &Options::m_poControllerConfig);
}

// Only stores values and marks the options changed where they differ. Nothing reaches the wheel,
// sound or picture until the caller runs the Apply methods.
void Options::SetFromDefaults(const DB::OptionDefaults& defaults)
{
    const DB::OptionDefaults::Audio& a = defaults.m_Audio;
    SetMenuSfx(a.MenuSfxVolume);
    SetRaceSfx(a.RaceSfxVolume);
    SetMusic(a.MusicVolume);
    SetCoDriverVol(a.CodriverVolume);
    // The database holds the timing as a name, while the option is a number, so it is translated
    // first.
    SetCoDriverTiming(AudioOptions::TimingOfName(a.CodriverTiming.c_str()));

    const DB::OptionDefaults::Video& v = defaults.m_Video;
    SetHUDAlpha(v.TrackMapAlpha);
    SetRallyInfo(v.RallyInfo);
    SetDirectionalAssistance(v.DirectionalAssistance);
    SetStageTime(v.StageTime);
    SetSplitTimeBar(v.SplitTimesBar);
    SetOpponentGaps(v.OpponentsGaps);
    SetDamageIndicator(v.DamagesIndicator);
    SetGauge(v.Gauge);
    SetKMSpeedUnitActive(v.SpeedUnitKMH);
    SetSemaphore(v.Semaphore);
    SetYourGap(v.YourGap);
    SetRewindEffectBar(v.RewindEffectBar);
    SetGammaCorrectionValue(v.GammaCorrection);

    const DB::OptionDefaults::Wheel& w = defaults.m_Wheel;
    // Stored directly because each wheel setter would rebuild the curves, six times in all; the
    // caller must run ApplyWheelOptions once afterwards.
    Store(m_WheelOptions.m_iAccDeadzone, w.AccelDeadzone);
    Store(m_WheelOptions.m_iAccSensitivity, w.AccelLinearity);
    Store(m_WheelOptions.m_iBrakeDeadzone, w.BrakeDeadzone);
    Store(m_WheelOptions.m_iBrakeSensitivity, w.BrakeLinearity);
    Store(m_WheelOptions.m_iSteeringDeadzone, w.SteeringDeadzone);
    Store(m_WheelOptions.m_iSteeringLinearity, w.SteeringLinearity);
}

Options::Options() { m_WheelAxis.LoadRanges("Data/SteeringWheelAxisConfiguration.xml"); }

void Options::ApplyWheelOptions()
{
    m_WheelAxis.SetAccelDeadzone(AxisValue(m_WheelOptions.m_iAccDeadzone));
    m_WheelAxis.SetAccelSensitivity(AxisValue(m_WheelOptions.m_iAccSensitivity));
    m_WheelAxis.SetBrakeDeadzone(AxisValue(m_WheelOptions.m_iBrakeDeadzone));
    m_WheelAxis.SetBrakeSensitivity(AxisValue(m_WheelOptions.m_iBrakeSensitivity));
    m_WheelAxis.SetSteeringDeadzone(AxisValue(m_WheelOptions.m_iSteeringDeadzone));
    m_WheelAxis.SetSteeringLinearity(AxisValue(m_WheelOptions.m_iSteeringLinearity));
    // Comes last because the curves depend on the parameters set above; built earlier, they would
    // still follow the old values.
    m_WheelAxis.BuildCurves();
}

void Options::ApplyAudioAndGamma() const
{
    OptionsOutput* out = OptionsOutput::Get();
    // With no output registered nothing is sent, but the values stay in the options and a later
    // call can send them.
    if (!out) return;
    out->SetVolume(0, m_AudioOptions.m_iMusic);
    out->SetVolume(1, m_AudioOptions.m_iRaceSfx);
    out->SetVolume(2, m_AudioOptions.m_iMenuSfx);
    out->SetVolume(3, m_AudioOptions.m_iCoDriverVol);
    out->ApplyGameSettings();
    ApplyGamma();
}

void Options::ApplyGamma() const
{
    // The range is applied again because the field is public and can be written without its
    // setter. A field of 1.5 is sent as 1 and itself stays 1.5.
    if (OptionsOutput* out = OptionsOutput::Get()) out->SetGammaCorrection(GammaInRange(m_VideoOptions.m_fGammaCorrectionValue));
}

} // namespace GameData
