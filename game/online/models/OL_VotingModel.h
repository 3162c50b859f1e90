// The voting page's list: no rows of its own, every answer comes from the session's running
// vote. A row is an option (a rally or a stage): its name and its vote count, the check on
// the local player's own vote, the flag of a rally's nation or a stage's number picture, and
// the winner's look for the marked row. Without a session or a vote every query fails quietly.
#pragma once
#include <cstdint>

#include "libs/widget/PTK_ListModel.h"

namespace ONLINE {
class OnlineSessionBase;
class VotingTask;
}

class OL_VotingModel : public PTK_ListModel {
public:
    static constexpr const char* kCheckImage = "select";
    static constexpr const char* kStagePictureFormat = "special_%02d";

    // `session`: the session whose running vote the rows show (null: the process's).
    explicit OL_VotingModel(ONLINE::OnlineSessionBase* session = nullptr);

    int32_t GetFirst() const override { return 0; }
    // The option count - 1 (-1 without a vote).
    int32_t GetLast() const override;
    int32_t HasTextColumns() const override { return 2; }
    int32_t HasImageColumns() const override { return 2; }
    // Column 0: the option's name; column 1: its vote count.
    bool GetTextAt(int32_t row, uint32_t column, TextLib::TextEntry* out) override;
    // Column 0: the check on the local player's own vote (while show-my-vote); column 1: the
    // flag of a rally's nation, or for a stage its number picture (while the match's rally
    // is known).
    bool GetImage(int32_t row, uint32_t column, ZUN::CObjectId* out) override;
    // The winner's look for the marked row.
    int32_t GetRowState(int32_t row) override;

    void SetShowMyVote(bool show) { m_bShowMyVote = show; }
    bool GetShowMyVote() const { return m_bShowMyVote; }
    void SetMarkedRow(int32_t row) { m_iMarkedRow = row; }
    int32_t GetMarkedRow() const { return m_iMarkedRow; }

private:
    ONLINE::OnlineSessionBase* Session() const;
    ONLINE::VotingTask* Vote() const;

    ONLINE::OnlineSessionBase* m_pSession = nullptr;
    bool m_bShowMyVote = true;
    int32_t m_iMarkedRow = -1;
};
