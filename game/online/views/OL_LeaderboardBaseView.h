// The base of the leaderboard pages: a table of ten rows turned page by page over the rows
// of a statistics read, for all players or the player's friends, with a jump to the
// player's own row. The page reloads from the top at once (filter, own row, top, the
// controller's "UpdateTop") or, after a change of its selection, once the selection has
// rested 0.85 s, so that several quick changes make one read. While a read runs the shared
// wait dialog is up; a read that finds nothing shows the no-entry panel and hides the
// buttons that need rows.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/online/dialogs/PlayerInfoDialogHelper.h"
#include "game/online/models/OL_LeaderboardRows.h"
#include "game/online/models/OL_LeaderboardTimesModel.h"
#include "game/online/views/OL_BaseView.h"
#include "libs/widget/PTK_PagedTable.h"
#include "libs/widget/PTK_Table.h"

namespace ZUN {
class CXR_MetadataRegistryContext;
}
namespace ONLINE {
class OnlineStatsHelper;
}
namespace Widgets {
class Switch;
}
class CXR_OLBaseViewHelper;

inline constexpr ZUN::TypeDescriptor kOL_LeaderboardBaseViewTypeDescriptor{"OL_LeaderboardBaseView",
                                                                          &kOL_BaseViewTypeDescriptor};

class OL_LeaderboardBaseView : public OL_BaseView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_LeaderboardBaseViewTypeDescriptor;
    enum Filter : int32_t { kAllPlayers = 0, kFriends = 1 };
    static constexpr float kReloadDelay = 0.85f;
    static constexpr int32_t kPageSize = OL_LeaderboardTimesModel::kPageSize;
    static constexpr int32_t kPagePreviousCode = 31;
    static constexpr int32_t kPageNextCode = 32;
    static constexpr const char* kNothingFound = "OL_TRANS_NOTHING_FOUND";
    static constexpr const char* kNoEntryPanel = "MOV_no_match";
    static constexpr const char* kNoEntryLabel = "TXT_nomatch";
    static constexpr const char* kTotalLabel = "TXT_totp";
    static constexpr const char* kTableClip = "MOV_table";
    // The plug-in choosing the category (its rows keyed by the categories' folded ids, 0 for
    // all of them).
    static constexpr const char* kClassSwitch = "ClassSwitch";

    OL_LeaderboardBaseView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    ~OL_LeaderboardBaseView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The buttons and panels set as a fresh page, the model made (ten rows a page) and the
    // table on its first page.
    void OnShow() override;
    // The model goes with the page; the next show makes a new one.
    void OnDetach() override;
    // "Controller/IsKilometers", "Controller/StatsReloadEnabled"; "Controller/UpdateTop"
    // reloads at once.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    void Update(float dt) override;
    bool OnInputPress(const SInputMessage& message) override;
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    void OnFocusChanged(const CXR_ZPlacedObjRef& focus) override;
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    // The page's own actions: "FILTER_CHANGE", "YOUR", "TOP"; true when it was one.
    bool HandleAction(const char* action);
    // Rows cleared, the table on its first page; then the read from the top at once, or
    // armed to run once the selection has rested.
    void Reload(bool delayed);
    // Turns the page when the table has one that way; false otherwise.
    bool TurnPage(bool forward);
    // A category chosen by its database key (null: all); the pages that filter by category
    // reload once the choice rests.
    virtual void SelectCategory(const char* key) {}

    // The statistics reads go here (none: the online manager's queue); for tests.
    void SetStatsQueue(OL_LeaderboardRows::Queue queue) { m_queue = std::move(queue); }
    void SetStatsReloadEnabled(bool on) { m_bStatsReload = on; }
    // The local player's id (none: the online manager's).
    void SetLocalPlayer(uint64_t id) { m_uiLocalPlayer = id; }

    OL_LeaderboardRows* GetRows() const { return m_pModel.get(); }
    int32_t GetFilter() const { return m_iFilter; }
    // The text row the filter button shows ("OL_LEADERBOARD_BUTTONS").
    int32_t GetFilterButtonText() const { return m_iFilterButtonText; }
    bool IsReloadPending() const { return m_bReloadPending; }
    int32_t GetFetchCount() const { return m_iFetches; }
    int32_t GetCurrentPage() const { return m_iPage; }
    int32_t GetPageCount() const;
    // The row of the page the table highlighted last (-1 none).
    int32_t GetHighlightedRow() const { return m_iHighlighted; }
    // The movie transitions the page played, the last one (tests without a movie).
    const char* GetLastPageTransition() const { return m_pLastTransition; }
    bool IsKilometers() const { return m_bKilometers; }
    bool HasRows() const { return m_pModel && m_pModel->GetRowCount() > 0; }
    // The absolute index of the row whose object holds the focus, else the highlighted row
    // of the page (-1: none).
    int32_t GetFocusedIndex() const;
    PTK_Table& GetTable() { return m_table; }

    // A row pressed ("BTN_row..", "BTN_your.."): the leaderboard drop-down opens for the
    // focused row's player, with the ghost entry when the row offers its ghost and the car
    // entry when the row has a car. False without a loaded row or a view helper.
    bool OpenRowMenu();
    // The player the last drop-down was opened for (0: none).
    uint64_t GetMenuPlayer() const { return m_uiMenuPlayer; }
    // The drop-down goes through this helper (none: the online manager's); for tests.
    void SetViewHelper(CXR_OLBaseViewHelper* helper) { m_pViewHelper = helper; }
    // The page's player information dialog; its dialogs go where the page's go.
    PlayerInfoDialogHelper& GetPlayerInfo() { return m_playerInfo; }
    // The page's own class switch (none: the page has none).
    Widgets::Switch* GetClassSwitch() const { return m_pClassSwitch; }
    // For the run's report: the drop-downs opened and the player information dialogs asked
    // from them, by every leaderboard page.
    static int32_t GetRowMenuCount() { return s_iRowMenus; }
    static int32_t GetPlayerInfoCount() { return s_iPlayerInfos; }
    // The name of the row the last drop-down was opened for, and whether it offered the
    // row's ghost.
    static const std::string& GetLastMenuName() { return s_sLastMenuName; }
    static bool GetLastMenuGhost() { return s_bLastMenuGhost; }

protected:
    // The page's model (ten rows a page).
    virtual std::unique_ptr<OL_LeaderboardRows> CreateModel() = 0;
    // The query of the next read: around the local player when jumping to his row, else
    // friends or everyone.
    virtual void SetupQuery();
    virtual void OnRowsArrived();
    // The confirm button: visible and enabled while a row holds the focus.
    virtual void UpdateConfirmButton();
    // Whether the row at that absolute index offers its ghost (none in the base).
    virtual bool OffersGhost(int32_t index) const { return false; }
    // The car of the row at that absolute index (none in the base).
    virtual const uint64_t* GetRowCar(int32_t index) const { return nullptr; }
    CXR_OLBaseViewHelper* ViewHelper() const;
    void RefetchFromTop();
    void SetPage(int32_t page);
    void PlayTransition(const char* name);
    void SetNavButton(int32_t button, bool on);
    void SetLabelText(const char* widget, const char* text, uint16_t row);
    void SetWidgetVisible(const char* widget, bool visible);
    uint64_t LocalPlayer() const;
    bool IsJumpingToOwnRow() const { return m_bJumpToOwnRow; }
    void ClearJumpToOwnRow() { m_bJumpToOwnRow = false; }
    ONLINE::OnlineStatsHelper* StatsHelper() const { return m_pStats; }

private:
    void UpdateArrows();
    void StopObservingClassSwitch();
    void ShowRowCount();
    void StopListeningToStats();
    // The drop-down's "PLAYER_STATS": the player information for its player.
    void CheckRowMenuAnswer();

    std::unique_ptr<OL_LeaderboardRows> m_pModel;
    OL_LeaderboardRows::Queue m_queue;
    ONLINE::OnlineStatsHelper* m_pStats = nullptr;
    PTK_Table m_table;
    int32_t m_iFilter = kAllPlayers;
    int32_t m_iFilterButtonText = 1;
    bool m_bJumpToOwnRow = false;
    bool m_bFirstRows = true;
    bool m_bStarted = false;
    bool m_bStatsReload = true;
    bool m_bKilometers = true;
    bool m_bReloadPending = false;
    float m_fReloadTime = 0.0f;
    int32_t m_iFetches = 0;
    int32_t m_iPage = 0;
    int32_t m_iHighlighted = -1;
    uint64_t m_uiLocalPlayer = 0;
    const char* m_pLastTransition = nullptr;
    CXR_OLBaseViewHelper* m_pViewHelper = nullptr;
    PlayerInfoDialogHelper m_playerInfo;
    Widgets::Switch* m_pClassSwitch = nullptr;
    uint64_t m_uiMenuPlayer = 0;
    std::u16string m_sMenuName;
    static int32_t s_iRowMenus;
    static int32_t s_iPlayerInfos;
    static std::string s_sLastMenuName;
    static bool s_bLastMenuGhost;
};
