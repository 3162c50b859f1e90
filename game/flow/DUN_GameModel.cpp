#include "game/flow/DUN_GameModel.h"

CDUN_GameModel::~CDUN_GameModel() = default;

void CDUN_GameModel::SetStartupState(int32_t state)
{
    if (state == 1 || state == 2) m_iStartupState = state;
}
