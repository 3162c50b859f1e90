// The ranking pages' line of the program's run report, once one of them was shown:
// "Qel2 leaderboards: ranking shown N time(s)[ (PAGE)], super special stage shown M time(s)
// [ (PAGE)]", where PAGE, for the page shown now, tells its reads ("reads R, waiting" while
// one runs), the rows the service counted, the first row ("first RANK NAME POINTS", "first
// none") and whether the no-entry panel is up ("no entry shown|hidden"). Once a leaderboard
// row's menu opened (the time records' too), also "Qel2 leaderboard rows: menus N, player
// information M, last for NAME[ with its ghost]" (the player information dialogs its answers
// opened, the row of the last menu and whether it offered the row's ghost), and once a time
// records row's car sheet was asked for, "Qel2 leaderboard car sheets: N, last car ID, driver
// ID|none". Once a car sheet came up, "Qel2 car sheet: shown N time(s)" with the sheet up now
// (its parts bound, the texts of its rows, its rating and pictures) or ", none up". "Qel2
// leaderboard choices:" tells what the ranking pages shown now read: the category, the ranking's mode
// and the filter with its button's text.
#include <cstdio>
#include <string>

#include "game/flow/reports/InRacePagesWatch.h"
#include "game/flow/program/ProgramReportLines.h"
#include "game/online/dialogs/OL_CarInfo.h"
#include "game/online/views/OL_LeaderboardGhostView.h"
#include "game/online/views/OL_LeaderboardRankingView.h"
#include "game/online/views/OL_LeaderboardSSSView.h"
#include "libs/genericlib/StringRoutines.h"
#include "libs/plixplayer/Player.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Widget.h"

namespace {

std::string DescribeLeaderboard(const OL_LeaderboardBaseView& page, OL_LeaderboardPointsModel* model)
{
    std::string text = " (";
    if (!model) return text + "no rows)";
    text += "reads " + std::to_string(model->GetReadCount());
    if (model->IsFetching()) text += ", waiting";
    text += ", rows " + std::to_string(model->GetRowCount()) + ", first ";
    const ONLINE::OnlineRankStatsRow* first = model->GetPointsRow(0);
    if (first)
        text += std::to_string(first->m_iPosition) + " " + ZUN::Utf16ToUtf8(first->GetName()).c_str() + " " + std::to_string(first->m_iA);
    else
        text += "none";
    const Widgets::Widget* panel = page.FindWidget(OL_LeaderboardBaseView::kNoEntryPanel);
    text += std::string(", no entry ") + (panel && panel->IsVisible() ? "shown" : "hidden") + ")";
    return text;
}

// "category KEY|all, [mode M, ]filter all players|friends (button text T)": what the page
// reads now.
std::string DescribeChoices(const OL_LeaderboardBaseView& page, OL_LeaderboardPointsModel* model, int32_t mode)
{
    std::string text = "category ";
    const std::string* key = nullptr;
    if (auto* ranking = dynamic_cast<OL_LeaderboardRankingModel*>(model); ranking && ranking->HasCategory())
        key = &ranking->GetCategoryKey();
    if (auto* sss = dynamic_cast<OL_LeaderboardSSSModel*>(model); sss && sss->HasCategory()) key = &sss->GetCategoryKey();
    text += key ? *key : std::string("all");
    if (mode >= 0) text += ", mode " + std::to_string(mode);
    text += std::string(", filter ") + (page.GetFilter() == OL_LeaderboardBaseView::kFriends ? "friends" : "all players");
    text += " (button text " + std::to_string(page.GetFilterButtonText()) + ")";
    return text;
}

// The car sheet up now as the player reads it: its parts bound to the movie, the texts of its
// rows in the loaded language, the rating's step and the pictures shown.
std::string DescribeCarSheet()
{
    std::string line = "Qel2 car sheet: shown " + std::to_string(OL_CarInfo::GetShownCount()) + " time(s)";
    auto* sheet = const_cast<OL_CarInfo*>(OL_CarInfo::GetOpen());
    if (!sheet) return line + ", none up";
    CXR_ZPlayer* player = CXR_ZPlayer::GetInstance();
    line += ", up with " + std::to_string(sheet->CountBoundParts()) + " of " + std::to_string(OL_CarInfo::GetPartCount()) +
            " parts bound";
    if (!sheet->GetCar()) return line + ", no car";
    line += ": " + InRacePagesWatch::Shown(sheet->GetValue("TXT_car").GetText(), player);
    static const char* const kRows[][2] = {{"TXT_power_title", "TXT_power"},   {"TXT_weight_title", "TXT_weight"},
                                           {"TXT_train_title", "TXT_train"},   {"TXT_displac_title", "TXT_displac"},
                                           {"TXT_hpower_title", "TXT_hpower"}, {"TXT_transm_title", "TXT_transm"},
                                           {"TXT_torque_title", "TXT_torque"}, {"TXT_year_title", "TXT_year"}};
    for (const auto& row : kRows)
        line += "; " + InRacePagesWatch::Shown(sheet->GetTitle(row[0]).GetText(), player) + " " +
                InRacePagesWatch::Shown(sheet->GetValue(row[1]).GetText(), player);
    line += "; " + InRacePagesWatch::Shown(sheet->GetTitle("TXT_rating_title").GetText(), player) + " " +
            std::to_string(sheet->GetRating().GetValue()) + " of " + std::to_string(sheet->GetRating().GetMaximum());
    line += "; logo " + sheet->DescribeImage(sheet->GetBrandImage()) + ", car icon " +
            sheet->DescribeImage(sheet->GetCarImage()) + ", category " + sheet->DescribeImage(sheet->GetCategoryImage());
    return line;
}

void PrintLeaderboards(std::FILE* out)
{
    // The rows' menus of every leaderboard page, the time records' included.
    if (OL_LeaderboardBaseView::GetRowMenuCount() > 0)
        std::fprintf(out, "Qel2 leaderboard rows: menus %d, player information %d, last for %s%s\n",
                     OL_LeaderboardBaseView::GetRowMenuCount(), OL_LeaderboardBaseView::GetPlayerInfoCount(),
                     OL_LeaderboardBaseView::GetLastMenuName().c_str(),
                     OL_LeaderboardBaseView::GetLastMenuGhost() ? " with its ghost" : "");
    if (OL_LeaderboardGhostView::GetCarInfoCount() > 0)
        std::fprintf(out, "Qel2 leaderboard car sheets: %d, last %s\n", OL_LeaderboardGhostView::GetCarInfoCount(),
                     OL_LeaderboardGhostView::GetLastCarInfo().c_str());
    if (OL_CarInfo::GetShownCount() > 0) std::fprintf(out, "%s\n", DescribeCarSheet().c_str());
    if (OL_LeaderboardRankingView::GetShownCount() == 0 && OL_LeaderboardSSSView::GetShownCount() == 0) return;
    std::string line = "Qel2 leaderboards: ranking shown " + std::to_string(OL_LeaderboardRankingView::GetShownCount()) +
                       " time(s)";
    if (const OL_LeaderboardRankingView* ranking = OL_LeaderboardRankingView::GetShown())
        line += DescribeLeaderboard(*ranking, ranking->GetModel());
    line += ", super special stage shown " + std::to_string(OL_LeaderboardSSSView::GetShownCount()) + " time(s)";
    if (const OL_LeaderboardSSSView* sss = OL_LeaderboardSSSView::GetShown()) line += DescribeLeaderboard(*sss, sss->GetModel());
    std::fprintf(out, "%s\n", line.c_str());
    // The choices of the ranking pages shown now.
    std::string choices;
    if (const OL_LeaderboardRankingView* ranking = OL_LeaderboardRankingView::GetShown())
        choices += "ranking " + DescribeChoices(*ranking, ranking->GetModel(), ranking->GetMode());
    if (const OL_LeaderboardSSSView* sss = OL_LeaderboardSSSView::GetShown())
        choices += std::string(choices.empty() ? "" : "; ") + "super special stage " + DescribeChoices(*sss, sss->GetModel(), -1);
    if (!choices.empty()) std::fprintf(out, "Qel2 leaderboard choices: %s\n", choices.c_str());
}

const bool s_leaderboardsReportAdded = ProgramReportLines::Add(&PrintLeaderboards);

} // namespace
