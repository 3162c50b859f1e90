// The stage vote's page controller: the stages and rallies offered in the lobby's vote, the
// current choice, the winner once the vote closed and the page's switches (vote, leave,
// winner and countdown shown). Its reflected class is "VotingController", the name the
// voting page's bindings use.
#pragma once
#include <cstdint>

#include "fsm/ViewController.h"
#include "game/dataviews/RallyRecords.h"
#include "game/online/PublishedController.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"

inline constexpr ZUN::TypeDescriptor kOL_VotingControllerTypeDescriptor{"OL_VotingController",
                                                                        &ViewController::kType};

class OL_VotingController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_VotingControllerTypeDescriptor;
    // The winner's row before any result (the table shows at most 14 rows).
    static constexpr uint8_t kNoWinner = 15;

    OL_VotingController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                        IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_VotingController() override;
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
