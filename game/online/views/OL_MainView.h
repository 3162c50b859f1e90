// The online main page: its buttons start a quick match, a quick super special stage or a
// search with the player's filters. The page starts the online manager's operations itself,
// keeps the shared wait dialog up while they run, and leaves for the lobby ("GOTO_LOBBY") or
// the match list ("GOTO_MATCH_LIST") when they succeed. Its controller hears "SHOWSILVER"
// (an account without the game privilege asked), "SSSSTART", "SSSWAIT" and
// "QUICKJOIN_SUCCESS"; the page's other button actions ("CREATE_MATCH", "BACK") are fired
// at the flow as labels.
#pragma once
#include <cstdint>

#include "game/online/controllers/SearchMatchParamsHelper.h"
#include "game/online/views/OL_BaseView.h"

inline constexpr ZUN::TypeDescriptor kOL_MainViewTypeDescriptor{"OL_MainView", &kOL_BaseViewTypeDescriptor};

class OL_MainView : public OL_BaseView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_MainViewTypeDescriptor;
    // The login level of an account without the game privilege.
    static constexpr int32_t kLoginWithoutGamePrivilege = 1;
    // The online manager's lobby-entry code of a quick match.
    static constexpr int32_t kLobbyRouteQuickMatch = 4;
    static constexpr const char* kWaitText = "OL_PLEASE_WAIT1";
    static constexpr const char* kNoRoomDialog = "ONLINE_NO_ROOM_FOUND";

    OL_MainView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    ~OL_MainView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The base's, then the extra navigation button and the menu bar's fifth item go.
    void OnShow() override;
    // A search still running is called off.
    void OnDetach() override;
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    // The button action's own handling (names without regard to case): true when it was one
    // of the page's three searches or the friend invitation.
    bool HandleAction(const char* action);
    void StartQuickMatch();
    void StartQuickSuperSpecialStage();
    void StartCustomSearch();

    bool IsSearching() const { return m_bSearching; }
    bool IsSuperStageSearch() const { return m_bSuperStage; }
    SearchMatchParamsHelper& GetSearchParams() { return m_oSearchParams; }
    // Transitions queued by the page itself, the last one (tests without a movie read it).
    const char* GetLastQueuedTransition() const { return m_pLastQueued; }

private:
    void SendToController(const char* event);
    // The movie's transition, and the same label fired at the flow through the page's
    // controller.
    void QueueTransition(const char* name);
    void FireFlowLabel(const char* label);
    void CancelOperations();

    SearchMatchParamsHelper m_oSearchParams{0};
    bool m_bSuperStage = false;
    bool m_bSearching = false;
    const char* m_pLastQueued = nullptr;
};
