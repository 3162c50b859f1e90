// The shared part of every participant result record and its registration as the root
// of the result family.
#include "game/gamedata/results/ItemResults.h"

namespace GameData {

void ItemResults::SetFromVehicleResults(const ParticipantId& participant, const ZUN::CObjectId& driver,
                                        const CAbsVehicleResults&)
{
    m_ParticipantHash = participant;
    m_oGameObjHash = driver;
}

void ItemResults::Reset()
{
    m_bStatic = false;
    m_oGameObjHash = ZUN::CObjectId();
    m_ParticipantHash = ParticipantId();
}

bool ItemResults::CopyBaseFrom(const ItemResults& other)
{
    m_oGameObjHash = other.m_oGameObjHash;
    m_ParticipantHash = other.m_ParticipantHash;
    m_bStatic = other.m_bStatic;
    return true;
}

ZUN_METADATA_DEFINE(ItemResults, "GameData::ItemResults")
{
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &ItemResults::GetClassId);
    c.Member("ParticipantHash", &ItemResults::m_ParticipantHash);
    c.Member("GameObjHash", &ItemResults::m_oGameObjHash);
    c.Member("Static", &ItemResults::m_bStatic);
}

} // namespace GameData
