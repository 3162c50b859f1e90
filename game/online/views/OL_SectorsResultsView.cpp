/*
 * Runs six tables, five for single sectors and a last one for the list of the sector in focus. The
 * controller owns the choice of sector: input and focus changes only send it events, and the focus
 * clips follow when ReceiveData brings a new TotalsSector. m_Standings keeps a copy of the last
 * delivery, which the event handlers use to compare sectors and find players. Table, model and
 * list share one index, so their orders must stay the same.
 */
#include "game/online/views/OL_SectorsResultsView.h"

#include <cstdio>
#include <iterator>

#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_TableRow.h"
#include "platform/engine/String.h"

OL_SectorsResultsView::OL_SectorsResultsView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : OL_BaseResultsView(movie, name, parent)
{
    // The page has tables of its own.
    m_bStandardTable = false;
    // The clips get their names here, before OnShow links them to their tables.
    for (uint32_t i = 0; i < kSectorTables; ++i) {
        m_aNoFocus[i].SetName("MOV_no_focus");
        m_aFocus[i].SetName("MOV_focus");
    }
}

OL_SectorsResultsView::~OL_SectorsResultsView() = default;

void OL_SectorsResultsView::OnShow()
{
    for (uint32_t i = 0; i < kTables; ++i) {
        PTK_Table& table = m_aTables[i];
        // A view shown again keeps the tables it has already built; the steps below the block run
        // on each show.
        if (!table.IsBuilt()) {
            char clip[24];
            // Indices 0 to 4 give "MOV_sector_00" to "MOV_sector_04"; index 5 is the full list.
            if (i < kSectorTables) std::snprintf(clip, sizeof clip, "MOV_sector_0%01u", unsigned(i));
            else std::snprintf(clip, sizeof clip, "MOV_ol_players");
            if (table.Setup(i < kSectorTables ? kSectorRows : kListRows, 0, std::size(kTextColumns),
                            std::size(kImageColumns), 0, PTK_TableRow::kAlternativeLayout, true, kOwnRowPrefix,
                            kRowPrefix, clip)) {
                for (uint32_t c = 0; c < std::size(kTextColumns); ++c) table.SetItemNameInRows(c, kTextColumns[c]);
                for (uint32_t c = 0; c < std::size(kImageColumns); ++c) table.SetImageNameInRows(c, kImageColumns[c]);
            }
        }
        table.SetRowsNavigable(false);
        if (i < kSectorTables) {
            table.LinkMovieObjectChain(&m_aNoFocus[i]);
            table.LinkMovieObjectChain(&m_aFocus[i]);
            // Sector 0 looks focused until the first delivery names the real one.
            m_aFocus[i].SetVisible(i == 0);
            m_aNoFocus[i].SetVisible(i != 0);
        }
    }
    m_aTables[kSectorTables - 1].SetHighlightedRow(0);
    m_pPowerTitle = dynamic_cast<Widgets::Label*>(FindWidget("TXT_title_sector06"));
    OL_BaseResultsView::OnShow();
}

// The order here must match the paths in ReceiveData, because OnTransition uses a row number from
// a table to index the list returned here. An index past the end gives the totals list.
const DataView::OLBaseResultRowList& OL_SectorsResultsView::ListOf(uint32_t table) const
{
    const DataView::OLBaseResultRowList* lists[] = {&m_Standings.Sector1, &m_Standings.Sector2, &m_Standings.Sector3,
                                                    &m_Standings.Sector4, &m_Standings.Sector5,
                                                    &m_Standings.CurrentSectorTotals};
    return *lists[table < kTables ? table : kTables - 1];
}

void OL_SectorsResultsView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    OL_BaseResultsView::ReceiveData(context);
    // Copied by value so that later events can read it; a delivery without the record leaves the
    // previous copy in place.
    if (const auto* standings = static_cast<const DataView::OLSectorsStandings*>(GetStandings().GetItem(0)))
        m_Standings = *standings;
    const char* lists[] = {"Sector1/Result", "Sector2/Result", "Sector3/Result",
                           "Sector4/Result", "Sector5/Result", "CurrentSectorTotals/Result"};
    for (uint32_t i = 0; i < kTables; ++i) {
        MetadataQuery rows;
        GetStandings().SelectFromItem(lists[i], rows, 0);
        m_aModels[i].SetQueryResult(rows);
        GetDescription().ApplyTo(m_aModels[i]);
        // Each table is bound to its model only once. Later deliveries change the model's query
        // and refresh the table.
        if (!m_bModelsBound) m_aTables[i].SetObjectSet(&m_aModels[i]);
        m_aTables[i].Refresh();
    }
    m_bModelsBound = true;
    const int32_t sector = m_Standings.TotalsSector;
    if (m_pTitle) m_pTitle->SetText(TextLib::TextEntry("OL_GOTO_SECTOR", 0));
    if (m_pSubtitle) m_pSubtitle->SetText(TextLib::TextEntry("OL_SECTOR", uint16_t(sector < 0 ? 0 : sector)));
    const MetadataQuery page(context);
    MetadataQuery controller;
    page.Select("Controller", controller);
    ShowNavButton(kNavConfirm, controller.GetItemBool("CanProceed", 0));
    if (controller.GetItemBool("IsPowerStage", 0) && m_pPowerTitle)
        m_pPowerTitle->SetText(TextLib::TextEntry("OL_STANDINGS_TITLES", 4));
    UpdateWaitingCountdown(context);
    for (uint32_t i = 0; i < kSectorTables; ++i) {
        // Exactly one clip of each pair is visible. A sector outside 0 to 4 leaves all five tables
        // unfocused.
        m_aNoFocus[i].SetVisible(int32_t(i) != sector);
        m_aFocus[i].SetVisible(int32_t(i) == sector);
    }
}

bool OL_SectorsResultsView::OnInputPress(const SInputMessage& message)
{
    if (IsUp(message.code)) {
        SendEventToController("NEXT_SECTOR", ZUN::GVariant());
        return false;
    }
    if (IsDown(message.code)) {
        SendEventToController("PREV_SECTOR", ZUN::GVariant());
        return false;
    }
    return OL_BaseResultsView::OnInputPress(message);
}

int32_t OL_SectorsResultsView::FindHighlightedTable() const
{
    for (uint32_t i = 0; i < kTables; ++i)
        if (m_aTables[i].GetHighlightedRow() >= 0) return int32_t(i);
    return -1;
}

void OL_SectorsResultsView::OnFocusChanged(const CXR_ZPlacedObjRef& focus)
{
    OL_BaseResultsView::OnFocusChanged(focus);
    const int32_t table = FindHighlightedTable();
    // The full list is not a sector, so a highlight there selects nothing. Skipping the sector
    // already in focus avoids sending an event that would change nothing.
    if (table < 0 || table >= int32_t(kSectorTables) || table == m_Standings.TotalsSector) return;
    SendEventToController("SET_SECTOR", ZUN::GVariant::FromInt(table));
}

int32_t OL_SectorsResultsView::OnTransition(CXR_ZTransitionSlot& slot)
{
    const int32_t result = OL_BaseResultsView::OnTransition(slot);
    // The base has already handled the slot and its result is returned on every path; the event is
    // an addition for this one name, compared without regard to case.
    if (!ZUN::EqualsNoCaseAscii(slot.name, "GAMERCARDUID")) return result;
    const int32_t table = FindHighlightedTable();
    if (table < 0) return result;
    const DataView::OLBaseResultRowList& list = ListOf(uint32_t(table));
    const int32_t row = m_aTables[size_t(table)].GetHighlightedRow();
    // The table can have more rows than the list has entries: with one result, highlighted row 1
    // is past the end and sends id 0.
    const uint64_t id = size_t(row) < list.Result.Count() ? list.Result[size_t(row)].PlayerKey : 0;
    SendEventToController("GAMERCARDUID", ZUN::GVariant::FromUInt64(id));
    return result;
}

bool OL_SectorsResultsView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    if (object)
        for (PTK_Table& table : m_aTables)
            if (table.OnOffer(object)) return true;
    return OL_BaseResultsView::OnObjectEvent(object);
}

void OL_SectorsResultsView::Update(float dt)
{
    OL_BaseResultsView::Update(dt);
    m_countdown.Update(dt);
}
