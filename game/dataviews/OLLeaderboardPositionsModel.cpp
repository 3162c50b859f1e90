/*
 * Turns a range of leaderboard positions into list rows of ten: GetLast gives the bound that Next
 * and Previous clamp to and GetTextAt checks, and it is worked out on each call, so a new range
 * takes effect at once.
 */
#include "game/dataviews/OLLeaderboardPositionsModel.h"

#include <algorithm>
#include <cstdio>
#include <string>

int32_t OLLeaderboardPositionsModel::GetLast() const
{
    if (m_iLast == kNoPosition || m_iLast < m_iFirst) return 0;
    // Positions 0 to 20 give 20 / 10 = 2, so the rows are 0 to 2.
    return (m_iLast - m_iFirst) / kGroupSize;
}

int32_t OLLeaderboardPositionsModel::Next(int32_t row) const { return std::min(row + 1, GetLast()); }

int32_t OLLeaderboardPositionsModel::Previous(int32_t row) const { return std::max(row - 1, GetFirst()); }

bool OLLeaderboardPositionsModel::GetTextAt(int32_t row, uint32_t column, TextLib::TextEntry* out)
{
    if (!out) return false;
    if (m_iLast == kNoPosition || row < 0 || row > GetLast()) {
        out->SetFromName("EMPTY_STRING", 5);
        // An empty row still counts as answered; only a null out gives false.
        return true;
    }
    const int32_t lower = m_iFirst + kGroupSize * row;
    char text[32];
    // Positions count from 0 but are shown from 1. With positions 0 to 24, row 2 starts at 20 and
    // ends at min(29, 24), which gives "21 - 25".
    if (lower == m_iLast) std::snprintf(text, sizeof text, "%d", lower + 1);
    else std::snprintf(text, sizeof text, "%d - %d", lower + 1, std::min(lower + kGroupSize - 1, m_iLast) + 1);
    const std::u16string wide(text, text + std::char_traits<char>::length(text));
    out->SetText(std::u16string_view(wide));
    return true;
}
