#include "game/flow/modules/DefaultOptionsModule.h"

#include <atomic>

#include "game/gamedata/config/Options.h"

namespace {

std::atomic<float> g_processGamma{1.0f};
const GameData::Options& Defaults()
{
    static const GameData::Options defaults;
    return defaults;
}

} // namespace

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

void DefaultOptionsModule::SetGamma(float v)
{
    if (!m_pOptions) return;
    m_pOptions->SetGammaCorrectionValue(v);
    g_processGamma.store(v);
}

float DefaultOptionsModule::GetGamma() const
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
    m_pOptions->m_aiSelectedCameras[slot] = camera;
}

bool DefaultOptionsModule::IsChanged() const
{
    return m_pOptions && m_pOptions->IsChanged();
}

float DefaultOptionsModule::GetProcessGamma()
{
    return g_processGamma.load();
}
