/*
 * Owns one settings object for its whole life and keeps a start-up state.
 */
#include "game/flow/DUN_GameModel.h"

#include "game/flow/DUNSettings.h"
#include "libs/genericlib/Memory.h"

CDUN_GameModel::CDUN_GameModel() : m_pSettings(MemNew<CDUNSettings>()) {}

CDUN_GameModel::~CDUN_GameModel()
{
    MemDeleteObject(m_pSettings);
    m_pSettings = nullptr;
}

void CDUN_GameModel::SetStartupState(int32_t state)
{
    // Other values leave the earlier state as it was.
    if (state == 1 || state == 2) m_iStartupState = state;
}
