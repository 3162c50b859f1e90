/*
 * Shows the standings of one rally stage in a paged table, with stage markers, logos and titles
 * around it. OnShow builds the table and looks up the widgets, and ReceiveData fills them, but
 * only from a delivery that carries the refresh flag. The players' rows come from the query that
 * SelectStandingsRows returns, while everything around the table is read from m_standings. Each
 * refresh ends by replacing a static record, which outlives the view and can be read without it.
 */
#include "game/online/views/OL_RallyStandingsView.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <utility>

#include "game/online/controllers/StandingsRows.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_TableRow.h"
#include "platform/engine/String.h"

namespace {

// The pads' directions: codes 0 to 3 and 6 to 9.
bool IsDirection(int32_t code) { return (code >= 0 && code <= 3) || (code >= 6 && code <= 9); }

// Accepts a null clip, so callers need to test only the label they get back.
Widgets::Label* MenuLabel(Widgets::Widget* clip)
{
    return clip ? dynamic_cast<Widgets::Label*>(clip->FindChild("TXT_menu")) : nullptr;
}

} // namespace

// Shared by all instances: its refresh count runs on from one page to the next, while m_iRefreshes
// starts at 0 in each view.
OL_RallyStandingsView::Record OL_RallyStandingsView::s_record;

OL_RallyStandingsView::OL_RallyStandingsView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : OL_BaseView(movie, name, parent)
{
}

OL_RallyStandingsView::~OL_RallyStandingsView() = default;

uint32_t OL_RallyStandingsView::NamedColour(const char* name) const
{
    uint32_t argb = kOpaqueWhite;
    CXR_ZPlayer* player = GetPlayer();
    // Failure returns the constant and not argb, so the result doesn't depend on what an
    // unsuccessful Find leaves there.
    if (!player || !name || !player->GetColorsDictionary().Find(ZUN::CObjectId(name), &argb)) return kOpaqueWhite;
    return argb;
}

void OL_RallyStandingsView::OnShow()
{
    OL_BaseView::OnShow();
    // The IsBuilt test keeps a later OnShow from setting up a built table again. The columns are
    // named only once Setup has succeeded.
    if (!m_table.IsBuilt() && m_table.Setup(kRows, 0, std::size(kTextColumns), std::size(kImageColumns), 0,
                                            PTK_TableRow::kAlternativeLayout, true, kOwnRowPrefix, kRowPrefix,
                                            kTableClip)) {
        for (uint32_t i = 0; i < std::size(kTextColumns); ++i) m_table.SetItemNameInRows(i, kTextColumns[i]);
        for (uint32_t i = 0; i < std::size(kImageColumns); ++i) m_table.SetImageNameInRows(i, kImageColumns[i]);
    }
    m_pager.SetTable(&m_table);
    AddPlugin(static_cast<CXR_ZPlugin*>(&m_pager));
    m_pCategoryLogo = dynamic_cast<Widgets::Bitmap*>(FindWidget("IMG_logo"));
    m_pRallyLogo = dynamic_cast<Widgets::Bitmap*>(FindWidget("IMG_rally_logo"));
    m_pTitle = dynamic_cast<Widgets::Label*>(FindWidget("TXT_title"));
    m_pSubtitle = dynamic_cast<Widgets::Label*>(FindWidget("TXT_subtitle"));
    m_pNoPlayers = FindWidget("TXT_noplayers");
    for (int32_t i = 0; i < kStageCount; ++i) {
        char name[24];
        // The clip names count from 00 but the labels from 1: "MOV_stage00" reads 1 and
        // "MOV_stage12" reads 13. The longest name, "MOV_your_stage12", takes 17 bytes with its
        // terminator and fits the buffer.
        std::snprintf(name, sizeof name, "MOV_stage%02d", int(i));
        m_apStages[i] = FindWidget(name);
        std::snprintf(name, sizeof name, "MOV_your_stage%02d", int(i));
        m_apOwnStages[i] = FindWidget(name);
        TextLib::TextEntry number;
        number.SetNumber(i + 1);
        for (Widgets::Widget* clip : {m_apStages[i], m_apOwnStages[i]})
            if (Widgets::Label* label = MenuLabel(clip)) label->SetText(number);
    }
}

bool OL_RallyStandingsView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    // The table gets the first look; an object it takes never reaches the base.
    if (object && m_table.OnOffer(object)) return true;
    return OL_BaseView::OnObjectEvent(object);
}

void OL_RallyStandingsView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    // Names Widgets::View directly, so an OL_BaseView override of this method would not run.
    Widgets::View::ReceiveData(context);
    const MetadataQuery page(context);
    if (!page.GetBool("Controller/DoRefresh")) return;
    ++m_iRefreshes;
    RefreshNavigationFocus(GetMovie());
    const MetadataQuery rows = SelectStandingsRows(page, m_standings);
    m_iRows = int32_t(rows.GetCount());
    m_model.SetQueryResult(rows);
    m_description.ApplyTo(m_model);
    // The table is bound to m_model once; later refreshes change the model's query result and call
    // Refresh. Highlighting row 0 only here keeps a refresh from resetting the highlight through
    // this call. m_model is declared before m_table and so is destroyed after it.
    if (!m_bModelBound) {
        m_table.SetObjectSet(&m_model);
        m_table.SetHighlightedRow(0);
        m_bModelBound = true;
        ++m_iTableBinds;
    }
    m_table.Refresh();
    m_pager.SetSelectedRow();
    if (m_pNoPlayers) m_pNoPlayers->SetVisible(m_iRows == 0);
    const int32_t count = m_standings.GetItemInt("StagesCount", 0);
    const int32_t selected = m_standings.GetItemInt("SelectedStage", 0);
    const int32_t lastRaced = m_standings.GetItemInt("LastRacedStage", 0);
    // Each stage has two clips, of which at most one shows. With count 5, selected 2 and lastRaced
    // 3, the own clip shows at 2 and the plain ones at 0, 1, 3 and 4; plain labels 0 to 2 are
    // white, 3 has the last raced colour, 4 the coming one, and 5 to 12 are hidden. A stage
    // lacking either clip is skipped whole.
    for (int32_t i = 0; i < kStageCount; ++i) {
        Widgets::Widget* stage = m_apStages[i];
        Widgets::Widget* own = m_apOwnStages[i];
        if (!stage || !own) continue;
        const bool listed = i < count;
        stage->SetVisible(listed && i != selected);
        own->SetVisible(listed && i == selected);
        if (!listed) continue;
        if (Widgets::Label* label = MenuLabel(stage))
            label->SetColor(i > lastRaced    ? NamedColour(kComingColour)
                            : i == lastRaced ? NamedColour(kLastRacedColour)
                                             : kOpaqueWhite);
    }
    if (m_pCategoryLogo) {
        const char* logo = m_standings.GetItemString("CurrentCategoryLogo", 0);
        m_pCategoryLogo->SetTextureByName(logo ? logo : "");
    }
    if (m_pRallyLogo) {
        const char* logo = m_standings.GetItemString("CurrentRallyLogo", 0);
        m_pRallyLogo->SetTextureByName(logo ? logo : "");
    }
    if (const auto* rally = static_cast<const TextLib::TextEntry*>(m_standings.GetItemValue("CurrentRallyName", 0));
        rally && m_pTitle)
        m_pTitle->SetText(*rally);
    if (const auto* stage = static_cast<const TextLib::TextEntry*>(m_standings.GetItemValue("SelectedStageName", 0));
        stage && m_pSubtitle)
        m_pSubtitle->SetText(*stage);

    Record record;
    // Read from the old record before it is replaced below, which is what carries the count on.
    record.refreshed = s_record.refreshed + 1;
    record.stages = count;
    record.selected = selected;
    record.lastRaced = lastRaced;
    // The sum reads the widgets' visibility, so it must come after the marker loop; a pair of
    // clips adds at most 1.
    for (int32_t i = 0; i < kStageCount; ++i)
        record.markersShown += (m_apStages[i] && m_apStages[i]->IsVisible()) || (m_apOwnStages[i] && m_apOwnStages[i]->IsVisible());
    for (size_t r = 0; r < rows.GetCount(); ++r) {
        Record::Row row;
        row.position = rows.GetItemInt("Position", r);
        row.name = ReportedPlayerName(rows, "PlayerName", r);
        row.time = rows.GetItemFloat("RallyTime", r);
        row.local = rows.GetItemBool("IsLocalPlayer", r);
        record.rows.push_back(std::move(row));
    }
    s_record = std::move(record);
}

bool OL_RallyStandingsView::OnInputPress(const SInputMessage& message)
{
    // Directions stop here and never reach the base; codes 4 and 5, between the two ranges, still
    // do.
    if (IsDirection(message.code)) return false;
    return OL_BaseView::OnInputPress(message);
}

int32_t OL_RallyStandingsView::OnTransition(CXR_ZTransitionSlot& slot)
{
    const int32_t result = OL_BaseView::OnTransition(slot);
    // A 0 from the base ends the handling, so no gamercard event follows. A negative pager index
    // means no row is selected, and nothing is sent then either.
    if (result == 0) return 0;
    if (ZUN::EqualsNoCaseAscii(slot.name, "GAMERCARD") && m_pager.GetSelectedIndex() >= 0)
        SendEventToController("GAMERCARD", ZUN::GVariant::FromInt(m_pager.GetSelectedIndex()));
    return result;
}
