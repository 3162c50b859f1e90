// The movie-view tables of the dialogs and the overprints.
#include "game/menu/controllers/MovieViewFactory.h"

#include <cstring>
#include <string_view>

#include "platform/engine/String.h"

namespace FrontEnd {

namespace {

// Every prefix ends with its dot (or is a whole file name), so a shorter prefix never
// takes a longer name: "Menu\dialog_new." meets the underscore of "Menu\dialog_new_big.mwf".
constexpr MovieViewRow kMovieViewRows[] = {
    {"Menu\\ol_pleasewait.", "CXR_ZVOLWaitDialog", nullptr},
    {"Menu\\dialog_new.", "Widgets::DialogView", nullptr},
    {"Menu\\dialog_new_big.", "Widgets::DialogView", nullptr},
    {"Menu\\dialog_new_4btn.", "Widgets::DialogView", nullptr},
    {"Menu\\dialog_new_4btn_big.", "Widgets::DialogView", nullptr},
    {"Menu\\dialog_new_1btn.", "Widgets::DialogView", nullptr},
    {"Menu\\dialog_new_1btn_big.", "Widgets::DialogView", nullptr},
    {"Menu\\dialog_new_1btn_big2.", "Widgets::DialogView", nullptr},
    {"Menu\\dialog_new_1btn_big3.", "Widgets::DialogView", nullptr},
    {"Menu\\dialog_new_err.", "Widgets::DialogView", nullptr},
    {"Menu\\dialog_new_big_err.", "Widgets::DialogView", nullptr},
    {"Menu\\dialog_new_4btn_err.", "Widgets::DialogView", nullptr},
    {"Menu\\dialog_new_1btn_err.", "Widgets::DialogView", nullptr},
    {"Menu\\dialog_new_1btn_big_err.", "Widgets::DialogView", nullptr},
    {"Menu\\dialog_save.", "Widgets::DialogView", nullptr},
    {"Menu\\dialog_load.", "Widgets::DialogView", nullptr},
    {"Menu\\save_generic_bkg.", "Widgets::DialogView", nullptr},
    {"Menu\\multi_selection_dialog.", "ItemSelectionUIView", nullptr},
    {"Menu\\drop_down.", "Widgets::OlDropDownDialogView", nullptr},
    {"Menu\\ol_player_info.", "ONLINE::PlayerInfoDialog", nullptr},
    {"Menu\\ol_car_info.", "OL_CarInfo", nullptr},
    {"Menu\\ol_voting_timer.", "ONLINE::VotingCountdownDialog", nullptr},
    {"Menu\\ol_ghost_load.", "ONLINE::GhostDownloadDialog", nullptr},
    {"Menu\\ol_rematch.", "OLRematchDialog", nullptr},
    {"Menu\\dialog_buy.", "Widgets::DialogView", nullptr},
    {"Menu\\ol_dialog_chat.", "OL_ChatDialog", nullptr},
    {"Menu\\sfondo_dialog.", "CDUN_ZView", "Menu\\menu_bar_default.mwf"},
    {"Menu\\ol_ghost_upload.", "ImageUpload", nullptr},
    {"Menu\\dialog_new_facebook.", "GenericDialogWithSocialShare", nullptr},
    {"Menu\\ol_race_overprint.mwf", "SingleStageView", nullptr},
    {"Menu\\virtual_keyboard.mwf", "InputDialogKeyboard", nullptr},
    {"virtual_keyboard_records.", "InputDialogKeyboard", nullptr},
    // The online overprint runs without a view (the name without its last character).
    {"Menu\\onlineoverprint.mw", nullptr, nullptr},
};

// Tested from the top, the first match deciding. The rpm prefixes overlap: "Menu\rpm_gauge_mp.mwf"
// meets all three and takes the first. They name the same class and no argument, so their order
// does not change which view is made.
constexpr MovieViewRow kOverprintViewRows[] = {
    {"Menu\\semaphore_lights.", "CXR_ZVGOStartingGrid", nullptr},
    {"Menu\\SS_overprint.", "SingleStageView", nullptr},
    {"Menu\\hot_seat_overprint.", "HotSeatView", nullptr},
    {"Menu\\challenge_overprint.", "ChallengeView", nullptr},
    {"Menu\\navigator_map.", "NavigatorMapView", nullptr},
    {"Menu\\base_overprint.", "GenericOverprintView", nullptr},
    {"Menu\\rpm_gauge_mp", "CXR_ZVGOGaugeDynamicRPM", nullptr},
    {"Menu\\rpm_", "CXR_ZVGOGaugeDynamicRPM", nullptr},
    {"Menu\\rpm_gauge", "CXR_ZVGOGaugeDynamicRPM", nullptr},
};

// A class has one entry here however many rows name it; the rows themselves are constant and find
// their creator by class name when a movie arrives. The name is a copy, so the caller's text need
// not outlive the call that filed it.
struct CreatorEntry {
    std::string className;
    MovieViewCreator creator;
};

// The reported rows are kept by address beside their messages, which is how a row is known to have
// been told already. Both lists grow together.
struct FactoryState {
    std::vector<CreatorEntry> creators;
    std::vector<std::string> reports;
    std::vector<const MovieViewRow*> reported;
};

FactoryState& State()
{
    // Made at the first call, so a creator can be filed even while other static objects are still
    // being constructed.
    static FactoryState s_state;
    return s_state;
}

bool StartsWithNoCase(std::string_view name, std::string_view prefix)
{
    // Cuts the name to the prefix's length and compares that part: "Menu\DIALOG_BUY.mwf" meets the
    // 16 characters of "Menu\dialog_buy.". A name shorter than the prefix never matches.
    return name.size() >= prefix.size() && ZUN::EqualsNoCaseAscii(name.substr(0, prefix.size()), prefix);
}

// Returns the address of the table's own row, not a copy, because CreateFromRow recognises a
// reported row by its address. The size comes from the array type, so rows can be added without
// keeping a count.
template <size_t N>
const MovieViewRow* FindRow(const MovieViewRow (&rows)[N], const char* fileName)
{
    // A string_view must not be built from a null pointer.
    if (!fileName) return nullptr;
    const std::string_view name(fileName);
    for (const MovieViewRow& row : rows)
        if (StartsWithNoCase(name, row.prefix)) return &row;
    return nullptr;
}

} // namespace

const MovieViewRow* MovieViewFactory::GetMovieViewRows(size_t* count)
{
    // The count is optional; a caller that needs only the first row may pass null.
    if (count) *count = std::size(kMovieViewRows);
    return kMovieViewRows;
}

const MovieViewRow* MovieViewFactory::GetOverprintViewRows(size_t* count)
{
    if (count) *count = std::size(kOverprintViewRows);
    return kOverprintViewRows;
}

const MovieViewRow* MovieViewFactory::FindMovieViewRow(const char* fileName)
{
    return FindRow(kMovieViewRows, fileName);
}

const MovieViewRow* MovieViewFactory::FindOverprintViewRow(const char* fileName)
{
    return FindRow(kOverprintViewRows, fileName);
}

// Counts the rows naming the class before filing anything: "SingleStageView" stands once in each
// table and gives 2. The class name must match in letter case, unlike the file names.
size_t MovieViewFactory::SetCreator(const char* className, MovieViewCreator creator)
{
    if (!className) return 0;
    size_t rows = 0;
    // Rows without a class are passed over first, since strcmp cannot take a null name.
    for (const MovieViewRow& row : kMovieViewRows) rows += row.className && std::strcmp(row.className, className) == 0;
    for (const MovieViewRow& row : kOverprintViewRows)
        rows += row.className && std::strcmp(row.className, className) == 0;
    // A name found in no row files nothing, so a misspelt class shows itself by the result 0.
    if (rows == 0) return 0;
    std::vector<CreatorEntry>& creators = State().creators;
    for (CreatorEntry& entry : creators)
        if (entry.className == className) {
            // Replaced in place, so the lookup never meets an older creator of the class. A null
            // creator stays as an entry, and GetCreator then answers as for a class never filed.
            entry.creator = creator;
            return rows;
        }
    creators.push_back({className, creator});
    return rows;
}

MovieViewCreator MovieViewFactory::GetCreator(const char* className)
{
    if (!className) return nullptr;
    for (const CreatorEntry& entry : State().creators)
        if (entry.className == className) return entry.creator;
    return nullptr;
}

const std::vector<std::string>& MovieViewFactory::GetReports() { return State().reports; }

void MovieViewFactory::Reset()
{
    // Forgets the told rows along with the messages, so a row still without a creator is reported
    // anew.
    State() = FactoryState();
}

CXR_ZView* MovieViewFactory::CreateFromRow(const MovieViewRow& row, CXR_ZFlashFile* movie)
{
    if (!row.className) return nullptr;
    // Looked up for each movie, so a creator filed after a row was reported serves the next movie
    // of that row. A null from the creator itself is passed on without a report.
    if (MovieViewCreator creator = GetCreator(row.className)) return creator(movie, row.argument);
    FactoryState& state = State();
    // Compared by address, so the row must be one of the tables' own. Two rows of one class are
    // told separately, as their messages name different prefixes.
    for (const MovieViewRow* told : state.reported)
        if (told == &row) return nullptr;
    state.reported.push_back(&row);
    state.reports.push_back(std::string("no view class ") + row.className + " yet for the movies " + row.prefix +
                            "...: they run without a view");
    return nullptr;
}

CXR_ZView* CreateMovieView(CXR_ZFlashFile* movie, const char* fileName)
{
    // A matching row ends the search even when it gives no view: "Menu\onlineoverprint.mwf" meets
    // the row without a class and returns null, and the overprint table is not tried.
    if (const MovieViewRow* row = MovieViewFactory::FindMovieViewRow(fileName))
        return MovieViewFactory::CreateFromRow(*row, movie);
    return CreateOverprintView(movie, fileName);
}

CXR_ZView* CreateOverprintView(CXR_ZFlashFile* movie, const char* fileName)
{
    // Looks in the overprint table alone: "Menu\ol_race_overprint.mwf" gives null here, while
    // CreateMovieView finds its row in the other table.
    const MovieViewRow* row = MovieViewFactory::FindOverprintViewRow(fileName);
    return row ? MovieViewFactory::CreateFromRow(*row, movie) : nullptr;
}

} // namespace FrontEnd
