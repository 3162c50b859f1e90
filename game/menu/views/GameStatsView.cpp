/*
 * Fills a fixed set of movie rows with one page of statistics and turns changes on two switches
 * into controller events. OnShow caches the rows, labels and switches by name; a part the movie
 * lacks stays null and is skipped later. The chosen page is not stored here: a page change only
 * asks for a refresh, and ReceiveData reads the switch when the data comes in. The view observes
 * the switches from OnShow until it is shown again or destroyed.
 */
#include "game/menu/views/GameStatsView.h"

#include <algorithm>
#include <cstdio>

#include "game/dataviews/ResultRecords.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/widget/Label.h"
#include "libs/widget/Switch.h"

GameStatsView::GameStatsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent) : View(movie, name, parent) {}

GameStatsView::~GameStatsView() { StopObserving(); }

// Both pointers are cleared after the removal, so a repeated call does nothing. OnShow and the
// destructor both depend on that.
void GameStatsView::StopObserving()
{
    if (m_pCategorySwitch) m_pCategorySwitch->RemoveObserver(this);
    if (m_pPageSwitch) m_pPageSwitch->RemoveObserver(this);
    m_pCategorySwitch = m_pPageSwitch = nullptr;
}

void GameStatsView::OnShow()
{
    View::OnShow();
    Widgets::Widget* table = FindWidget("MOV_table");
    for (int32_t i = 0; i < kRows; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "MOV_row%02d", int(i));
        // A movie without "MOV_table" may hold the rows directly, so they are then searched for
        // from the view itself. Row 3 is "MOV_row03" in both cases.
        Widgets::Widget* row = table ? table->FindChild(name) : FindWidget(name);
        m_aRows[size_t(i)] = row;
        m_aCategories[size_t(i)] = row ? dynamic_cast<Widgets::Label*>(row->FindChild("TXT_category")) : nullptr;
        m_aValues[size_t(i)] = row ? dynamic_cast<Widgets::Label*>(row->FindChild("TXT_value")) : nullptr;
    }
    // The old switches are left before the members are overwritten; otherwise a second showing
    // would lose the pointers needed to remove this observer.
    StopObserving();
    m_pCategorySwitch = dynamic_cast<Widgets::Switch*>(FindPlugin("CategorySwitch"));
    m_pPageSwitch = dynamic_cast<Widgets::Switch*>(FindPlugin("PageSwitch"));
    if (m_pCategorySwitch) m_pCategorySwitch->AddObserver(this);
    if (m_pPageSwitch) m_pPageSwitch->AddObserver(this);
}

int32_t GameStatsView::OnFrameLabel(const char* label)
{
    const int32_t result = View::OnFrameLabel(label);
    if (label && PlixName::EqualNoCase(label, "FRM_NAV_EN")) SendEventToController("CATEGORY", ZUN::GVariant());
    return result;
}

void GameStatsView::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    if (event != Widgets::Switch::kValueChangedEvent) return;
    // The null test on the source matters when the movie has no such switch: a null source would
    // otherwise equal the null member and GetValue would be called through it.
    if (source && source == static_cast<IObject*>(m_pCategorySwitch))
        SendEventToController("CATEGORY", ZUN::GVariant::FromInt(m_pCategorySwitch->GetValue()));
    else if (source && source == static_cast<IObject*>(m_pPageSwitch))
        SendEventToController("REFRESH", ZUN::GVariant());
}

void GameStatsView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    View::ReceiveData(context);
    if (m_reader.GetContext() != context) m_reader.SetContext(context);
    if (!context) return;
    const auto* stats = static_cast<const DataView::GameStatsContainer*>(m_reader.ResolveRegistryPathText("Controller/Stats"));
    if (!stats) return;
    Widgets::Widget* fewer = FindWidget("MOV_bkg_8_row");
    Widgets::Widget* ten = FindWidget("MOV_bkg_9_row");
    if (!stats->IsDataSet) {
        for (int32_t i = 0; i < kRows; ++i) {
            if (Widgets::Label* label = m_aCategories[size_t(i)]) label->SetTextById("LOADING", 0);
            if (Widgets::Label* label = m_aValues[size_t(i)]) label->SetTextById("EMPTY_STRING", 1);
        }
        if (fewer) fewer->SetVisible(false);
        if (ten) ten->SetVisible(true);
        return;
    }
    // Without a page switch the first page is shown. A value outside 1 to 3 gives no page, and the
    // rows keep what they had.
    const int32_t choice = m_pPageSwitch ? m_pPageSwitch->GetValue() : 1;
    const DataView::GameStatsPage* page = choice == 1   ? &stats->StatsOne
                                          : choice == 2 ? &stats->StatsTwo
                                          : choice == 3 ? &stats->StatsThree
                                                        : nullptr;
    if (!page) return;
    // The movie has ten rows: entries past the tenth are not shown.
    const size_t entries = std::min(page->LabelsNames.Count(), page->Values.Count());
    // The shorter list sets the count, so neither is read past its end: 7 names with 9 values give
    // 7 rows, 12 names with 11 values give 10.
    const int32_t n = entries < size_t(kRows) ? int32_t(entries) : kRows;
    if (fewer) fewer->SetVisible(n < kRows);
    if (ten) ten->SetVisible(n == kRows);
    for (int32_t i = 0; i < kRows; ++i) {
        if (Widgets::Widget* row = m_aRows[size_t(i)]) row->SetVisible(i < n);
        if (i >= n) continue;
        if (Widgets::Label* label = m_aCategories[size_t(i)]) label->SetText(page->LabelsNames[size_t(i)]);
        if (Widgets::Label* label = m_aValues[size_t(i)]) label->SetText(page->Values[size_t(i)]);
    }
}
