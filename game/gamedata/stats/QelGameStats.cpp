#include "game/gamedata/stats/QelGameStats.h"

QelGameStats::QelGameStats()
{
    m_info.GameStats.Resize(kPlayers);
}

void QelGameStats::Bind(GameModeMacroController* mode)
{
    m_pMode = mode;
    Reset();
}

void QelGameStats::Reset()
{
    for (PlayerGameStats& player : m_info.GameStats) player = PlayerGameStats();
    m_info.NumPlayers = 0;
    m_info.StageWinnerPlayerIndex = -1;
}
