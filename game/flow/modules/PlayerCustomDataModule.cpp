#include "game/flow/modules/PlayerCustomDataModule.h"

#include "game/gamedata/online/PlayerCustomData.h"

float PlayerCustomDataModule::GetTrackTime(const ZUN::CObjectId& track) const
{
    if (!m_pData) return GameData::LastUploadRecord::kNoTime;
    return m_pData->UploadedGhost.GetRecord(track.Get64()).Time;
}

void PlayerCustomDataModule::SetTrackTime(const ZUN::CObjectId& track, float seconds)
{
    // Stage id 0 marks a free record: it never names a stage.
    if (m_pData && track.Get64() != 0) m_pData->UploadedGhost.SetRecord(track.Get64(), seconds);
}
