// A drop-down list of a page: a closed box showing the selected item, which opens below
// itself into the list of items. Only the list's state lives here; the window draws it.
#pragma once
#include "startdeck/core/TransparentStatic.h"

#include <string>
#include <vector>

namespace Startdeck {

class CComboBox {
public:
    using Rect = CTransparentStatic::Rect;
    static constexpr int kItemHeight = 20;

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
    void ShowDropDown(bool on) { m_bDropped = on && m_bEnabled && m_bVisible; }
    // Where item `index` of the open list stands (below the box).
    Rect ItemRect(int index) const;

    enum class Click { Missed, Opened, Closed, Selected };
    // A click: on the closed box it opens; on an item of the open list it selects it and
    // closes (Selected, even when the item was selected already); anywhere else the list
    // closes. Disabled or hidden boxes miss every click.
    Click OnClick(int x, int y);

private:
    int m_iId = 0;
    Rect m_rect;
    bool m_bVisible = true;
    bool m_bEnabled = true;
    bool m_bDropped = false;
    std::vector<std::string> m_items;
    int m_iSelected = -1;
};

} // namespace Startdeck
