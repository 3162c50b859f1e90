/*
 * Answers with the first thing that fails in a fixed order (no bitmap, no configuration or icon,
 * another texture, icon not loaded), so a text also tells what passed before it.
 */
#include "game/flow/reports/PlayerPictureReading.h"

#include "libs/db/Queries.h"
#include "libs/db/TableRecords.h"
#include "libs/widget/Bitmap.h"

std::string PlayerPictureReading::Read(const Widgets::Bitmap* picture, int32_t playerIndex)
{
    if (!picture) return "picture missing";
    // An index outside 0 to 3 skips the lookup.
    const DB::PlayerConfig* player = playerIndex >= 0 && playerIndex < 4 ? DB::FindPlayerConfigByNumber(playerIndex) : nullptr;
    if (!player || player->m_szIcon.empty()) return "no player " + std::to_string(playerIndex);
    const std::string icon = player->m_szIcon.c_str();
    if (!(picture->GetTextureId() == ZUN::CObjectId(icon.c_str()))) return "not the player's icon";
    return icon + (picture->GetTextureRef().GetEntry() ? " shown" : " not in its textures");
}
