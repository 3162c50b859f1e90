/*
 * Stands between the option menus and one bound GameData::Options record. HUD switches, gamma and
 * wheel values go straight to the record, while the audio values live in a working copy that is
 * heard at once and reaches the record only through CommitAudio. The wheel also has a working
 * copy, but nothing of it is heard or stored until ApplyWheelWorkingCopy. The record and the game
 * settings are bound separately and either may be null, so setters skip what is absent and most
 * getters fall back to a default record. The process gamma is the one value shared by all
 * instances.
 */
#include "game/flow/modules/DefaultOptionsModule.h"

#include <atomic>

#include "game/flow/modules/DUNSettings.h"
#include "game/gamedata/config/Options.h"
#include "libs/db/GameStyle.h"
#include "libs/db/OptionDefaults.h"
#include "libs/db/Queries.h"

namespace {

// Kept outside the class instances and atomic, because the static accessors may be called from any
// thread without a module at hand.
std::atomic<float> g_processGamma{1.0f};
// Built on first use and const, so it can only serve the getters; the setters test m_pOptions and
// never reach it.
const GameData::Options& Defaults()
{
    static const GameData::Options defaults;
    return defaults;
}

using WheelSetter = void (GameData::Options::*)(int32_t);
using WheelGetter = int32_t (GameData::Options::*)() const;
// The order here is the meaning of a wheel position: position 1 is entry 0. kWheelGetters and the
// values array in ResetWheelToDefaults must keep the same order, or a value would be read from one
// setting and written to another.
constexpr WheelSetter kWheelSetters[DefaultOptionsModule::kWheelValues] = {
    &GameData::Options::SetAccDeadzone,   &GameData::Options::SetAccSensitivity,
    &GameData::Options::SetBrakeDeadzone, &GameData::Options::SetBrakeSensitivity,
    &GameData::Options::SetSteeringLinearity, &GameData::Options::SetSteeringDeadzone};
constexpr WheelGetter kWheelGetters[DefaultOptionsModule::kWheelValues] = {
    &GameData::Options::GetAccDeadzone,   &GameData::Options::GetAccSensitivity,
    &GameData::Options::GetBrakeDeadzone, &GameData::Options::GetBrakeSensitivity,
    &GameData::Options::GetSteeringLinearity, &GameData::Options::GetSteeringDeadzone};

} // namespace

// Clamps before narrowing: -3 gives 0, 14 gives 10. A bare cast would wrap -1 to 255.
uint8_t DefaultOptionsModule::LiveVolume(int32_t v) { return uint8_t(v < 0 ? 0 : v > 10 ? 10 : v); }

DefaultOptionsModule::DefaultOptionsModule(GameData::Options* options) : m_pOptions(options)
{
    // Without a record both working copies keep their in-class starting values.
    if (!m_pOptions) return;
    m_aiAudio[kMenuSfx] = m_pOptions->GetMenuSfx();
    m_aiAudio[kRaceSfx] = m_pOptions->GetRaceSfx();
    m_aiAudio[kMusic] = m_pOptions->GetMusic();
    m_aiAudio[kCoDriverVol] = m_pOptions->GetCoDriverVol();
    m_aiAudio[kCoDriverTiming] = m_pOptions->GetCoDriverTiming();
    CopyWheelToWorkingCopy();
}

bool DefaultOptionsModule::ApplyGameStyle(const ZUN::CObjectId& style)
{
    const DB::IGameStyle* found = DB::FindGameStyle(style);
    if (!found) return false;
    // The result of ApplyGameStyle tells whether the style was found; the setter still does
    // nothing when no record is bound.
    SetDirectionalAssistance(found->GetDirectionalAssistance());
    return true;
}

void DefaultOptionsModule::AddListener(IOptionsListener* listener) { m_listeners.PushBack(listener); }

void DefaultOptionsModule::RemoveListener(IOptionsListener* listener)
{
    const size_t at = m_listeners.IndexOf(listener);
    // The range check makes removing an unregistered listener do nothing.
    if (at < m_listeners.Count()) m_listeners.RemoveAt(at);
}

void DefaultOptionsModule::NotifyListeners()
{
    // Walks the list itself, so a listener should not add or remove entries from inside
    // OnOptionsChanged.
    for (IOptionsListener* listener : m_listeners)
        if (listener) listener->OnOptionsChanged();
}

void DefaultOptionsModule::ApplyLiveVolumes()
{
    if (m_pSettings) m_pSettings->ApplyVolumes();
}

void DefaultOptionsModule::SetMenuSfx(int32_t v)
{
    // The working copy keeps the value as given and only the live volume is clamped: 14 is heard
    // as 10, yet GetMenuSfx returns 14 and CommitAudio passes 14 on.
    m_aiAudio[kMenuSfx] = v;
    if (m_pSettings) m_pSettings->m_iMenuFXVolume = LiveVolume(v);
    // Comes after the field is written, since ApplyVolumes takes no value and can only work from
    // what the settings hold.
    ApplyLiveVolumes();
}

void DefaultOptionsModule::SetRaceSfx(int32_t v)
{
    m_aiAudio[kRaceSfx] = v;
    if (m_pSettings) m_pSettings->m_iSoundFXVolume = LiveVolume(v);
    ApplyLiveVolumes();
}

void DefaultOptionsModule::SetMusic(int32_t v)
{
    m_aiAudio[kMusic] = v;
    if (m_pSettings) m_pSettings->m_iMusicVolume = LiveVolume(v);
    ApplyLiveVolumes();
}

void DefaultOptionsModule::SetCoDriverVol(int32_t v)
{
    m_aiAudio[kCoDriverVol] = v;
    if (m_pSettings) m_pSettings->m_iVoiceVolume = LiveVolume(v);
    ApplyLiveVolumes();
}

void DefaultOptionsModule::CommitAudio()
{
    if (m_pOptions) {
        m_pOptions->SetMenuSfx(m_aiAudio[kMenuSfx]);
        m_pOptions->SetRaceSfx(m_aiAudio[kRaceSfx]);
        m_pOptions->SetMusic(m_aiAudio[kMusic]);
        m_pOptions->SetCoDriverVol(m_aiAudio[kCoDriverVol]);
        // The timing has no live counterpart in the settings, so this is the first moment it
        // leaves the working copy.
        m_pOptions->SetCoDriverTiming(m_aiAudio[kCoDriverTiming]);
    }
    ApplyLiveVolumes();
}

void DefaultOptionsModule::RevertAudio()
{
    if (!m_pOptions) return;
    // Goes through the module's own setters rather than the array, so the volumes heard fall back
    // together with the working copy.
    SetMenuSfx(m_pOptions->GetMenuSfx());
    SetRaceSfx(m_pOptions->GetRaceSfx());
    SetMusic(m_pOptions->GetMusic());
    SetCoDriverVol(m_pOptions->GetCoDriverVol());
    SetCoDriverTiming(m_pOptions->GetCoDriverTiming());
}

void DefaultOptionsModule::SetWheelValue(int32_t position, int32_t v)
{
    // The record's wheel setters hand all six values to the wheel's input filter.
    if (m_pOptions && position >= 1 && position <= kWheelValues) (m_pOptions->*kWheelSetters[position - 1])(v);
}

int32_t DefaultOptionsModule::GetWheelValue(int32_t position) const
{
    if (position < 1 || position > kWheelValues) return 0;
    // The conditional picks the object first, then the table picks the getter: position 3 reads
    // entry 2, GetBrakeDeadzone.
    return ((m_pOptions ? *m_pOptions : Defaults()).*kWheelGetters[position - 1])();
}

void DefaultOptionsModule::CopyWheelToWorkingCopy()
{
    for (int32_t i = 0; i < kWheelValues; ++i) m_aiWheel[i] = GetWheelValue(i + 1);
}

void DefaultOptionsModule::ApplyWheelWorkingCopy()
{
    // The filter is refreshed on each call, so it sees a mix of old and new values until the
    // sixth.
    for (int32_t i = 0; i < kWheelValues; ++i) SetWheelValue(i + 1, m_aiWheel[i]);
}

void DefaultOptionsModule::CommitControllerSettings()
{
    if (!m_pSettings) return;
    m_pSettings->SetSavePending(true);
    m_pSettings->ApplyAll();
}

// The implicit conversion to the base class needs the full CDUNSettings definition, hence its
// include here; a null pointer stays null.
IGameMapLoader* DefaultOptionsModule::GetGameMapLoader() { return m_pSettings; }

void DefaultOptionsModule::ResetWheelToDefaults()
{
    const DB::OptionDefaults::Wheel wheel = DB::GetOptionDefaults() ? DB::GetOptionDefaults()->m_Wheel
                                                                    : DB::OptionDefaults::Wheel();
    const int32_t values[kWheelValues] = {wheel.AccelDeadzone,     wheel.AccelLinearity, wheel.BrakeDeadzone,
                                          wheel.BrakeLinearity,    wheel.SteeringLinearity,
                                          wheel.SteeringDeadzone};
    // The working copy is filled first, so it shows the defaults even when no record is bound to
    // take them.
    for (int32_t i = 0; i < kWheelValues; ++i) m_aiWheel[i] = values[i];
    ApplyWheelWorkingCopy();
}

// Generates a setter and getter pair for options that need no extra work; Name must match the
// accessor names of both the record and this class.
#define QEL_OPTION(Name, Type)                                                                                   \
    void DefaultOptionsModule::Set##Name(Type v)                                                                 \
    {                                                                                                            \
        if (m_pOptions) m_pOptions->Set##Name(v);                                                                \
    }                                                                                                            \
    Type DefaultOptionsModule::Get##Name() const { return (m_pOptions ? *m_pOptions : Defaults()).Get##Name(); }

QEL_OPTION(RallyInfo, bool)
QEL_OPTION(DirectionalAssistance, int32_t)
QEL_OPTION(StageTime, bool)
QEL_OPTION(SplitTimeBar, bool)
QEL_OPTION(OpponentGaps, bool)
QEL_OPTION(DamageIndicator, bool)
QEL_OPTION(Gauge, bool)
QEL_OPTION(KMSpeedUnitActive, bool)
QEL_OPTION(OpponentsPhantoms, bool)
QEL_OPTION(Semaphore, bool)
QEL_OPTION(YourGap, bool)
QEL_OPTION(RewindEffectBar, bool)
#undef QEL_OPTION

void DefaultOptionsModule::SetGammaCorrection(float v)
{
    if (!m_pOptions) return;
    m_pOptions->SetGammaCorrectionValue(v);
    // Reads the value back so that the process gamma equals what the record holds, even if its
    // setter altered v.
    SetProcessGamma(m_pOptions->GetGammaCorrectionValue());
}

float DefaultOptionsModule::GetGammaCorrection() const
{
    return (m_pOptions ? *m_pOptions : Defaults()).GetGammaCorrectionValue();
}

int32_t DefaultOptionsModule::GetSelectedCamera(int32_t slot) const
{
    if (!m_pOptions || slot < 0 || slot >= GameData::Options::kPlayerSlots) return -1;
    return m_pOptions->GetSelectedCamera(slot);
}

void DefaultOptionsModule::SetSelectedCamera(int32_t slot, int32_t camera)
{
    if (!m_pOptions || slot < 0 || slot >= GameData::Options::kPlayerSlots) return;
    // Written straight into the record's array, so no setter of the record runs; IsChanged should
    // not be expected to follow from this line.
    m_pOptions->m_aiSelectedCameras[slot] = camera;
}

GameData::WheelAxisSettings* DefaultOptionsModule::GetWheelAxisConfiguration()
{
    // Points into the bound record, so callers must not keep it past that record's life or a new
    // Bind.
    return m_pOptions ? &m_pOptions->GetWheelAxisSettings() : nullptr;
}

GameData::WheelAxisSettings* DefaultOptionsModule::GetSecondWheelFilter()
{
    return m_pOptions ? &m_pOptions->GetSecondWheelAxisSettings() : nullptr;
}

bool DefaultOptionsModule::IsChanged() const
{
    return m_pOptions && m_pOptions->IsChanged();
}

void DefaultOptionsModule::SetProcessGamma(float gamma) { g_processGamma.store(gamma); }

float DefaultOptionsModule::GetProcessGamma()
{
    return g_processGamma.load();
}
