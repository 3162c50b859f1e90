// A table scrolled item by item: the window of rows starts at a list item and follows the
// selection; counters show the selected item and the item count.
//
// Listeners hear (kScrolledEvent, direction) for each step, 0 back up, 2 forward down, or
// 3 back left and 1 forward right when horizontal; and (kSelectionMovedEvent, item) when an
// item is selected.
#pragma once
#include <cstdint>

#include "libs/widget/Label.h"
#include "libs/widget/PTK_ScrollableTableBase.h"

class PTK_RollingTable : public PTK_ScrollableTableBase {
public:
    static constexpr int32_t kScrolledEvent = 0;
    static constexpr int32_t kSelectionMovedEvent = 1;

    PTK_RollingTable() = default;
    // The roller of a page view: its two item labels, the scroll bar's arrows and the
    // counter named; attached to the table when one is given.
    PTK_RollingTable(PTK_Table* table, bool highlight, const char* currentItemLabel, const char* itemCountLabel,
                     const char* upButton, const char* downButton, const char* counterLabel);

    // With a row cursor the rows take the navigation and the first row the focus.
    void SetTable(PTK_Table* table);

    // One item on (back): the selection with highlight, else the window.
    bool Next() override;
    bool Previous() override;
    int32_t GetSelectedIndex() const override;
    // Moves the window the least so that the item shows; a list shorter than the rows
    // starts at its first item.
    void EnsureVisible(int32_t item);
    bool IsItemInWindow(int32_t item) const;
    void SetHighlight(bool highlight);
    void SetReversed(bool reversed);

    // Makes the item show; with `moveHighlight` and a row cursor the cursor goes onto it;
    // with `notify` the listeners hear it. Nothing without a table.
    void SelectRow(int32_t item, bool moveHighlight, bool notify);
    // After the list changed: a selection past the list's end goes to its last item;
    // otherwise the selection is kept in view and the rows refilled.
    void SetSelectedRow();
    // One item back or on, told to the listeners: the selection with a row cursor on an
    // item, else the window.
    void StepBack(bool highlight);
    void StepForward(bool highlight);

    // The scroll bar and the counter first, then the two item labels, then the table's rows.
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;

    void UpdateScrollBar();
    void UpdateCounter();

    int32_t GetWindowStart() const { return m_iWindowStart; }
    int32_t GetItemCount() const { return m_iItemCount; }
    Widgets::Label& GetCurrentItemLabel() { return m_oCurrentItem; }
    Widgets::Label& GetItemCountLabel() { return m_oItemCount; }

private:
    bool Step(int32_t direction);
    int32_t Rows() const;
    int32_t Direction(bool forward) const;

    Widgets::Label m_oCurrentItem;
    Widgets::Label m_oItemCount;
    int32_t m_iItemCount = 0;
    int32_t m_iWindowStart = 0;
};
