// Two switches a tester flips from the race's debug commands to get through a rally or a
// championship quickly: while the rally switch is on, retiring from a rally wins every
// remaining stage; while the championship switch is on, the championship ends after the
// current rally with player 0 first. Only debug builds can turn them on; rallies and
// championships are offline events, so they never reach an online race.
#pragma once

namespace GameData {

class EventDebugSwitches {
public:
    // Made on first use with both switches off.
    static EventDebugSwitches& GetInstance();

    // Inverts the switch and answers the line for the debugger output. A build without
    // debugging answers null and the switch stays off.
    const char* ToggleRallyWin();
    const char* ToggleChampionshipWin();
    bool IsRallyWinOn() const { return m_bRallyWin; }
    bool IsChampionshipWinOn() const { return m_bChampionshipWin; }
    // Both off.
    void Clear() { m_bRallyWin = m_bChampionshipWin = false; }

private:
    bool m_bRallyWin = false;
    bool m_bChampionshipWin = false;
};

} // namespace GameData
