// A table turned page by page: page p shows items p x rows onwards; counters show the page
// and the page count, the scroll bar the page.
#pragma once
#include <cstdint>

#include "libs/widget/Label.h"
#include "libs/widget/PTK_ScrollableTableBase.h"

class PTK_PagedTable : public PTK_ScrollableTableBase {
public:
    // Observes the table's model: a changed list revalidates the page.
    void SetTable(PTK_Table* table);
    ~PTK_PagedTable() override;

    // Presses the scroll bar's arrow, then turns the page (true: not consumed, also when
    // paging is off or the page cannot turn).
    bool Next() override;
    bool Previous() override;
    // The page turns themselves; false when there is no page that way.
    bool TurnPageForward();
    bool TurnPageBack();
    // Back onto the last page when the list shrank under the current one.
    void Revalidate();
    int32_t GetSelectedIndex() const override;
    void SetPagingEnabled(bool enabled) { m_bPagingEnabled = enabled; }
    void SetHighlight(bool highlight) { m_bHighlight = highlight; }

    void UpdateCounter();
    void UpdateScrollBar();
    void ComputeLastRow(bool more);

    int32_t GetCurrentPage() const { return m_iCurrentPage; }
    int32_t GetPageCount() const { return m_iPageCount; }
    int32_t GetLastRow() const { return m_iLastRow; }
    Widgets::Label& GetCurrentPageLabel() { return m_oCurrentPage; }
    Widgets::Label& GetPageCountLabel() { return m_oPageCount; }

    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

private:
    void ShowPage();
    int32_t Rows() const;

    Widgets::Label m_oCurrentPage;
    Widgets::Label m_oPageCount;
    int32_t m_iCurrentPage = 0;
    int32_t m_iPageCount = 0;
    int32_t m_iLastRow = 0;
    bool m_bPagingEnabled = true;
};
