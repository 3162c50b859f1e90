// The run report's event pages: the calendar page's rows shown and its official mark's
// changes, each once in the order they came; the pause bar's logo against the logo of the
// rally run; the time attack bar's upload button.
#include <gtest/gtest.h>

#include "game/flow/program/EventPagesWatch.h"
#include "game/flow/tests/PrintedReport.h"
#include "game/menu/views/CalendarSelectionView.h"
#include "game/menu/views/PauseStaticMenuBarView.h"
#include "game/menu/views/TimeAttackStaticMenuBarView.h"
#include "game/menu/views/tests/TimeAttackBarNavBar.h"
#include "libs/genericlib/Memory.h"
#include "libs/widget/Bitmap.h"

// The five readings are shown, shown, hidden, hidden, shown, and three entries come out: a reading
// equal to the one before it adds nothing. The first reading is listed too, so the list begins
// with the state first seen, not with the first change.
TEST(EventPagesWatchTest, TheCalendarsOfficialMarkIsListedOnceForEachChange)
{
    CalendarSelectionView page(nullptr, "Calendar", nullptr);
    // The widget goes in before OnShow, and the pointer is checked after it, because the loop
    // dereferences the mark without looking again.
    page.AddWidget(MemNew<Widgets::Bitmap>("IMG_official"));
    page.OnShow();
    ASSERT_NE(page.GetOfficialMark(), nullptr);
    EventPagesWatch watch;
    EXPECT_EQ(PrintedReport(watch), "") << "no calendar seen: nothing said";
    for (const bool shown : {true, true, false, false, true}) {
        page.GetOfficialMark()->SetVisible(shown);
        watch.ReadCalendar(page);
    }
    EXPECT_EQ(watch.GetOfficialMarks(), (std::vector<std::string>{"shown", "hidden", "shown"}));
    EXPECT_EQ(PrintedReport(watch), "Qel2 calendar page: 0 of 13 rows shown; official mark shown, hidden, shown\n");
}

TEST(EventPagesWatchTest, ThePauseBarsLogoIsReadAgainstTheRallysOwn)
{
    PauseStaticMenuBarView bar(nullptr, "PauseBar", nullptr);
    bar.AddWidget(MemNew<Widgets::Bitmap>("IMG_rallylogo_big"));
    bar.OnShow();
    ASSERT_NE(bar.GetRallyLogo(), nullptr);
    // An empty picture gives "not shown" when the rally has a logo. A rally without a logo gives
    // "none" even though the bar still holds a picture, as the last row shows.
    const struct {
        const char* shown; // the bar's picture ("" none)
        const char* rally; // the rally's logo ("" none)
        const char* said;
    } cases[] = {
        {"", "logo_coast", "rally logo not shown"},
        {"logo_coast", "logo_coast", "rally logo logo_coast"},
        {"logo_sample", "logo_coast", "rally logo not the rally's"},
        {"logo_sample", "", "rally logo none"},
    };
    for (const auto& c : cases) {
        bar.GetRallyLogo()->SetTextureByName(c.shown);
        // A fresh watch for each row, so the text read cannot be left over from the row before.
        EventPagesWatch watch;
        watch.ReadPauseBar(bar, c.rally);
        EXPECT_EQ(watch.GetPauseBar(), c.said) << c.shown << " against " << c.rally;
    }
    // Without the bitmap the report says "missing", which is kept apart from "not shown", where
    // the widget exists but has no picture.
    PauseStaticMenuBarView bare(nullptr, "PauseBar", nullptr);
    bare.OnShow();
    EventPagesWatch watch;
    watch.ReadPauseBar(bare, "logo_coast");
    EXPECT_EQ(PrintedReport(watch), "Qel2 pause bar: rally logo missing\n");
}

TEST(EventPagesWatchTest, TheTimeAttackBarsUploadButtonIsReadAsShown)
{
    TimeAttackStaticMenuBarView bar(nullptr, "TimeAttackBar", nullptr);
    bar.OnShow();
    // One watch serves the whole test. A new reading replaces the last, so the printed line holds
    // just the latest state, unlike the calendar's marks, which add up.
    EventPagesWatch watch;
    watch.ReadTimeAttackBar(bar);
    EXPECT_EQ(watch.GetTimeAttackBar(), "upload button missing") << "no nav bar held";

    AddUploadNavBar(bar);
    // OnShow runs a second time because the nav bar was added after the first, and the button is
    // expected to be held from here on.
    bar.OnShow();
    ASSERT_NE(bar.GetUploadButton(), nullptr);
    for (const bool shown : {true, false}) {
        bar.GetUploadButton()->SetVisible(shown);
        watch.ReadTimeAttackBar(bar);
        EXPECT_EQ(PrintedReport(watch),
                  std::string("Qel2 time attack bar: upload button ") + (shown ? "shown" : "hidden") + "\n");
    }
}
