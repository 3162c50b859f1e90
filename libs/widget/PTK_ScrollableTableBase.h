// What paged and rolling tables share: the table they move, a scroll bar bound to
// "MOV_scroll", a counter label, and the pads' directions mapped to previous and next.
#pragma once
#include <cstdint>

#include "libs/genericlib/IObject.h"
#include "libs/plixplayer/Plugin.h"
#include "libs/widget/Label.h"
#include "libs/widget/ScrollBar.h"

class PTK_Table;

class PTK_ScrollableTableBase : public CXR_ZPlugin, public IObject {
public:
    static constexpr const char* kCounterText = "TXT_SLASH_TXT_TWODIGIT";

    PTK_ScrollableTableBase();

    // Up and down step a vertical table (reversed: the other way), left and right a
    // horizontal one or a vertical one of two columns or more; false consumes the input.
    bool OnInputPress(const SInputMessage& message) override;
    // The scroll bar, then the counter label, then the plug-in's own handling.
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;

    virtual int32_t GetSelectedIndex() const = 0;
    virtual bool Next() = 0;
    virtual bool Previous() = 0;
    bool Forward() { return Next(); }
    bool Backward() { return Previous(); }

    void SetScrollBarName(const char* name) { m_oScrollBar.GetBinding().SetName(name); }
    void SetHorizontal(int32_t horizontal) { m_iHorizontal = horizontal; }
    void SetColumns(int32_t columns) { m_iColumns = columns; }
    void SetCounterName(const char* name) { m_oCounter.SetName(name); }
    ScrollBar& GetScrollBar() { return m_oScrollBar; }
    Widgets::Label& GetCounter() { return m_oCounter; }
    PTK_Table* GetTable() const { return m_pTable; }

protected:
    // The counter's "current / total" text.
    void ShowCounter(int32_t current, int32_t total);
    static void ShowNumber(Widgets::Label& label, int32_t number);

    PTK_Table* m_pTable = nullptr;
    bool m_bHighlight = false;
    ScrollBar m_oScrollBar;
    bool m_bReversed = false;
    Widgets::Label m_oCounter;
    int32_t m_iHorizontal = 0;
    int32_t m_iColumns = 1;
};
