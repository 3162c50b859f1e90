/*
 * Stores texture names under byte keys and turns a name into an id at each GetImage call, which
 * looks the picture up by column and ignores the row.
 */
#include "libs/widget/PTK_ImageMapListModel.h"

#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Log.h"

bool PTK_ImageMapListModel::SetImageName(int32_t key, const char* textureName)
{
    // Checked before the cast below, which would fold key 256 onto 0 and overwrite its picture.
    if (!IsMapKey(key)) {
        ZUN::AssertFailed("PTK_ImageMapListModel::SetImageName", "an image key lies outside 0 to 255");
        return false;
    }
    m_aImages[uint8_t(key)] = textureName ? textureName : "";
    return true;
}

int32_t PTK_ImageMapListModel::GetFirst() const
{
    // The map is ordered by key, so its first entry is the smallest.
    return m_aImages.empty() ? -1 : m_aImages.begin()->first;
}

int32_t PTK_ImageMapListModel::GetLast() const
{
    return m_aImages.empty() ? -1 : m_aImages.rbegin()->first;
}

bool PTK_ImageMapListModel::GetImage(int32_t row, uint32_t column, ZUN::CObjectId* out)
{
    if (column > uint32_t(kMaxKey) || !out) return false;
    const auto found = m_aImages.find(uint8_t(column));
    if (found == m_aImages.end()) return false;
    out->SetFromName(found->second.c_str());
    return true;
}
