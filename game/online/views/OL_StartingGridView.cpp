/*
 * Shows the starting grid from the controller's deliveries: ReceiveData puts the row records into
 * the list model, the table displays the model and the pager turns the table's pages. The page
 * also observes two sources, the race controller for the ghost display and the online session for
 * player changes, and OnNotify sorts their events. Both observer pointers are kept only after a
 * successful registration and are compared with the current object before being used to
 * unregister. Frame labels of the movie trigger the remaining steps, such as telling the
 * controller that the page is ready.
 */
#include "game/online/views/OL_StartingGridView.h"

#include <iterator>

#include "game/overprints/OverprintVisibility.h"
#include "game/overprints/RaceControllerLink.h"
#include "game3d/graphic_component/cameras/StartCameraSet.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_TableRow.h"
#include "libs/widget/racing/Semaphore.h"
#include "platform/engine/String.h"

OL_StartingGridView::OL_StartingGridView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : OL_BaseView(movie, name, parent)
{
    AddTextureLibrary(GetNavigationIconsLibraryName());
    m_pager.GetBinding().SetName(kPagerClip);
    m_pRaceController = RaceControllerLink::GetController();
    // A refused registration clears the pointer, so a non-null m_pRaceController means this page
    // is registered there. The destructor and OnNotify rely on that.
    if (m_pRaceController && !m_pRaceController->AddObserver(this)) m_pRaceController = nullptr;
}

OL_StartingGridView::~OL_StartingGridView()
{
    // Runs for each destroyed page, whether or not OnShow was ever reached.
    Overprints::IncrementOnlineModalCount(true);
    LeaveSession();
    // Only the controller still standing is told.
    if (m_pRaceController && m_pRaceController == RaceControllerLink::GetController())
        m_pRaceController->RemoveObserver(this);
    m_pRaceController = nullptr;
}

void OL_StartingGridView::LeaveSession()
{
    // Only the session still standing is told.
    ONLINE::CXR_OnlineManager* manager = GetOnlineManager();
    // The stored address is only compared until it matches the manager's session, so a session
    // that has been replaced is not called through the old pointer.
    if (m_pSession && manager && m_pSession == static_cast<IObject*>(manager->GetSession()))
        m_pSession->RemoveObserver(this);
    m_pSession = nullptr;
}

void OL_StartingGridView::RereadRows()
{
    // Counts rereads asked for by label or by session event; the refresh in ReceiveData goes to
    // the table directly and is not counted.
    ++m_iRowRereads;
    m_table.Refresh();
}

void OL_StartingGridView::OnShow()
{
    OL_BaseView::OnShow();
    ONLINE::CXR_OnlineManager* manager = GetOnlineManager();
    IObject* session = manager ? manager->GetSession() : nullptr;
    // The same session on a second show is left alone, which avoids registering twice. A different
    // one, or none, first drops the old registration.
    if (session != m_pSession) {
        LeaveSession();
        if (session && session->AddObserver(this)) m_pSession = session;
    }
    // Shown again, the rows stay as first built.
    if (!m_table.IsBuilt() &&
        m_table.Setup(kRowsPerPage, 0, std::size(kTextColumns), std::size(kImageColumns), 0,
                      PTK_TableRow::kAlternativeLayout, false, kOwnRowPrefix, kRowPrefix, kTableClip)) {
        // The index in the name array is the column number, so the array order must match the
        // order of the descriptor's columns.
        for (uint32_t i = 0; i < std::size(kTextColumns); ++i) m_table.SetItemNameInRows(i, kTextColumns[i]);
        for (uint32_t i = 0; i < std::size(kImageColumns); ++i) m_table.SetImageNameInRows(i, kImageColumns[i]);
    }
    // The pager hears the page's labels and pads from now on (once: a page shown again
    // keeps it).
    AddPlugin(static_cast<CXR_ZPlugin*>(&m_pager));
    if (auto* lights = dynamic_cast<Widgets::Racing::Semaphore*>(FindWidget(kStartLights))) {
        m_startLights.SetWidget(lights);
        m_startLights.SetEnabled(true);
    }
    // With no race controller or no rewind state the clip shows the ghosts as off.
    const RaceRewindState* state = m_pRaceController ? RaceControllerLink::GetRewindState() : nullptr;
    ShowGhostDisplay(state && state->IsGhostVisible());
}

bool OL_StartingGridView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    // The pager is asked first and the || stops at the first taker, so an object goes to the pager
    // or to the table, not to both.
    if (object && (m_pager.GetBinding().Attach(object) || m_table.OnOffer(object))) return true;
    return OL_BaseView::OnObjectEvent(object);
}

void OL_StartingGridView::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    OL_BaseView::OnNotify(source, event, argument);
    // The source is checked for null because both stored pointers may be null and would otherwise
    // match it. The event number counts only together with its source.
    if (source && source == m_pRaceController && event == kEventGhostVisibility) ShowGhostDisplay(argument != 0);
    else if (source && source == m_pSession && event == kEventSessionPlayersChanged) RereadRows();
}

void OL_StartingGridView::ShowGhostDisplay(bool shown)
{
    Widgets::Widget* clip = FindWidget(kGhostClip);
    if (!clip) return;
    if (auto* text = dynamic_cast<Widgets::Label*>(clip->FindChild(kGhostText)))
        text->SetText(TextLib::TextEntry(shown ? "GHOST_ON_OVERPRINT" : "GHOST_OFF_OVERPRINT", 0));
    if (auto* picture = dynamic_cast<Widgets::Bitmap*>(clip->FindChild(kGhostPicture)))
        picture->SetTextureByName(shown ? "ghost_on" : "ghost_off");
}

void OL_StartingGridView::SetLabelText(const char* widget, const TextLib::TextEntry& text)
{
    if (auto* label = dynamic_cast<Widgets::Label*>(FindWidgetByPath(widget))) label->SetText(text);
}

void OL_StartingGridView::ShowPicture(const char* widget, const char* picture)
{
    Widgets::Widget* found = FindWidgetByPath(widget);
    if (!found) return;
    // A null name and an empty one are treated alike: the texture is left as it was and the widget
    // is hidden.
    const bool named = picture && *picture;
    if (auto* bitmap = dynamic_cast<Widgets::Bitmap*>(found); bitmap && named) bitmap->SetTextureByName(picture);
    found->SetVisible(named);
}

void OL_StartingGridView::SetWidgetVisible(const char* widget, bool visible)
{
    if (Widgets::Widget* found = FindWidgetByPath(widget)) found->SetVisible(visible);
}

void OL_StartingGridView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    const MetadataQuery page(context);
    MetadataQuery controller;
    page.Select("Controller", controller);
    // Derived pages get the controller record before the rows are replaced.
    DeliverExtra(controller);
    MetadataQuery rows;
    page.Select("Controller/StartingGrid/StartingGridRow", rows);
    // The model needs its new rows and its column bindings before the table refreshes from it
    // below.
    m_model.SetQueryResult(rows);
    m_description.ApplyTo(m_model);
    // The first delivery binds the table to the rows; every one has it read them again.
    if (!m_bTableBound) {
        m_table.SetObjectSet(&m_model);
        m_pager.SetTable(&m_table);
        m_bTableBound = true;
    }
    m_table.Refresh();
    // Follows the refresh because the new delivery may hold a different number of rows, and so of
    // pages.
    m_pager.Revalidate();
    ShowPicture("IMG_category", controller.GetItemString("CategoryIcon", 0));
    ShowPicture("IMG_rally_logo", controller.GetItemString("RallyLogo", 0));
    // A missing value comes back as null and leaves the label's current text in place.
    if (const auto* stage = static_cast<const TextLib::TextEntry*>(controller.GetItemValue("Stage", 0)))
        SetLabelText("TXT_stage_name", *stage);
    if (const auto* rally = static_cast<const TextLib::TextEntry*>(controller.GetItemValue("Rally", 0)))
        SetLabelText("TXT_rally_name", *rally);
    const int32_t mode = controller.GetItemInt("GameMode", 0);
    // A negative mode is raised to 0 before the cast, since -1 would otherwise become 65535.
    SetLabelText("TXT_mode", TextLib::TextEntry("OL_EVENT_STRUCT", uint16_t(mode < 0 ? 0 : mode)));
    // Works one way: a later delivery without the flag does not show the waiting widgets again.
    if (controller.GetItemBool("LostConnectionToTheHost", 0)) {
        SetWidgetVisible("TXT_waiting", false);
        SetWidgetVisible("MOV_waiting", false);
    }
    Widgets::View::ReceiveData(context);
}

int32_t OL_StartingGridView::OnFrameLabel(const char* label)
{
    // The base class hears every label first, and its result is returned whatever this page does
    // with the label.
    const int32_t result = OL_BaseView::OnFrameLabel(label);
    if (!label) return result;
    if (ZUN::EqualsNoCaseAscii(label, "FRM_nav_en")) {
        RereadRows();
        SendEventToController("SYNC_START", {});
    } else if (ZUN::EqualsNoCaseAscii(label, "FRM_8pl")) {
        // The last index is zero-based: sixteen rows give 15 and play nothing, seventeen give 16
        // and play the label.
        if (m_model.GetLastIndex() >= kRowsPerPage)
            if (Widgets::Widget* table = FindWidget("MOV_table")) table->PlayLabel("FRM_goone");
    } else if (ZUN::EqualsNoCaseAscii(label, "FRM_semaforo")) {
        if (StartCameraSet* cameras = StartCameraSet::OfRace(CurrentRace.Get())) cameras->Advance();
    }
    return result;
}
