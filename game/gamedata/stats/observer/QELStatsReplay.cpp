/*
 * Saves the race observer's skid and jump trackers into a replay frame and puts them back from
 * one. Write and Read share an unlabelled sequence of six fields, so a change to one needs the
 * same change in the other.
 */
#include "game/gamedata/stats/observer/QELStatsReplay.h"

#include "game/gamedata/stats/observer/QELRaceObserver.h"
#include "libs/network/base/BitStream.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(Replay::QELStatsReplay, "Replay::QELStatsReplay")
{
    c.Parent<Replay::RawDataReplay>().StructId(ZUN::Hash64("QELStatsReplay"));
    c.Getter("QELStatsReplayClassID", &Replay::QELStatsReplay::GetClassId);
}

namespace Replay {

uint64_t QELStatsReplay::GetClassId() const
{
    // The same name is hashed for StructId above; the two have to stay equal.
    static const uint64_t s_id = ZUN::Hash64("QELStatsReplay");
    return s_id;
}

void QELStatsReplay::Write(NET::BitStream& stream)
{
    QELRaceObserver* observer = QELRaceObserver::GetInstance();
    // Without an observer nothing is written, and Read in turn consumes nothing and reports
    // success.
    if (!observer) return;
    const GameData::SkidTracker& skid = observer->GetSkidTracker();
    const GameData::JumpTracker& jump = observer->GetJumpTracker();
    stream.WriteBool(skid.m_bDrifting);
    stream.WriteFloat(skid.m_fTotalTime);
    stream.WriteFloat(skid.m_fTime);
    stream.WriteFloat(skid.m_fLength);
    stream.WriteBool(jump.m_bAirborne);
    stream.WriteFloat(jump.m_fAirTime);
}

bool QELStatsReplay::Read(NET::BitStream& stream, bool catchUp)
{
    QELRaceObserver* observer = QELRaceObserver::GetInstance();
    if (!observer) return true;
    const bool drifting = stream.ReadBool();
    const float total = stream.ReadFloat();
    const float time = stream.ReadFloat();
    const float length = stream.ReadFloat();
    const bool airborne = stream.ReadBool();
    const float airTime = stream.ReadFloat();
    // All six values are read into locals and checked once here, so a frame that ends halfway
    // cannot leave the trackers partly overwritten.
    if (stream.ReadFailed()) return false;
    GameData::SkidTracker& skid = observer->GetSkidTracker();
    GameData::JumpTracker& jump = observer->GetJumpTracker();
    skid.m_bDrifting = drifting;
    skid.m_fTotalTime = total;
    skid.m_fTime = time;
    skid.m_fLength = length;
    jump.m_bAirborne = airborne;
    jump.m_fAirTime = airTime;
    return true;
}

} // namespace Replay
