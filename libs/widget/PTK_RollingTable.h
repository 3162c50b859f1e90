// A table scrolled item by item: the window of rows starts at a list item and follows the
// selection; counters show the selected item and the item count.
#pragma once
#include <cstdint>

#include "libs/widget/Label.h"
#include "libs/widget/PTK_ScrollableTableBase.h"

class PTK_RollingTable : public PTK_ScrollableTableBase {
public:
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

    void UpdateScrollBar();
    void UpdateCounter();

    int32_t GetWindowStart() const { return m_iWindowStart; }
    int32_t GetItemCount() const { return m_iItemCount; }

private:
    bool Step(int32_t direction);
    int32_t Rows() const;

    Widgets::Label m_oCurrentItem;
    Widgets::Label m_oItemCount;
    int32_t m_iItemCount = 0;
    int32_t m_iWindowStart = 0;
};
