/*
 * Runs the votes as a small state machine: m_iNext is the vote being prepared, m_iCurrent the one
 * running. On the host, Reset clears both, DecideVoting picks the first kind, StartVote gives its
 * task the options, and StartNextVote announces it and makes it current. Advance then turns a
 * decided result into match attributes and prepares the following vote, until m_iNext is
 * kKindNone. On a machine that is not the host, Begin sets the kind and Advance moves it on
 * without writing to the match.
 */
#include "libs/onlinelib/OLVotingManager.h"

#include "libs/db/Queries.h"
#include "libs/db/SpecialIds.h"
#include "libs/db/StageRecords.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/VotingTask.h"
#include "platform/engine/Variant.h"

namespace ONLINE {

OLVotingManager::~OLVotingManager()
{
    if (m_pSession && m_bObserving) m_pSession->RemoveObserver(this);
}

void OLVotingManager::Begin(int32_t kind)
{
    m_iCurrent = m_iNext = kind;
    // Marks the choice as made, so a later DecideVoting under the voting policy keeps the
    // announced kind instead of working out its own.
    m_bDecided = true;
}

void OLVotingManager::Reset()
{
    if (!m_pSession) return;
    m_bDecided = false;
    // The answer of AddObserver is kept, so repeated resets register once, and a registration that
    // was refused is tried again at the next reset.
    if (!m_bObserving) m_bObserving = m_pSession->AddObserver(this);
    m_iCurrent = m_iNext = kKindNone;
}

uint32_t OLVotingManager::GetMatchFold(std::string_view name) const
{
    // The attribute is read as a signed number and the cast brings back the unsigned fold: a
    // stored -1 compares as 0xFFFFFFFF.
    return uint32_t(m_pSession->GetMatchData().GetInt(name));
}

void OLVotingManager::DecideVoting()
{
    if (!m_pSession) return;
    // The policy is tested before m_bDecided, so a match switched away from voting drops even a
    // kind that was already decided.
    if (m_pSession->GetMatchData().GetInt("policy") != kPolicyVoting) {
        m_iCurrent = m_iNext = kKindNone;
        return;
    }
    if (m_bDecided) return;
    const bool rallyOpen = GetMatchFold("rally") == DB::kInvalidRallyId.Hash32();
    const bool stageOpen = GetMatchFold("track") == DB::kRandomTrackId.Hash32();
    // A super special match votes for the stage directly, even with the rally open, because
    // Advance derives the rally from the winning stage. In the other modes an open rally goes
    // first whatever the stage is; a fixed rally with an open stage gives kKindStage, and both
    // fixed give kKindNone.
    if ((rallyOpen || stageOpen) && m_pSession->GetMatchData().m_iMatchType == kMatchTypeSuperSpecial)
        m_iNext = kKindStage;
    else if (!rallyOpen)
        m_iNext = stageOpen ? kKindStage : kKindNone;
    else
        m_iNext = kKindRally;
    m_bDecided = true;
}

void OLVotingManager::CollectOptions(int32_t kind, std::vector<int32_t>& out) const
{
    out.clear();
    if (!m_pSession) return;
    const MatchData& match = m_pSession->GetMatchData();
    // Only content the match asks for and this machine has is offered (the same rule as the
    // host's own random draw), so nobody is asked to vote for a stage he cannot race.
    ZUN::CGrowableArray<ZUN::CObjectId> rallies;
    DB::CollectDataContents(rallies, match.IsParameterSet("dlc") ? uint32_t(match.GetInt("dlc")) : 0u);
    if (kind == kKindRally) {
        for (size_t i = 0; i < rallies.Count(); ++i) out.push_back(int32_t(rallies[i].Hash32()));
    } else if (kind == kKindStage && match.m_iMatchType == kMatchTypeSuperSpecial) {
        ZUN::CGrowableArray<ZUN::CObjectId> stages;
        DB::CollectSuperSingleStages(stages, rallies);
        for (size_t i = 0; i < stages.Count(); ++i) out.push_back(int32_t(stages[i].Hash32()));
    } else if (kind == kKindStage) {
        // The rally is read from the match, so after a rally vote the winner must be stored there
        // before this runs. An unknown rally leaves the list empty.
        if (const DB::Rally* rally = DB::FindRallyByHash32(GetMatchFold("rally"), false))
            for (size_t i = 0; i < rally->m_aStage.Count(); ++i) out.push_back(int32_t(rally->m_aStage[i].Hash32()));
    }
}

void OLVotingManager::StartVote()
{
    if (!m_pSession || !m_pSession->IsHost() || m_iNext == kKindNone) return;
    std::vector<int32_t> options;
    CollectOptions(m_iNext, options);
    if (VotingTask* task = m_pSession->StartVote(m_iNext)) task->SetOptions(options);
}

VotingTask* OLVotingManager::GetTask(int32_t kind) const
{
    if (!m_pSession || !VotingTask::IsVoteKey(kind)) return nullptr;
    return static_cast<VotingTask*>(m_pSession->FindTask(kind));
}

bool OLVotingManager::GetWinner(int32_t kind, uint32_t& value) const
{
    const VotingTask* task = GetTask(kind);
    if (!task || task->GetPhase() != VotingTask::kPhaseDecided) return false;
    const std::vector<int32_t>& options = task->GetOptions();
    // The result is a row of the option list. This test also covers an empty list, where even row
    // 0 is out of range.
    if (task->GetResult() >= options.size()) return false;
    value = uint32_t(options[task->GetResult()]);
    return true;
}

void OLVotingManager::EndTask(int32_t kind)
{
    if (VotingTask* task = GetTask(kind)) task->MarkEnded();
}

void OLVotingManager::SetMatchFold(std::string_view name, uint32_t fold, bool publish)
{
    // The attribute keeps the kind of number the description gave it.
    ZUN::GVariant value = m_pSession->GetMatchData().GetVariant(name);
    if (value.GetType() == ZUN::GVariant::kInt)
        value.SetInt(int32_t(fold));
    else
        value.SetUInt(fold);
    m_pSession->SetMatchAttribute(name, value, publish);
}

void OLVotingManager::Advance()
{
    if (!m_pSession) return;
    const bool host = m_pSession->IsHost();
    uint32_t winner = 0;
    if (m_iCurrent == kKindRally) {
        // The winner is read before EndTask, since GetWinner accepts only a task in the decided
        // phase.
        const bool decided = GetWinner(kKindRally, winner);
        EndTask(kKindRally);
        if (host && decided) SetMatchFold("rally", winner, true);
        // m_iNext has to change before StartVote, which takes its kind from it. m_iCurrent stays
        // on the rally until StartNextVote.
        m_iNext = kKindStage;
        if (host) StartVote();
    } else if (m_iCurrent == kKindStage) {
        const bool decided = GetWinner(kKindStage, winner);
        EndTask(kKindStage);
        if (host && decided) {
            const DB::Track* track = DB::FindTrackByHash32(winner, false);
            const DB::Rally* rally = track ? DB::FindRallyOfStage(track->GetId()) : nullptr;
            if (rally) SetMatchFold("rally", rally->GetId().Hash32(), false);
            SetMatchFold("track", winner, true);
            m_pSession->RestartLobbyTimer();
        }
        m_iNext = kKindNone;
    }
}

bool OLVotingManager::IsFinished() const
{
    return !m_pSession || m_iNext == kKindNone;
}

void OLVotingManager::StartNextVote()
{
    VotingTask* task = GetTask(m_iNext);
    // GetTask answers null without a session, so IsHost is reached only when there is one.
    if (!task || !m_pSession->IsHost()) return;
    m_iCurrent = m_iNext;
    task->Announce();
    m_pSession->SetCurrentVoteKey(m_iNext);
}

bool OLVotingManager::CastVote(uint8_t row)
{
    VotingTask* task = GetTask(m_iCurrent);
    return task && task->CastLocalVote(row);
}

} // namespace ONLINE
