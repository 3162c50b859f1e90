#include "game/menu/controllers/ChampionshipTicker.h"

bool ChampionshipTicker::Build(TextLib::TextEntry& out, const IInRaceResults* results, const IPlayerChoices* choices,
                               int32_t menuKind)
{
    if (m_rally.BuildRally(out, results, choices, menuKind)) return false;
    m_championship.BuildChampionship(results, choices, menuKind);
    // Even an empty championship text replaces the rally description the fallback wrote.
    out.Clear();
    out.SetText(m_championship.GetLines().View());
    return true;
}
