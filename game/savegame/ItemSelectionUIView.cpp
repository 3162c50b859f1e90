/*
 * Runs the slot list's page: rows go into a list model, eight buttons show a window of it, and the
 * focused row drives the callbacks. FocusRow is the one place that moves the focus and scrolls the
 * window, whether the move comes from the movie, a button or the end of the busy state. A press
 * either chooses the row at once or leaves a request that Update turns into a dialog and polls for
 * its answer. SetMessageDispatcher must have supplied a dispatcher before such a question can be
 * asked.
 */
#include "game/savegame/ItemSelectionUIView.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "libs/genericlib/DialogResponseIds.h"
#include "libs/plixplayer/PlacedObjRef.h"
#include "libs/plixplayer/TransitionMng.h"

namespace {
// Pairs the movie object that shows a detail text with the id the text has in the details.
struct InfoRow {
    const char* object;
    const char* id;
};
// The position in this table is the shared index of the labels and of the detail model's rows, so
// the order here ties both together.
constexpr InfoRow kInfoRows[ItemSelectionUIView::kInfoTexts] = {
    {"TXT_title_info_01", "TextInfo01Title"}, {"TXT_info_01", "TextInfo01"},
    {"TXT_title_info_02", "TextInfo02Title"}, {"TXT_info_02", "TextInfo02"},
    {"TXT_title_info_03", "TextInfo03Title"}, {"TXT_info_03", "TextInfo03"},
    {"TXT_title_info_04", "TextInfo04Title"}, {"TXT_info_04", "TextInfo04"},
    {"TXT_title_info_05", "TextInfo05Title"}, {"TXT_info_05", "TextInfo05"},
    {"TXT_titledata", "TextInfoDataTitle"},   {"TXT_data", "TextInfoData"},
    {"TXT_time", "TextInfoTime"},
};
const ZUN::CObjectId kConfirm("Confirm");
const ZUN::CObjectId kBask("Bask");
constexpr const char* kSlotPrefix = "BTN_slot";
} // namespace

bool ItemSelectionUIView::CustomListModel::GetText(int32_t item, uint32_t /*column*/, TextLib::TextEntry* out)
{
    if (item < 0 || item >= GetCount()) return false;
    if (out) *out = m_rows[size_t(item)];
    return true;
}

// An empty list gives 0 rather than -1, so a row clamped to it stays a valid focus value.
int32_t ItemSelectionUIView::CustomListModel::GetLastRow() const { return m_rows.empty() ? 0 : GetCount() - 1; }

int32_t ItemSelectionUIView::CustomListModel::Next(int32_t row) const { return row < GetLastRow() ? row + 1 : row; }

int32_t ItemSelectionUIView::CustomListModel::Previous(int32_t row) const { return row > 0 ? row - 1 : 0; }

// With three rows, position 1 inserts before the second row, while -1 and 3 both append.
void ItemSelectionUIView::CustomListModel::Insert(const TextLib::TextEntry& text, int32_t position)
{
    if (position < 0 || position >= GetCount()) m_rows.push_back(text);
    else m_rows.insert(m_rows.begin() + position, text);
}

ItemSelectionUIView::TextFieldsModel::TextFieldsModel()
{
    for (int32_t i = 0; i < kInfoTexts; ++i) m_ids[i] = ZUN::CObjectId(kInfoRows[i].id);
}

// Searches the details by id, so their order does not matter. A text that is absent returns false,
// and its label is then hidden.
bool ItemSelectionUIView::TextFieldsModel::GetText(int32_t item, uint32_t /*column*/, TextLib::TextEntry* out)
{
    auto it = m_ids.find(item);
    if (it == m_ids.end() || !m_pDetails) return false;
    for (const SaveGame::ItemDetailRow& row : *m_pDetails)
        if (row.first.IsEqual(it->second)) {
            if (out) *out = row.second;
            return true;
        }
    return false;
}

const char* ItemSelectionUIView::InfoObjectName(int32_t row)
{
    return row >= 0 && row < kInfoTexts ? kInfoRows[row].object : nullptr;
}

const char* ItemSelectionUIView::InfoTextId(int32_t row) { return row >= 0 && row < kInfoTexts ? kInfoRows[row].id : nullptr; }

ItemSelectionUIView::ItemSelectionUIView(CXR_ZFlashFile* movie) : CXR_ZPluginView(movie)
{
    // Button names count from 1: i = 0 gives "BTN_slot01" and i = 7 gives "BTN_slot08".
    for (int32_t i = 0; i < kVisibleRows; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%s%02d", kSlotPrefix, int(i + 1));
        m_aSlots[size_t(i)].SetName(name);
        m_aSlots[size_t(i)].SetLabelObjectName("TXT_op_value");
    }
    for (int32_t i = 0; i < kInfoTexts; ++i) m_aInfo[size_t(i)].SetName(kInfoRows[i].object);
    m_oBack.SetTextById("BACK", 0);
    m_oBack.SetImageByName("icon_back");
    m_oBack.SetSelectable(false);
    m_oConfirm.SetTextById("CONFIRM", 0);
    m_oConfirm.SetImageByName("icon_confirm");
    m_oConfirm.SetSelectable(false);
    m_oTitle.SetTextById("CHOOSE_A_SLOT", 0);
}

ItemSelectionUIView::~ItemSelectionUIView() { ReleaseDialogObjects(); }

// Does nothing without a dispatcher, so it can run repeatedly. The open question is closed before
// its response objects are released, because the dialog was posted with them.
void ItemSelectionUIView::ReleaseDialogObjects()
{
    if (!m_pDispatcher) return;
    if (m_uiQuestion != IMessageDispatcher::kNoRequest) m_pDispatcher->CloseMessage(m_uiQuestion, nullptr, true);
    m_uiQuestion = IMessageDispatcher::kNoRequest;
    m_pDispatcher->Release(m_pAsync);
    m_pDispatcher->Release(m_pExpected);
    m_pAsync = nullptr;
    m_pExpected = nullptr;
    m_pDispatcher = nullptr;
    m_bWaitingConfirm = false;
}

void ItemSelectionUIView::SetMessageDispatcher(IMessageDispatcher* dispatcher)
{
    if (dispatcher == m_pDispatcher) return;
    ReleaseDialogObjects();
    if (!dispatcher) return;
    m_pAsync = dispatcher->CreateAsyncResponse();
    m_pExpected = dispatcher->CreateExpectedResponses();
    // Set before the check below, since ReleaseDialogObjects returns at once while this is null.
    m_pDispatcher = dispatcher;
    // A question needs both objects. With one lacking, the page is left as if it had no
    // dispatcher.
    if (!m_pAsync || !m_pExpected) ReleaseDialogObjects();
}

// The first widget that takes the object ends the search. What none of them takes goes to the base
// view.
bool ItemSelectionUIView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    for (Widgets::Label& label : m_aInfo)
        if (label.Attach(object) || label.Offer(object)) return true;
    for (Widgets::Button* button : {&m_oConfirm, &m_oBack, &m_oUp, &m_oDown})
        if (button->Attach(object) || button->Offer(object)) return true;
    for (Widgets::Label* label : {&m_oTitle, &m_oMessage, &m_oItem, &m_oItemOf})
        if (label->Attach(object) || label->Offer(object)) return true;
    for (Widgets::Widget* widget : {&m_oAlphaBackground, &m_oBlackBackground, &m_oBusy})
        if (widget->Attach(object) || widget->Offer(object)) return true;
    for (Widgets::Button& slot : m_aSlots)
        if (slot.Attach(object) || slot.Offer(object)) return true;
    return CXR_ZPluginView::OnObjectEvent(object);
}

namespace {
// One tally for the whole process: all pages add to it and nothing here resets it.
ItemSelectionUIView::Tally g_tally;
} // namespace

const ItemSelectionUIView::Tally& ItemSelectionUIView::GetTally() { return g_tally; }

int32_t ItemSelectionUIView::OnAttach(int32_t attachArg)
{
    ++g_tally.shown;
    m_oTitle.SetTextById("CHOOSE_A_SLOT", 0);
    m_oBlackBackground.SetVisible(false);
    m_oAlphaBackground.SetVisible(false);
    m_oMessage.SetVisible(false);
    // Rows may have been added before the page was attached, so the buttons are filled here too.
    RefreshRows();
    return CXR_ZPluginView::OnAttach(attachArg);
}

void ItemSelectionUIView::OnDetach()
{
    // The interface forgets the page here: nothing of it is called back afterwards.
    ClosedCallback closed = std::move(m_onClosed);
    m_onClosed = nullptr;
    m_onFocus = nullptr;
    m_onSelected = nullptr;
    if (closed) closed();
    CXR_ZPluginView::OnDetach();
}

void ItemSelectionUIView::SetOptions(const SaveSystem::IItemSelectionUI::IItemSelectionUIOptions* options)
{
    m_bNeedOverwriteConfirm = options && options->GetOption(ZUN::CObjectId("NeedOverwriteConfirm")).GetBool();
}

void ItemSelectionUIView::AddItem(const TextLib::TextEntry& text, int32_t position)
{
    m_oList.Insert(text, position);
    NotifyListChanged();
    g_tally.rows = std::max(g_tally.rows, uint32_t(m_oList.GetCount()));
}

bool ItemSelectionUIView::AddSpecialItem(const ZUN::CObjectId& id, int32_t position)
{
    if (!id.IsEqual(kNewItemId)) return false;
    AddItem(m_oNewRowText, position);
    return true;
}

// The model keeps only the pointer, so the rows must stay alive until another call replaces it or
// passes null.
void ItemSelectionUIView::SetDetails(const SaveGame::ItemDetailRows* details)
{
    m_oFields.SetDetails(details);
    RefreshInfo();
}

// The three messages share one label. Hiding any of them hides whichever is showing, so a caller
// that switches messages must hide the old one before it shows the new one.
void ItemSelectionUIView::SetMessage(const char* text, bool shown)
{
    // The separators around both strings make the search match whole ids, so an id that is part of
    // a longer one is still recorded.
    if (shown && (", " + g_tally.messages + ", ").find(std::string(", ") + text + ", ") == std::string::npos)
        g_tally.messages += (g_tally.messages.empty() ? "" : ", ") + std::string(text);
    if (shown) m_oMessage.SetTextById(text, 0);
    m_oMessage.SetVisible(shown);
    m_oAlphaBackground.SetVisible(shown);
}

bool ItemSelectionUIView::ShowMessage(const ZUN::CObjectId& id, bool shown)
{
    if (id.IsEqual(kNewItemMessage)) SetMessage("SAVE_NEW_INSTANCE_DESCRIPTION", shown);
    else if (id.IsEqual(kCorruptMessage)) SetMessage("CORRUPTED_SAVE_DESCRIPTION", shown);
    else if (id.IsEqual(kMissingDLCMessage)) SetMessage("DIALOG_LOAD_MISSING_DLC", shown);
    else if (id.IsEqual(kSelectionButton)) {
        // This id shows no text: it switches the confirm button, and PressRow refuses a choice
        // while that button is deactivated.
        if (shown) m_oConfirm.Activate();
        else m_oConfirm.DeactivateButton();
    } else {
        return false;
    }
    return true;
}

void ItemSelectionUIView::ShowBusy()
{
    m_oBusy.SetVisible(true);
    m_bBusy = true;
}

bool ItemSelectionUIView::HideBusy()
{
    m_oBusy.SetVisible(false);
    m_bBusy = false;
    // Row 0 may hold the focus already, so the callback is forced; otherwise the listener would
    // not hear of the first row.
    FocusRow(0, true);
    FocusRowButton();
    return false;
}

// FocusRow keeps the difference between 0 and 7: with focus 10 and first visible row 3, it is
// button 7. Call this after FocusRow, not before.
void ItemSelectionUIView::FocusRowButton()
{
    Widgets::Button& slot = m_aSlots[size_t(m_iFocus - m_iFirstVisible)];
    if (slot.IsBound() && m_oList.GetCount() > 0) slot.RequestFocus();
}

void ItemSelectionUIView::OnFocusChanged(const CXR_ZPlacedObjRef& focus)
{
    CXR_ZPluginView::OnFocusChanged(focus);
    for (int32_t i = 0; i < kVisibleRows; ++i)
        if (m_aSlots[size_t(i)].IsBound() && focus.Is(m_aSlots[size_t(i)].GetObject())) {
            // Buttons stand for window positions, so with first visible row 3, button 2 means row
            // 5.
            FocusRow(m_iFirstVisible + i);
            return;
        }
}

// Clamps the row, scrolls just far enough to show it, redraws, and only then tells the listener.
// The listener therefore sees the new focus and window if it asks the page. An empty list gives
// focus 0 and no callback.
void ItemSelectionUIView::FocusRow(int32_t row, bool always)
{
    if (row > m_oList.GetLastRow()) row = m_oList.GetLastRow();
    if (row < 0) row = 0;
    const bool changed = row != m_iFocus;
    m_iFocus = row;
    if (m_iFocus < m_iFirstVisible) m_iFirstVisible = m_iFocus;
    else if (m_iFocus >= m_iFirstVisible + kVisibleRows) m_iFirstVisible = m_iFocus - kVisibleRows + 1;
    RefreshRows();
    if ((changed || always) && m_oList.GetCount() > 0 && m_onFocus) m_onFocus(m_iFocus);
}

void ItemSelectionUIView::PressBack()
{
    // Checked here as well as in OnTransition, because this can be called directly.
    if (m_bBusy) return;
    ++g_tally.backs;
    if (m_onSelected) m_onSelected(-1);
}

// A press is dropped while the page is busy, the confirm button is deactivated, a question is open
// or the list is empty.
void ItemSelectionUIView::PressRow()
{
    if (m_bBusy || m_oConfirm.IsDeactivated() || m_bWaitingConfirm || m_oList.GetCount() == 0) return;
    // Without the confirmation option the row is chosen at once, as is row 0 while the new row is
    // marked as shown. Other rows wait for Update.
    if (!m_bNeedOverwriteConfirm || (m_bNewRowShown && m_iFocus == 0)) {
        ++g_tally.chosen;
        if (m_onSelected) m_onSelected(m_iFocus);
    } else {
        m_bConfirmPending = true;
    }
}

int32_t ItemSelectionUIView::OnTransition(CXR_ZTransitionSlot& slot)
{
    if (m_bBusy) return 0;
    if (slot.MatchesInterface(&m_oBack)) {
        PressBack();
    } else if (slot.MatchesInterface(&m_oUp)) {
        FocusRow(m_oList.Previous(m_iFocus));
        FocusRowButton();
    } else if (slot.MatchesInterface(&m_oDown)) {
        FocusRow(m_oList.Next(m_iFocus));
        FocusRowButton();
    } else {
        for (int32_t i = 0; i < kVisibleRows; ++i)
            if (m_aSlots[size_t(i)].IsBound() && slot.MatchesInterface(&m_aSlots[size_t(i)])) {
                // The focus moves first because PressRow acts on the focused row, and because the
                // focus callback can switch the confirm button that PressRow checks.
                FocusRow(m_iFirstVisible + i);
                PressRow();
                break;
            }
    }
    return 0;
}

// Asks at most one question at a time: one call posts it, and later calls poll the response until
// it holds one of the two expected ids.
void ItemSelectionUIView::Update(float dt)
{
    CXR_ZPluginView::Update(dt);
    if (m_bConfirmPending) {
        m_bConfirmPending = false;
        if (!m_pDispatcher) return; // no question can be asked: the row stays unchosen
        // Clears the previous answer, which would otherwise be read as the answer to this
        // question.
        m_pAsync->Reset();
        m_pExpected->Clear();
        m_pExpected->Add(kConfirm);
        m_pExpected->Add(kBask);
        m_uiQuestion = m_pDispatcher->PostMessage(kOverwriteDialog, m_pAsync, m_pExpected, nullptr, 0);
        // If posting gave no request, the page does not wait and the row stays unchosen.
        m_bWaitingConfirm = m_uiQuestion != IMessageDispatcher::kNoRequest;
        return;
    }
    if (!m_bWaitingConfirm) return;
    const ZUN::CObjectId answer = m_pAsync->GetResponseId();
    if (answer.IsEqual(kConfirm)) {
        m_bWaitingConfirm = false;
        m_uiQuestion = IMessageDispatcher::kNoRequest;
        ++g_tally.chosen;
        if (m_onSelected) m_onSelected(m_iFocus);
    } else if (answer.IsEqual(kBask)) {
        // Declining only ends the wait; the focus stays and the row can be pressed again.
        m_bWaitingConfirm = false;
        m_uiQuestion = IMessageDispatcher::kNoRequest;
    }
}

void ItemSelectionUIView::NotifyListChanged()
{
    ++m_uiListChanges;
    RefreshRows();
}

void ItemSelectionUIView::RefreshRows()
{
    for (int32_t i = 0; i < kVisibleRows; ++i) {
        Widgets::Button& slot = m_aSlots[size_t(i)];
        TextLib::TextEntry text;
        // Fails past the end of the list, which hides the button: three rows leave buttons 4 to 8
        // hidden.
        const bool has = m_oList.GetText(m_iFirstVisible + i, 0, &text);
        if (has) slot.GetLabel().SetText(text);
        slot.SetVisible(has);
    }
    TextLib::TextEntry number;
    // The position counts from 1, and an empty list reads 0 of 0.
    number.SetNumber(m_oList.GetCount() ? m_iFocus + 1 : 0);
    m_oItem.SetText(number);
    number.SetNumber(m_oList.GetCount());
    m_oItemOf.SetText(number);
}

void ItemSelectionUIView::RefreshInfo()
{
    for (int32_t i = 0; i < kInfoTexts; ++i) {
        TextLib::TextEntry text;
        const bool has = m_oFields.GetText(i, 0, &text);
        if (has) m_aInfo[size_t(i)].SetText(text);
        else m_aInfo[size_t(i)].ClearText();
        m_aInfo[size_t(i)].SetVisible(has);
    }
}
