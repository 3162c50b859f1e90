// What the pages of an event showed the player, read at each frame's end: the championship's
// calendar page (how many of its rows are up and whether its official mark is shown, each
// change of the mark once, in the order it came), the race menu before a stage (the stage
// named, the driver, the time attack's record, whether a ghost is shown and the scrolling
// standings ticker) and the in-race menu's bars (the pause bar's logo against the rally
// being run, the time attack bar's upload button). The program's report prints them.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace Widgets {
class View;
}
class CalendarSelectionView;
class RaceMenuInfoBarView;
class PauseStaticMenuBarView;
class TimeAttackStaticMenuBarView;

class EventPagesWatch {
public:
    // One ended frame: each of the event's pages up on a layer is read.
    void OnFrame();
    // The readings of one page (the frame reader calls them for the pages it finds).
    void ReadCalendar(const CalendarSelectionView& page);
    void ReadRaceMenu(const RaceMenuInfoBarView& page);
    // The pause bar beside its pause page: the logo the rally being run names ("" none).
    void ReadPauseBar(const PauseStaticMenuBarView& bar, const char* rallyLogo);
    void ReadTimeAttackBar(const TimeAttackStaticMenuBarView& bar);

    // "Qel2 calendar page: N of 13 rows shown; official mark shown, hidden",
    // "Qel2 race menu page: stage S, driver D[, record P T, ghost shown|hidden], ticker T",
    // "Qel2 pause bar: rally logo shown|not the rally's|none" and
    // "Qel2 time attack bar: upload button shown|hidden", each only for a page seen.
    void Print(std::FILE* out) const;

    const std::string& GetCalendar() const { return m_sCalendar; }
    const std::vector<std::string>& GetOfficialMarks() const { return m_aOfficialMarks; }
    const std::string& GetRaceMenu() const { return m_sRaceMenu; }
    const std::string& GetPauseBar() const { return m_sPauseBar; }
    const std::string& GetTimeAttackBar() const { return m_sTimeAttackBar; }

private:
    // The calendar's rows shown, as last seen.
    std::string m_sCalendar;
    // The official mark's states, each change once ("shown", "hidden").
    std::vector<std::string> m_aOfficialMarks;
    std::string m_sRaceMenu;
    std::string m_sPauseBar;
    std::string m_sTimeAttackBar;
};
