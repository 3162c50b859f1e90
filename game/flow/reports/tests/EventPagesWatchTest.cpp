// The run report's event pages: the calendar page's rows shown and its official mark's
// changes, each once in the order they came; whose turn each coming of the race menu named;
// the pause bar's logo against the logo of the rally run; the time attack bar's upload button;
// the nation list's flags, the cells showing them and the focused one.
#include <gtest/gtest.h>

#include "game/flow/reports/EventPagesWatch.h"
#include "game/flow/tests/PrintedReport.h"
#include "game/menu/views/CalendarSelectionView.h"
#include "game/menu/views/PauseStaticMenuBarView.h"
#include "game/menu/views/RaceMenuInfoBarView.h"
#include "game/menu/views/TimeAttackStaticMenuBarView.h"
#include "game/menu/views/tests/TimeAttackBarNavBar.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/PTK_ListModel.h"
#include "libs/widget/Label.h"

TEST(EventPagesWatchTest, TheCalendarsOfficialMarkIsListedOnceForEachChange)
{
    CalendarSelectionView page(nullptr, "Calendar", nullptr);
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
    // A page without background slots shows none, and holds none; without its logo image the
    // logo is missing.
    EXPECT_EQ(PrintedReport(watch), "Qel2 calendar page: 0 of 13 rows shown; official mark shown, hidden, shown\n"
                                    "Qel2 calendar backgrounds: none, none, none (0 of 0 seen held)\n"
                                    "Qel2 calendar logo: missing\n");
}

TEST(EventPagesWatchTest, ThePauseBarsLogoIsReadAgainstTheRallysOwn)
{
    PauseStaticMenuBarView bar(nullptr, "PauseBar", nullptr);
    bar.AddWidget(MemNew<Widgets::Bitmap>("IMG_rallylogo_big"));
    bar.OnShow();
    ASSERT_NE(bar.GetRallyLogo(), nullptr);
    const struct {
        const char* shown; // the bar's picture ("" none)
        const char* rally; // the rally's logo ("" none)
        const char* said;
    } cases[] = {
        {"", "logo_coast", "rally logo not shown"},
        // The bar has no movie to hold the picture: it is named but cannot be drawn.
        {"logo_coast", "logo_coast", "rally logo logo_coast not held"},
        {"logo_sample", "logo_coast", "rally logo not the rally's"},
        {"logo_sample", "", "rally logo none"},
    };
    for (const auto& c : cases) {
        bar.GetRallyLogo()->SetTextureByName(c.shown);
        EventPagesWatch watch;
        watch.ReadPauseBar(bar, c.rally);
        EXPECT_EQ(watch.GetPauseBar(), c.said) << c.shown << " against " << c.rally;
    }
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
    EventPagesWatch watch;
    watch.ReadTimeAttackBar(bar);
    EXPECT_EQ(watch.GetTimeAttackBar(), "upload button missing") << "no nav bar held";

    AddUploadNavBar(bar);
    bar.OnShow();
    ASSERT_NE(bar.GetUploadButton(), nullptr);
    for (const bool shown : {true, false}) {
        bar.GetUploadButton()->SetVisible(shown);
        watch.ReadTimeAttackBar(bar);
        EXPECT_EQ(PrintedReport(watch),
                  std::string("Qel2 time attack bar: upload button ") + (shown ? "shown" : "hidden") + "\n");
    }
}

// Each coming of the race menu is one turn, holding what the page last showed while it
// stayed; a frame without the page ends the turn. (Without a movie the driver's name
// reads "-".)
TEST(EventPagesWatchTest, EachComingOfTheRaceMenuIsOneTurnAsLastShown)
{
    RaceMenuInfoBarView page(nullptr, "RaceMenu", nullptr);
    auto* hotSeat = MemNew<Widgets::Widget>("MOV_hot_seat");
    hotSeat->AddChild(MemNew<Widgets::Label>("TXT_player_name"));
    page.AddWidget(hotSeat);
    page.OnShow();
    ASSERT_NE(page.GetHotSeat().name, nullptr);
    EventPagesWatch watch;
    // Each frame: the driver number the page shows, 0 for a frame without the page.
    for (const int32_t frame : {1, 1, 0, 2, 2, 0, 0, 1, 0}) {
        if (frame > 0) watch.ReadRaceMenuTurn(frame, page);
        watch.EndFrame();
    }
    EXPECT_EQ(watch.GetRaceMenuTurns(), (std::vector<std::string>{"driver 1 -", "driver 2 -", "driver 1 -"}));
    EXPECT_EQ(watch.GetRaceMenuIcons(), (std::vector<std::string>{"driver 1 picture missing", "driver 2 picture missing",
                                                                 "driver 1 picture missing"}));
    // The page staying up while its turn's number changes: still one turn, as last shown.
    EventPagesWatch staying;
    for (const int32_t number : {0, 2}) {
        staying.ReadRaceMenuTurn(number, page);
        staying.EndFrame();
    }
    // The page has no picture: each turn says so beside the name.
    EXPECT_EQ(PrintedReport(staying),
              "Qel2 race menu turns: driver 2 -\nQel2 race menu player icons: driver 2 picture missing\n");
    // Two reads in one frame (two layers with the page): one turn.
    EventPagesWatch twice;
    twice.ReadRaceMenuTurn(1, page);
    twice.ReadRaceMenuTurn(2, page);
    twice.EndFrame();
    EXPECT_EQ(twice.GetRaceMenuTurns(), (std::vector<std::string>{"driver 2 -"}));
}

namespace {

// The menu bar's list of cells: each cell's picture by the name given ("" none).
class FlagCells : public PTK_ListModel {
public:
    explicit FlagCells(std::vector<std::string> pictures) : m_pictures(std::move(pictures)) {}
    int32_t GetLast() const override { return int32_t(m_pictures.size()) - 1; }
    bool GetImage(int32_t row, uint32_t column, ZUN::CObjectId* out) override
    {
        if (column != 0 || row < 0 || size_t(row) >= m_pictures.size() || m_pictures[size_t(row)].empty()) return false;
        out->SetFromName(m_pictures[size_t(row)].c_str());
        return true;
    }

private:
    std::vector<std::string> m_pictures;
};

} // namespace

TEST(EventPagesWatchTest, TheNationListsFlagsAreReadAgainstTheCellsShowingThem)
{
    Widgets::DataView::DynamicMenuBarNewDataView bar;
    bar.Buttons.Resize(3);
    const char* flags[] = {"FlagBig_FRA.dds", "FlagBig_FIN.dds", ""};
    for (size_t i = 0; i < 3; ++i) bar.Buttons.Row(i).Image.Set(flags[i]);
    const struct {
        std::vector<std::string> cells; // what the bar's cells show
        bool withCells;                 // whether the bar has its list yet
        int32_t focus;
        const char* said;
    } cases[] = {
        {{"FlagBig_FRA.dds", "FlagBig_FIN.dds", ""}, true, 1,
         "flags FlagBig_FRA.dds, FlagBig_FIN.dds, -; 2 of 3 shown; focus 1 FlagBig_FIN.dds"},
        {{"FlagBig_FIN.dds", "FlagBig_FIN.dds", "FlagBig_FIN.dds"}, true, 0,
         "flags FlagBig_FRA.dds, FlagBig_FIN.dds, -; 1 of 3 shown; focus 0 FlagBig_FRA.dds"},
        {{}, false, 2, "flags FlagBig_FRA.dds, FlagBig_FIN.dds, -; 0 of 3 shown; focus 2 -"},
        {{"FlagBig_FRA.dds"}, true, 3, "flags FlagBig_FRA.dds, FlagBig_FIN.dds, -; 1 of 3 shown; focus none"},
        {{"FlagBig_FRA.dds"}, true, -1, "flags FlagBig_FRA.dds, FlagBig_FIN.dds, -; 1 of 3 shown; focus none"},
    };
    for (const auto& c : cases) {
        FlagCells cells(c.cells);
        EventPagesWatch watch;
        watch.ReadNationList(bar, c.withCells ? &cells : nullptr, c.focus);
        EXPECT_EQ(watch.GetNationList(), c.said);
    }

    Widgets::DataView::DynamicMenuBarNewDataView empty;
    EventPagesWatch watch;
    EXPECT_EQ(PrintedReport(watch), "") << "no nation list seen: nothing said";
    watch.ReadNationList(empty, nullptr, 0);
    EXPECT_EQ(PrintedReport(watch), "Qel2 nation list page: flags none; 0 of 0 shown; focus none\n");
}
