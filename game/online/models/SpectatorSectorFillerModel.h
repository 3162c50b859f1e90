// The colours of a spectator's sector bars for one racing player without a result: the
// lobby's players list model sets its three colours (sector done, sector being driven,
// sector to come) and the five sectors' states for the row it serves; the row's bars take
// their colours from it. As a list model it is empty.
#pragma once
#include <array>
#include <cstdint>

#include "libs/widget/PTK_ListModel.h"

class SpectatorSectorFillerModel : public PTK_ListModel {
public:
    static constexpr uint32_t kSectorCount = 5;
    static constexpr uint32_t kColourCount = 3;
    // The lobby's colours for states 0, 1 and 2, as red, green, blue, alpha bytes.
    struct Colour {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        // 0xAARRGGBB, as widgets take colours.
        uint32_t ToArgb() const { return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }
    };

    // An empty list: no rows, no texts, no pictures.
    int32_t GetFirst() const override { return 0; }
    int32_t GetLast() const override { return -1; }

    // A colour number past the three is ignored.
    void SetColour(uint32_t index, Colour colour)
    {
        if (index < kColourCount) m_aColours[index] = colour;
    }
    // A sector past the five is ignored; a state past 2 reads as the last colour.
    void SetSectorState(uint32_t sector, uint8_t state)
    {
        if (sector < kSectorCount) m_aStates[sector] = state;
    }
    uint8_t GetSectorState(uint32_t sector) const { return sector < kSectorCount ? m_aStates[sector] : 0; }
    // The colour of the sector's state.
    Colour GetSectorColour(uint32_t sector) const
    {
        const uint8_t state = GetSectorState(sector);
        return m_aColours[state < kColourCount ? state : kColourCount - 1];
    }

private:
    std::array<Colour, kColourCount> m_aColours{};
    std::array<uint8_t, kSectorCount> m_aStates{};
};
