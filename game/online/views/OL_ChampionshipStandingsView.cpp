/*
 * Turns each delivery of standings into table rows, flags and a static record of what was shown.
 * OnShow has to come first: it builds the table, names its cells and looks up the flag bitmaps
 * that ReceiveData fills. The table reads the view's own model, bound once, so later deliveries
 * only change the model's query and refresh. The pager holds the selected row that OnTransition
 * sends to the controller.
 */
#include "game/online/views/OL_ChampionshipStandingsView.h"

#include <cstdio>
#include <string>
#include <utility>

#include "game/dataviews/OnlineRecords.h"
#include "game/online/controllers/StandingsRows.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_TableRow.h"
#include "platform/engine/String.h"

namespace {

// The row's cells: the number, the name and the total, then one points label per event;
// the car's logo, then one image per event (its power stage mark).
constexpr uint32_t kFixedTexts = 3;
constexpr uint32_t kFixedImages = 1;
constexpr uint32_t kTexts = kFixedTexts + OL_ChampionshipStandingsView::kEventCount;
constexpr uint32_t kImages = kFixedImages + OL_ChampionshipStandingsView::kEventCount;

} // namespace

OL_ChampionshipStandingsView::Record OL_ChampionshipStandingsView::s_record;

OL_ChampionshipStandingsView::OL_ChampionshipStandingsView(CXR_ZFlashFile* movie, const ZUN::TString& name,
                                                           Widgets::View* parent)
    : OL_BaseView(movie, name, parent)
{
}

OL_ChampionshipStandingsView::~OL_ChampionshipStandingsView() = default;

void OL_ChampionshipStandingsView::OnShow()
{
    OL_BaseView::OnShow();
    // Setup and the cell names are skipped once the table is built, so a later show reuses both.
    // If Setup fails, no cell is named.
    if (!m_table.IsBuilt() && m_table.Setup(kRows, 0, kTexts, kImages, 0, PTK_TableRow::kAlternativeLayout, true,
                                            kOwnRowPrefix, kRowPrefix, kTableClip)) {
        m_table.SetItemNameInRows(0, "TXT_num");
        m_table.SetItemNameInRows(1, "TXT_player");
        m_table.SetItemNameInRows(2, "TXT_total");
        m_table.SetImageNameInRows(0, "IMG_carBrandBig");
        for (int32_t i = 0; i < kEventCount; ++i) {
            char name[24];
            std::snprintf(name, sizeof name, "TXT_track_%02d", int(i));
            // Event columns sit behind the fixed ones: event 4 is text column 7, named
            // TXT_track_04, and image column 5, named IMG_PS_track_04.
            m_table.SetItemNameInRows(kFixedTexts + uint32_t(i), name);
            std::snprintf(name, sizeof name, "IMG_PS_track_%02d", int(i));
            m_table.SetImageNameInRows(kFixedImages + uint32_t(i), name);
        }
    }
    // The pager keeps the selection: the rows take no focus.
    m_table.SetRowsNavigable(false);
    m_pager.SetTable(&m_table);
    AddPlugin(static_cast<CXR_ZPlugin*>(&m_pager));
    Widgets::Widget* flags = FindWidget(kFlagsClip);
    for (int32_t i = 0; i < kEventCount; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "MOV_rally%02d", int(i));
        Widgets::Widget* rally = flags ? flags->FindChild(name) : nullptr;
        m_apFlags[i] = rally ? dynamic_cast<Widgets::Bitmap*>(rally->FindChild("IMG_flag")) : nullptr;
    }
}

bool OL_ChampionshipStandingsView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    if (object && m_table.OnOffer(object)) return true;
    return OL_BaseView::OnObjectEvent(object);
}

void OL_ChampionshipStandingsView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    Widgets::View::ReceiveData(context);
    RefreshNavigationFocus(GetMovie());
    const MetadataQuery page(context);
    // Also fills m_standings, from which the flags are selected further down, so this call has to
    // precede that.
    const MetadataQuery rows = SelectStandingsRows(page, m_standings);
    m_iRows = int32_t(rows.GetCount());
    m_model.SetQueryResult(rows);
    m_description.ApplyTo(m_model);
    if (!m_bModelBound) {
        m_table.SetObjectSet(&m_model);
        m_bModelBound = true;
        ++m_iTableBinds;
    }
    m_table.Refresh();
    m_pager.SetSelectedRow();
    MetadataQuery flags;
    m_standings.SelectFromItem("Flags/Flag", flags, 0);
    for (int32_t i = 0; i < kEventCount; ++i) {
        Widgets::Bitmap* flag = m_apFlags[i];
        if (!flag) continue;
        // With five flags delivered, bitmaps 0 to 4 show and 5 to 12 are hidden, so a shorter
        // delivery leaves no old flag visible.
        const bool held = size_t(i) < flags.GetCount();
        if (held) {
            const char* texture = flags.GetItemString("FlagName", size_t(i));
            flag->SetTextureByName(texture ? texture : "");
        }
        flag->SetVisible(held);
    }

    Record record;
    // The new record replaces the static one whole at the end: flags and rows start empty each
    // time, and only the count carries over, across instances of the view too.
    record.delivered = s_record.delivered + 1;
    for (size_t i = 0; i < flags.GetCount(); ++i) {
        const char* texture = flags.GetItemString("FlagName", i);
        record.flags.emplace_back(texture ? texture : "");
    }
    for (size_t r = 0; r < rows.GetCount(); ++r) {
        Record::Row row;
        row.position = rows.GetItemInt("Position", r);
        row.name = ReportedPlayerName(rows, "PlayerName", r);
        // A row without a Points value is still recorded, with an empty list, so record indexes
        // stay equal to item indexes for the window pass below.
        if (const auto* points =
                static_cast<const DataView::OLChampionshipStandingsOverviewPoints*>(rows.GetItemValue("Points", r)))
            for (int32_t point : points->Point) row.points.push_back(point);
        row.total = rows.GetItemInt("TotalPoints", r);
        row.local = rows.GetItemBool("IsLocalPlayer", r);
        record.rows.push_back(std::move(row));
    }
    // The points columns as the rows in the table's window show them.
    TextDictionarySet* dictionaries = GetPlayer() ? &GetPlayer()->GetTextDictionarySet() : nullptr;
    for (uint32_t r = 0; m_table.IsBuilt() && r < m_table.GetRowCount(); ++r) {
        // Table row r shows item first + r: with first item 5, row 2 is item 7. If there are ten
        // items, row 6 would be item 11 and is skipped.
        const int64_t item = int64_t(m_table.GetFirstItem()) + r;
        if (item < 0 || size_t(item) >= record.rows.size()) continue;
        PTK_TableObjectSet& cell = m_table.GetRow(r).GetCell();
        for (int32_t i = 0; i < kEventCount; ++i) {
            Widgets::Label* label = cell.GetLabel(kFixedTexts + uint32_t(i));
            std::optional<std::u16string> text;
            if (label && label->IsVisible()) {
                // The copy is resolved, not the label's own entry. A visible cell without text is
                // recorded as an empty string, which keeps it apart from a hidden cell's nullopt.
                TextLib::TextEntry entry = label->GetText();
                entry.Resolve(dictionaries);
                const char16_t* raw = entry.GetRawText(dictionaries);
                text = raw ? raw : u"";
            }
            record.rows[size_t(item)].shown.push_back(std::move(text));
        }
    }
    s_record = std::move(record);
}

int32_t OL_ChampionshipStandingsView::OnTransition(CXR_ZTransitionSlot& slot)
{
    const int32_t result = OL_BaseView::OnTransition(slot);
    if (result == 0) return 0;
    // Reached only when the base returned nonzero. The name matches in any letter case.
    if (ZUN::EqualsNoCaseAscii(slot.name, "GAMERCARD") && m_pager.GetSelectedIndex() >= 0)
        SendEventToController("GAMERCARD", ZUN::GVariant::FromInt(m_pager.GetSelectedIndex()));
    return result;
}
