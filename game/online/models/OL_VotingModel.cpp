/*
 * Answers a list widget's questions about the session's running vote, looking the vote up again on
 * every call and keeping no copy of it. The text and image queries check the row against the
 * option list, then resolve the option's hash to a database record; the vote's task id decides
 * which table is searched. A false return means the cell has nothing to show, and the output is
 * then left untouched.
 */
#include "game/online/models/OL_VotingModel.h"

#include <cstdio>

#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/VotingTask.h"
#include "libs/text/TextEntry.h"

OL_VotingModel::OL_VotingModel(ONLINE::OnlineSessionBase* session) : m_pSession(session) {}

ONLINE::OnlineSessionBase* OL_VotingModel::Session() const
{
    if (m_pSession) return m_pSession;
    ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
    return manager ? manager->GetSession() : nullptr;
}

ONLINE::VotingTask* OL_VotingModel::Vote() const
{
    ONLINE::OnlineSessionBase* session = Session();
    return session ? session->GetCurrentVote() : nullptr;
}

int32_t OL_VotingModel::GetLast() const
{
    ONLINE::VotingTask* vote = Vote();
    // The size is cast to signed before 1 is taken off, so a vote with no options gives -1, the
    // same empty list as no vote, instead of a wrapped huge number.
    return vote ? int32_t(vote->GetOptions().size()) - 1 : -1;
}

bool OL_VotingModel::GetTextAt(int32_t row, uint32_t column, TextLib::TextEntry* out)
{
    ONLINE::VotingTask* vote = Vote();
    if (!vote || !out || row < 0 || size_t(row) >= vote->GetOptions().size()) return false;
    const uint32_t option = uint32_t(vote->GetOptions()[size_t(row)]);
    if (column == 1) {
        // The counts are a separate array that may be shorter than the options; a row beyond its
        // end shows 0.
        const uint32_t count = size_t(row) < vote->GetCounts().size() ? vote->GetCounts()[size_t(row)] : 0;
        *out = TextLib::TextEntry();
        out->SetNumber(int32_t(count));
        return true;
    }
    if (column != 0) return false;
    if (vote->GetTaskId() == ONLINE::VotingTask::kKeyRallyVote) {
        const DB::Rally* rally = DB::FindRallyByHash32(option, false);
        if (!rally) return false;
        *out = rally->m_Name;
        return true;
    }
    const DB::Track* track = DB::FindTrackByHash32(option, true);
    if (!track) return false;
    *out = track->m_Texts;
    return true;
}

bool OL_VotingModel::GetImage(int32_t row, uint32_t column, ZUN::CObjectId* out)
{
    ONLINE::VotingTask* vote = Vote();
    if (!vote || !out || row < 0 || size_t(row) >= vote->GetOptions().size()) return false;
    if (column == 0) {
        if (!m_bShowMyVote || vote->GetLocalChoice() != uint8_t(row)) return false;
        *out = ZUN::CObjectId(kCheckImage);
        return true;
    }
    if (column != 1) return false;
    if (vote->GetTaskId() == ONLINE::VotingTask::kKeyStageVote) {
        ONLINE::OnlineSessionBase* session = Session();
        if (!session || !DB::FindRallyByHash32(uint32_t(session->GetMatchData().GetInt("rally")), false)) return false;
        char name[24];
        // The picture follows from the row alone, counted from 1: row 0 gives "special_01", row 11
        // "special_12".
        std::snprintf(name, sizeof name, kStagePictureFormat, int(row + 1));
        *out = ZUN::CObjectId(name);
        return true;
    }
    // Here a vote that is not a stage vote has its options read as rally hashes, and a missing
    // rally, nation or flag name leaves the cell empty.
    const DB::Rally* rally = DB::FindRallyByHash32(uint32_t(vote->GetOptions()[size_t(row)]), false);
    const DB::Nation* nation = rally ? DB::FindNation(rally->m_oNation) : nullptr;
    if (!nation || nation->m_szFlagTexture.empty()) return false;
    *out = ZUN::CObjectId(nation->m_szFlagTexture.c_str());
    return true;
}

int32_t OL_VotingModel::GetRowState(int32_t row) { return row == m_iMarkedRow ? kRowAlternative : kRowNormal; }
