/*
 * Puts the final standings into one of two tables and blanks the rows of the other. OnShow builds
 * both tables and looks up the cups, which ReceiveData then needs; the first delivery picks a
 * table by the row count, ties it to the model and the first pager, and leaves a copy of the
 * results in a static record that all pages of this class share. After that, OnTransition turns
 * presses into controller events.
 */
#include "game/online/views/OL_ChampionshipFinalResultsView.h"

#include <iterator>
#include <string>
#include <utility>
#include <string_view>

#include "game/online/controllers/StandingsRows.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/PTK_TableRow.h"
#include "platform/engine/String.h"

namespace {

// The table rows' looks: the others' and the local player's.
constexpr uint32_t kRowLayout = PTK_TableRow::kAlternativeLayout;
// A row's state that shows none of its looks.
constexpr int32_t kNoLook = 6;

// Ignores case. "BTN_your_pos" is cut to "BTN_you", so "BTN_your_pos1" matches, while a name
// shorter than the cut prefix does not.
bool StartsWithNoCase(const char* name, const char* prefix)
{
    const std::string_view n(name), p(prefix);
    // Seven characters name a row button or a place clip, whatever follows.
    const size_t length = p.size() < 7 ? p.size() : 7;
    return n.size() >= length && ZUN::EqualsNoCaseAscii(n.substr(0, length), p.substr(0, length));
}

void BuildTable(PTK_Table& table, uint32_t rows, const char* clip)
{
    // A table already built is left alone, and a failed Setup skips the naming. The column counts
    // come from the same arrays that name the columns below, so the two stay in step.
    if (table.IsBuilt() || !table.Setup(rows, 0, std::size(OL_ChampionshipFinalResultsView::kTextColumns),
                                        std::size(OL_ChampionshipFinalResultsView::kImageColumns), 0, kRowLayout, true,
                                        OL_ChampionshipFinalResultsView::kOwnRowPrefix,
                                        OL_ChampionshipFinalResultsView::kRowPrefix, clip))
        return;
    for (uint32_t i = 0; i < std::size(OL_ChampionshipFinalResultsView::kTextColumns); ++i)
        table.SetItemNameInRows(i, OL_ChampionshipFinalResultsView::kTextColumns[i]);
    for (uint32_t i = 0; i < std::size(OL_ChampionshipFinalResultsView::kImageColumns); ++i)
        table.SetImageNameInRows(i, OL_ChampionshipFinalResultsView::kImageColumns[i]);
}

} // namespace

OL_ChampionshipFinalResultsView::Record OL_ChampionshipFinalResultsView::s_record;

OL_ChampionshipFinalResultsView::OL_ChampionshipFinalResultsView(CXR_ZFlashFile* movie, const ZUN::TString& name,
                                                                 Widgets::View* parent)
    : DynamicModelView(movie, name, parent)
{
}

OL_ChampionshipFinalResultsView::~OL_ChampionshipFinalResultsView() = default;

void OL_ChampionshipFinalResultsView::HideUnusedNavButton(const char* plugin, const char* clip)
{
    Widgets::Plugin* bar = FindPlugin(plugin);
    Widgets::Widget* buttons = bar ? bar->FindChildByName(clip) : nullptr;
    Widgets::Widget* button = buttons ? buttons->FindChild(kUnusedNavButton) : nullptr;
    if (!button) return;
    button->SetVisible(false);
    button->SetEnabled(false);
}

void OL_ChampionshipFinalResultsView::HideRows(PTK_Table& table)
{
    for (uint32_t r = 0; r < table.GetRowCount(); ++r) table.GetRow(r).SetState(kNoLook);
}

void OL_ChampionshipFinalResultsView::OnShow()
{
    BuildTable(m_podium, kPodiumRows, kPodiumClip);
    BuildTable(m_others, kOtherRows, kOtherPlacesClip);
    HideUnusedNavButton(kPodiumNavBar, kPodiumNavButtons);
    HideUnusedNavButton(kOtherPlacesNavBar, kOtherPlacesNavButtons);
    // The cups wait for the places they crown.
    for (uint32_t i = 0; i < kCupCount; ++i)
        if ((m_apCups[i] = FindWidget(kCupNames[i]))) m_apCups[i]->SetVisible(false);
    Widgets::View::OnShow();
}

bool OL_ChampionshipFinalResultsView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    // The podium gets the first offer, and an object it takes is not offered to the other table.
    // What neither takes goes on to the base; a null object skips both.
    if (object && (m_podium.OnOffer(object) || m_others.OnOffer(object))) return true;
    return DynamicModelView::OnObjectEvent(object);
}

void OL_ChampionshipFinalResultsView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    // Stands before the once-only test, so the base still gets later refreshes. Widgets::View's
    // handling is called directly, not DynamicModelView's.
    Widgets::View::ReceiveData(context);
    // The final standings do not change: the page is filled once.
    if (m_bFilled) return;
    m_bFilled = true;
    const MetadataQuery page(context);
    const MetadataQuery rows = SelectStandingsRows(page, m_standings);
    m_iRows = int32_t(rows.GetCount());
    // One cup for each listed place: two rows show gold and silver and keep bronze hidden. Three
    // rows or more show every cup found, whichever table is used.
    for (uint32_t i = 0; i < kCupCount; ++i)
        if (m_apCups[i]) m_apCups[i]->SetVisible(int32_t(i) < m_iRows);
    m_model.SetQueryResult(rows);
    GetDescription().ApplyTo(m_model);
    // Three players give 3 < 4 and the podium, which has three rows; a fourth switches to the
    // other table, whose four rows hold them all, and a fifth needs paging.
    const bool podium = m_iRows < kOtherPlacesFrom;
    PTK_Table& shown = podium ? m_podium : m_others;
    PTK_Table& unused = podium ? m_others : m_podium;
    HideUnusedNavButton(podium ? kPodiumNavBar : kOtherPlacesNavBar,
                        podium ? kPodiumNavButtons : kOtherPlacesNavButtons);
    shown.SetObjectSet(&m_model);
    // The first pager gets the table in use in either layout, so OnTransition can take the
    // selected row from it without knowing which one was picked.
    m_firstPager.SetTable(&shown);
    m_secondPager.SetTable(&unused);
    HideRows(unused);
    m_pShown = &shown;
    // The pagers keep the place: the rows take no focus.
    m_podium.SetRowsNavigable(false);
    m_others.SetRowsNavigable(false);
    m_firstPager.Revalidate();
    AddPlugin(static_cast<CXR_ZPlugin*>(&m_firstPager));
    AddPlugin(static_cast<CXR_ZPlugin*>(&m_secondPager));

    Record record;
    // The count is carried over from the old record, while the rows and cups start empty and
    // describe this fill alone.
    record.filled = s_record.filled + 1;
    record.otherPlaces = !podium;
    for (uint32_t i = 0; i < kCupCount; ++i) record.cupsShown += m_apCups[i] && m_apCups[i]->IsVisible() ? 1 : 0;
    // Walks all the standings, not just the rows the table has room for at once.
    for (size_t r = 0; r < rows.GetCount(); ++r) {
        Record::Row row;
        row.position = rows.GetItemInt("BaseInfo/Position", r);
        row.name = ReportedPlayerName(rows, "BaseInfo/PlayerName", r);
        row.score = rows.GetItemInt("Score", r);
        row.local = rows.GetItemBool("BaseInfo/IsLocalPlayer", r);
        record.rows.push_back(std::move(row));
    }
    s_record = std::move(record);
}

int32_t OL_ChampionshipFinalResultsView::OnTransition(CXR_ZTransitionSlot& slot)
{
    const int32_t result = Widgets::View::OnTransition(slot);
    if (result == 0) return 0;
    const char* name = slot.name;
    // The seven-character cut makes these tests broad: "BTN_pos2" and "MOV_your_pos" both send
    // "CONFIRM", with an empty value that does not tell which row was pressed.
    if (ZUN::EqualsNoCaseAscii(name, "CONFIRM") || StartsWithNoCase(name, kRowPrefix) ||
        StartsWithNoCase(name, kOwnRowPrefix) || StartsWithNoCase(name, "MOV_pos") ||
        StartsWithNoCase(name, "MOV_your_pos"))
        SendEventToController("CONFIRM", ZUN::GVariant());
    else if (ZUN::EqualsNoCaseAscii(name, "GAMERCARD"))
        SendEventToController("GAMERCARD", ZUN::GVariant::FromInt(m_firstPager.GetSelectedIndex()));
    return result;
}
