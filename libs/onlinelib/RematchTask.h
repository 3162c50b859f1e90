// The rematch question after a race: each listed player answers, first tentatively (as his
// focus moves) and then finally; the host decides a rematch only when every player accepted,
// and a player who has not answered by the second deadline counts as declining.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "libs/genericlib/WallTimer.h"
#include "libs/network/messages/MessageListener.h"
#include "libs/onlinelib/OnlineTask.h"
#include "libs/onlinelib/SessionMessages.h"

namespace ONLINE {

struct RematchAnswers {
    MsgRematch m_Tentative{MsgRematch::kTentative};
    MsgRematch m_Final{MsgRematch::kFinal};
    uint64_t m_uiPlayerId = 0;
};

class RematchTask : public OnlineTask, public NET::MessageListener {
public:
    static constexpr int32_t kKey = 11;
    static constexpr uint32_t kResendMilliseconds = 2000;
    // Seconds shown before the host's deadlines arrive.
    static constexpr uint32_t kSecondsBeforeDeadlines = 20;
    enum EAnswer : int32_t { kNoAnswer = 0, kAccept = 1, kDecline = 2 };

    // Files message 79 with the dispatcher (one rematch at a time).
    explicit RematchTask(NET::MessageDispatcher& dispatcher);

    void Start(const std::vector<uint64_t>& playerIds, uint32_t firstSeconds, uint32_t secondSeconds);
    void SetTentativeAnswer(bool accept);
    void SetFinalAnswer(bool accept);
    void OnMsgRematch(const MsgRematch* message, uint64_t sender);

    int32_t Update() override;
    void OnPlayerLeft(NET::CGS_NetPlayer* player) override;

    // The n-th other player's answers in id order (a record of no answers when out of range).
    MsgRematch GetOtherTentativeAnswer(size_t n) const;
    MsgRematch GetOtherFinalAnswer(size_t n) const;
    const MsgRematch& GetResultMessage() const { return m_Result; }
    bool AreDeadlinesKnown() const { return m_bDeadlinesKnown; }
    bool IsFirstPhaseOver() const;
    uint32_t GetSecondsLeft() const;
    const RematchAnswers* FindAnswers(uint64_t id) const;

private:
    void SetAnswer(bool final, bool accept);
    void SendToAll(const MsgRematch& message);
    // Message 79 asking every machine to send its answers again.
    void SendResendRequest();
    void SendDeadlines();
    void SendResult();
    void CheckAllAnswered();
    void Decide();
    const RematchAnswers* GetOther(size_t n) const;
    bool FromHost(uint64_t sender) const;
    uint32_t NetTime() const;

    std::map<uint64_t, RematchAnswers> m_aAnswers;
    MsgRematch m_Result{MsgRematch::kResult};
    bool m_bDeadlineArmed = true;
    WallTimer m_Resend;
    bool m_bHostResend = false;
    bool m_bDeadlinesKnown = false;
    uint32_t m_uiFirstDeadline = 0;
    uint32_t m_uiSecondDeadline = 0;
};

} // namespace ONLINE
