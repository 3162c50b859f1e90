/*
 * Keeps one championship object in step across the machines of a match. Entering the lobby sets
 * the series up from the match attributes, and a client then asks the host for the state, which
 * waits in a queue until SendQueuedState or the end of a race serves it. OnRaceFinished writes the
 * full state into m_StateStream, and a stream of length zero counts as nothing to send. Leaving a
 * race advances the series, after which the host publishes the new race index as "champstatus" for
 * machines that enter later.
 */
#include "game/online/session/CHSessionHelper.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "game/gamedata/online/OLChampionship.h"
#include "game/online/session/OnlineSession.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/network/match/GS_NetPlayer.h"
#include "libs/onlinelib/OnlineSessionBase.h"

namespace ONLINE {

namespace {
// The value every online championship is set up with.
constexpr uint32_t kChampionshipValue = 666;
} // namespace

CHSessionHelper::CHSessionHelper()
{
    RegisterMessages();
}

CHSessionHelper::CHSessionHelper(NET::MessageDispatcher& dispatcher) : QRSessionHelper(dispatcher)
{
    RegisterMessages();
}

void CHSessionHelper::RegisterMessages()
{
    m_StateStream.Resize(kStateBufferBytes);
    Listen(kMsgRestart, &CHSessionHelper::OnRestart);
    Listen(kMsgRaceState, &CHSessionHelper::OnRaceState);
    Listen(kMsgFullState, &CHSessionHelper::OnFullState);
    Listen(kMsgStateRequest, &CHSessionHelper::OnStateRequest);
}

void CHSessionHelper::RebuildChampionship(uint32_t races)
{
    if (!m_pChampionship || !m_pSession) return;
    m_pChampionship->SetLocalParticipant(m_pSession->GetLocalPlayerId());
    const int32_t type = m_pSession->GetMatchData().m_iMatchType;
    const uint32_t rule = type == kTypeRally          ? GameData::OLChampionship::kRuleTotalTime
                          : type == kTypeSuperSpecial ? GameData::OLChampionship::kRuleSuperSpecialStage
                                                      : GameData::OLChampionship::kRuleChampionship;
    const int32_t stages = GetMatchInt("numstages");
    // A negative stage count would become a huge unsigned number, so anything below 1 is passed as
    // 0.
    m_pChampionship->Setup(stages > 0 ? uint32_t(stages) : 0, kChampionshipValue,
                           GetSelectionPolicy() == kPolicyRandom, rule);
    // The second bound stops a "champstatus" larger than the series from advancing past its end:
    // races = 9 on a series of 5 advances at most five times. With races above 0 the synchronised
    // flag is left alone, and ReadState sets it once the host's state has been read.
    for (uint32_t i = 0; i < races && i < m_pChampionship->GetRaceCount(); ++i) m_pChampionship->AdvanceRace();
    // An empty series is the host's too, except for a spectator, who must be sent the state.
    if (races == 0) m_bSynchronised = !m_pSession->IsLocalNetSpectator();
}

void CHSessionHelper::OnRaceStarting()
{
    if (!m_pChampionship || !m_pSession) return;
    // A series not running yet, or one the host says is at its first race while this
    // machine is past it, starts (again) with this race as its first.
    const int32_t status = GetMatchInt("champstatus");
    // With a status of 0, a machine at race index 2 starts again, while one at index 0 carries on.
    // The single AdvanceRace after the rebuild makes the first race the current one.
    if (!m_pChampionship->HasStarted() || (status == 0 && status != m_pChampionship->GetCurrentRaceIndex())) {
        RebuildChampionship(0);
        m_pChampionship->AdvanceRace();
    }
    const int32_t race = m_pChampionship->GetCurrentRaceIndex();
    if (race < 0) return;
    GameData::OLRaceDescription stage;
    // A track or rally that is not in the database leaves its id at the default, and the
    // description is stored all the same.
    if (const DB::Track* track = DB::FindTrackByHash32(GetTrackFold(), false)) stage.m_oTrack = track->GetId();
    if (const DB::Rally* rally = DB::FindRallyByHash32(GetRallyFold(), false)) stage.m_oSecond = rally->GetId();
    m_pChampionship->SetRaceDescription(uint32_t(race), stage);
}

void CHSessionHelper::OnPlayerJoined(NET::CGS_NetPlayer* player)
{
    QRSessionHelper::OnPlayerJoined(player);
    CXR_OnlineSession* session = GetGameSession();
    if (!session || !player || !session->IsHost() || !m_pChampionship) return;
    if (player->GetId() == session->GetLocalPlayerId()) return;
    // This is a reference, so the points are also kept in the host's own record of the joiner and
    // not just in what is sent.
    PlayerGameData& data = session->GetGameData(player->GetId());
    data.m_iStandingValue =
        m_pChampionship->HasStarted() ? m_pChampionship->GetPoints({player->GetId(), 0}, false) : 0;
    session->SendGameDataTo(data, player->GetId());
    session->NotifyValue(OnlineSessionBase::kEventPlayerChanged, 0);
}

void CHSessionHelper::RestartEverywhere()
{
    if (!m_pChampionship || !m_pSession) return;
    m_pChampionship->SetLocalParticipant(m_pSession->GetLocalPlayerId());
    if (CXR_OnlineSession* session = GetGameSession()) session->ResetStandingValues();
    // OnRestart refuses a message from this machine's own id, so the host has to empty its queue
    // and stream here.
    ClearQueue();
    m_StateStream.Rewind();
    SendRestart();
}

void CHSessionHelper::OnPlayerLeft(NET::CGS_NetPlayer* player)
{
    if (!player || !m_pSession || !m_pChampionship || !m_pSession->IsHost()) return;
    if (m_pSession->GetMatchData().m_iMatchType != kTypeSuperSpecial) return;
    // The host's own departure, or a loss outside the lobby state, does not restart the event.
    if (player->GetId() == m_pSession->GetHostPlayerId() || m_pSession->GetMatchMakerState() != OnlineSessionBase::kMMLobby)
        return;
    RestartEverywhere();
}

void CHSessionHelper::ChooseNextStage()
{
    if (!IsRandomChoiceHost()) return;
    const int32_t type = m_pSession->GetMatchData().m_iMatchType;
    if (type == kTypeSuperSpecial) {
        ZUN::CGrowableArray<ZUN::CObjectId> rallies, specials, stages;
        GetMatchContentRallies(rallies);
        // The candidates are narrowed in two steps: the super special stages of the rallies in the
        // match content, then those of them that are open.
        DB::CollectSuperSingleStages(specials, rallies);
        CollectOpenStages(stages, specials);
        if (stages.Count() == 0) return;
        const ZUN::CObjectId& stage = stages[DrawStageIndex(Draw(), uint32_t(stages.Count()))];
        const DB::Rally* rally = DB::FindRallyOfStage(stage);
        SetStage(rally ? rally->GetId().Hash32() : InvalidRallyFold(), stage.Hash32());
        return;
    }
    // At race index 0 the rally itself is still to be drawn, so that case falls through to the
    // single stage choice at the end.
    if (type == kTypeRally && m_pChampionship && m_pChampionship->HasStarted() &&
        m_pChampionship->GetCurrentRaceIndex() > 0) {
        const DB::Rally* rally = DB::FindRallyByHash32(GetRallyFold(), false);
        ZUN::CGrowableArray<ZUN::CObjectId> stages;
        if (rally) CollectOpenStages(stages, rally->m_aStage);
        // This also covers a rally that was not found: the list is then empty, so rally is not
        // dereferenced below while null. The stage chosen before stays in place.
        if (stages.Count() == 0) return;
        const uint32_t index = DrawStageIndex(Draw(), uint32_t(stages.Count()));
        SetStage(rally->GetId().Hash32(), stages[index].Hash32());
        return;
    }
    QRSessionHelper::ChooseNextStage();
}

void CHSessionHelper::ResetStageChoice()
{
    const int32_t policy = GetSelectionPolicy();
    if (policy != kPolicyVoting && policy != kPolicyHost) return;
    // A rally at its last race no longer counts as running on, so its rally is cleared and the
    // next series can choose another.
    const bool rallyRunsOn = GetOnlineMode() == kTypeRally && m_pChampionship && m_pChampionship->HasStarted() &&
                             !m_pChampionship->IsOver() && !m_pChampionship->IsLastRace();
    if (!rallyRunsOn) SetMatchInt("rally", int32_t(InvalidRallyFold()), false);
    SetMatchInt("track", int32_t(RandomTrackFold()), true);
}

bool CHSessionHelper::CanHostChooseRally() const
{
    // Outside a championship the host may pick a rally only while none is chosen. ResetStageChoice
    // keeps the rally set between the stages of a running one, and this test then locks it.
    return IsHostSelectionPolicy() && (GetOnlineMode() == kTypeChampionship || GetRallyFold() == InvalidRallyFold());
}

void CHSessionHelper::OnMatchLobbyEntered()
{
    QRSessionHelper::OnMatchLobbyEntered();
    const int32_t status = GetMatchInt("champstatus");
    // A negative status counts as no race driven. The attributes give only the settings and the
    // race number, so a client still needs the results from the host and asks for them below.
    RebuildChampionship(status > 0 ? uint32_t(status) : 0);
    if (!m_pSession || m_pSession->IsHost()) return;
    NET::BitStream request(8);
    request.WriteByte(kMsgStateRequest);
    m_pSession->SendToPlayerId(m_pSession->GetHostPlayerId(), request);
}

void CHSessionHelper::PublishStatus()
{
    if (m_pSession && m_pSession->IsHost() && m_pChampionship)
        SetMatchInt("champstatus", m_pChampionship->GetCurrentRaceIndex(), true);
}

void CHSessionHelper::OnBackInLobby()
{
    QRSessionHelper::OnBackInLobby();
    if (!m_pChampionship) return;
    if (!m_pChampionship->HasStarted()) RebuildChampionship(0);
    PublishStatus();
}

void CHSessionHelper::OnRaceLeft()
{
    if (!m_pChampionship || !m_pSession) return;
    if (m_pChampionship->HasStarted()) {
        // The series moves on before it is tested for being over, and the status is published
        // last, so that "champstatus" carries the index after the move or the rebuild.
        m_pChampionship->AdvanceRace();
        m_pChampionship->UpdateDecided();
        if (m_pChampionship->IsOver()) {
            m_pChampionship->SetLocalParticipant(m_pSession->GetLocalPlayerId());
            ClearQueue();
            if (m_pSession->GetMatchData().m_iMatchType == kTypeSuperSpecial) {
                m_StateStream.Rewind();
                SendRestart();
            }
        }
    } else {
        RebuildChampionship(0);
    }
    PublishStatus();
}

void CHSessionHelper::OnRaceFinished()
{
    if (!m_pSession || !m_pSession->IsHost() || !m_pChampionship || !m_pChampionship->HasStarted()) return;
    m_StateStream.Rewind();
    m_StateStream.WriteByte(kMsgFullState);
    // A state that could not be written whole is dropped. The length test below then fails, and a
    // waiting spectator gets the race message instead.
    if (!m_pChampionship->WriteAll(m_StateStream) || m_StateStream.WriteFailed()) m_StateStream.Rewind();
    NET::BitStream race(kStateBufferBytes);
    race.WriteByte(kMsgRaceState);
    const bool raceWritten = m_pChampionship->WriteRace(race) && !race.WriteFailed();
    std::vector<NET::CGS_NetPlayer*> players;
    m_pSession->GetNetPlayers(players);
    for (NET::CGS_NetPlayer* p : players) {
        // Racers are passed over here. A spectator in the queue has asked for everything and gets
        // the full state, while the others get just the current race.
        if (!OnlineSessionBase::IsSpectator(p)) continue;
        if (IsQueued(p->GetId()) && m_StateStream.GetBitLength() > 0)
            m_pSession->SendTo(p, m_StateStream);
        else if (raceWritten)
            m_pSession->SendTo(p, race);
    }
    ClearQueue();
}

bool CHSessionHelper::SendQueuedState(uint64_t playerId, uint32_t* byteCount)
{
    if (byteCount) *byteCount = 0;
    // A false return leaves the queue as it was, so the player goes on waiting for a state.
    if (!m_pSession || !m_pChampionship || !m_pChampionship->HasStarted() || m_pChampionship->IsOver() ||
        m_StateStream.GetBitLength() == 0)
        return false;
    m_pSession->SendToPlayerId(playerId, m_StateStream);
    // Rounded up to whole bytes: 17 bits give (17 + 7) / 8 = 3.
    if (byteCount) *byteCount = (m_StateStream.GetBitLength() + 7) / 8;
    // He has the whole state now.
    for (uint32_t i = 0; i < m_uiQueued; ++i)
        if (m_aQueued[i] == playerId) {
            // The last entry fills the gap, so the order of waiting is not kept: serving A in A,
            // B, C leaves C, B.
            m_aQueued[i] = m_aQueued[--m_uiQueued];
            break;
        }
    return true;
}

void CHSessionHelper::ClearQueue()
{
    m_uiQueued = 0;
    if (CXR_OnlineSession* session = GetGameSession()) session->ClearSendQueue();
}

void CHSessionHelper::OrderPlayers(const std::vector<uint64_t>& players, std::vector<OrderedPlayer>& out) const
{
    const int32_t type = m_pSession ? m_pSession->GetMatchData().m_iMatchType : 0;
    if (type == kTypeSuperSpecial) {
        std::vector<uint64_t> shuffled = players;
        // A Fisher-Yates shuffle run forwards: element i trades places with one drawn from 0 to i,
        // itself included, so it may also stay where it is.
        for (size_t i = 1; i < shuffled.size(); ++i) {
            // 15-bit draws joined while the range needs more bits.
            uint64_t draw = 0;
            // For i = 5 the range goes from 1 to 32768 and one draw is made; for i = 40000 a
            // second draw follows, giving 30 bits. 15 bits are used because the C standard
            // promises no more than that from rand.
            for (uint64_t range = 1; range <= i; range <<= 15) draw = (draw << 15) | uint64_t(std::rand() & 0x7FFF);
            std::swap(shuffled[i], shuffled[size_t(draw % (i + 1))]);
        }
        for (uint64_t id : shuffled) out.push_back({id, 0});
        return;
    }
    if (!m_pChampionship || !m_pChampionship->HasStarted()) {
        QRSessionHelper::OrderPlayers(players, out);
        return;
    }
    const GameData::OLChampionship& series = *m_pChampionship;
    OrderByKey(
        players,
        [&series](uint64_t id) -> int64_t {
            const GameData::OLParticipantKey key{id, 0};
            // Negated so that more points give a smaller key: 25 points become -25, ahead of 18
            // points at -18.
            if (!series.IsTimeRule()) return -int64_t(series.GetPoints(key, false));
            const float seconds = series.GetTotalTime(key, false);
            // NaN and infinity have no defined conversion to an integer, so they share one fixed
            // key with the negative times. Other times are compared in whole milliseconds, 83.25
            // seconds as 83250.
            if (seconds < 0.0f || !std::isfinite(seconds)) return INT64_MIN;
            return int64_t(seconds * 1000.0f);
        },
        out);
}

uint32_t CHSessionHelper::DrawStageIndex(float u, uint32_t stageCount)
{
    // The 0 returned here is not a valid index into an empty list, so callers check for one before
    // they draw.
    if (stageCount == 0) return 0;
    const float scaled = std::floor(u * float(stageCount));
    // Written as a negated comparison so that NaN is caught along with negative values.
    if (!(scaled >= 0.0f)) return 0;
    // Compared as a float before the cast, because converting a float too large for uint32_t is
    // undefined. With five stages u = 0.99 gives 4, and u = 1.0 gives 5, which is pulled back to
    // 4.
    const uint32_t index = scaled >= float(stageCount) ? stageCount : uint32_t(scaled);
    return index >= stageCount ? stageCount - 1 : index;
}

void CHSessionHelper::SendRestart()
{
    if (!m_pSession || !m_pSession->IsHost()) return;
    NET::BitStream restart(8);
    restart.WriteByte(kMsgRestart);
    m_pSession->SendToAll(restart);
}

bool CHSessionHelper::IsQueued(uint64_t id) const
{
    for (uint32_t i = 0; i < m_uiQueued; ++i)
        if (m_aQueued[i] == id) return true;
    return false;
}

bool CHSessionHelper::IsFromHost(uint64_t sender) const
{
    // The test for 0 keeps a sender without an id from matching a host id that is itself 0.
    return m_pSession && sender != 0 && sender == m_pSession->GetHostPlayerId() && sender != m_pSession->GetLocalPlayerId();
}

void CHSessionHelper::OnStateRequest(uint64_t sender)
{
    // The request carries nothing but its sender: a client asks for himself, only the host
    // answers, and a stranger or the host's own id is refused.
    if (!m_pSession || !m_pSession->IsHost()) return;
    if (sender == 0 || sender == m_pSession->GetLocalPlayerId() || !m_pSession->FindNetPlayer(sender)) {
        Refuse();
        return;
    }
    if (!m_pChampionship || !m_pChampionship->HasStarted() || m_pChampionship->IsOver()) return;
    // A repeated request, or one that finds all 16 places taken, is dropped without being counted
    // as refused. The size test also keeps the write below inside the array.
    if (IsQueued(sender) || m_uiQueued >= kMaxQueued) return;
    m_aQueued[m_uiQueued++] = sender;
    // The session's upload step sends him the state once there is one and budget for it.
    if (CXR_OnlineSession* session = GetGameSession()) session->QueuePacedSend(sender);
}

void CHSessionHelper::ReadState(NET::BitStream& stream, uint64_t sender, bool whole)
{
    if (!IsFromHost(sender)) {
        Refuse();
        return;
    }
    if (!m_pChampionship) return;
    // When reading fails, the message is counted as refused, the synchronised flag keeps its value
    // and the pages are not notified.
    const bool read = whole ? m_pChampionship->ReadAll(stream, true) : m_pChampionship->ReadRace(stream, true);
    if (!read) {
        Refuse();
        return;
    }
    // A series that arrives already finished is replaced by an empty one, ready for the next
    // start.
    if (m_pChampionship->IsOver()) RebuildChampionship(0);
    m_bSynchronised = true;
    // m_pSession needs no test of its own, since IsFromHost is false without a session.
    m_pSession->NotifyValue(kEventChampionshipChanged, 0);
}

void CHSessionHelper::OnFullState(NET::BitStream& stream, uint64_t sender)
{
    ReadState(stream, sender, true);
}

void CHSessionHelper::OnRaceState(NET::BitStream& stream, uint64_t sender)
{
    ReadState(stream, sender, false);
}

void CHSessionHelper::OnRestart(uint64_t sender)
{
    if (!IsFromHost(sender)) {
        Refuse();
        return;
    }
    if (!m_pChampionship) return;
    // For a racer the empty series counts as synchronised at once; a spectator is marked as not
    // synchronised until the host's state reaches him.
    RebuildChampionship(0);
    m_StateStream.Rewind();
    m_pSession->NotifyValue(kEventChampionshipChanged, 0);
}

} // namespace ONLINE
