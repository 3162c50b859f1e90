/*
 * Drives a leaderboard page from its model's notifications. OnShow makes the model and registers
 * as observer of its list, of the statistics helper and of the class switch; the first Update with
 * reads enabled then starts a Reload. A reload clears the rows and reads at once or after a rest.
 * When the statistics helper reports a read's end, OnNotify hands it to the model, and the model's
 * rows-arrived event leads to OnRowsArrived, which places the page and sets the buttons. OnDetach
 * releases the model, so the methods here test it for null before using it.
 */
#include "game/online/views/OL_LeaderboardBaseView.h"

#include <string>
#include <string_view>

#include "game/online/dialogs/OLBaseViewHelper.h"
#include "libs/genericlib/DialogResponseIds.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/genericlib/StringRoutines.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineStatsHelper.h"
#include "libs/onlinelib/StatKeys.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_TableRow.h"
#include "libs/widget/Switch.h"
#include "libs/widget/Widget.h"

namespace {
// The movie transition kind of a page's own transitions.
constexpr int32_t kPageTransitionKind = 100;
} // namespace

int32_t OL_LeaderboardBaseView::s_iRowMenus = 0;
int32_t OL_LeaderboardBaseView::s_iPlayerInfos = 0;
std::string OL_LeaderboardBaseView::s_sLastMenuName;
bool OL_LeaderboardBaseView::s_bLastMenuGhost = false;

OL_LeaderboardBaseView::OL_LeaderboardBaseView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : OL_BaseView(movie, name, parent)
{
    // The first read of the page is a new one even when it repeats the last.
    if (ONLINE::CXR_OnlineManager* manager = GetOnlineManager()) manager->GetStatsHelper().GetManager().ClearCountCache();
    AddTextureLibrary(GetNavigationIconsLibraryName());
}

// The observed objects hold this page as an observer, so it must leave them before it is gone.
// After OnDetach the model and statistics pointers are already null and those steps do nothing.
OL_LeaderboardBaseView::~OL_LeaderboardBaseView()
{
    StopObservingClassSwitch();
    StopListeningToStats();
    if (m_pModel) m_pModel->GetList().RemoveObserver(this);
}

void OL_LeaderboardBaseView::StopListeningToStats()
{
    ONLINE::CXR_OnlineManager* manager = GetOnlineManager();
    // The kept pointer is compared with the manager's present helper before it is used. If the
    // manager is gone or has another helper, the pointer is just dropped, not followed.
    if (m_pStats && manager && m_pStats == &manager->GetStatsHelper()) m_pStats->RemoveObserver(this);
    m_pStats = nullptr;
}

void OL_LeaderboardBaseView::StopObservingClassSwitch()
{
    if (m_pClassSwitch) m_pClassSwitch->RemoveObserver(this);
    m_pClassSwitch = nullptr;
}

void OL_LeaderboardBaseView::SetLabelText(const char* widget, const char* text, uint16_t row)
{
    if (auto* label = dynamic_cast<Widgets::Label*>(FindWidgetByPath(widget))) label->SetText(TextLib::TextEntry(text, row));
}

void OL_LeaderboardBaseView::SetWidgetVisible(const char* widget, bool visible)
{
    if (Widgets::Widget* found = FindWidgetByPath(widget)) found->SetVisible(visible);
}

void OL_LeaderboardBaseView::SetNavButton(int32_t button, bool on)
{
    SetNavButtonState(button, on ? CXR_ZOMultiStateObject::kDefault : CXR_ZOMultiStateObject::kHidden);
}

uint64_t OL_LeaderboardBaseView::LocalPlayer() const
{
    // An id of 0 stands for none: a set id wins, then the manager's profile id, and without a
    // manager the result is 0.
    if (m_uiLocalPlayer != 0) return m_uiLocalPlayer;
    ONLINE::CXR_OnlineManager* manager = GetOnlineManager();
    return manager ? manager->GetProfileId() : 0;
}

void OL_LeaderboardBaseView::OnShow()
{
    OL_BaseView::OnShow();
    SetLabelText("MOV_no_match/TXT_nomatch", "OL_NO_LEADERBOARD_ENTRY", 0);
    SetLabelText(kNoEntryLabel, "OL_NO_LEADERBOARD_ENTRY", 0);
    SetWidgetVisible(kNoEntryPanel, false);
    for (int32_t button : {kNavExtra1, kNavExtra2, kNavExtra3, kNavExtra4}) SetNavButton(button, false);
    SetWidgetVisible("MOV_left", false);
    SetWidgetVisible("MOV_right", false);

    // A second show without a detach still has the old model here. The page leaves its list first,
    // because the assignment below destroys that model.
    if (m_pModel) m_pModel->GetList().RemoveObserver(this);
    m_pModel = CreateModel();
    if (m_pModel) {
        // A queue set from outside wins over the manager's. The lambda below keeps the bare
        // manager pointer, so the manager must outlive the model's use of the queue.
        if (m_queue) {
            m_pModel->SetQueue(m_queue);
        } else if (ONLINE::CXR_OnlineManager* manager = GetOnlineManager()) {
            m_pModel->SetQueue([manager](SharedHandle<ONLINE::StatsReadingHelper>& reader) {
                manager->QueueStatsRequest(reader);
            });
        }
        m_pModel->SetLocalPlayer(LocalPlayer());
        m_pModel->GetList().AddObserver(this);
        m_table.SetObjectSet(&m_pModel->GetList());
    }
    if (ONLINE::CXR_OnlineManager* manager = GetOnlineManager(); manager && !m_pStats) {
        m_pStats = &manager->GetStatsHelper();
        // A refused registration leaves the pointer null, so the next show tries again and
        // StopListeningToStats has nothing to remove.
        if (!m_pStats->AddObserver(this)) m_pStats = nullptr;
    }
    // The class switch's own button takes the focus; its rows start at all categories.
    StopObservingClassSwitch();
    m_pClassSwitch = dynamic_cast<Widgets::Switch*>(FindPlugin(kClassSwitch));
    if (m_pClassSwitch && !m_pClassSwitch->AddObserver(this)) m_pClassSwitch = nullptr;
    if (m_pClassSwitch)
        if (CXR_ZFlashFile* movie = GetMovie())
            if (CXR_ZNavigationMng* navigation = movie->GetNavigationMng())
                if (Widgets::Widget* root = m_pClassSwitch->GetRootWidget())
                    if (auto* button = dynamic_cast<CXR_ZNavigationObj*>(root->GetObject())) navigation->SetFocus(button);
    SetLabelText(kTotalLabel, "EMPTY_STRING", 5);
    // Cleared so that Update starts the first read, which may have to wait until the controller
    // enables reads. Reload sets it again, so an earlier explicit reload takes the place of that
    // first one.
    m_bStarted = false;
    m_bFirstRows = true;
    SetPage(0);
}

void OL_LeaderboardBaseView::OnDetach()
{
    OL_BaseView::OnDetach();
    StopListeningToStats();
    // The table was given the address of the model's list, so it lets go before the model is
    // destroyed below.
    m_table.SetObjectSet(nullptr);
    if (m_pModel) m_pModel->GetList().RemoveObserver(this);
    m_pModel.reset();
}

void OL_LeaderboardBaseView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    OL_BaseView::ReceiveData(context);
    const MetadataQuery page(context);
    MetadataQuery controller;
    if (!page.Select("Controller", controller)) return;
    m_bKilometers = controller.GetItemBool("IsKilometers", 0);
    m_bStatsReload = controller.GetItemBool("StatsReloadEnabled", 0);
    // Comes after the flags are stored, because an immediate reload tests m_bStatsReload on its
    // way to the read.
    if (controller.GetItemBool("UpdateTop", 0)) Reload(false);
}

void OL_LeaderboardBaseView::Reload(bool delayed)
{
    m_bStarted = true;
    if (m_pModel) m_pModel->Clear();
    SetPage(0);
    SetWidgetVisible(kNoEntryPanel, false);
    // kNavExtra1, which carries the filter text, is left as it is, since changing the filter needs
    // no rows.
    for (int32_t button : {kNavConfirm, kNavExtra2, kNavExtra3, kNavExtra4}) SetNavButton(button, false);
    UpdateArrows();
    if (!delayed) {
        m_bReloadPending = false;
        RefetchFromTop();
        return;
    }
    // Each delayed call starts the wait again from zero: with calls at 0 s and 0.5 s, one read
    // runs at about 1.35 s. An immediate reload cancels a waiting one above.
    m_bReloadPending = true;
    m_fReloadTime = 0.0f;
}

void OL_LeaderboardBaseView::RefetchFromTop()
{
    // With reads off, a reload ends here with its rows already cleared. A requested jump to the
    // own row stays set, as SetupQuery has not run.
    if (!m_bStatsReload || !m_pModel) return;
    SetWidgetVisible(kNoEntryPanel, false);
    SetupQuery();
    if (m_pModel->FetchFrom(-1)) ++m_iFetches;
}

void OL_LeaderboardBaseView::SetupQuery()
{
    if (!m_pModel) return;
    // The jump serves one read: its flag is cleared as soon as the query kind is chosen. The kind
    // itself stays until OnRowsArrived puts it back to kPage.
    if (m_bJumpToOwnRow) {
        m_pModel->SetQueryKind(ONLINE::StatsReadQuery::kAroundLocalPlayer);
        m_bJumpToOwnRow = false;
    } else {
        m_pModel->SetQueryKind(m_iFilter == kFriends ? ONLINE::StatsReadQuery::kPlayersById : ONLINE::StatsReadQuery::kPage);
    }
}

void OL_LeaderboardBaseView::Update(float dt)
{
    OL_BaseView::Update(dt);
    // Polled before the early returns below, so a drop-down's answer is noticed whether or not a
    // reload is waiting.
    CheckRowMenuAnswer();
    // The table's first rows are asked once the page runs and may read.
    if (!m_bStarted && m_bStatsReload && m_pModel) Reload(false);
    if (!m_bReloadPending) return;
    m_fReloadTime += dt;
    if (m_fReloadTime < kReloadDelay) return;
    m_bReloadPending = false;
    RefetchFromTop();
    SetPage(0);
}

int32_t OL_LeaderboardBaseView::GetPageCount() const
{
    const int32_t rows = m_pModel ? m_pModel->GetRowCount() : 0;
    // Rounds up: with ten rows a page, 23 rows give (23 + 9) / 10 = 3 pages. An empty table counts
    // as one page, which keeps the last page index at 0 and the clamp in SetPage valid.
    return rows <= 0 ? 1 : (rows + kPageSize - 1) / kPageSize;
}

// Clamps the page to the existing ones, so callers may pass any number. Page 2 puts item 20 first
// and shows "3" in the label.
void OL_LeaderboardBaseView::SetPage(int32_t page)
{
    const int32_t last = GetPageCount() - 1;
    m_iPage = page < 0 ? 0 : (page > last ? last : page);
    m_table.SetFirstItem(m_iPage * kPageSize);
    if (m_table.IsBuilt()) m_table.Refresh();
    if (auto* current = dynamic_cast<Widgets::Label*>(FindWidget("TXT_page"))) {
        const std::string text = std::to_string(m_iPage + 1);
        TextLib::TextEntry shown;
        // Copying char by char is enough for the ASCII digits of to_string. The view points into a
        // temporary string that lives until the end of this statement.
        shown.SetText(std::u16string_view(std::u16string(text.begin(), text.end())));
        current->SetText(shown);
    }
    UpdateArrows();
}

bool OL_LeaderboardBaseView::TurnPage(bool forward)
{
    const int32_t last = GetPageCount() - 1;
    // A refused turn leaves before the model's window offset is touched. With 23 rows, going
    // forward from page 2 returns false.
    if (forward ? m_iPage >= last : m_iPage <= 0) return false;
    // The next read of the page starts before the page asked, by the way it turns.
    if (m_pModel) m_pModel->SetWindowOffsetIndex(forward ? 2 : 1);
    SetPage(m_iPage + (forward ? 1 : -1));
    return true;
}

void OL_LeaderboardBaseView::UpdateArrows()
{
    SetWidgetVisible("MOV_right", m_iPage < GetPageCount() - 1);
    SetWidgetVisible("MOV_left", m_iPage > 0);
}

void OL_LeaderboardBaseView::ShowRowCount()
{
    auto* label = dynamic_cast<Widgets::Label*>(FindWidget(kTotalLabel));
    if (!label) return;
    const int32_t rows = m_pModel ? m_pModel->GetRowCount() : 0;
    // Without rows the label gets the "EMPTY_STRING" entry rather than a zero.
    if (rows <= 0) {
        label->SetText(TextLib::TextEntry("EMPTY_STRING", 5));
        return;
    }
    const std::string text = std::to_string(rows);
    TextLib::TextEntry shown;
    shown.SetText(std::u16string_view(std::u16string(text.begin(), text.end())));
    label->SetText(shown);
}

void OL_LeaderboardBaseView::OnRowsArrived()
{
    ONLINE::CXR_OnlineManager* manager = GetOnlineManager();
    // Ends the wait dialog that OnNotify opened when the request started; the two calls must stay
    // paired.
    if (CXR_OLBaseViewHelper* helper = manager ? manager->GetViewHelper() : nullptr) helper->FinishPendingResponse(false);
    if (m_pModel && m_pModel->GetQueryKind() == ONLINE::StatsReadQuery::kAroundLocalPlayer) {
        const int32_t own = m_pModel->FindPlayer(LocalPlayer());
        // The own row is placed by its rank, which counts from 1, not by its position among the
        // loaded rows. Rank 47 gives index 46, so page 4 and row 6. A missing player or a rank of
        // 0 plays the nothing-found transition and clears the rows.
        const int32_t rank = own >= 0 ? m_pModel->GetRankAt(own) : 0;
        if (rank > 0) {
            const int32_t index = rank - 1;
            SetPage(index / kPageSize);
            m_iHighlighted = index % kPageSize;
            m_table.SetHighlightedRow(m_iHighlighted);
        } else {
            PlayTransition(kNothingFound);
            m_pModel->Clear();
        }
        m_pModel->SetQueryKind(ONLINE::StatsReadQuery::kPage);
    }
    // Clamps the current page again, as the row count may have changed, and refreshes a built
    // table with the new rows.
    SetPage(m_iPage);
    const bool rows = HasRows();
    for (int32_t button : {kNavConfirm, kNavExtra3, kNavExtra4}) SetNavButton(button, rows);
    SetWidgetVisible(kNoEntryPanel, !rows);
    // Must follow the loop above: it replaces that setting of kNavConfirm, which depended on rows
    // existing, with one that depends on a row holding the focus.
    UpdateConfirmButton();
    UpdateArrows();
    ShowRowCount();
    // Plays the table's start label once per show, not after each read.
    if (m_bFirstRows) {
        m_bFirstRows = false;
        if (Widgets::Widget* table = FindWidget(kTableClip)) table->PlayLabel("FRM_start");
    }
}

void OL_LeaderboardBaseView::UpdateConfirmButton() { SetNavButton(kNavConfirm, m_table.GetFocusedRow() >= 0); }

int32_t OL_LeaderboardBaseView::GetFocusedIndex() const
{
    int32_t row = m_table.GetFocusedRow();
    // Without a focused row the highlighted one is used, then the first row if there are any. Both
    // are rows within a page: row 3 on page 2 gives index 23.
    if (row < 0) row = m_iHighlighted >= 0 ? m_iHighlighted : (HasRows() ? 0 : -1);
    return row < 0 ? -1 : m_iPage * kPageSize + row;
}

void OL_LeaderboardBaseView::PlayTransition(const char* name)
{
    // Keeps the pointer, not a copy, so the name must outlive the page, as a string literal does.
    m_pLastTransition = name;
    if (CXR_ZFlashFile* movie = GetMovie())
        if (CXR_ZTransitionMng* transitions = movie->GetTransitionMng())
            transitions->AddTransition(name, kPageTransitionKind, nullptr);
}

bool OL_LeaderboardBaseView::HandleAction(const char* action)
{
    using PlixName::EqualNoCase;
    if (EqualNoCase(action, "FILTER_CHANGE")) {
        // The text row follows the filter, 2 for friends and 1 for all players, and the reload
        // lets SetupQuery choose the matching query.
        m_iFilter = m_iFilter == kAllPlayers ? kFriends : kAllPlayers;
        m_iFilterButtonText = m_iFilter == kFriends ? 2 : 1;
        SetNavButtonText(kNavExtra1, "OL_LEADERBOARD_BUTTONS", uint16_t(m_iFilterButtonText));
        Reload(false);
        return true;
    }
    if (EqualNoCase(action, "YOUR")) {
        if (m_iFilter == kFriends && m_pModel) {
            // Among friends the rows are all loaded: the own row is looked for there.
            const int32_t own = m_pModel->FindPlayer(LocalPlayer());
            if (own >= 0) {
                // Here the position found is itself the row index, with no rank involved: 12 gives
                // page 1, row 2.
                SetPage(own / kPageSize);
                m_iHighlighted = own % kPageSize;
                m_table.SetHighlightedRow(m_iHighlighted);
            } else {
                PlayTransition(kNothingFound);
            }
            return true;
        }
        // Set before Reload, which runs SetupQuery within the same call when reads are enabled.
        m_bJumpToOwnRow = true;
        Reload(false);
        return true;
    }
    if (EqualNoCase(action, "TOP")) {
        Reload(false);
        return true;
    }
    return false;
}

int32_t OL_LeaderboardBaseView::OnTransition(CXR_ZTransitionSlot& slot)
{
    // Row buttons are matched by prefix and with regard to case, unlike the actions below. The
    // press counts as handled even when no menu opens.
    if (const std::string_view name(slot.name); name.starts_with("BTN_row") || name.starts_with("BTN_your")) {
        OpenRowMenu();
        return 0;
    }
    // The action tied to the button is tried first, then the slot's own name as an action; what
    // neither matches goes to the base.
    if (const char* action = GetButtonAction(slot.name); action && HandleAction(action)) return 0;
    if (HandleAction(slot.name)) return 0;
    return OL_BaseView::OnTransition(slot);
}

bool OL_LeaderboardBaseView::OnInputPress(const SInputMessage& message)
{
    if (message.code == kPagePreviousCode) {
        // The result is ignored: the paging codes are consumed even on the first or last page, so
        // the base does not see them.
        TurnPage(false);
        return true;
    }
    if (message.code == kPageNextCode) {
        TurnPage(true);
        return true;
    }
    return OL_BaseView::OnInputPress(message);
}

bool OL_LeaderboardBaseView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    // The table has the first offer; an object it takes is not passed to the base.
    if (object && m_table.OnOffer(object)) return true;
    return OL_BaseView::OnObjectEvent(object);
}

void OL_LeaderboardBaseView::OnFocusChanged(const CXR_ZPlacedObjRef& focus)
{
    OL_BaseView::OnFocusChanged(focus);
    UpdateConfirmButton();
}

void OL_LeaderboardBaseView::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    OL_BaseView::OnNotify(source, event, argument);
    if (!source) return;
    // Sources are told apart by address, compared as IObject pointers so that both sides name the
    // same base part of the object.
    if (m_pClassSwitch && source == static_cast<IObject*>(m_pClassSwitch)) {
        if (event == Widgets::Switch::kValueChangedEvent)
            SelectCategory(ONLINE::StatKeys::FindCategoryKey(uint32_t(int32_t(intptr_t(argument)))));
        return;
    }
    if (m_pModel && source == static_cast<IObject*>(&m_pModel->GetList())) {
        if (event == OL_LeaderboardRows::kEventRequestStarted) {
            ONLINE::CXR_OnlineManager* manager = GetOnlineManager();
            if (CXR_OLBaseViewHelper* helper = manager ? manager->GetViewHelper() : nullptr)
                helper->ShowPleaseWait(false, nullptr);
            SetLabelText(kTotalLabel, "EMPTY_STRING", 5);
        } else if (event == OL_LeaderboardRows::kEventRowsArrived) {
            OnRowsArrived();
        }
        return;
    }
    if (m_pStats && source == m_pStats && m_pModel &&
        (event == ONLINE::OnlineStatsHelper::kEventRead || event == ONLINE::OnlineStatsHelper::kEventFailed))
        m_pModel->OnReadEnded(int32_t(argument));
}

CXR_OLBaseViewHelper* OL_LeaderboardBaseView::ViewHelper() const
{
    if (m_pViewHelper) return m_pViewHelper;
    ONLINE::CXR_OnlineManager* manager = GetOnlineManager();
    return manager ? manager->GetViewHelper() : nullptr;
}

bool OL_LeaderboardBaseView::OpenRowMenu()
{
    const int32_t index = GetFocusedIndex();
    const uint64_t player = m_pModel && index >= 0 ? m_pModel->GetPlayerAt(index) : 0;
    CXR_OLBaseViewHelper* helper = ViewHelper();
    if (player == 0 || !helper) return false;
    // While the drop-down still waits for its answer, or the player information it opened
    // is up, the dialog over the page has the player: a row pressed opens nothing more.
    if (helper->IsDropDownOpen() && helper->GetDropDownResponse().GetResponseId().IsEqual(kWaitingResponseId))
        return false;
    if (m_playerInfo.IsOpen()) return false;
    // The player's id is kept, not the row, because the rows may be reloaded before the drop-down
    // is answered. CheckRowMenuAnswer looks the player up again by this id.
    m_uiMenuPlayer = player;
    m_sMenuName = m_pModel->GetNameAt(index);
    const bool ghost = OffersGhost(index);
    helper->ShowLeaderboardDropDown(index, m_iPage, ghost, GetRowCar(index));
    ++s_iRowMenus;
    s_sLastMenuName = ZUN::Utf16ToUtf8(m_sMenuName).c_str();
    s_bLastMenuGhost = ghost;
    return true;
}

void OL_LeaderboardBaseView::CheckRowMenuAnswer()
{
    CXR_OLBaseViewHelper* helper = m_uiMenuPlayer != 0 ? ViewHelper() : nullptr;
    if (!helper || !helper->GetDropDownResponse().GetResponseId().EqualsName("PLAYER_STATS")) return;
    // Clears the answer so that it is handled once; otherwise the next Update would find it again.
    helper->GetDropDownResponse().Reset();
    // The name as the loaded rows have it, while the player is among them.
    std::u16string name;
    if (m_pModel) {
        const int32_t at = m_pModel->FindPlayer(m_uiMenuPlayer);
        if (at >= 0) name = m_pModel->GetNameAt(at);
    }
    m_playerInfo.SetDispatcher(Dispatcher());
    // Counts an opening, not a repeated request while the dialog is already up.
    if (!m_playerInfo.IsOpen()) ++s_iPlayerInfos;
    // A player no longer among the loaded rows leaves the name empty, and null is passed in its
    // place.
    m_playerInfo.ShowPlayerInfo(true, m_bKilometers, m_uiMenuPlayer, true, name.empty() ? nullptr : name.c_str());
}
