// Saves and data bindings carry a participant as its two members.
#include "game/gamedata/results/ParticipantId.h"

ZUN_METADATA_DEFINE(ParticipantId, "ParticipantId")
{
    c.Member("Id", &ParticipantId::m_oId);
    c.Member("CustomGuid", &ParticipantId::m_uiCustomGuid);
}
