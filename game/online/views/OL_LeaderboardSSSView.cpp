/*
 * Shows a ranking table whose single choice is a category. The page stores that choice, hands it
 * to the model on creation and on each change, and then asks the base to reload. A static pointer
 * and a counter record which page was shown last and how often.
 */
#include "game/online/views/OL_LeaderboardSSSView.h"

#include <iterator>

#include "libs/widget/PTK_TableRow.h"

namespace {

constexpr const char* kSSSTextItems[] = {"TXT_num", "TXT_player", "TXT_exp_pts", "TXT_level", "TXT_level_name"};

} // namespace

const OL_LeaderboardSSSView* OL_LeaderboardSSSView::s_pShown = nullptr;
int32_t OL_LeaderboardSSSView::s_iShown = 0;

OL_LeaderboardSSSView::OL_LeaderboardSSSView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : OL_LeaderboardBaseView(movie, name, parent)
{
}

OL_LeaderboardSSSView::~OL_LeaderboardSSSView()
{
    // A newer page may already have replaced this one, so the pointer is cleared only if it still
    // names this object.
    if (s_pShown == this) s_pShown = nullptr;
}

std::unique_ptr<OL_LeaderboardRows> OL_LeaderboardSSSView::CreateModel()
{
    auto model = std::make_unique<OL_LeaderboardSSSModel>();
    // A category chosen before the model existed is applied here; null stands for all categories.
    model->SetCategory(m_bCategory ? m_sCategory.c_str() : nullptr);
    return model;
}

void OL_LeaderboardSSSView::OnShow()
{
    OL_LeaderboardBaseView::OnShow();
    PTK_Table& table = GetTable();
    // Runs once per table, as IsBuilt stays in the way on later shows.
    if (!table.IsBuilt() && table.Setup(kPageSize, 0, std::size(kSSSTextItems), 0, 0, PTK_TableRow::kAlternativeLayout,
                                        true, "BTN_your", "BTN_row", kTableClip))
        for (uint32_t i = 0; i < std::size(kSSSTextItems); ++i) table.SetItemNameInRows(i, kSSSTextItems[i]);
    s_pShown = this;
    ++s_iShown;
}

void OL_LeaderboardSSSView::SelectCategory(const char* key)
{
    // The flag is needed because a null key and an empty one leave the same string behind.
    m_bCategory = key != nullptr;
    m_sCategory = key ? key : "";
    if (OL_LeaderboardSSSModel* model = GetModel()) model->SetCategory(key);
    SetLabelText(kTotalLabel, "EMPTY_STRING", 5);
    Reload(true);
}
