#include "game/flow/modules/DefaultRaceOptionsModule.h"

#include "game/flow/modules/CamSettingsModule.h"
#include "game/gamedata/config/RaceOptions.h"
#include "libs/db/Queries.h"

bool DefaultRaceOptionsModule::ApplyDrivingStyle(const ZUN::CObjectId& style)
{
    const DB::IGameStyle* found = DB::FindGameStyle(style);
    if (!found || !m_pOptions) return false;
    m_pOptions->SetFromGameStyle(*found);
    if (m_pCameras) m_pCameras->SetLookToApex(m_pOptions->GetLookToApex());
    return true;
}

ZUN::CObjectId DefaultRaceOptionsModule::GetDrivingStyle() const
{
    return m_pOptions ? m_pOptions->m_oDrivingStyle : ZUN::CObjectId();
}

#define QEL_RACE_OPTION(Name, Setter, Type)                                                                      \
    void DefaultRaceOptionsModule::Name(Type v)                                                                  \
    {                                                                                                            \
        if (m_pOptions) m_pOptions->Setter(v);                                                                   \
    }
QEL_RACE_OPTION(SetDamageMultiplier, SetDamageMultiplier, const ZUN::CObjectId&)
QEL_RACE_OPTION(SetBrakeAssistance, SetBrakeAssistance, int32_t)
QEL_RACE_OPTION(SetBrakeHelp, SetBrakeHelp, bool)
QEL_RACE_OPTION(SetTractionHelp, SetTractionHelp, bool)
QEL_RACE_OPTION(SetStabilityHelp, SetESC, bool)
QEL_RACE_OPTION(SetAutomaticTransmission, SetAutomaticTransmission, bool)
QEL_RACE_OPTION(SetRewindEffect, SetRewindEffect, int32_t)
QEL_RACE_OPTION(SetOpponentsLevel, SetOpponentsLevel, int32_t)
#undef QEL_RACE_OPTION

void DefaultRaceOptionsModule::SetLookToApex(bool v)
{
    if (m_pOptions) m_pOptions->SetLookToApex(v);
    if (m_pCameras) m_pCameras->SetLookToApex(v);
}

bool DefaultRaceOptionsModule::IsChanged() const
{
    return m_pOptions && m_pOptions->IsChanged();
}
