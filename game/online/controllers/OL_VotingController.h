// The stage vote's page controller: the stages and rallies offered in the lobby's vote, the
// current choice, the winner once the vote closed and the page's switches (vote, leave,
// winner and countdown shown). Its reflected class is "VotingController", the name the
// voting page's bindings use.
#pragma once
#include <cstdint>

#include "fsm/ViewController.h"
#include "game/dataviews/RallyRecords.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/QpcTimer.h"
#include "game/online/controllers/PublishedController.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"

namespace ONLINE {
class CXR_OnlineSession;
}

inline constexpr ZUN::TypeDescriptor kOL_VotingControllerTypeDescriptor{"OL_VotingController",
                                                                        &ViewController::kType};

class OL_VotingController : public ViewController, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_VotingControllerTypeDescriptor;
    // The winner's row before any result (the table shows at most 14 rows).
    static constexpr uint8_t kNoWinner = 15;
    // The session's notices: the player list changed; a vote step (opened 1, cast 2,
    // decided 3).
    static constexpr int32_t kEventPlayersChanged = 8;
    static constexpr int32_t kEventVote = 29;
    enum : int32_t { kVoteOpened = 1, kVoteCast = 2, kVoteDecided = 3 };
    static constexpr uint32_t kExitDelayMilliseconds = 3000;
    static constexpr const char* kLobbyLabel = "GOTO_LOBBY";
    // The unlockables' event of a player whose stage vote won.
    static constexpr const char* kStageVoteWonEvent = "VOTE_FOR_SS_AND_WIN";

    // The page factory's form: the process's online session.
    OL_VotingController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                        IFSMTransitionHandler* labelTarget, CMacroController* owner);
    // `session`: the session whose votes the page shows (null: none, the page stays empty).
    OL_VotingController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                        IFSMTransitionHandler* labelTarget, CMacroController* owner,
                        ONLINE::CXR_OnlineSession* session);
    // Leaves the session.
    ~OL_VotingController() override;

    // "VOTING_START" shows the running vote; "UPDATE_SELECTION" selects a row.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // The session's vote steps: the stage vote after the rally vote, the counts, the result.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    // A result taken in moves the voting on (the host runs the next vote); once the voting
    // is over the page goes back to the lobby 3 seconds later.
    void Update(float dt) override;
    bool IsExitPending() const { return m_bExitPending; }
    // How many times the stage vote's win was reported to the unlockables.
    int32_t GetStageWinReports() const { return m_iStageWinReports; }
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // A new vote of that session number: the candidates and the choice shown first; the
    // winner and the countdown from the vote before are forgotten.
    void StartVote(int32_t session, const DataView::StageList& stages, const DataView::RallyList& rallies,
                   int32_t currentStage, int32_t currentRally);
    // The vote closed on that candidate; a winner that is no candidate is not shown.
    void ShowVoteWinner(uint8_t winner);
    void SetTimerShown(bool shown) { m_bShowTimer = shown; }
    void SetKilometres(bool km) { m_bIsKm = km; }

    int32_t GetVotingSession() const { return m_iVotingSession; }
    uint8_t GetWinner() const { return m_uiWinner; }
    bool IsWinnerShown() const { return m_bShowWinner; }
    const DataView::StageList& GetStages() const { return m_Stages; }
    const DataView::RallyList& GetRallies() const { return m_Rallies; }

    ZUN_METADATA_DECLARE(OL_VotingController);

private:
    // The running vote's options as records, by the manager's current kind.
    void Rebuild();
    void Select(int32_t row);
    void Refresh();

    ONLINE::CXR_OnlineSession* m_pSession = nullptr;
    bool m_bResultReceived = false;
    bool m_bExitPending = false;
    QpcTimer m_exitTimer;
    int32_t m_iStageWinReports = 0;
    int32_t m_iCurrentStage = 0;
    int32_t m_iCurrentRally = 0;
    uint8_t m_uiWinner = kNoWinner;
    int32_t m_iVotingSession = 0;
    bool m_bTriggerVoting = false;
    bool m_bTriggerExit = false;
    bool m_bShowWinner = false;
    bool m_bShowTimer = false;
    // Lengths in metres until the player's unit option says otherwise.
    bool m_bIsKm = true;
    DataView::StageList m_Stages;
    DataView::RallyList m_Rallies;
    OnlinePages::PublishedController m_published;
};
