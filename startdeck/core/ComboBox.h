// A drop-down list of a page: a closed box showing the selected item, which opens below
// itself into the list of items, at most a set number of rows of them with a scroll bar
// beside them when there are more. Only the list's state lives here; the window draws it.
#pragma once
#include "startdeck/core/TransparentStatic.h"

#include <string>
#include <vector>

namespace Startdeck {

class CComboBox {
public:
    using Rect = CTransparentStatic::Rect;
    static constexpr int kItemHeight = 20;
    // The scroll bar's width, at the right of the open list's rows.
    static constexpr int kScrollBarWidth = 16;

    virtual ~CComboBox() = default;

    void Create(int id, const Rect& rect, bool visible)
    {
        m_iId = id;
        m_rect = rect;
        m_bVisible = visible;
    }
    void ResetContent();
    int AddString(std::string text);
    // Selects an item; -1 or a position past the last clears the selection. The position
    // selected, -1 for none.
    int SetCurSel(int index);
    int GetCurSel() const { return m_iSelected; }
    int GetCount() const { return int(m_items.size()); }
    const std::string& GetLBText(int index) const { return m_items[size_t(index)]; }
    void Enable(bool on);
    bool IsEnabled() const { return m_bEnabled; }
    bool IsVisible() const { return m_bVisible; }
    int Id() const { return m_iId; }
    const Rect& WindowRect() const { return m_rect; }

    bool GetDroppedState() const { return m_bDropped; }
    // Opening scrolls the rows so that the selected item shows.
    void ShowDropDown(bool on);
    // The open list shows at most `rows` items (0, the start: all of them); beyond them a
    // scroll bar stands at the rows' right.
    void SetDropDownRows(int rows);
    int GetDropDownRows() const { return m_iDropRows; }
    // The rows the open list shows, and the first item shown in them.
    int GetShownRows() const;
    int GetTopIndex() const { return m_iTop; }
    // Scrolls the rows so that `index` is the first shown, as far as the items reach.
    void SetTopIndex(int index);
    bool HasScrollBar() const { return GetShownRows() < GetCount(); }
    bool IsItemShown(int index) const { return index >= m_iTop && index < m_iTop + GetShownRows(); }
    // Where item `index` of the open list stands (below the box): the shown items in their
    // rows, the others above or below them, out of the list.
    Rect ItemRect(int index) const;
    // The scroll bar beside the rows (an empty rectangle without one): its upper half scrolls
    // up a row, its lower half down one.
    Rect ScrollBarRect() const;

    // The list took the focus (the click that opened it); nothing here.
    virtual void OnSetFocus() {}

    enum class Click { Missed, Opened, Closed, Selected, Scrolled };
    // A click: on the closed box it opens; on a shown item of the open list it selects it
    // and closes (Selected, even when the item was selected already); on the scroll bar it
    // scrolls and the list stays open; anywhere else the list closes. Disabled or hidden
    // boxes miss every click.
    Click OnClick(int x, int y);

private:
    int m_iId = 0;
    Rect m_rect;
    bool m_bVisible = true;
    bool m_bEnabled = true;
    bool m_bDropped = false;
    std::vector<std::string> m_items;
    int m_iSelected = -1;
    int m_iDropRows = 0;
    int m_iTop = 0;
};

} // namespace Startdeck
