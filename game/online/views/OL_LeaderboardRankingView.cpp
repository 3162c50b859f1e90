/*
 * Keeps the chosen category and mode in the page itself and pushes them into the model whenever
 * either changes or a new model is made. The mode switch reads its two rows from m_modeOptions and
 * reports a change through OnNotify, which leads to SelectMode, new titles and a reload. The
 * switch holds pointers to the page and to that member, so both must be taken back before the page
 * goes. A static pointer names the page shown last.
 */
#include "game/online/views/OL_LeaderboardRankingView.h"

#include <iterator>

#include "libs/widget/PTK_TableRow.h"
#include "libs/widget/Switch.h"
#include "libs/widget/Widget.h"

namespace {

constexpr const char* kRankingTextItems[] = {"TXT_num",   "TXT_player", "TXT_exp_pts",  "TXT_level",
                                      "TXT_level_name", "TXT_races", "TXT_victories"};

} // namespace

const OL_LeaderboardRankingView* OL_LeaderboardRankingView::s_pShown = nullptr;
int32_t OL_LeaderboardRankingView::s_iShown = 0;

OL_LeaderboardRankingView::OL_LeaderboardRankingView(CXR_ZFlashFile* movie, const ZUN::TString& name,
                                                     Widgets::View* parent)
    : OL_LeaderboardBaseView(movie, name, parent)
{
    // The key of each option equals its mode number and its text index, so the value the switch
    // reports can go straight to SelectMode.
    PTK_TextfieldMapListModel::Entry modes[2];
    for (int32_t mode = 0; mode < 2; ++mode) {
        modes[mode].key = mode;
        modes[mode].text = TextLib::TextEntry("OL_LEADERBOARD_MODE", uint16_t(mode));
    }
    m_modeOptions.SetTexts(modes, 2);
}

OL_LeaderboardRankingView::~OL_LeaderboardRankingView()
{
    // The switch outlives the page's own members: it lets the mode rows go first.
    if (m_pModeSwitch) m_pModeSwitch->SetModel(nullptr);
    StopObservingModeSwitch();
    // Another ranking page may have been shown since; its pointer must not be cleared here.
    if (s_pShown == this) s_pShown = nullptr;
}

// Also forgets the switch, so anything that still needs the pointer has to run before this call.
void OL_LeaderboardRankingView::StopObservingModeSwitch()
{
    if (m_pModeSwitch) m_pModeSwitch->RemoveObserver(this);
    m_pModeSwitch = nullptr;
}

void OL_LeaderboardRankingView::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    // Events of the switch end here, whatever their kind; the base sees those of other sources.
    if (m_pModeSwitch && source == static_cast<IObject*>(m_pModeSwitch)) {
        if (event == Widgets::Switch::kValueChangedEvent) SelectMode(int32_t(intptr_t(argument)));
        return;
    }
    OL_LeaderboardBaseView::OnNotify(source, event, argument);
}

// Starts the model with the page's stored choice, so a category or mode selected before the model
// existed is not lost.
std::unique_ptr<OL_LeaderboardRows> OL_LeaderboardRankingView::CreateModel()
{
    auto model = std::make_unique<OL_LeaderboardRankingModel>();
    model->SetCategory(m_bCategory ? m_sCategory.c_str() : nullptr);
    model->SetMode(m_iMode);
    return model;
}

void OL_LeaderboardRankingView::OnShow()
{
    OL_LeaderboardBaseView::OnShow();
    PTK_Table& table = GetTable();
    if (!table.IsBuilt() && table.Setup(kPageSize, 0, std::size(kRankingTextItems), 0, 0, PTK_TableRow::kAlternativeLayout,
                                        true, "BTN_your", "BTN_row", kTableClip))
        for (uint32_t i = 0; i < std::size(kRankingTextItems); ++i) table.SetItemNameInRows(i, kRankingTextItems[i]);
    SetLabelText("TXT_levelname_title", "OL_LEADERBOARD_LABELS", 4);
    SetLabelText("TXT_races_title", "OL_LEADERBOARD_LABELS", 7);
    SetLabelText("TXT_victories_title", "OL_LEADERBOARD_LABELS", 8);
    // The mode switch keeps the page's choice over the page's shows.
    StopObservingModeSwitch();
    m_pModeSwitch = dynamic_cast<Widgets::Switch*>(FindPlugin(kModeSwitch));
    if (m_pModeSwitch) {
        m_pModeSwitch->SetSaveModel(true);
        m_pModeSwitch->SetModel(&m_modeOptions);
        // The stored mode is set before the page observes the switch, so restoring it cannot come
        // back through OnNotify and cause a reload.
        m_pModeSwitch->ChangeValue(m_iMode, false);
        if (!m_pModeSwitch->AddObserver(this)) m_pModeSwitch = nullptr;
    }
    ShowTitles();
    s_pShown = this;
    ++s_iShown;
}

// Mode 0 shows the level name column title; mode 1 shows the races and victories titles instead.
void OL_LeaderboardRankingView::ShowTitles()
{
    SetWidgetVisible("TXT_levelname_title", m_iMode == 0);
    SetWidgetVisible("TXT_races_title", m_iMode == 1);
    SetWidgetVisible("TXT_victories_title", m_iMode == 1);
}

void OL_LeaderboardRankingView::SelectCategory(const char* key)
{
    // The flag keeps "no category" apart from an empty key, which the string alone could not do.
    m_bCategory = key != nullptr;
    m_sCategory = key ? key : "";
    if (OL_LeaderboardRankingModel* model = GetModel()) model->SetCategory(key);
    SetLabelText(kTotalLabel, "EMPTY_STRING", 5);
    Reload(true);
}

void OL_LeaderboardRankingView::SelectMode(int32_t mode)
{
    // Any value other than 1 falls back to mode 0, so 2 or -1 selects the levels.
    m_iMode = mode == 1 ? 1 : 0;
    if (OL_LeaderboardRankingModel* model = GetModel()) model->SetMode(m_iMode);
    ShowTitles();
    SetLabelText(kTotalLabel, "EMPTY_STRING", 5);
    Reload(true);
}
