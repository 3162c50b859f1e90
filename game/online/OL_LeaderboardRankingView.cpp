/*
 * Shows the ranking leaderboard by category and by one of two modes. The view keeps both choices
 * itself, so a model created later starts with them, while a model that already exists is updated
 * directly and the list is then reloaded. Showing the page builds the table once and sets the
 * titles that fit the mode.
 */
#include "game/online/OL_LeaderboardRankingView.h"

#include <iterator>

#include "libs/widget/PTK_TableRow.h"
#include "libs/widget/Widget.h"

namespace {

// The position in this array is the item index given to the table's rows, and its length is the
// item count passed to Setup.
constexpr const char* kRankingTextItems[] = {"TXT_num",   "TXT_player", "TXT_exp_pts",  "TXT_level",
                                      "TXT_level_name", "TXT_races", "TXT_victories"};

} // namespace

const OL_LeaderboardRankingView* OL_LeaderboardRankingView::s_pShown = nullptr;
int32_t OL_LeaderboardRankingView::s_iShown = 0;

OL_LeaderboardRankingView::OL_LeaderboardRankingView(CXR_ZFlashFile* movie, const ZUN::TString& name,
                                                     Widgets::View* parent)
    : OL_LeaderboardBaseView(movie, name, parent)
{
}

OL_LeaderboardRankingView::~OL_LeaderboardRankingView()
{
    // Another view may have been shown since, so the pointer is cleared only if it still names
    // this one.
    if (s_pShown == this) s_pShown = nullptr;
}

std::unique_ptr<OL_LeaderboardRows> OL_LeaderboardRankingView::CreateModel()
{
    auto model = std::make_unique<OL_LeaderboardRankingModel>();
    // A null category differs from an empty one; m_bCategory keeps that difference, which the
    // string alone would lose.
    model->SetCategory(m_bCategory ? m_sCategory.c_str() : nullptr);
    model->SetMode(m_iMode);
    return model;
}

void OL_LeaderboardRankingView::OnShow()
{
    OL_LeaderboardBaseView::OnShow();
    PTK_Table& table = GetTable();
    // A table already built keeps its layout on later shows; the items are named only after Setup
    // succeeds.
    if (!table.IsBuilt() && table.Setup(kPageSize, 0, std::size(kRankingTextItems), 0, 0, PTK_TableRow::kAlternativeLayout,
                                        true, "BTN_your", "BTN_row", kTableClip))
        for (uint32_t i = 0; i < std::size(kRankingTextItems); ++i) table.SetItemNameInRows(i, kRankingTextItems[i]);
    SetLabelText("TXT_levelname_title", "OL_LEADERBOARD_LABELS", 4);
    SetLabelText("TXT_races_title", "OL_LEADERBOARD_LABELS", 7);
    SetLabelText("TXT_victories_title", "OL_LEADERBOARD_LABELS", 8);
    ShowTitles();
    s_pShown = this;
    ++s_iShown;
}

void OL_LeaderboardRankingView::ShowTitles()
{
    SetWidgetVisible("TXT_levelname_title", m_iMode == 0);
    SetWidgetVisible("TXT_races_title", m_iMode == 1);
    SetWidgetVisible("TXT_victories_title", m_iMode == 1);
}

void OL_LeaderboardRankingView::SelectCategory(const char* key)
{
    m_bCategory = key != nullptr;
    m_sCategory = key ? key : "";
    if (OL_LeaderboardRankingModel* model = GetModel()) model->SetCategory(key);
    SetLabelText(kTotalLabel, "EMPTY_STRING", 5);
    Reload(true);
}

void OL_LeaderboardRankingView::SelectMode(int32_t mode)
{
    // Any value other than 1 becomes mode 0, so 7 selects the level name column.
    m_iMode = mode == 1 ? 1 : 0;
    if (OL_LeaderboardRankingModel* model = GetModel()) model->SetMode(m_iMode);
    ShowTitles();
    SetLabelText(kTotalLabel, "EMPTY_STRING", 5);
    Reload(true);
}
