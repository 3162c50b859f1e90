// The program's movie-view tables: which row a file name reaches (case-insensitively,
// longer names never captured by a shorter prefix), the online overprint that runs without
// a view, the rev counter's three prefixes, unknown names, and rows whose class has no
// creator yet.
#include "game/menu/controllers/MovieViewFactory.h"

#include <gtest/gtest.h>

#include <string>

#include "libs/plixplayer/View.h"

using FrontEnd::MovieViewFactory;
using FrontEnd::MovieViewRow;

namespace {

// The 1-based position of the row in its table; 0 for none.
size_t DialogRowNumber(const char* name)
{
    // The getter demands a count to fill, but only the start of the table matters here.
    size_t count = 0;
    const MovieViewRow* rows = MovieViewFactory::GetMovieViewRows(&count);
    const MovieViewRow* row = MovieViewFactory::FindMovieViewRow(name);
    // The subtraction counts rows only because both getters work on the same array. The first row
    // gives 0 + 1 = 1, which leaves 0 free to mean that no row was found.
    return row ? size_t(row - rows) + 1 : 0;
}

// Kept apart from the dialog helper so that one name can be asked of both tables and a hit in the
// wrong one shows.
size_t OverprintRowNumber(const char* name)
{
    size_t count = 0;
    const MovieViewRow* rows = MovieViewFactory::GetOverprintViewRows(&count);
    const MovieViewRow* row = MovieViewFactory::FindOverprintViewRow(name);
    return row ? size_t(row - rows) + 1 : 0;
}

// A view that tells which creator made it.
class Made : public CXR_ZView {
public:
    // A null argument becomes an empty text, since a std::string can't be built from a null
    // pointer. A row that hands over null and one that hands over an empty text therefore look the
    // same to the tests.
    Made(std::string what, const char* argument) : what(std::move(what)), argument(argument ? argument : "") {}
    std::string what;
    std::string argument;
};

// The factory is reached through static calls, so creators and reports would outlast the test that
// caused them. Resetting at both ends gives a clean start whatever ran before, and the destructor
// still runs when an ASSERT leaves the test early.
struct Fresh {
    Fresh() { MovieViewFactory::Reset(); }
    ~Fresh() { MovieViewFactory::Reset(); }
};

} // namespace

TEST(MovieViewFactory, EachNameReachesItsOwnRow)
{
    // Row numbers count from 1, and 0 demands that the table does not know the name. A null class
    // stands either for no row at all or for a row that names no class.
    struct Case {
        const char* name;
        size_t dialogRow, overprintRow;
        const char* cls;
    };
    // The near misses matter most. "dialog_new_big_err" has to reach row 11, not row 2 or 3, whose
    // names it begins with, and "dialog_new" without its extension reaches nothing. The rev
    // counter is looser: "rpm_x" lands on row 8, while "rpm_gauge_mp" must be caught by row 7
    // before that.
    const Case cases[] = {
        {"Menu\\dialog_new.mwf", 2, 0, "Widgets::DialogView"},
        {"menu\\DIALOG_NEW.MWF", 2, 0, "Widgets::DialogView"},
        {"Menu\\dialog_new_big.mwf", 3, 0, "Widgets::DialogView"},
        {"Menu\\dialog_new_big_err.mwf", 11, 0, "Widgets::DialogView"},
        {"Menu\\dialog_new_1btn_big3.mwf", 9, 0, "Widgets::DialogView"},
        {"Menu\\dialog_new_1btn_big_err.mwf", 14, 0, "Widgets::DialogView"},
        {"Menu\\ol_pleasewait.mwf", 1, 0, "CXR_ZVOLWaitDialog"},
        {"Menu\\multi_selection_dialog.mwf", 18, 0, "ItemSelectionUIView"},
        {"Menu\\sfondo_dialog.mwf", 27, 0, "CDUN_ZView"},
        {"Menu\\ol_race_overprint.mwf", 30, 0, "SingleStageView"},
        {"Menu\\virtual_keyboard.mwf", 31, 0, "InputDialogKeyboard"},
        {"virtual_keyboard_records.mwf", 32, 0, "InputDialogKeyboard"},
        {"Menu\\onlineoverprint.mwf", 33, 0, nullptr},
        {"Menu\\semaphore_lights.mwf", 0, 1, "CXR_ZVGOStartingGrid"},
        {"Menu\\ss_OVERPRINT.mwf", 0, 2, "SingleStageView"},
        {"Menu\\rpm_gauge_mp.mwf", 0, 7, "CXR_ZVGOGaugeDynamicRPM"},
        {"Menu\\rpm_gauge.mwf", 0, 8, "CXR_ZVGOGaugeDynamicRPM"},
        {"Menu\\rpm_x", 0, 8, "CXR_ZVGOGaugeDynamicRPM"},
        {"Menu\\main_menu.mwf", 0, 0, nullptr},
        {"Menu\\dialog_new", 0, 0, nullptr},
        {"", 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DialogRowNumber(c.name), c.dialogRow);
        EXPECT_EQ(OverprintRowNumber(c.name), c.overprintRow);
        // Asks the table in which the case expects its row. A name unknown to both asks the
        // overprints and gets null, so neither branch below has more to check.
        const MovieViewRow* row = c.dialogRow ? MovieViewFactory::FindMovieViewRow(c.name)
                                              : MovieViewFactory::FindOverprintViewRow(c.name);
        if (c.cls) {
            // Must end the test on failure, because the next line reads through the pointer.
            ASSERT_NE(row, nullptr);
            EXPECT_STREQ(row->className, c.cls);
        } else if (row) {
            EXPECT_EQ(row->className, nullptr);
        }
    }
    EXPECT_EQ(MovieViewFactory::FindMovieViewRow(nullptr), nullptr);
    size_t dialogs = 0, overprints = 0;
    MovieViewFactory::GetMovieViewRows(&dialogs);
    MovieViewFactory::GetOverprintViewRows(&overprints);
    // The sizes are pinned as well, since a row added at the end of a table would leave the
    // positions checked above unchanged.
    EXPECT_EQ(dialogs, 33u);
    EXPECT_EQ(overprints, 9u);
}

TEST(MovieViewFactory, TheCreatorFiledForAClassMakesTheViewsOfItsRows)
{
    Fresh fresh;
    // The return value is the number of rows that took the creator, so one call serves all 17 rows
    // of the class.
    EXPECT_EQ(MovieViewFactory::SetCreator("Widgets::DialogView",
                                           [](CXR_ZFlashFile*, const char* a) -> CXR_ZView* { return new Made("dialog", a); }),
              17u) << "every dialog row of that class";
    EXPECT_EQ(MovieViewFactory::SetCreator("CDUN_ZView",
                                           [](CXR_ZFlashFile*, const char* a) -> CXR_ZView* { return new Made("background", a); }),
              1u);
    EXPECT_EQ(MovieViewFactory::SetCreator("CXR_ZVGOGaugeDynamicRPM",
                                           [](CXR_ZFlashFile*, const char* a) -> CXR_ZView* { return new Made("rpm", a); }),
              3u);
    // A class no row names takes no creator and counts 0.
    EXPECT_EQ(MovieViewFactory::SetCreator("NoSuchView", nullptr), 0u);
    // The argument comes from the table row, not from the caller: the background's row carries the
    // path of a second movie, while the other rows tried here give an empty text.
    struct Case {
        const char* name;
        const char* made;
        const char* argument;
    };
    const Case cases[] = {
        {"menu\\DIALOG_NEW.MWF", "dialog", ""},
        {"Menu\\dialog_new_big_err.mwf", "dialog", ""},
        {"Menu\\sfondo_dialog.mwf", "background", "Menu\\menu_bar_default.mwf"},
        {"Menu\\rpm_x", "rpm", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CXR_ZView* view = FrontEnd::CreateMovieView(nullptr, c.name);
        // The cast gives null both for a missing view and for a view of another class, so the one
        // check below covers both.
        auto* made = dynamic_cast<Made*>(view);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->what, c.made);
        EXPECT_EQ(made->argument, c.argument);
        // The caller holds the view it was given and has to release it itself.
        view->Release();
    }
    EXPECT_EQ(FrontEnd::CreateMovieView(nullptr, "Menu\\main_menu.mwf"), nullptr) << "unknown";
    // The fall-through runs one way only. This name has dialog row 2 and its creator is still
    // filed, yet asking for an overprint doesn't look there.
    EXPECT_EQ(FrontEnd::CreateOverprintView(nullptr, "Menu\\dialog_new.mwf"), nullptr) << "not an overprint";
}

TEST(MovieViewFactory, TheOnlineOverprintGetsNoViewAndNeverReachesTheOverprints)
{
    Fresh fresh;
    // Static, so that the creators below can reach it without capturing anything.
    static int overprintCalls = 0;
    // The initialiser above runs once per process, so a repeated run of this test would otherwise
    // start from the 1 left by the last.
    overprintCalls = 0;
    // Were the name handed on, the single-stage overprint's creator would hear it.
    for (const char* cls : {"SingleStageView", "CXR_ZVGOStartingGrid", "GenericOverprintView"})
        MovieViewFactory::SetCreator(cls, [](CXR_ZFlashFile*, const char*) -> CXR_ZView* {
            // The creator returns null just as a refused name does, so this counter is the only
            // thing that tells the two apart.
            ++overprintCalls;
            return nullptr;
        });
    EXPECT_EQ(FrontEnd::CreateMovieView(nullptr, "Menu\\onlineoverprint.mwf"), nullptr);
    EXPECT_EQ(FrontEnd::CreateMovieView(nullptr, "MENU\\ONLINEOVERPRINT.MWF"), nullptr);
    EXPECT_EQ(overprintCalls, 0);
    EXPECT_TRUE(MovieViewFactory::GetReports().empty()) << "a row without a class is no missing class";
    // No dialog row fits, so the name reaches overprint row 2, whose class has a creator filed
    // above. The null comes from that creator this time, and the counter goes to 1.
    EXPECT_EQ(FrontEnd::CreateMovieView(nullptr, "Menu\\SS_overprint.mwf"), nullptr);
    EXPECT_EQ(overprintCalls, 1) << "an unknown dialog goes on to the overprints";
}

TEST(MovieViewFactory, ARowWhoseClassHasNotLandedGivesNoViewAndIsReportedOnce)
{
    // Also makes sure no creator filed by another test serves the classes below.
    Fresh fresh;
    EXPECT_EQ(FrontEnd::CreateMovieView(nullptr, "Menu\\ol_rematch.mwf"), nullptr);
    EXPECT_EQ(FrontEnd::CreateMovieView(nullptr, "Menu\\ol_rematch.mwf"), nullptr);
    EXPECT_EQ(FrontEnd::CreateMovieView(nullptr, "Menu\\navigator_map.mwf"), nullptr);
    // Three calls leave two reports: the repeated name adds none, and the second class adds its
    // own. The ASSERT protects the two indexed reads that follow.
    ASSERT_EQ(MovieViewFactory::GetReports().size(), 2u);
    // Only the class name is looked for, so the wording of a report may change freely.
    EXPECT_NE(MovieViewFactory::GetReports()[0].find("OLRematchDialog"), std::string::npos);
    EXPECT_NE(MovieViewFactory::GetReports()[1].find("NavigatorMapView"), std::string::npos);
}
