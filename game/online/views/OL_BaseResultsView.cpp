/*
 * Shows a results page's standings, event markers and logos, and answers its buttons with events
 * to the controller. OnShow builds the table and finds the widgets; ReceiveData then reads the
 * standings and repaints through the pointers OnShow stored, skipping those that were not found.
 * Pages that clear m_bStandardTable go without the table, the pager's setup and the category logo
 * but keep the markers and the rally logo. Button presses go from OnTransition to
 * OnResultsTransition. The waiting count-down runs apart from this, through
 * UpdateWaitingCountdown, which ReceiveData here does not call.
 */
#include "game/online/views/OL_BaseResultsView.h"

#include <cstdio>
#include <iterator>

#include "game/online/controllers/StandingsRows.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/PTK_TableRow.h"
#include "platform/engine/String.h"
#include "libs/text/TextEntry.h"

namespace {

bool StartsWithNoCase(const char* name, const char* prefix, size_t length)
{
    // The prefix must hold at least length characters. With length 7, btn_pos3 matches BTN_pos,
    // while of BTN_your_pos just BTN_you is compared.
    std::string_view n(name);
    return n.size() >= length && ZUN::EqualsNoCaseAscii(n.substr(0, length), std::string_view(prefix, length));
}

} // namespace

OL_BaseResultsView::OL_BaseResultsView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : OL_BaseView(movie, name, parent)
{
}

OL_BaseResultsView::~OL_BaseResultsView() = default;

uint32_t OL_BaseResultsView::NamedColour(const char* name) const
{
    uint32_t argb = kOpaqueWhite;
    CXR_ZPlayer* player = GetPlayer();
    // A failed lookup returns the constant and not argb, so white holds whatever Find left there.
    // No player or a null name ends the same way.
    if (!player || !name || !player->GetColorsDictionary().Find(ZUN::CObjectId(name), &argb)) return kOpaqueWhite;
    return argb;
}

void OL_BaseResultsView::OnShow()
{
    OL_BaseView::OnShow();
    // The navigation bar's fourth button is not used by the results pages.
    SetNavButtonState(kNavExtra2, CXR_ZOMultiStateObject::kHidden);
    if (m_bStandardTable) {
        // Built once: a later show skips Setup, while a failed Setup is tried again on the next
        // show. The column names are given to the rows just after Setup succeeds.
        if (!m_table.IsBuilt() && m_table.Setup(kRows, 0, std::size(kTextColumns), std::size(kImageColumns), 0,
                                                PTK_TableRow::kAlternativeLayout, true, kOwnRowPrefix, kRowPrefix,
                                                kTableClip)) {
            for (uint32_t i = 0; i < std::size(kTextColumns); ++i) m_table.SetItemNameInRows(i, kTextColumns[i]);
            for (uint32_t i = 0; i < std::size(kImageColumns); ++i) m_table.SetImageNameInRows(i, kImageColumns[i]);
        }
        // The pager keeps the selection: the rows take no focus.
        m_table.SetRowsNavigable(false);
        m_pager.SetTable(&m_table);
        AddPlugin(static_cast<CXR_ZPlugin*>(&m_pager));
    }
    for (int32_t i = 0; i < kMarkerCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "MOV_stage%02d", int(i));
        Widgets::Widget* clip = FindWidget(name);
        auto* number = clip ? dynamic_cast<Widgets::Label*>(clip->FindChild("TXT_menu")) : nullptr;
        // The label inside MOV_stage00 to MOV_stage12 is kept, not the clip, so ReceiveData hides
        // and colours the number alone. Clip 00 reads 1.
        m_apMarkers[i] = number;
        if (!number) continue;
        TextLib::TextEntry text;
        text.SetNumber(i + 1);
        number->SetText(text);
    }
    m_pCategoryLogo = dynamic_cast<Widgets::Bitmap*>(FindWidget("IMG_logo"));
    m_pRallyLogo = dynamic_cast<Widgets::Bitmap*>(FindWidget("IMG_rally_logo"));
    m_pTitle = dynamic_cast<Widgets::Label*>(FindWidget("TXT_title"));
    m_pSubtitle = dynamic_cast<Widgets::Label*>(FindWidget("TXT_subtitle"));
    m_pCurrentTitle = dynamic_cast<Widgets::Label*>(FindWidget("TXT_current_title"));
    m_pCountdownClip = FindWidget("MOV_waiting_timer");
    if (m_pCountdownClip) {
        m_countdown.SetWidget(dynamic_cast<Widgets::Time*>(m_pCountdownClip));
        m_countdown.SetEnabled(false);
        m_pCountdownClip->SetVisible(false);
    }
    if (auto* sponsor = dynamic_cast<Widgets::Bitmap*>(FindWidget("IMG_sponsor_small")))
        sponsor->SetTextureByName("sponsor_small");
}

bool OL_BaseResultsView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    if (object && m_bStandardTable && m_table.OnOffer(object)) return true;
    return OL_BaseView::OnObjectEvent(object);
}

void OL_BaseResultsView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    Widgets::View::ReceiveData(context);
    const MetadataQuery page(context);
    // Fills m_standings as well as returning the rows, so it has to run before the reads of
    // m_standings below.
    const MetadataQuery rows = SelectStandingsRows(page, m_standings);
    if (m_bStandardTable) {
        m_model.SetQueryResult(rows);
        m_description.ApplyTo(m_model);
        if (!m_bModelBound) {
            m_table.SetObjectSet(&m_model);
            m_bModelBound = true;
            ++m_iTableBinds;
        }
        m_table.Refresh();
        m_pager.SetSelectedRow();
    }
    const int32_t count = m_standings.GetItemInt("EventsCount", 0);
    const int32_t current = m_standings.GetItemInt("CurrentEvent", 0);
    for (int32_t i = 0; i < kMarkerCount; ++i) {
        Widgets::Widget* marker = m_apMarkers[i];
        if (!marker) continue;
        marker->SetVisible(i < count);
        // With EventsCount 5 and CurrentEvent 2, markers 0 and 1 are white, 2 is QEL_GREEN, 3 and
        // 4 are GRAY and 5 to 12 are hidden.
        const uint32_t colour = i < current    ? kOpaqueWhite
                                : i == current ? NamedColour(kCurrentColour)
                                               : NamedColour(kComingColour);
        marker->SetColor(colour);
    }
    if (m_bStandardTable && m_pCategoryLogo) {
        const char* logo = m_standings.GetItemString("CurrentCategoryLogo", 0);
        m_pCategoryLogo->SetTextureByName(logo ? logo : "");
    }
    if (m_pRallyLogo) {
        const char* logo = m_standings.GetItemString("CurrentRallyLogo", 0);
        m_pRallyLogo->SetTextureByName(logo ? logo : "");
    }
}

void OL_BaseResultsView::OnResultsTransition(const char* name)
{
    if (!name) return;
    if (ZUN::EqualsNoCaseAscii(name, "CONFIRM") || StartsWithNoCase(name, kRowPrefix, 7) ||
        StartsWithNoCase(name, kOwnRowPrefix, 7)) {
        SendEventToController("CONFIRM", ZUN::GVariant());
    } else if (ZUN::EqualsNoCaseAscii(name, "GAMERCARD")) {
        SendEventToController("GAMERCARD", ZUN::GVariant::FromInt(m_pager.GetSelectedIndex()));
    }
}

int32_t OL_BaseResultsView::OnTransition(CXR_ZTransitionSlot& slot)
{
    const int32_t result = Widgets::View::OnTransition(slot);
    // A zero from the base ends the handling here: the page's own answer, and with it any event to
    // the controller, is skipped.
    if (result == 0) return 0;
    OnResultsTransition(slot.name);
    return result;
}

void OL_BaseResultsView::ShowNavButton(int32_t button, bool on)
{
    SetNavButtonState(button, on ? CXR_ZOMultiStateObject::kDefault : CXR_ZOMultiStateObject::kHidden);
}

void OL_BaseResultsView::UpdateWaitingCountdown(ZUN::CXR_MetadataRegistryContext* context)
{
    if (!m_pCountdownClip) return;
    const MetadataQuery page(context);
    MetadataQuery controller;
    page.Select("Controller", controller);
    const bool visible = controller.GetItemBool("CountdownVisible", 0);
    if (!m_bCountdownStarted) {
        const int32_t seconds = controller.GetItemInt("CountdownTimer", 0);
        m_countdown.SetEnabled(visible);
        // A negative time counts as 0, since the cast to unsigned would turn -1 into 4294967295.
        // m_bCountdownStarted keeps later deliveries from restarting the clock.
        m_countdown.Start(uint32_t(seconds > 0 ? seconds : 0), true, kWarningSeconds);
        m_bCountdownStarted = true;
    }
    // This runs on the first delivery too, so a count-down that begins invisible is started and
    // then hidden at once. Nothing here enables it again, since SetEnabled(visible) belongs to the
    // first delivery.
    if (!visible) {
        m_pCountdownClip->SetVisible(false);
        m_countdown.SetEnabled(false);
    }
}
