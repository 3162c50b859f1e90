// One current item of a list shown through a table's rows, moved with two arrow buttons
// ("BTN_prev", "BTN_next") that play a swap animation in the movie: the press starts it,
// "FRM_swap_right" or "FRM_swap_left" announce it and "FRM_start" commits the new item.
// The counter shows the current item ("TXT_item") of the count ("TXT_item_of"). Observers
// hear the current item change (event 0), a swap start (1) and a direction released (2).
#pragma once
#include <cstdint>

#include "libs/genericlib/IObject.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/Plugin.h"

class PTK_Table;
class CXR_ZFlashFile;
struct SInputMessage;

namespace Widgets {

class ScrolledTable : public Plugin, public IObject {
public:
    static constexpr int32_t kCurrentChangedEvent = 0;
    static constexpr int32_t kSwapStartedEvent = 1;
    static constexpr int32_t kInputReleasedEvent = 2;
    // The swap in progress: back, forward, none.
    static constexpr int32_t kSwapBack = 0;
    static constexpr int32_t kSwapForward = 1;
    static constexpr int32_t kSwapIdle = 2;
    // What a confirm released on the item it was pressed on queues in the movie.
    static constexpr const char* kConfirmTransition = "TRANS_BUTTON_PRESSED";

    ScrolledTable(const char* name, View* owner);

    // Not owned. Gives it the wrap and row-highlight flags and shows the cursor rows
    // before item 0.
    void SetTable(PTK_Table* table);
    PTK_Table* GetTable() const { return m_pTable; }
    // 0 without a table, or for an item outside 0-65535 (nothing changes); else 1, the
    // table moved so that the item sits under the cursor row, and observers told.
    int32_t SetCurrent(int32_t item, bool highlightNow);
    // One item either way; with wrap round the ends.
    void StepBack(bool highlightNow);
    void StepForward(bool highlightNow);
    // Rows shown before the current item; the highlighted row follows when below it.
    void SetCursorRow(int32_t rows);
    void SetHighlightedRow(int32_t row);
    void SetWrap(bool wrap);
    void SetButtonsSelectable(bool selectable) { m_bButtonsSelectable = selectable; }
    void SetHighlightRows(bool on) { m_bHighlightRows = on; }
    // Not 0: left and right move it instead of up and down.
    void SetHorizontal(int32_t horizontal) { m_iHorizontal = horizontal; }
    // After the list changed: back onto the list when past its end, else refreshed.
    void Revalidate();

    virtual bool CanGoBack() const;
    virtual bool CanGoForward() const;
    virtual void OnConfirmPressed();
    virtual void OnConfirmReleased();

    // Plays the arrow's press and starts a swap; false when it started (or when there is
    // nowhere to go), true when the arrow could not play.
    bool PressBack();
    bool PressForward();

    void OnFrameLabel(const char* label) override;
    bool OnInputPress(const SInputMessage& message) override;
    bool OnInputRelease(const SInputMessage& message) override;
    // The labels, the arrows, then the table's rows, then its own widgets and plug-ins.
    bool OfferObject(CXR_ZPlacedObj* object) override;

    int32_t GetCurrent() const { return m_uCurrent; }
    int32_t GetItemCount() const { return m_iItemCount; }
    int32_t GetCursorRow() const { return m_iCursorRow; }
    int32_t GetHighlightedRow() const { return m_iHighlightedRow; }
    int32_t GetSwapState() const { return m_iSwapState; }
    bool IsWrapping() const { return m_bWrap; }
    Button& GetBackButton() { return m_oBackButton; }
    Button& GetForwardButton() { return m_oForwardButton; }
    Label& GetItemLabel() { return m_oItemLabel; }
    Label& GetItemCountLabel() { return m_oItemCountLabel; }

private:
    // The owner view's movie, or the one the arrows are bound in.
    CXR_ZFlashFile* Movie() const;
    bool IsNavigationSuspended() const;
    bool StartSwap(Button& button, bool* pending);
    void Highlight();
    void UpdateButtons();
    void UpdateCounter();
    bool IsBackCode(int32_t code) const;
    bool IsForwardCode(int32_t code) const;

    PTK_Table* m_pTable = nullptr;
    Button m_oBackButton;
    Button m_oForwardButton;
    Label m_oItemLabel;
    Label m_oItemCountLabel;
    uint16_t m_uCurrent = 0;
    int32_t m_iItemCount = 0;
    int32_t m_iCursorRow = 1;
    int32_t m_iHighlightedRow = 0;
    bool m_bPendingSwapRight = false;
    bool m_bPendingSwapLeft = false;
    bool m_bHighlightRows = false;
    bool m_bButtonsSelectable = true;
    bool m_bConfirmHeld = false;
    bool m_bConfirmCancelled = false;
    int32_t m_iConfirmItem = -1;
    int32_t m_iHorizontal = 0;
    int32_t m_iSwapState = kSwapIdle;
    // The navigation's hold flag when the last swap started.
    bool m_bSavedHold = false;
    bool m_bWrap = false;
};

} // namespace Widgets
