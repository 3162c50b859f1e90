// The lobby page's controller: the match's stage, rally, car and status texts, the scrolling
// information line, the stage count, the pictures of the category, rally, car and head-to-head
// pair, the match settings shown and the head-to-head points. It reads the online manager's
// current session whenever it refreshes; the lobby view asks it to ("REFRESH_PAGE") on every
// lobby refresh. The host's own stage choice is confirmed here ("CONFIRM_HOST_CHOICE").
#pragma once
#include <cstdint>
#include <string>

#include "fsm/ViewController.h"
#include "game/online/controllers/PublishedController.h"
#include "game/online/controllers/ScrolledResultFiller.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"
#include "libs/text/TextEntry.h"
#include "platform/engine/String.h"

namespace ONLINE {
class OnlineManagerBase;
class OnlineSessionBase;
}

inline constexpr ZUN::TypeDescriptor kOL_LobbyControllerTypeDescriptor{"OL_LobbyController", &ViewController::kType};

class OL_LobbyController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_LobbyControllerTypeDescriptor;
    // The kinds of the scrolling line's content, in their cycle.
    enum ScrollKind : int32_t { kScrollLobbyInfo = 0, kScrollLastStage, kScrollHallOfFame, kScrollCategory, kScrollKinds };
    static constexpr const char* kPolicyKey = "policy";
    static constexpr int32_t kPolicyVoting = 1;
    static constexpr int32_t kPolicyHostChoice = 2;
    static constexpr const char* kNoSelection = "notselected_olpic";

    OL_LobbyController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                       IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_LobbyController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The manager whose session is shown (none: the process's at each call).
    void SetManager(ONLINE::OnlineManagerBase* manager) { m_pManager = manager; }

    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // The shared nav bar's extra buttons pressed reach the page.
    void OnLayerMessage(const LayerMessage& message) override;
    // Reads the session again; with `notify` the page reads the values again.
    void Refresh(bool notify);
    // Builds the scrolling line from the current kind on, forward or backward, skipping the
    // kinds that have nothing to say; "EMPTY_STRING" when none has.
    void BuildScroller(bool forward);

    const TextLib::TextEntry& GetStage() const { return m_Stage; }
    const TextLib::TextEntry& GetRally() const { return m_Rally; }
    const TextLib::TextEntry& GetVehicle() const { return m_Vehicle; }
    const TextLib::TextEntry& GetStatus() const { return m_Status; }
    const TextLib::TextEntry& GetScroller() const { return m_Scroller; }
    const ZUN::TString& GetRallyLogo() const { return m_szRallyLogo; }
    const ZUN::TString& GetCarLogo() const { return m_szCarLogo; }
    const ZUN::TString& GetP1Logo() const { return m_szP1Logo; }
    const ZUN::TString& GetP2Logo() const { return m_szP2Logo; }
    int32_t GetScrollKind() const { return m_iScrollKind; }
    int32_t GetGameMode() const { return m_iGameMode; }
    int32_t GetStageNumber() const { return m_iStageNumber; }
    int32_t GetNumberOfPlayers() const { return m_iNumberOfPlayers; }
    bool IsFullData() const { return m_bIsFullData; }
    bool IsUpdatingScrollingText() const { return m_bUpdateScrollingText; }

    ZUN_METADATA_DECLARE(OL_LobbyController);

private:
    ONLINE::OnlineManagerBase* Manager() const;
    ONLINE::OnlineSessionBase* Session() const;
    void ConfirmHostChoice(ONLINE::OnlineSessionBase& session);
    // One kind's content appended to the line; false when it has nothing to say.
    bool BuildKind(int32_t kind);
    bool BuildLobbyInfo(ONLINE::OnlineSessionBase& session);
    bool BuildLeaderboard(ONLINE::OnlineSessionBase& session, bool byCategory);
    void AppendResolved(const TextLib::TextEntry& text);
    void RequestPageData();

    TextLib::TextEntry m_Stage;
    TextLib::TextEntry m_Rally;
    TextLib::TextEntry m_Vehicle;
    TextLib::TextEntry m_Status;
    int32_t m_iPolicy = 0;
    bool m_bUpdateScrollingText = false;
    TextLib::TextEntry m_Scroller;
    int16_t m_iStageNumber = 0;
    int16_t m_iStageNumberTotal = 0;
    ZUN::TString m_szCategoryIcon;
    ZUN::TString m_szRallyLogo;
    ZUN::TString m_szCarLogo;
    ZUN::TString m_szP1Logo;
    ZUN::TString m_szP2Logo;
    int16_t m_iDamages = 0;
    int16_t m_iGameMode = 0;
    int32_t m_iNumberOfPlayers = 0;
    bool m_bIsFullData = false;
    bool m_bOpponentsPhantomVisible = false;
    bool m_bShowPoints2P = false;
    int32_t m_iPointsP1 = 0;
    int32_t m_iPointsP2 = 0;
    bool m_bIsKilometers = true;

    ScrolledResultFiller m_oScroll;
    int32_t m_iScrollKind = kScrollLobbyInfo;
    ONLINE::OnlineManagerBase* m_pManager = nullptr;
    OnlinePages::PublishedController m_published;
};
