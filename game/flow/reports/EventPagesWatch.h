// What the pages of an event showed the player, read at each frame's end: the championship's
// calendar page (how many of its rows are up and whether its official mark is shown, each
// change of the mark once, in the order it came, and its focused rally's big logo), the race
// menu before a stage (the stage named, the rally's big logo, the driver, the time attack's record, whether a ghost is shown and the scrolling
// standings ticker; whose turn each coming of it named), the in-race menu's bars (the
// pause bar's logo against the rally being run, the time attack bar's upload button) and
// the nation list page (the flags on its menu bar, those its cells show, the focused one).
// The program's report prints them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Widgets {
class Bitmap;
class View;
}
class CalendarSelectionView;
class RaceMenuInfoBarView;
class PauseStaticMenuBarView;
class TimeAttackStaticMenuBarView;
class PTK_ListModel;
namespace Widgets::DataView {
class DynamicMenuBarNewDataView;
}

class EventPagesWatch {
public:
    // A picture a page loads by name into its movie: "none" without a name, else the name and
    // "held" when the image draws it from the movie's textures, "not held" when it does not
    // ("missing" for a page without the image).
    static std::string DescribePicture(const std::string& texture, const Widgets::Bitmap* image);
    // One ended frame: each of the event's pages up on a layer is read.
    void OnFrame();
    // The readings of one page (the frame reader calls them for the pages it finds).
    void ReadCalendar(const CalendarSelectionView& page);
    void ReadRaceMenu(const RaceMenuInfoBarView& page);
    // Whose turn the race menu names: its driver number (0 with a lone player) and the
    // driver on its hot-seat panel. The page read again in the frame after is the same turn
    // (what it last showed kept); after a frame without it, a new turn.
    void ReadRaceMenuTurn(int32_t driverNumber, const RaceMenuInfoBarView& page);
    // A frame's end (OnFrame ends with it): a race menu not read in it comes anew.
    void EndFrame();
    // The pause bar beside its pause page: the logo the rally being run names ("" none).
    void ReadPauseBar(const PauseStaticMenuBarView& bar, const char* rallyLogo);
    void ReadTimeAttackBar(const TimeAttackStaticMenuBarView& bar);
    // The nation list page: the buttons of the menu bar it filled, the bar's list of cells
    // (null before the bar has one) and the bar's focused item.
    void ReadNationList(Widgets::DataView::DynamicMenuBarNewDataView& bar, PTK_ListModel* cells,
                        int32_t focus);

    // "Qel2 calendar page: N of 13 rows shown; official mark shown, hidden",
    // "Qel2 calendar backgrounds: B shown twice, B, none (H of S seen held); then ..." (each
    // change of the panel's three backgrounds, and how many of the backgrounds seen the
    // page's movie still holds),
    // "Qel2 calendar logo: L held|not held|none; then ..." (each change of the focused rally's
    // big logo, as DescribePicture reads it),
    // "Qel2 race menu page: stage S, driver D[, record P T, ghost shown|hidden], ticker T",
    // "Qel2 race menu logo: L held|not held|none" (the rally's big logo on the stage panel),
    // "Qel2 race menu turns: driver N D, ..." (each time the race menu came, whose turn),
    // "Qel2 race menu player icons: driver N ICON shown, ..." (each such time, the hot-seat
    // picture as PlayerPictureReading reads it; "driver 0 alone" without a hot seat),
    // "Qel2 pause bar: rally logo L[ not held]|not shown|not the rally's|none" (not held: the
    // bar's movie holds no picture of the logo's name, so nothing is drawn) and
    // "Qel2 time attack bar: upload button shown|hidden" and
    // "Qel2 nation list page: flags F, ...; N of M shown; focus I F|none", each only for a
    // page seen.
    void Print(std::FILE* out) const;

    const std::string& GetCalendar() const { return m_sCalendar; }
    const std::vector<std::string>& GetOfficialMarks() const { return m_aOfficialMarks; }
    const std::string& GetRaceMenu() const { return m_sRaceMenu; }
    const std::vector<std::string>& GetRaceMenuTurns() const { return m_aRaceMenuTurns; }
    const std::vector<std::string>& GetRaceMenuIcons() const { return m_aRaceMenuIcons; }
    const std::string& GetPauseBar() const { return m_sPauseBar; }
    const std::string& GetTimeAttackBar() const { return m_sTimeAttackBar; }
    const std::string& GetNationList() const { return m_sNationList; }

private:
    // The calendar's rows shown, as last seen.
    std::string m_sCalendar;
    // The official mark's states, each change once ("shown", "hidden").
    std::vector<std::string> m_aOfficialMarks;
    std::vector<std::string> m_aCalendarBackgrounds;
    std::vector<std::string> m_aBackgroundsSeen;
    std::vector<std::string> m_aCalendarLogos;
    std::string m_sRaceMenu;
    std::string m_sRaceMenuLogo;
    // Each coming of the race menu, as last seen: "driver N D".
    std::vector<std::string> m_aRaceMenuTurns;
    // The same comings: "driver N ICON shown".
    std::vector<std::string> m_aRaceMenuIcons;
    // The race menu read in the frame before, and in this one.
    bool m_bRaceMenuShown = false;
    bool m_bRaceMenuRead = false;
    std::string m_sPauseBar;
    std::string m_sTimeAttackBar;
    // The nation list page as last seen.
    std::string m_sNationList;
};
