// What the byte-keyed list models share: keys 0 to 255 and the looks of their rows stored
// under those keys. A key outside that range is refused rather than folded onto a byte,
// where it would take another row's place.
#pragma once
#include <cstdint>
#include <map>

#include "libs/widget/PTK_ListModel.h"

class PTK_MapListModel : public PTK_ListModel {
public:
    static constexpr int32_t kMaxKey = 255;
    static bool IsMapKey(int32_t key) { return key >= 0 && key <= kMaxKey; }

    // False (reported, nothing stored) for a key outside 0 to 255.
    bool SetRowState(int32_t key, int32_t state);
    // The state stored under the row, else normal.
    int32_t GetRowState(int32_t row) override;

private:
    std::map<uint8_t, int32_t> m_aRowStates;
};
