// The split-time strip of the HUD: the stage's sectors (each filled to a ratio in a colour)
// and a marker per compared car or ghost placed at (sector, ratio) with a name and a colour.
#pragma once
#include <cstdint>
#include <string>

#include "libs/text/TextEntry.h"
#include "libs/widget/Widget.h"

namespace Widgets::Racing {

class SplitTimeBar : public Widget {
public:
    static constexpr int kMaxSectors = 16;
    static constexpr int kMaxBars = 21;
    struct Sector {
        float fill = 0.0f;
        uint32_t colour = 0;
    };
    struct Bar {
        bool shown = false;
        int32_t sector = 0;
        float ratio = 0.0f;
        uint32_t colour = 0;
        TextLib::TextEntry name;
        bool named = false;
    };

    using Widget::Widget;
    // Every sector back to the colour with no fill; the bars hidden.
    void ResetSectors(uint32_t colour)
    {
        for (Sector& s : m_aSectors) s = Sector{0.0f, colour};
        for (Bar& b : m_aBars) b.shown = false;
        ++m_uiResets;
    }
    void FillSector(int sector, float ratio)
    {
        if (sector >= 0 && sector < kMaxSectors) m_aSectors[sector].fill = ratio;
    }
    // The whole sector in a colour (a result or the running colour).
    void ColourSector(int sector, uint32_t colour)
    {
        if (sector < 0 || sector >= kMaxSectors) return;
        m_aSectors[sector].colour = colour;
        m_aSectors[sector].fill = 1.0f;
    }
    void HideBar(int i)
    {
        if (i >= 0 && i < kMaxBars) m_aBars[i].shown = false;
    }
    void PlaceBar(int i, int sector, float ratio)
    {
        if (i < 0 || i >= kMaxBars) return;
        m_aBars[i].shown = true;
        m_aBars[i].sector = sector;
        m_aBars[i].ratio = ratio;
    }
    void SetBarName(int i, const TextLib::TextEntry& name)
    {
        if (i < 0 || i >= kMaxBars) return;
        m_aBars[i].name.Assign(name);
        m_aBars[i].named = true;
    }
    void SetBarColour(int i, uint32_t colour)
    {
        if (i >= 0 && i < kMaxBars) m_aBars[i].colour = colour;
    }

    const Sector& GetSector(int s) const { return m_aSectors[s]; }
    const Bar& GetBar(int i) const { return m_aBars[i]; }
    uint32_t GetResetCount() const { return m_uiResets; }

private:
    Sector m_aSectors[kMaxSectors];
    Bar m_aBars[kMaxBars];
    uint32_t m_uiResets = 0;
};

} // namespace Widgets::Racing
