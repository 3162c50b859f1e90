/*
 * Splits the custom team's values between two records: the name and id belong to the team, the
 * number and its plate to the pilot. The two pointers are tested separately, so one half works
 * while the other record is absent.
 */
#include "game/career/CareerCustomTeamModule.h"

#include "game/gamedata/playermade/DynamicPilot.h"
#include "game/gamedata/playermade/DynamicTeam.h"
#include "game/gamedata/playermade/FixedText.h"

std::u16string_view CareerCustomTeamModule::GetTeamName() const
{
    // The view points into the team's record and is good only until the name changes or the record
    // goes.
    return m_pTeam ? GameData::FixedTextView(m_pTeam->m_szTeamName) : std::u16string_view();
}

std::u16string_view CareerCustomTeamModule::GetNumberPlate() const
{
    return m_pPilot ? GameData::FixedTextView(m_pPilot->m_szNumberPlate) : std::u16string_view();
}

// 0 is also the answer without a pilot.
int32_t CareerCustomTeamModule::GetNumber() const { return m_pPilot ? m_pPilot->GetNumber() : 0; }

ZUN::CObjectId CareerCustomTeamModule::GetTeamId() const { return m_pTeam ? m_pTeam->GetId() : ZUN::CObjectId(); }

void CareerCustomTeamModule::SetTeamName(std::u16string_view name)
{
    if (m_pTeam) m_pTeam->SetName(name);
}

void CareerCustomTeamModule::SetNumberPlate(std::u16string_view plate)
{
    if (m_pPilot) m_pPilot->SetNumberPlate(plate);
}

void CareerCustomTeamModule::SetNumber(int32_t number)
{
    if (m_pPilot) m_pPilot->SetNumber(number);
}

void CareerCustomTeamModule::SetTeamId(const ZUN::CObjectId& id)
{
    if (m_pTeam) m_pTeam->m_TeamInfo.m_oHash = id;
}
