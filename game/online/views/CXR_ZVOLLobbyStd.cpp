/*
 * Draws the lobby page and routes its input between the menu bar, the players list and the chat.
 * OnShow looks up the widgets, builds the table over the row order and starts with the menu
 * focused. After that, ReceiveData fills the labels from the "Controller" data, and OnNotify sends
 * the scrolling line's and the session's events back to that controller. OnTransition offers each
 * action to the focus rules first, and what they decline goes to the base lobby. The focus mode,
 * the back-to-list flag and the second-player flag carry state between these calls.
 */
#include "game/online/views/CXR_ZVOLLobbyStd.h"

#include <cstdio>
#include <iterator>
#include <string_view>

#include "game/online/dialogs/OLBaseViewHelper.h"
#include "game/online/race/OLOverprint.h"
#include "game/online/widgets/ChatPlugin.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_TableRow.h"
#include "libs/widget/Plugin.h"

namespace {

using PlixName::EqualNoCase;

// Every row of the page's table, in a head-to-head match too: the rows past its two players
// are hidden by the table, where rows it did not hold stayed drawn, empty.
constexpr uint32_t kLobbyRows = 16;
constexpr int32_t kLobbyViewChatMode = 3;

} // namespace

CXR_ZVOLLobbyStd::CXR_ZVOLLobbyStd(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : CXR_ZVOLLobbyBase(movie, name, parent),
      m_pChat(std::make_unique<ChatPlugin>(4, "MOV_table_chat", "MOV_row", "MOV_TXT_input", "TXT_text_input"))
{
    for (SpectatorSectorWidget& sectors : m_aSectors) sectors.SetName(kSectorsName);
}

// The scrolling label would otherwise keep an observer pointer to a destroyed page. The shown-page
// pointer is cleared only if it still names this page, since another page's OnShow may have
// replaced it.
CXR_ZVOLLobbyStd::~CXR_ZVOLLobbyStd()
{
    if (OLOverprint* overlay = Overlay()) overlay->SetChatMode(0);
    if (m_pScroll) m_pScroll->RemoveObserver(this);
    if (s_pShown == this) s_pShown = nullptr;
}

// The base runs first, then the widgets are looked up, because the later steps use the pointers
// found here. The head-to-head flag is settled before the players model and the first refresh.
// Labels and focus are set on each show, while the table and its plugins are set up once.
void CXR_ZVOLLobbyStd::OnShow()
{
    CXR_ZVOLLobbyBase::OnShow();
    // The free slots' numbers.
    if (Widgets::Widget* free = FindWidget("MOV_table_dis"))
        for (uint32_t i = 0; i < kFreeSlots; ++i) {
            char clip[24];
            // Clip names count from 0 and the printed numbers from 1, so MOV_num_dis_00 shows 1. A
            // missing clip or label leaves a null entry, which ShowFreeSlots skips.
            std::snprintf(clip, sizeof(clip), "MOV_num_dis_%02u", i);
            Widgets::Widget* slot = free->FindChild(clip);
            m_apFreeSlots[i] = slot ? dynamic_cast<Widgets::Label*>(slot->FindChild("TXT_num_dis")) : nullptr;
            if (m_apFreeSlots[i]) {
                TextLib::TextEntry number;
                number.SetNumber(int32_t(i) + 1);
                m_apFreeSlots[i]->SetText(number);
            }
        }
    // The menu bar's seven items, from the page the lobby sits in.
    if (Widgets::View* parent = GetParentView())
        if (Widgets::Plugin* bar = parent->FindPlugin("MenuBar"))
            for (int32_t key = 0; key < kMenuKeys; ++key) {
                char button[24];
                // The key is both the menu item's index and the clip's number: key 0 binds
                // BTN_icon_00 and key 6 binds BTN_icon_06.
                std::snprintf(button, sizeof(button), "BTN_icon_%02d", key);
                SetMenuButton(key, bar->FindChildByName(button));
            }
    // Gives null when the widget is missing or is not a label, so a layout may lack some of them;
    // uses of these pointers must check first.
    auto label = [this](const char* name) { return dynamic_cast<Widgets::Label*>(FindWidgetByPath(name)); };
    m_pStageName = label("MOV_vote_end/TXT_stage_name");
    m_pRallyName = label("MOV_vote_end/TXT_rally_name");
    m_pMode = label("MOV_vote_end/TXT_mode");
    m_pScroll = label(kScrollText);
    m_pStatus = label("TXT_status");
    m_pDamages = label("TXT_damages");
    m_pPolicy = label("TXT_policy");
    m_pCar = label("TXT_car");
    m_pCarLogo = dynamic_cast<Widgets::Bitmap*>(FindWidgetByPath("MOV_vote_end/IMG_carlogo"));
    s_pShown = this;
    for (Widgets::Label* text : {m_pStatus, m_pDamages, m_pPolicy, m_pCar})
        if (text) text->SetTextById("EMPTY_STRING", 0);
    if (Widgets::Label* players = label("TXT_players")) players->SetTextById("EMPTY_STRING", 5);
    for (Widgets::Label* text : {m_pStageName, m_pRallyName, m_pCar})
        if (text) text->SetTextMode(1);
    if (Widgets::Label* names = label("TXT_gamertag")) {
        names->SetVisible(true);
        names->SetTextById("OL_NICK_TITLE", 0);
    }
    if (Widgets::Label* names = label("TXT_gamertag_2")) names->SetTextById("OL_NICK_TITLE", 0);
    m_iFocusMode = kFocusMenu;
    // Kept for the whole showing: ReceiveData and OnNotify touch the second player's clips only
    // when this is set.
    m_bHeadToHead = GameMode() == ONLINE::MatchData::kTypeSuperSpecialStage;
    if (m_bHeadToHead) {
        m_pSecondPlayer = FindWidget("MOV_2P");
        m_pWaitingFor = FindWidget("MOV_waiting_for");
        if (m_pWaitingFor) m_pWaitingFor->SetVisible(true);
    }
    GetPlayersModel().SetHeadToHead(m_bHeadToHead);
    // The players table over the row order, once.
    PTK_Table& table = GetPlayersTable();
    // The names, sector bars and object set are applied only when this call has just built the
    // table. On a later show IsBuilt stops the condition before Setup can run again.
    if (!table.IsBuilt() && table.Setup(kLobbyRows, 0, std::size(kTextColumns),
                                        std::size(kImageColumns), 1, PTK_TableRow::kAlternativeLayout, true,
                                        "BTN_your", "BTN_row", "MOV_table")) {
        for (uint32_t i = 0; i < std::size(kTextColumns); ++i) table.SetItemNameInRows(i, kTextColumns[i]);
        for (uint32_t i = 0; i < std::size(kImageColumns); ++i) table.SetImageNameInRows(i, kImageColumns[i]);
        // Each row's sector bars, in its own look and in the local player's.
        PTK_AbstractObjectSet* sectors[kSectorWidgets];
        for (uint32_t i = 0; i < kSectorWidgets; ++i) sectors[i] = &m_aSectors[i];
        table.SetSubRenderers(0, sectors);
        // The table reads the row order rather than the players model, so table rows follow the
        // order shown on the page.
        table.SetObjectSet(&GetRowOrder());
    }
    // A flag separate from IsBuilt: it keeps a second show from adding the plugins twice, whatever
    // Setup returned.
    if (!m_bTableBuilt) {
        GetPageTable().SetEnabled(false);
        GetPageTable().SetTable(&table);
        AddPlugin(static_cast<CXR_ZPlugin*>(&GetPageTable()));
        // The page gets a plain pointer here; the chat stays owned by the unique_ptr member.
        AddPlugin(static_cast<CXR_ZPlugin*>(m_pChat.get()));
        m_bTableBuilt = true;
    }
    if (OLOverprint* overlay = Overlay()) overlay->SetChatMode(kLobbyViewChatMode);
    SetListActive(false);
    // Raised only once the table, the plugins and the overlay's chat mode are set, and before the
    // first refresh.
    m_bListReady = true;
    RefreshLobby();
    if (m_pScroll) {
        // The label's own speed is the starting point for the speed-up and slow-down steps.
        m_fScrollSpeed = m_pScroll->GetScrollingSpeed();
        m_pScroll->AddObserver(this);
    }
}

// The table gets the first offer of each placed object, and one it takes never reaches the base.
// Before the table is built, objects go straight to the base.
bool CXR_ZVOLLobbyStd::OnObjectEvent(CXR_ZPlacedObj* object)
{
    if (object && GetPlayersTable().IsBuilt() && GetPlayersTable().OnOffer(object)) return true;
    return CXR_ZVOLLobbyBase::OnObjectEvent(object);
}

// A null or empty name hides the logo. The name is recorded before the widget check, so it is
// known even on a page without the bitmap.
void CXR_ZVOLLobbyStd::ShowCarLogo(const char* picture)
{
    const bool named = picture && *picture;
    m_szShownCarLogo = named ? picture : "";
    if (!m_pCarLogo) return;
    if (named) m_pCarLogo->SetTextureByName(picture);
    m_pCarLogo->SetVisible(named);
}

const CXR_ZVOLLobbyStd* CXR_ZVOLLobbyStd::s_pShown = nullptr;

// Counts a sector widget only when it and all its bars are bound; a single unbound bar leaves the
// whole widget out.
uint32_t CXR_ZVOLLobbyStd::CountBoundSectors() const
{
    uint32_t bound = 0;
    for (const SpectatorSectorWidget& sectors : m_aSectors) {
        bool whole = sectors.IsBound();
        for (uint32_t i = 0; i < SpectatorSectorWidget::kBarCount; ++i)
            whole = whole && sectors.GetBar(i).IsBound();
        if (whole) ++bound;
    }
    return bound;
}

bool CXR_ZVOLLobbyStd::IsFreeSlotShown(uint32_t slot) const { return slot < kFreeSlots && m_abFreeSlotShown[slot]; }

// The flag is false where a slot has no label, so IsFreeSlotShown reports what is really drawn,
// not just which slots are free.
void CXR_ZVOLLobbyStd::ShowFreeSlots(uint32_t rows, uint32_t maxPlayers)
{
    for (uint32_t i = 0; i < kFreeSlots; ++i) {
        m_abFreeSlotShown[i] = m_apFreeSlots[i] && IsFreeSlot(i, rows, maxPlayers);
        if (m_apFreeSlots[i]) m_apFreeSlots[i]->SetVisible(m_abFreeSlotShown[i]);
    }
}

void CXR_ZVOLLobbyStd::SetLabel(Widgets::Label* label, const TextLib::TextEntry& text)
{
    if (label) label->SetText(text);
}

// The unit flag is read from all data, but the labels change only when "IsFullData" is set. The
// free slots and the menu bar are refreshed either way, before the view's own handling.
void CXR_ZVOLLobbyStd::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    GetChat().GetPageTable().SetSelectedRow();
    const MetadataQuery page(context);
    MetadataQuery controller;
    page.Select("Controller", controller);
    m_bKilometers = controller.GetItemBool("IsKilometers", 0);
    if (controller.GetItemBool("IsFullData", 0)) {
        auto text = [&controller](const char* name) {
            return static_cast<const TextLib::TextEntry*>(controller.GetItemValue(name, 0));
        };
        const int32_t policy = controller.GetItemInt("Policy", 0);
        // A negative policy becomes 0 before the cast; -1 would otherwise turn into text index
        // 65535.
        if (m_pPolicy) m_pPolicy->SetTextById("OL_STAGE_SELECTION_POLICY", uint16_t(policy < 0 ? 0 : policy));
        const int32_t damage = controller.GetItemInt("Damages", 0);
        static constexpr const char* kDamage[] = {"PHYSICAL_DAMAGES_1", "PHYSICAL_DAMAGES_2", "PHYSICAL_DAMAGES_3"};
        // The value picks a text by position, so 1 shows PHYSICAL_DAMAGES_2. Outside 0 to 2 the
        // label keeps its last text.
        if (m_pDamages && damage >= 0 && damage < 3) m_pDamages->SetTextById(kDamage[damage], 0);
        if (const TextLib::TextEntry* rally = text("Rally")) SetLabel(m_pRallyName, *rally);
        if (const TextLib::TextEntry* car = text("Vehicle")) {
            SetLabel(m_pCar, *car);
            m_ShownVehicle = *car;
        }
        ShowCarLogo(controller.GetItemString("CarLogo", 0));
        if (const TextLib::TextEntry* status = text("Status")) SetLabel(m_pStatus, *status);
        // The scrolling text is replaced only when the controller asks for it, so an ordinary
        // refresh leaves the running line alone.
        if (controller.GetItemBool("UpdateScrollingText", 0))
            if (const TextLib::TextEntry* scroller = text("Scroller")) SetLabel(m_pScroll, *scroller);
        const int32_t players = controller.GetItemInt("NumberOfPlayers", 0);
        // The second heading appears from the ninth player: 8 hides it, 9 shows it. The second
        // time title below follows the same limit in a rally or championship.
        if (Widgets::Widget* second = FindWidget("TXT_gamertag_2")) second->SetVisible(players > 8);
        const int32_t mode = controller.GetItemInt("GameMode", 0);
        auto* time1 = dynamic_cast<Widgets::Label*>(FindWidget("TXT_time_title"));
        auto* time2 = dynamic_cast<Widgets::Label*>(FindWidget("TXT_time_title_2"));
        // A single stage has no time titles. A rally takes text 0 and a championship text 1; other
        // modes leave the titles as they were.
        if (mode == ONLINE::MatchData::kTypeSingleStage) {
            if (time1) time1->SetVisible(false);
            if (time2) time2->SetVisible(false);
        } else if (mode == ONLINE::MatchData::kTypeSingleRally || mode == ONLINE::MatchData::kTypeChampionship) {
            const uint16_t index = mode == ONLINE::MatchData::kTypeSingleRally ? 0 : 1;
            if (time1) {
                time1->SetVisible(true);
                time1->SetTextById("OL_LOBBY", index);
            }
            if (time2) {
                time2->SetVisible(players > 8);
                time2->SetTextById("OL_LOBBY", index);
            }
        }
        // Modes map to text indexes from 101 up, so 103 gives 2. Anything below 101 gives 0
        // instead of wrapping in the cast.
        if (m_pMode) m_pMode->SetTextById("OL_EVENT_STRUCT", uint16_t(mode >= 101 ? mode - 101 : 0));
        if (const TextLib::TextEntry* stage = text("Stage")) {
            // In a rally or championship the stage name is wrapped in a text that also carries the
            // current stage number and the total.
            if (mode == ONLINE::MatchData::kTypeSingleRally || mode == ONLINE::MatchData::kTypeChampionship) {
                TextLib::TextEntry shown("ONLINE_LOBBY_STAGE", 0);
                shown.SetParamEntry(u"STAGE", *stage);
                shown.SetParamUInt(u"CURRENT", uint32_t(controller.GetItemInt("StageNumber", 0)));
                shown.SetParamUInt(u"TOTAL", uint32_t(controller.GetItemInt("StageNumberTotal", 0)));
                SetLabel(m_pStageName, shown);
            } else {
                SetLabel(m_pStageName, *stage);
            }
        }
        if (m_bHeadToHead) {
            const char* second = controller.GetItemString("P2Logo", 0);
            // The second player's logo name serves as the sign of arrival. The shown flag keeps
            // the entry clip from replaying with each data update.
            const bool arrived = second && *second;
            if (arrived && !m_bSecondShown && m_pSecondPlayer) {
                m_pSecondPlayer->PlayLabel("FRM_2P_go");
                m_bSecondShown = true;
                if (m_pWaitingFor) m_pWaitingFor->SetVisible(false);
            } else if (!arrived && m_pWaitingFor) {
                m_pWaitingFor->SetVisible(true);
            }
        }
    }
    const ONLINE::OnlineSessionBase* session = Session();
    // The last index becomes a row count: 3 means 4 rows, and -1 means none. Without a session the
    // player limit is passed as 0.
    const int32_t last = GetRowOrder().GetLast();
    ShowFreeSlots(uint32_t(last + 1), session ? uint32_t(session->GetMatchData().GetInt("maxplayers")) : 0);
    RefreshMenuBar();
    Widgets::View::ReceiveData(context);
}

// Focus.

void CXR_ZVOLLobbyStd::SetListActive(bool active) { GetPageTable().SetEnabled(active); }

// Moves the focus and records the mode, but does not enable or disable the list; callers pair it
// with SetListActive. The side being left loses its navigation focus.
void CXR_ZVOLLobbyStd::SetListFocus(bool list)
{
    Widgets::View* parent = GetParentView();
    if (list) {
        if (parent) parent->ClearNavigationFocus();
        m_iFocusMode = kFocusList;
    } else {
        ClearNavigationFocus();
        if (Widgets::Widget* first = GetMenuButton(kMenuAlways)) first->RequestFocus();
        m_iFocusMode = kFocusMenu;
    }
}

void CXR_ZVOLLobbyStd::OpenChat()
{
    // The menu bar keeps its focus (its page then still hears the pad, whose confirm the bar
    // hands to the chat while the input is active).
    m_iFocusMode = kFocusChat;
    GetChat().SetInputActive(true);
    SetListActive(false);
}

// Leaves the focus mode at chat, so the caller must set the next one. The list is enabled again
// only if the chat was opened from it.
void CXR_ZVOLLobbyStd::CloseChatInput()
{
    GetChat().SetInputActive(false);
    if (m_bBackToList) SetListActive(true);
}

void CXR_ZVOLLobbyStd::ReturnToMenu()
{
    SetListActive(false);
    SetListFocus(false);
}

// True means the action ends here; false passes it on to the base lobby, even where something was
// already done, as for "INVITE_FRIEND".
bool CXR_ZVOLLobbyStd::HandleFocusAction(const char* name)
{
    if (EqualNoCase(name, "LEAVE")) {
        // Covers the chat still holding the focus mode after its input has closed: leaving then
        // steps back to the list or the menu, not out of the lobby.
        if (m_iFocusMode == kFocusChat && !GetChat().IsInputActive()) {
            if (m_bBackToList) m_iFocusMode = kFocusList;
            else ReturnToMenu();
            return true;
        }
        ONLINE::CXR_OnlineManager* manager = GetOnlineManager();
        CXR_OLBaseViewHelper* helper = manager ? manager->GetViewHelper() : nullptr;
        // With the player menu open the action is declined, so that the base closes that menu
        // first and the list keeps its focus.
        if (m_iFocusMode == kFocusList && !(helper && helper->IsPlayerMenuOpen())) {
            SetListActive(false);
            SetListFocus(false);
            return true;
        }
        return false;
    }
    if (EqualNoCase(name, "PLAYER_LIST") && m_iFocusMode == kFocusMenu) {
        SetListActive(true);
        SetListFocus(true);
        return true;
    }
    if (EqualNoCase(name, "INVITE_FRIEND")) {
        if (!GetChat().IsInputActive()) {
            // Must be noted before OpenChat, which overwrites the focus mode with the chat's.
            m_bBackToList = m_iFocusMode == kFocusList;
            OpenChat();
        } else {
            CloseChatInput();
            if (m_bBackToList) m_iFocusMode = kFocusList;
            else ReturnToMenu();
        }
        // The base takes the name too.
        return false;
    }
    return false;
}

int32_t CXR_ZVOLLobbyStd::OnTransition(CXR_ZTransitionSlot& slot)
{
    if (HandleFocusAction(slot.name)) return 0;
    return CXR_ZVOLLobbyBase::OnTransition(slot);
}

// The scrolling line.

void CXR_ZVOLLobbyStd::ApplyScrollSpeed()
{
    if (m_pScroll) m_pScroll->SetScrollingSpeed(m_fScrollSpeed);
}

// Moves by 1 and stops at the limit: half a unit below it, a step lands exactly on it.
// SlowDownScroll mirrors this down to the negative limit.
void CXR_ZVOLLobbyStd::SpeedUpScroll()
{
    m_fScrollSpeed = m_fScrollSpeed + 1.0f > kMaxScrollSpeed ? kMaxScrollSpeed : m_fScrollSpeed + 1.0f;
    ApplyScrollSpeed();
}

void CXR_ZVOLLobbyStd::SlowDownScroll()
{
    m_fScrollSpeed = m_fScrollSpeed - 1.0f < -kMaxScrollSpeed ? -kMaxScrollSpeed : m_fScrollSpeed - 1.0f;
    ApplyScrollSpeed();
}

// The speed keys are not consumed: the view still receives the message and its answer is returned.
bool CXR_ZVOLLobbyStd::OnInputPress(const SInputMessage& message)
{
    if (message.code == kInputSpeedUp) SpeedUpScroll();
    else if (message.code == kInputSlowDown) SlowDownScroll();
    return Widgets::View::OnInputPress(message);
}

void CXR_ZVOLLobbyStd::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    CXR_ZVOLLobbyBase::OnNotify(source, event, argument);
    if (source && m_pScroll && source == static_cast<IObject*>(m_pScroll)) {
        // The argument is unsigned, so -1 arrives as a huge value and needs the signed cast to
        // compare. A restart with 1 sends true, leaving with -1 sends false, and other pairs send
        // nothing.
        if (event == Widgets::Label::kEventRestarted && intptr_t(argument) == 1)
            SendToController("UPDATE_SCROLL_TEXT", ZUN::GVariant::FromBool(true));
        else if (event == Widgets::Label::kEventLeft && intptr_t(argument) == -1)
            SendToController("UPDATE_SCROLL_TEXT", ZUN::GVariant::FromBool(false));
        return;
    }
    // The null check on the source matters: without a session, a null source would compare equal
    // to it.
    if (!m_bHeadToHead || !source || source != static_cast<IObject*>(Session())) return;
    if (event == ONLINE::OnlineSessionBase::kEventPlayerJoined) {
        // Shares its flag with ReceiveData, so whichever notices the arrival first plays the clip
        // and the other skips it. The refresh below is sent in both cases.
        if (!m_bSecondShown && m_pSecondPlayer) {
            m_pSecondPlayer->PlayLabel("FRM_2P_go");
            m_bSecondShown = true;
            if (m_pWaitingFor) m_pWaitingFor->SetVisible(false);
        }
        SendToController("REFRESH_PAGE");
    } else if (event == ONLINE::OnlineSessionBase::kEventPlayerLeft) {
        if (m_pSecondPlayer) m_pSecondPlayer->PlayLabel("FRM_2P_stop");
        // Cleared so that the next arrival plays the entry clip again.
        m_bSecondShown = false;
        if (m_pWaitingFor) m_pWaitingFor->SetVisible(true);
        SendToController("REFRESH_PAGE");
    }
}
