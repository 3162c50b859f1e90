/*
 * Passes reads and writes of the player's standing through to the career record, falling back to
 * zero, false or an empty id when there is none. SetCareer comes first: it caches raw pointers
 * into the record, and the other methods test those pointers before use. SetChangeListener hands
 * the listener only to the record set at that moment, so it belongs after SetCareer.
 */
#include "game/career/CareerStateModule.h"

#include <algorithm>

void CareerStateModule::SetCareer(GameData::CareerConfig* career)
{
    // The three pointers are replaced together so none outlives a switch of career. The driver is
    // looked up only here.
    m_pCareer = career;
    m_pPlayerState = career ? &career->PlayerState : nullptr;
    m_pDriver = career ? career->GetFirstCustomPilot() : nullptr;
}

int32_t CareerStateModule::GetMoney() const { return m_pPlayerState ? m_pPlayerState->Money : 0; }

int32_t CareerStateModule::GetReputation() const { return m_pPlayerState ? m_pPlayerState->Reputation : 0; }

int32_t CareerStateModule::GetRespect(const ZUN::CObjectId& manufacturer) const
{
    return m_pPlayerState ? m_pPlayerState->GetRespect(manufacturer) : 0;
}

int32_t CareerStateModule::GetCompletionPercentage() const
{
    // Capped while still unsigned: 104 is reported as 100.
    return m_pCareer ? int32_t(std::min<uint32_t>(m_pCareer->GetCareerCompletion(), 100)) : 0;
}

ZUN::CObjectId CareerStateModule::GetQelVehicle() const
{
    return m_pPlayerState ? m_pPlayerState->QELVehicle : ZUN::CObjectId();
}

void CareerStateModule::SetQelVehicle(const ZUN::CObjectId& car)
{
    if (m_pPlayerState) m_pPlayerState->SetQelVehicle(car);
}

void CareerStateModule::SetDriverTeam(const ZUN::CObjectId& team)
{
    if (m_pDriver) m_pDriver->m_PilotInfo.m_oTeam = team;
}

ZUN::CObjectId CareerStateModule::GetDriverTeam() const
{
    return m_pDriver ? m_pDriver->m_PilotInfo.m_oTeam : ZUN::CObjectId();
}

void CareerStateModule::SetCanChangeQelVehicle(bool allowed)
{
    if (m_pPlayerState) m_pPlayerState->CanChangeQelVehicle = allowed;
}

bool CareerStateModule::CanChangeQelVehicle() const { return m_pPlayerState && m_pPlayerState->CanChangeQelVehicle; }

void CareerStateModule::SetChangeListener(ICareerStateListener* listener)
{
    m_pListener = listener;
    if (m_pCareer) m_pCareer->SetDateListener(listener);
    if (m_pPlayerState) m_pPlayerState->SetListener(listener);
}
