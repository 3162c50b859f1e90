// The leaderboard positions the online statistics pages offer, in groups of ten: row r
// names the positions first + 10r onwards ("11 - 20"; the last group may be one position,
// "21"). The first and last positions count from 0; a last position of -1 means none, and
// the list then shows one empty row. Built at 0 and 0 (the single row "1").
#pragma once
#include <cstdint>

#include "game/dataviews/PTK_TextfieldHashListModel.h"

class OLLeaderboardPositionsModel : public PTK_TextfieldHashListModel {
public:
    static constexpr int32_t kGroupSize = 10;
    static constexpr int32_t kNoPosition = -1;

    void SetPositions(int32_t first, int32_t last)
    {
        m_iFirst = first;
        m_iLast = last;
    }
    int32_t GetFirstPosition() const { return m_iFirst; }
    int32_t GetLastPosition() const { return m_iLast; }

    int32_t GetFirst() const override { return 0; }
    // The last group's row: 0 when the last position is none or lies before the first.
    int32_t GetLast() const override;
    int32_t Next(int32_t row) const override;
    int32_t Previous(int32_t row) const override;
    bool IsValidIndex(int32_t row) const override { return row >= 0 && row <= GetLast(); }
    // "EMPTY_STRING" (row 5) with no positions or past the last group.
    bool GetTextAt(int32_t row, uint32_t column, TextLib::TextEntry* out) override;

private:
    int32_t m_iFirst = 0;
    int32_t m_iLast = 0;
};
