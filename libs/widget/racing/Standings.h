// The standings table of the HUD: a fixed number of rows, each a position, a driver (by
// roster index into the names it was given), a time or gap and a colour.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/IObject.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Widget.h"

namespace Widgets::Racing {

// Its movie tells its observers (event 0) when the table was taken off screen.
class Standings : public Widget, public IObject {
public:
    // The most rows a table has; the driver names it takes are at most a race's field.
    static constexpr int kMaxRows = 32;
    static constexpr int kMaxNames = 21;

    // What one row shows; taken by value.
    struct Row {
        bool isPlayer = false;
        int32_t rosterIndex = 0;
        int32_t driver = 0;
        int32_t position = 0;
        float time = 0.0f;
        bool showGap = false;
        bool hasColour = true;
        // Bytes in memory order blue, green, red, alpha.
        uint32_t colour = 0x7F7F7F7Fu;
    };

    explicit Standings(const char* name = nullptr, int rows = 5) : Widget(name), m_aRows(size_t(rows < 0 ? 0 : rows)) {}

    int GetRowCount() const { return int(m_aRows.size()); }
    // A row shown for the first time returns true; a shown row is updated in place.
    bool ShowRow(int r, const Row& row)
    {
        if (r < 0 || r >= GetRowCount()) return false;
        const bool fresh = !m_aRows[size_t(r)].shown;
        m_aRows[size_t(r)].row = row;
        m_aRows[size_t(r)].shown = true;
        m_bTableShown = true;
        return fresh;
    }
    bool IsRowShown(int r) const { return r >= 0 && r < GetRowCount() && m_aRows[size_t(r)].shown; }
    const Row& GetRow(int r) const { return m_aRows[size_t(r)].row; }
    void ClearRows()
    {
        for (Slot& s : m_aRows) s.shown = false;
        ++m_uiClears;
    }
    void HideTable()
    {
        m_bTableShown = false;
        ++m_uiHides;
    }
    bool IsTableShown() const { return m_bTableShown; }
    uint32_t GetHideCount() const { return m_uiHides; }
    uint32_t GetClearCount() const { return m_uiClears; }

    // The drivers' names by roster index; more than kMaxNames keeps the first kMaxNames.
    void SetNames(const TextLib::TextEntry* names, int count)
    {
        m_aNames.clear();
        for (int i = 0; i < count && i < kMaxNames; ++i) m_aNames.emplace_back().Assign(names[i]);
    }
    const std::vector<TextLib::TextEntry>& GetNames() const { return m_aNames; }

private:
    struct Slot {
        Row row;
        bool shown = false;
    };
    std::vector<Slot> m_aRows;
    std::vector<TextLib::TextEntry> m_aNames;
    bool m_bTableShown = false;
    uint32_t m_uiHides = 0;
    uint32_t m_uiClears = 0;
};

} // namespace Widgets::Racing
