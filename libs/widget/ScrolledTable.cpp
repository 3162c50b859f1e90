#include "libs/widget/ScrolledTable.h"

#include <cstring>

#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/PTK_ListModel.h"
#include "libs/widget/PTK_Table.h"
#include "libs/widget/View.h"

namespace Widgets {

namespace {

void ShowNumber(Label& label, int32_t number)
{
    TextLib::TextEntry text;
    text.SetNumber(number);
    label.SetText(text);
}

bool IsCode(int32_t code, CXR_ZInputMng::eCode pov, CXR_ZInputMng::eCode stick)
{
    return code == pov || code == stick;
}

} // namespace

ScrolledTable::ScrolledTable(const char* name, View* owner)
    : Plugin(name, owner), m_oBackButton("BTN_prev"), m_oForwardButton("BTN_next"), m_oItemLabel("TXT_item"),
      m_oItemCountLabel("TXT_item_of")
{
}

void ScrolledTable::SetTable(PTK_Table* table)
{
    m_pTable = table;
    if (!m_pTable) return;
    m_pTable->SetWrap(m_bWrap);
    m_pTable->SetRowsNavigable(m_bHighlightRows);
    m_pTable->SetFirstItem(-m_iCursorRow);
    Highlight();
    UpdateButtons();
    UpdateCounter();
}

int32_t ScrolledTable::SetCurrent(int32_t item, bool highlightNow)
{
    if (!m_pTable || item < 0 || item > 0xFFFF) return 0;
    m_uCurrent = uint16_t(item);
    if (highlightNow) Highlight();
    m_pTable->SetFirstItem(int32_t(m_uCurrent) - m_iCursorRow);
    UpdateButtons();
    UpdateCounter();
    Notify(kCurrentChangedEvent, uintptr_t(m_uCurrent));
    return 1;
}

void ScrolledTable::StepBack(bool highlightNow)
{
    if (m_uCurrent > 0) SetCurrent(m_uCurrent - 1, highlightNow);
    else if (m_iItemCount != 0 && m_bWrap) SetCurrent(m_iItemCount - 1, highlightNow);
}

void ScrolledTable::StepForward(bool highlightNow)
{
    const int32_t next = int32_t(m_uCurrent) + 1;
    if (next + 1 <= m_iItemCount) SetCurrent(next, highlightNow);
    else if (m_bWrap && m_iItemCount != 0) SetCurrent(next == m_iItemCount ? 0 : next, highlightNow);
}

void ScrolledTable::SetCursorRow(int32_t rows)
{
    m_iCursorRow = rows;
    if (rows > m_iHighlightedRow) m_iHighlightedRow = rows;
}

void ScrolledTable::SetHighlightedRow(int32_t row)
{
    m_iHighlightedRow = row;
    if (m_pTable) m_pTable->SetRowOffset(row == 0 ? 0 : row - 1);
}

void ScrolledTable::SetWrap(bool wrap)
{
    m_bWrap = wrap;
    if (m_pTable) m_pTable->SetWrap(wrap);
    Revalidate();
}

void ScrolledTable::Revalidate()
{
    if (!m_pTable) return;
    PTK_ListModel* model = m_pTable->GetModel();
    const int32_t last = model ? model->GetLast() : -1;
    if (last >= 0 && int32_t(m_uCurrent) > last && int32_t(m_uCurrent) != m_iHighlightedRow) {
        StepBack(true);
    } else {
        m_pTable->Refresh();
        Highlight();
    }
    UpdateButtons();
    UpdateCounter();
}

bool ScrolledTable::CanGoBack() const
{
    return m_pTable && m_pTable->GetModel() && (m_uCurrent > 0 || m_bWrap);
}

bool ScrolledTable::CanGoForward() const
{
    if (!m_pTable || !m_pTable->GetModel()) return false;
    return int32_t(m_uCurrent) < m_pTable->GetModel()->GetLast() || m_bWrap;
}

void ScrolledTable::OnConfirmPressed()
{
    m_iConfirmItem = m_uCurrent;
    m_bConfirmHeld = true;
}

void ScrolledTable::OnConfirmReleased()
{
    if (IsNavigationSuspended()) return;
    // A release without its press (the press went to another page) queues nothing either.
    if (m_bConfirmHeld && !m_bConfirmCancelled && m_iConfirmItem == int32_t(m_uCurrent))
        if (CXR_ZFlashFile* movie = Movie())
            if (CXR_ZTransitionMng* transitions = movie->GetTransitionMng())
                transitions->AddTransition(kConfirmTransition, View::kButtonTransitionKind, nullptr);
    m_bConfirmHeld = false;
    m_bConfirmCancelled = false;
}

bool ScrolledTable::PressBack()
{
    if (m_uCurrent == 0 && !m_bWrap) return false;
    return StartSwap(m_oBackButton, &m_bPendingSwapRight);
}

bool ScrolledTable::PressForward()
{
    if (int32_t(m_uCurrent) == m_iItemCount - 1 && !m_bWrap) return false;
    return StartSwap(m_oForwardButton, &m_bPendingSwapLeft);
}

bool ScrolledTable::StartSwap(Button& button, bool* pending)
{
    if (!button.Press(true)) return true;
    *pending = true;
    if (m_bConfirmHeld) m_bConfirmCancelled = true;
    if (CXR_ZFlashFile* movie = Movie())
        if (CXR_ZNavigationMng* navigation = movie->GetNavigationMng()) m_bSavedHold = navigation->IsHeld();
    if (View* owner = GetOwner()) owner->CallLayerCallback(0);
    return false;
}

void ScrolledTable::OnFrameLabel(const char* label)
{
    if (!label) return;
    if (std::strcmp(label, "FRM_swap_left") == 0 && m_bPendingSwapLeft) {
        m_bPendingSwapLeft = false;
        m_iSwapState = kSwapForward;
        Notify(kSwapStartedEvent, uintptr_t(m_uCurrent));
    } else if (std::strcmp(label, "FRM_swap_right") == 0 && m_bPendingSwapRight) {
        m_bPendingSwapRight = false;
        m_iSwapState = kSwapBack;
        Notify(kSwapStartedEvent, uintptr_t(m_uCurrent));
    } else if (std::strcmp(label, "FRM_start") == 0) {
        if (m_iSwapState == kSwapBack) StepBack(true);
        else if (m_iSwapState == kSwapForward) StepForward(true);
        if (m_iSwapState != kSwapIdle)
            if (View* owner = GetOwner()) owner->CallLayerCallback(1);
        m_iSwapState = kSwapIdle;
    }
    Plugin::OnFrameLabel(label);
}

bool ScrolledTable::IsBackCode(int32_t code) const
{
    return m_iHorizontal ? IsCode(code, CXR_ZInputMng::kPovLeft, CXR_ZInputMng::kJoy1Left)
                         : IsCode(code, CXR_ZInputMng::kPovUp, CXR_ZInputMng::kJoy1Up);
}

bool ScrolledTable::IsForwardCode(int32_t code) const
{
    return m_iHorizontal ? IsCode(code, CXR_ZInputMng::kPovRight, CXR_ZInputMng::kJoy1Right)
                         : IsCode(code, CXR_ZInputMng::kPovDown, CXR_ZInputMng::kJoy1Down);
}

bool ScrolledTable::OnInputPress(const SInputMessage& message)
{
    if (IsNavigationSuspended()) return false;
    const int32_t code = message.code;
    if (IsBackCode(code)) return PressBack();
    if (IsForwardCode(code)) return PressForward();
    if (code == CXR_ZInputMng::kButtonOk) {
        OnConfirmPressed();
        return true;
    }
    if (code == CXR_ZInputMng::kPovX || code == CXR_ZInputMng::kPovY) return true;
    // The other directions belong to no one else while the table has the focus.
    if (code < CXR_ZInputMng::kJoy1X) return false;
    return true;
}

bool ScrolledTable::OnInputRelease(const SInputMessage& message)
{
    if (IsNavigationSuspended()) return false;
    const int32_t code = message.code;
    if (IsBackCode(code) || IsForwardCode(code)) {
        Notify(kInputReleasedEvent, uintptr_t(code));
        return false;
    }
    if (code == CXR_ZInputMng::kButtonOk) {
        OnConfirmReleased();
        return true;
    }
    if (code == CXR_ZInputMng::kPovX || code == CXR_ZInputMng::kPovY) return true;
    if (code < CXR_ZInputMng::kJoy1X) return false;
    return true;
}

bool ScrolledTable::OfferObject(CXR_ZPlacedObj* object)
{
    if (!object) return false;
    if (m_oItemLabel.Attach(object) || m_oItemCountLabel.Attach(object) || m_oForwardButton.Attach(object) ||
        m_oBackButton.Attach(object))
        return true;
    if (m_pTable && m_pTable->OnOffer(object)) return true;
    return Plugin::OfferObject(object);
}

CXR_ZFlashFile* ScrolledTable::Movie() const
{
    if (View* owner = GetOwner())
        if (CXR_ZFlashFile* movie = owner->GetMovie()) return movie;
    for (const Button* button : {&m_oBackButton, &m_oForwardButton})
        if (CXR_ZPlacedObj* object = button->GetObject()) return object->GetMovie();
    return nullptr;
}

bool ScrolledTable::IsNavigationSuspended() const
{
    CXR_ZFlashFile* movie = Movie();
    CXR_ZNavigationMng* navigation = movie ? movie->GetNavigationMng() : nullptr;
    return navigation && navigation->IsSuspended();
}

void ScrolledTable::Highlight()
{
    if (m_bHighlightRows && m_pTable) m_pTable->SetHighlightedRow(m_iHighlightedRow);
}

void ScrolledTable::UpdateButtons()
{
    PTK_ListModel* model = m_pTable ? m_pTable->GetModel() : nullptr;
    const bool any = model && model->GetLast() > 0;
    const bool back = any && CanGoBack();
    const bool forward = any && CanGoForward();
    m_oBackButton.SetEnabled(back);
    m_oBackButton.SetVisible(back);
    m_oForwardButton.SetEnabled(forward);
    m_oForwardButton.SetVisible(forward);
}

void ScrolledTable::UpdateCounter()
{
    PTK_ListModel* model = m_pTable ? m_pTable->GetModel() : nullptr;
    if (!model) {
        m_oItemLabel.SetText(TextLib::TextEntry());
        m_oItemCountLabel.SetText(TextLib::TextEntry());
        return;
    }
    if (model->GetLast() < 0) {
        m_iItemCount = 0;
        ShowNumber(m_oItemLabel, 0);
        ShowNumber(m_oItemCountLabel, 0);
        return;
    }
    m_iItemCount = model->GetLast() - model->GetFirst() + 1;
    ShowNumber(m_oItemCountLabel, m_iItemCount);
    ShowNumber(m_oItemLabel, int32_t(m_uCurrent) + 1);
}

} // namespace Widgets
