// A list of pictures keyed by a byte: the picture stored under a column number serves that
// column of every row.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "libs/widget/PTK_MapListModel.h"

class PTK_ImageMapListModel : public PTK_MapListModel {
public:
    // False (reported, nothing stored) for a key outside 0 to 255.
    bool SetImageName(int32_t key, const char* textureName);

    // The smallest and largest key; -1 when empty.
    int32_t GetFirst() const override;
    int32_t GetLast() const override;
    int32_t HasImageColumns() const override { return 1; }
    bool GetImage(int32_t row, uint32_t column, ZUN::CObjectId* out) override;

private:
    std::map<uint8_t, std::string> m_aImages;
};
