/*
 * Builds the entries that describe a running race to its spectators. Install gives both session
 * helpers the same callback, which leads to FillFromCurrentRace; that checks the race belongs to
 * the session, Fill gathers the participants, and MakeEntry reduces each one to a place, a flag
 * and five sector states. Nothing is kept between calls, so each fill shows the race as it stands
 * at that moment.
 */
#include "game/online/session/OLSpectatorRaceInfo.h"

#include <algorithm>

#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/online/session/OnlineSession.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/NetRaceMng.h"
#include "libs/gamelib/RaceOnline.h"

ONLINE::MsgSpectatorInfo::Entry OLSpectatorRaceInfo::MakeEntry(uint64_t playerId, const CAbsVehicleResults* results,
                                                               bool resultKnown, bool racing)
{
    ONLINE::MsgSpectatorInfo::Entry entry;
    entry.m_Key.m_uiPlayerId = playerId;
    entry.m_Key.m_uKind = 0;
    std::fill(std::begin(entry.m_aSmall), std::end(entry.m_aSmall), kSectorToCome);
    entry.m_bFlag = resultKnown || (results && (results->bFinish || results->bOut));
    if (!results) return entry;
    entry.m_uValue = uint8_t(std::clamp<int32_t>(results->iPos, 0, kMaxPlace));
    // The sectors behind the highest split reached, all five once over the line.
    uint32_t done = 0;
    // The loop does not stop at a split without a time: times at splits 0 and 2 alone give done =
    // 3, so sectors 0 to 2 are done and sector 3 is the next.
    for (uint32_t split = 0; split < kSectors - 1; ++split)
        if (results->fPartialRaceTime[split] > 0.0f) done = split + 1;
    if (results->bFinish) done = kSectors;
    for (uint32_t sector = 0; sector < done; ++sector) entry.m_aSmall[sector] = kSectorDone;
    // A car whose result is known drives no sector: one that went out after two splits shows two
    // sectors done and three to come.
    if (done < kSectors && racing && !entry.m_bFlag) entry.m_aSmall[done] = kSectorDriven;
    return entry;
}

bool OLSpectatorRaceInfo::Fill(const NetRaceParticipant* const* participants, int count, bool racing,
                               ONLINE::MsgSpectatorInfo& out)
{
    out.m_aEntries.clear();
    for (int i = 0; participants && i < count; ++i) {
        const NetRaceParticipant* p = participants[i];
        // Participants skipped here use up none of the message's room, since the limit below
        // counts the entries made.
        if (!p || p->key.id == 0 || p->key.FlagByte() != 0) continue;
        if (out.m_aEntries.size() >= ONLINE::MsgSpectatorInfo::kMaxEntries) break;
        out.m_aEntries.push_back(MakeEntry(p->key.id, p->results, p->record.finished, racing));
    }
    return !out.m_aEntries.empty();
}

bool OLSpectatorRaceInfo::Fill(const NetRaceMng& manager, bool racing, ONLINE::MsgSpectatorInfo& out)
{
    const NetRaceParticipant* participants[GameOnlineManagerBase::kMaxParticipants] = {};
    const int count = std::clamp(manager.GetParticipantCount(), 0, GameOnlineManagerBase::kMaxParticipants);
    for (int i = 0; i < count; ++i) participants[i] = manager.GetParticipant(i);
    return Fill(participants, count, racing, out);
}

bool OLSpectatorRaceInfo::FillFromCurrentRace(const ONLINE::OnlineSessionBase& session, ONLINE::MsgSpectatorInfo& out)
{
    const auto* race = dynamic_cast<const CRaceOnline*>(CurrentRace.Get());
    // Returning here leaves the message as it was passed in, so its content means nothing after
    // false.
    if (!race || race->Session() != &session) return false;
    const NetRaceMng* manager = race->GetOnlineManager();
    return manager && Fill(*manager, race->HasBegun(), out);
}

void OLSpectatorRaceInfo::Install(ONLINE::CXR_OnlineSession& session)
{
    auto source = [&session](ONLINE::MsgSpectatorInfo& info) { return FillFromCurrentRace(session, info); };
    session.GetSingleStageHelper().SetSpectatorInfoSource(source);
    session.GetMultiStageHelper().SetSpectatorInfoSource(source);
}
