// The rally and championship debug switches.
#include "game/gamedata/containers/EventDebugSwitches.h"

namespace GameData {

namespace {
#ifdef NDEBUG
// Flips and reports two testing flags kept in one shared object. Each toggle returns the text to
// print, and kSwitchesBuilt turns both toggles into no-ops when NDEBUG is defined.
constexpr bool kSwitchesBuilt = false;
#else
constexpr bool kSwitchesBuilt = true;
#endif
} // namespace

EventDebugSwitches& EventDebugSwitches::GetInstance()
{
    static EventDebugSwitches s_switches;
    return s_switches;
}

const char* EventDebugSwitches::ToggleRallyWin()
{
    // Leaving before the flip keeps the flag at its initial false, so IsRallyWinOn() needs no
    // build check of its own.
    if (!kSwitchesBuilt) return nullptr;
    m_bRallyWin = !m_bRallyWin;
    return m_bRallyWin ? "Now you win all remaining stages when you retire from a rally\n"
                       : "Now you DON'T win all remaining stages when you retire from a rally\n";
}

const char* EventDebugSwitches::ToggleChampionshipWin()
{
    if (!kSwitchesBuilt) return nullptr;
    m_bChampionshipWin = !m_bChampionshipWin;
    return m_bChampionshipWin ? "Now you win the championship when you retire from a rally\n"
                              : "Now you DON'T win the championship when you retire from a rally\n";
}

} // namespace GameData
