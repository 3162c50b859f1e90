// The voting page: the options of the running vote (rallies or stages) in a table of 14 rows
// with their vote counts and the local player's check, scrolled by a rolling table; the
// preview of the selected option; the vote's 10-second count-down; the leaders coloured while
// the vote runs and the winner's row shown once it is decided. A row pressed casts the local
// player's vote for it. The page reads its controller's switches on every data delivery and
// tells it when a vote is to be shown ("VOTING_START") and which row is selected
// ("UPDATE_SELECTION").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/dataviews/RallyRecords.h"
#include "game/menu/views/ImageTextureSlots.h"
#include "game/menu/views/MovieClipAnimator.h"
#include "game/online/models/OL_VotingModel.h"
#include "game/online/views/OL_BaseView.h"
#include "libs/genericlib/QpcTimer.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/PTK_RollingTable.h"
#include "libs/widget/PTK_Table.h"

namespace ONLINE {
class CXR_OnlineSession;
}
namespace Widgets {
class Label;
}

inline constexpr ZUN::TypeDescriptor kOL_VotingViewTypeDescriptor{"OL_VotingView", &kOL_BaseViewTypeDescriptor};

class OL_VotingView : public OL_BaseView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_VotingViewTypeDescriptor;
    static constexpr int32_t kRows = 14;
    static constexpr const char* kRowPrefix = "BTN_voting";
    static constexpr const char* kWinnerRowPrefix = "BTN_voting_win";
    static constexpr uint32_t kVotingSeconds = 10;
    static constexpr float kPreviewPeriod = 0.15f;
    static constexpr const char* kLeaderColour = "QEL_GREEN";
    // The rows' looks the model gives: the winner's is the alternative set.
    static constexpr int32_t kWinnerRowState = 5;
    static constexpr int32_t kKindRally = 1000;
    static constexpr int32_t kKindStage = 1001;
    // What the nav bar's scrolling text says while a vote runs, by the vote's kind.
    static constexpr const char* kRallyVoteDescription = "SCROLL_BAR_VOTING_RALLY";
    static constexpr const char* kStageVoteDescription = "SCROLL_BAR_VOTING_STAGE";

    // `session`: the session whose vote the rows show (null: the process's).
    OL_VotingView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent,
                  ONLINE::CXR_OnlineSession* session = nullptr);
    ~OL_VotingView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The table and its roller over the model, the page's clips and labels found.
    void OnShow() override;
    void OnDetach() override;
    // The controller's switches: a new vote, the exit segment, the winner, the previews.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // The count-down's seconds and the preview animators.
    void Update(float dt) override;
    // A row pressed casts the vote for its option, also while the page still enters.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    // The rolling table's selection moved: the controller hears the row.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    // The local player's vote for the option of that row (none for a negative row): true when
    // the running vote took it (it refuses one outside its voting phase).
    bool CastVote(int32_t row);
    // Rows whose count equals the largest (not zero) take the leaders' colour, but the
    // table's current row; the others lose theirs. Answers how many were coloured.
    int32_t ColourLeaders();

    OL_VotingModel& GetModel() { return m_model; }
    PTK_Table& GetTable() { return m_table; }
    PTK_RollingTable& GetRoller() { return m_roll; }
    int32_t GetVotingKind() const { return m_iKind; }
    bool IsVoting() const { return m_bVoting; }
    bool IsWinnerShown() const { return m_bWinnerShown; }
    // The text the page last gave the nav bar (empty while it gave none: no vote shown yet,
    // or no nav bar to give it to).
    const TextLib::TextEntry& GetShownDescription() const { return m_oShownDescription; }
    // The count-down's seconds left (0 once stopped or run out).
    int32_t GetSecondsLeft() const;
    // The last preview filled, for the run's report: the option's name.
    const std::u16string& GetPreviewName() const { return m_previewName; }
    // The preview filled now with a stage (its first picture on "IMG_stage", its preview on
    // the panel's background "IMG_bkg_track1", each in both track clips) or a rally (up to
    // three backgrounds on "IMG_bkg_track1" to "IMG_bkg_track3"). A picture shown before is
    // let go as the next one comes; the page lets go of them all when it leaves its movie.
    void FillStagePreview(const DataView::Stage& stage);
    void FillRallyPreview(const DataView::Rally& rally);
    static constexpr size_t kStagePictureSlot = 0;
    static constexpr size_t kStagePreviewSlot = 1;
    const ImageTextureSlots2& GetStagePictures() const { return m_oStagePictures; }
    const ImageTextureSlots3& GetRallyPictures() const { return m_oRallyPictures; }

    // What the run's report tells of the voting pages of this process.
    struct Record {
        int32_t opened = 0;
        int32_t votesShown = 0;
        int32_t kind = 0;
        int32_t options = 0;
        int32_t castRow = -1;
        int32_t winnerRow = -1;
        int32_t leadersColoured = 0;
        // The nav bar text the last vote shown gave the bar, that vote's kind (0: none) and
        // the page that gave it.
        TextLib::TextEntry navBarText;
        int32_t navBarKind = 0;
        std::string navBarPage;
        // The pictures the previews loaded, each name once, in the order they came.
        std::vector<std::string> stagePictures;
        std::vector<std::string> rallyPictures;
    };
    static const Record& GetRecord() { return s_record; }

protected:
    void OnOnlineFrameLabel(const char* label) override;

private:
    ONLINE::CXR_OnlineSession* Session() const;
    void Deliver(ZUN::CXR_MetadataRegistryContext* context);
    void StartVoting(bool rally);
    void ShowWinner(int32_t winner);
    void ResetRowColours();
    uint32_t NamedColour(const char* name) const;

    ONLINE::CXR_OnlineSession* m_pSession = nullptr;
    OL_VotingModel m_model;
    PTK_Table m_table;
    PTK_RollingTable m_roll{nullptr, true, nullptr, nullptr, "BTN_up", "BTN_down", "TXT_pagecount"};
    bool m_bTableBuilt = false;
    Widgets::Widget* m_pVote = nullptr;
    Widgets::Widget* m_pPreview = nullptr;
    Widgets::Widget* m_pWinner = nullptr;
    Widgets::Widget* m_pWinSound = nullptr;
    Widgets::Widget* m_pTime = nullptr;
    Widgets::Label* m_pTimer = nullptr;
    Widgets::Label* m_pTitleDetails = nullptr;
    FrontEnd::MovieClipAnimator m_rallyAnimator;
    FrontEnd::MovieClipAnimator m_stageAnimator;
    DataView::Rally m_pendingRally;
    DataView::Stage m_pendingStage;
    QpcTimer m_voteTimer;
    uint32_t m_uiTimerSeconds = 0;
    bool m_bTimerShown = false;
    bool m_bKm = true;
    bool m_bWinnerShown = false;
    bool m_bVoting = false;
    // The entry's end asked for the vote to be shown; told to the controller at the next update.
    bool m_bStartRequested = false;
    bool m_bReceiving = false;
    // The exit segment played for the next vote: the entry that follows shows it.
    bool m_bReentry = false;
    int32_t m_iKind = 0;
    int32_t m_iWinner = -1;
    std::u16string m_previewName;
    TextLib::TextEntry m_oShownDescription;
    ImageTextureSlots2 m_oStagePictures;
    ImageTextureSlots3 m_oRallyPictures;
    static Record s_record;
};
