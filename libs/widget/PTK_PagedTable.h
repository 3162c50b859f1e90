// A table turned page by page: page p shows items p x rows onwards; counters show the page
// and the page count, the scroll bar the page. With a row cursor the pads first move the
// focus inside the page and turn it at the page's first or last row; with animated paging
// the turn waits for the movie's "FRM_change" label.
//
// Listeners hear (kScrolledEvent, direction) when a page turns, 0 back up, 2 forward down,
// or 3 back left and 1 forward right when horizontal; and (kSelectionMovedEvent, 0) when the
// cursor moves or is put on a page's first row.
#pragma once
#include <cstdint>

#include "libs/widget/Label.h"
#include "libs/widget/PTK_ScrollableTableBase.h"

class PTK_PagedTable : public PTK_ScrollableTableBase {
public:
    static constexpr int32_t kScrolledEvent = 0;
    static constexpr int32_t kSelectionMovedEvent = 1;
    static constexpr const char* kChangeLabel = "FRM_change";
    static constexpr const char* kFinishedLabel = "FRM_finished";

    PTK_PagedTable() = default;
    // The pager of a page view: its two page labels, the scroll bar's arrows and the counter
    // named; attached to the table when one is given.
    PTK_PagedTable(PTK_Table* table, bool highlight, const char* currentPageLabel, const char* pageCountLabel,
                   const char* upButton, const char* downButton, const char* counterLabel);
    ~PTK_PagedTable() override;

    // Observes the table's model: a changed list revalidates the page. With a row cursor the
    // rows take the navigation and the first row the focus.
    void SetTable(PTK_Table* table);

    // With a row cursor away from the page's last (first) row the press is left to the
    // movie's navigation (true); otherwise it is consumed (false) and the page turns when
    // the bar can move and its arrow played, at once or at "FRM_change".
    bool Next() override;
    bool Previous() override;
    // The page turns themselves; false when the bar has no page that way.
    bool TurnPageForward();
    bool TurnPageBack();
    // Shows `page`; with a cursor and `highlight` the cursor goes to the page's first row.
    void SetPage(int32_t page, bool highlight);
    // One page on or back, told to the listeners; with a cursor and `highlight` the focus
    // goes to the first row (forward) or the last used row (back).
    void PageForward(bool highlight);
    void PageBack(bool highlight);
    // Back onto the last page that still holds items when the list shrank under the
    // current one; otherwise the rows are refilled.
    void Revalidate();
    int32_t GetSelectedIndex() const override;
    void SetPagingEnabled(bool enabled) { m_bPagingEnabled = enabled; }
    void SetHighlight(bool highlight) { m_bHighlight = highlight; }
    void SetAnimatedPaging(bool animated) { m_bAnimatedPaging = animated; }

    void UpdateCounter();
    void UpdateScrollBar();
    void ComputeLastRow(bool more);

    // "FRM_change" (any case) makes a pending turn; "FRM_finished" ends the animation.
    void OnFrameLabel(const char* label) override;
    // The two page labels, then the table's rows, then the scroll bar and the counter.
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;

    int32_t GetCurrentPage() const { return m_iCurrentPage; }
    int32_t GetPageCount() const { return m_iPageCount; }
    int32_t GetLastRow() const { return m_iLastRow; }
    bool IsAnimationRunning() const { return m_bAnimationRunning; }
    bool IsTurnPending() const { return m_bPendingForward || m_bPendingBack; }
    Widgets::Label& GetCurrentPageLabel() { return m_oCurrentPage; }
    Widgets::Label& GetPageCountLabel() { return m_oPageCount; }

    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

private:
    int32_t Rows() const;
    // The direction told for a turn: up or left back, down or right forward.
    int32_t Direction(bool forward) const;

    Widgets::Label m_oCurrentPage;
    Widgets::Label m_oPageCount;
    int32_t m_iCurrentPage = 0;
    int32_t m_iPageCount = 0;
    int32_t m_iLastRow = 0;
    bool m_bAnimatedPaging = false;
    bool m_bPendingForward = false;
    bool m_bPendingBack = false;
    bool m_bAnimationRunning = false;
    bool m_bPagingEnabled = true;
};
